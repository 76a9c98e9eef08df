// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "events/eventspart.h"

namespace solnea {

// Loads solnea-events.so (libical) from beside the executable or its installed library folder
// the first time it is asked for, and keeps it; the light commands never pay for it otherwise.
EventsPartLoader eventsPartLoader();

} // namespace solnea
