// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/httpclientloader.h"

#include "app/partlibrary.h"

#include <mutex>

namespace solnea {

HttpClientMaker httpClientLoader()
{
    return [](std::ostream &err) -> std::unique_ptr<HttpClient> {
        using Entry = HttpClient *(*)();
        // Loaded once, from whichever thread asks first.
        static std::mutex guard;
        static Entry entry = nullptr;
        std::lock_guard lock(guard);
        if (!entry)
            entry = reinterpret_cast<Entry>(
                loadPartEntry("solnea-http.so", "solneaHttpClient", "ネットワークで取得する部分", err));
        return std::unique_ptr<HttpClient>(entry ? entry() : nullptr);
    };
}

} // namespace solnea
