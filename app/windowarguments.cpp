// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windowarguments.h"

#include <algorithm>
#include <array>

namespace solnea {

// Looks a dashless name up in two fixed lists by exact, case-sensitive comparison and answers None
// when neither holds it. A joined value must be cut off beforehand: "style" gives WithValue, but
// "style=fusion" would give None.
QtOption qtOption(std::string_view name)
{
    static constexpr std::array<std::string_view, 17> withValue = {"platform", "platformpluginpath",
        "platformtheme", "plugin", "qwindowgeometry", "geometry", "qwindowtitle", "title", "qwindowicon",
        "icon", "session", "display", "name", "style", "stylesheet", "qwindowscreen", "qmljsdebugger"};
    // The array size has to grow with the list: one name more than the size does not compile.
    static constexpr std::array<std::string_view, 6> flags
        = {"reverse", "testability", "nograb", "dograb", "sync", "widgetcount"};
    if (std::find(withValue.begin(), withValue.end(), name) != withValue.end())
        return QtOption::WithValue;
    if (std::find(flags.begin(), flags.end(), name) != flags.end())
        return QtOption::Flag;
    return QtOption::None;
}

} // namespace solnea
