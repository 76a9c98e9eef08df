// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One HTTP exchange, without Qt: what subscriptions and CalDAV ask of the network.
//
//     HttpRequest request {.url = "https://example.org/family.ics"};
//     request.headers.push_back({"If-None-Match", etag});
//     HttpResponse r = client.send(request);
//     if (r.error == HttpError::None && r.status == 200) ... r.body ...

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace solnea {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET"; // GET, PROPFIND, REPORT …
    std::string url; // http:// or https://
    HttpHeaders headers; // sent as given ("Depth", "If-None-Match" …)
    std::string body; // sent when not empty, with the Content-Type given in headers
    // Basic authentication when user is not empty; the caller gets the password from where it is
    // kept and it goes nowhere else.
    std::string user;
    std::string password;
    int maxRedirects = 5;
    std::chrono::milliseconds connectTimeout {10'000};
    std::chrono::milliseconds totalTimeout {60'000};
    std::size_t maxBytes = 32u << 20; // the body after decoding (gzip, deflate)
    // Set by another thread to end the exchange early (a window closing): it ends within about a
    // second with Cancelled.
    const std::atomic<bool> *cancelled = nullptr;
};

enum class HttpError {
    None, // a status came back (any status: 304, 404 and 500 too)
    BadAddress, // not http:// or https://, or unreadable
    NoConnection, // name not found, refused, unreachable
    TimedOut, // the connect or the whole exchange took too long
    TooManyRedirects,
    InsecureRedirect, // from https:// to http://
    TooLarge,
    Certificate, // the server's certificate is not trusted
    Broken, // the answer ended early or made no sense
    Cancelled, // the caller asked it to stop
};

struct HttpResponse {
    HttpError error = HttpError::None;
    std::string message; // the error in Japanese, never naming the address
    int status = 0;
    HttpHeaders headers; // of the last answer, after redirects; names in lower case
    std::string body;
    std::string finalUrl; // after redirects

    // The first header of that (lower-case) name, empty when none.
    std::string header(std::string_view name) const;
};

class HttpClient
{
public:
    virtual ~HttpClient() = default;
    // Blocks until the exchange ends; may be called from any one thread at a time.
    virtual HttpResponse send(const HttpRequest &request) = 0;
};

// Gives a client, loading what it needs on first use; nullptr after a message on err when it
// cannot be had. Asked only when something is to be fetched, so commands that fetch nothing never
// load the network libraries.
using HttpClientMaker = std::function<std::unique_ptr<HttpClient>(std::ostream &err)>;

} // namespace solnea
