// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace solnea {

// One <response> of a WebDAV multistatus (RFC 4918), with the properties CalDAV discovery and
// sync ask for. Only properties of a propstat whose status is 2xx are filled in; hrefs are
// absolute, resolved against the address asked.
struct DavResponse {
    std::string href;
    int status = 0; // the response's own status (a removed member in a sync report: 404), else 0
    bool collection = false;
    bool calendar = false;
    bool principal = false;
    std::string displayName;
    std::string color; // #RRGGBB
    std::string syncToken;
    std::string ctag;
    std::string etag;
    std::string calendarData;
    std::string currentUserPrincipal;
    std::string calendarHome;
    bool componentSetGiven = false;
    std::vector<std::string> components; // VEVENT, VTODO …
};

struct DavMultistatus {
    std::vector<DavResponse> responses;
    std::string syncToken; // a sync report's new token
};

// Reads a multistatus body by namespace, whatever prefixes the server chose. False, with error
// in Japanese, when it is no well-formed multistatus.
bool parseDavMultistatus(
    const std::string &body, const std::string &requestUrl, DavMultistatus &out, std::string &error);

// "HTTP/1.1 404 Not Found" → 404; 0 when unreadable.
int davStatusCode(const std::string &line);

} // namespace solnea
