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

// The words shared by render and print: --layout month|year, --year, --month, and per command
// --screen WxH (render) or --pdf FILE (print), with the file names left over.
struct LayoutArguments {
    CalendarKind kind = CalendarKind::Year;
    std::int32_t year = 0;
    std::int32_t month = 1;
    QSize screen {1024, 768};
    std::string pdf;
    CalendarLook look; // --style classic|legible, --era, --koyomi
    std::vector<std::string> files;
    std::string error; // one line, Japanese; empty when the words are usable
};

enum class LayoutOption { Screen, Pdf };

// The words every drawing command reads alike: --style, --era, --koyomi, --year and --pdf (where
// the command takes it), the file names left over. Each command names its other options in
// extras; readExtra reads each of them (with its value when it takes one) and returns an error
// line, or an empty one.
struct DrawingWords {
    CalendarLook look;
    std::optional<std::int32_t> year;
    std::string pdf;
    std::vector<std::string> files;
    std::string error;
};
struct ExtraWord {
    std::string_view name;
    bool takesValue;
};
DrawingWords readDrawingWords(const std::vector<std::string> &args, bool takesPdf,
    const std::vector<ExtraWord> &extras,
    const std::function<std::string(const std::string &word, const std::string &value)> &readExtra);

// files: the number of file names; with lastOptional, one fewer will do as well.
LayoutArguments parseLayoutArguments(
    const std::vector<std::string> &args, LayoutOption extra, std::size_t files, bool lastOptional = false);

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
