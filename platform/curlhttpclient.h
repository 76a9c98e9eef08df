// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/httpclient.h"

namespace solnea {

// HttpClient over libcurl: redirects followed as the request allows (never from https:// to
// http://), gzip and deflate accepted, the connect and the whole exchange timed, the decoded body
// capped. SSL_CERT_FILE, when set, names the certificates trusted instead of the system's.
class CurlHttpClient : public HttpClient
{
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient &) = delete;
    CurlHttpClient &operator=(const CurlHttpClient &) = delete;

    HttpResponse send(const HttpRequest &request) override;

private:
    void *m_handle = nullptr; // kept between requests: its connections are reused
};

} // namespace solnea
