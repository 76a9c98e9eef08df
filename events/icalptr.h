// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

extern "C" {
struct icalcomponent_impl;
typedef struct icalcomponent_impl icalcomponent;
void icalcomponent_free(icalcomponent *component);
}

namespace solnea {

struct IcalComponentFree {
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
// A component libical gave us to own.
using IcalComponentPtr = std::unique_ptr<icalcomponent, IcalComponentFree>;

} // namespace solnea
