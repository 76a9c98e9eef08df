// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"
#include "preview/previewcommand.h"

#include <QSize>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solnea {

struct CommandWords;

// The words shared by render, print and wallpaper: --layout month|year, --year, --month, and per
// command --screen WxH (render, wallpaper) or --pdf FILE (print), with the file names left over.
struct LayoutArguments {
    CalendarKind kind = CalendarKind::Year;
    std::int32_t year = 0;
    std::int32_t month = 1;
    QSize screen {1024, 768};
    std::string pdf;
    CalendarLook look; // --style classic|legible|wall, --era, --koyomi
    std::string imprintLogo; // --imprint-logo FILE, read once Qt runs (loadImprintLogo)
    std::vector<std::string> files;
    std::string error; // one line, Japanese; empty when the words are usable
};

// The options every drawing command reads alike: --style, --era, --koyomi, --year, --notes,
// --today, --position and --pdf, the operands as the file names. readExtra sees each option
// first and reads it (returning an error line or an empty one), or leaves it to the common
// reading (nullopt); an option neither reads is one the words' layout does not use (usedBy says
// which does).
struct DrawingWords {
    CalendarLook look;
    std::string imprintLogo;
    std::optional<std::int32_t> year;
    std::string pdf;
    std::vector<std::string> files;
    std::string error;
};
DrawingWords readDrawingWords(const CommandWords &words,
    const std::function<std::optional<std::string>(const std::string &name, const std::string &value)>
        &readExtra,
    std::string_view usedBy);

// What the wall look alone draws (--imprint, --imprint-logo, --no-koyomi-holidays) asked of another,
// or 暦注 asked beside --no-koyomi-holidays: the line that says so, else empty.
std::string wallOnlyProblem(const CalendarLook &look, bool logo);

// The logo of --imprint-logo into look's band; false with problem in Japanese. Needs Qt running.
bool loadImprintLogo(CalendarLook &look, const std::string &logo, std::string &problem);

// files: the number of file names; with lastOptional, one fewer will do as well. readElsewhere:
// options the command reads itself.
LayoutArguments parseLayoutArguments(const CommandWords &words, std::size_t files, bool lastOptional = false,
    const std::vector<std::string_view> &readElsewhere = {});

// A QApplication for drawing without a display, when there is none yet.
class OffscreenApplication
{
public:
    OffscreenApplication();
    ~OffscreenApplication();
    OffscreenApplication(const OffscreenApplication &) = delete;
    OffscreenApplication &operator=(const OffscreenApplication &) = delete;

private:
    struct Private;
    Private *d = nullptr;
};

} // namespace solnea
