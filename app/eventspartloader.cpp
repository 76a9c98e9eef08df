// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/eventspartloader.h"

#include "app/httpclientloader.h"
#include "app/partlibrary.h"

#include <memory>

namespace solnea {

namespace {

// Loads the events part at the first call and gives the same pointer to later ones. The state is
// shared by all copies of the returned function, and the part is destroyed with the last of them,
// so its pointer must not outlive them.
struct Loaded {
    bool tried = false;
    std::unique_ptr<EventsPart> part;
};

EventsPart *load(Loaded &state, std::ostream &err)
{
    if (state.tried)
        return state.part.get();
    // Set before the attempt, so a failure is remembered too.
    state.tried = true;
    using Entry = EventsPart *(*)(const HttpClientMaker *, const CalDavServices *);
    const auto entry = reinterpret_cast<Entry>(
        loadPartEntry("solnea-events.so", "solneaEventsPart", "予定を扱う部分", err));
    if (entry) {
        const HttpClientMaker http = httpClientLoader();
        const CalDavServices caldav = calDavServicesLoader();
        state.part.reset(entry(&http, &caldav));
    }
    return state.part.get();
}

} // namespace
EventsPartLoader eventsPartLoader()
{
    auto state = std::make_shared<Loaded>();
    return [state](std::ostream &err) { return load(*state, err); };
}

} // namespace solnea
