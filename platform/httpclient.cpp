// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/httpclient.h"

namespace solnea {

std::string HttpResponse::header(std::string_view name) const
{
    for (const auto &[key, value] : headers) {
        // The match is case-sensitive: "ETag" misses a stored "etag".
        if (key == name)
            return value;
    }
    // A header sent with an empty value gives the same result.
    return {};
}

} // namespace solnea
