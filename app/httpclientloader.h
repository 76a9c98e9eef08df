// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "events/caldavsubscription.h"
#include "platform/httpclient.h"

namespace solnea {

// Clients from solnea-http.so (libcurl), loaded from beside the executable or its installed
// library folder the first time one is asked for: only what fetches pays for the network libraries.
HttpClientMaker httpClientLoader();

// The CalDAV client and the keyring from the same part, loaded likewise on first use.
CalDavServices calDavServicesLoader();

} // namespace solnea
