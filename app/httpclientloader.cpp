// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/httpclientloader.h"

#include "app/partlibrary.h"

#include <mutex>
#include <sstream>

namespace solnea {

namespace {

// An entry of solnea-http.so, looked up once into its slot, from whichever thread asks first.
template<class Entry> Entry httpPartEntry(void *&slot, const char *name, std::ostream &err)
{
    // Each Entry type instantiates a guard of its own, so a slot has to be asked for with one
    // Entry throughout, as the makers below do; two types on one slot would not exclude each
    // other.
    static std::mutex guard;
    std::lock_guard lock(guard);
    // A failed lookup leaves the slot null, so the next call tries again and writes its line
    // again.
    if (!slot)
        slot = loadPartEntry("solnea-http.so", name, "ネットワークで取得する部分", err);
    return reinterpret_cast<Entry>(slot);
}

void *httpClientEntry = nullptr;
void *calDavClientEntry = nullptr;
void *secretStoreEntry = nullptr;

} // namespace

HttpClientMaker httpClientLoader()
{
    return [](std::ostream &err) -> std::unique_ptr<HttpClient> {
        const auto entry = httpPartEntry<HttpClient *(*)()>(httpClientEntry, "solneaHttpClient", err);
        return std::unique_ptr<HttpClient>(entry ? entry() : nullptr);
    };
}

CalDavServices calDavServicesLoader()
{
    CalDavServices services;
    services.client = [](HttpClient &http, std::string user, std::string password,
                          int thisYear) -> std::unique_ptr<CalDavClient> {
        using Entry = CalDavClient *(*)(HttpClient *, const std::string *, const std::string *, int);
        // This maker is given no stream, so a loading message ends here and the caller sees only a
        // null client.
        std::ostringstream err;
        const auto entry = httpPartEntry<Entry>(calDavClientEntry, "solneaCalDavClient", err);
        std::unique_ptr<CalDavClient> client(entry ? entry(&http, &user, &password, thisYear) : nullptr);
        // Has to follow the entry call, which is handed the address of this same string; it also
        // runs when the part could not be loaded.
        forgetSecret(password);
        return client;
    };
    services.secrets = [](std::ostream &err) -> std::unique_ptr<SecretStore> {
        const auto entry = httpPartEntry<SecretStore *(*)()>(secretStoreEntry, "solneaSecretStore", err);
        return std::unique_ptr<SecretStore>(entry ? entry() : nullptr);
    };
    return services;
}

} // namespace solnea
