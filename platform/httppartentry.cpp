// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of solnea-http.so, loaded with dlopen only when something is to be fetched.
#include "platform/curlhttpclient.h"
#include "platform/davcaldavclient.h"
#include "platform/libsecretstore.h"

extern "C" __attribute__((visibility("default"))) solnea::HttpClient *solneaHttpClient()
{
    return new solnea::CurlHttpClient();
}

// CalDAV over a client of this part, and the keyring: only CalDAV subscriptions ask for them.
extern "C" __attribute__((visibility("default"))) solnea::CalDavClient *solneaCalDavClient(
    solnea::HttpClient *http, const std::string *user, const std::string *password, int thisYear)
{
    return new solnea::DavCalDavClient(*http, *user, *password, thisYear);
}

extern "C" __attribute__((visibility("default"))) solnea::SecretStore *solneaSecretStore()
{
    return new solnea::LibsecretStore();
}
