// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of solnea-http.so, loaded with dlopen only when something is to be fetched.
#include "platform/curlhttpclient.h"

extern "C" __attribute__((visibility("default"))) solnea::HttpClient *solneaHttpClient()
{
    return new solnea::CurlHttpClient();
}
