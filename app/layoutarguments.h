#pragma once

#include "calendarstyle.h"
#include "previewcommand.h"

#include <QSize>

#include <cstdint>
#include <optional>
#include <string>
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

LayoutArguments parseLayoutArguments(
    const std::vector<std::string> &args, LayoutOption extra, std::size_t files);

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
