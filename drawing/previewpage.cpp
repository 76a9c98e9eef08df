// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/previewpage.h"

#include "drawing/calendarlayout.h"
#include "drawing/calendartext.h"
#include "drawing/classicnotes.h"
#include "drawing/koyominotes.h"
#include "drawing/legiblecalendar.h"
#include "drawing/legiblepainter.h"
#include "drawing/pagerenderer.h"
#include "drawing/previewframe.h"
#include "engine/calendar.h"
#include "engine/era.h"
#include "platform/japanesefont.h"
#include "platform/largeimage.h"

#include <QFontMetrics>
#include <QPainter>

namespace solnea {

namespace {

// The label template's box (495 x 420 twips): what the year layout spaces its cells by.
const QSize kTemplateCell(495 / 15, 420 / 15);

TextRun labelRun()
{
    TextRun run;
    run.family = calendarFontFamily();
    run.size = 16; // 12 points at 96 dots per inch
    run.bold = true;
    return run;
}

// A label is as large as its caption in the label font, from the top-left corner it was put at.
QSize labelSize(const QFontMetrics &metrics, const QString &caption)
{
    return QSize(metrics.horizontalAdvance(caption), metrics.height());
}

std::optional<PageLayout> classicPage(const PreviewPageInput &in, const QImage &picture, MonthTable &table)
{
    const QFontMetrics metrics(classicPreviewFont());
    const auto measure = [&metrics](const QString &text) { return labelSize(metrics, text); };
    MonthTable built;
    std::optional<CalendarLayout> calendar = in.kind == CalendarKind::Year
        ? layoutYearCalendar(in.screen, kTemplateCell, in.year, built)
        : layoutMonthCalendar(
            in.area.width(), in.area.height(), in.orientation, in.year, in.month, measure, built);
    if (!calendar)
        return std::nullopt;
    if (in.kind == CalendarKind::Month && in.look.era)
        calendar->labels.front().caption = QString::fromStdString(monthTitleWithEra(in.year, in.month));

    PageLayout page;
    page.size = QSizeF(in.area);
    page.photos.push_back({picture, {}, QRectF(QPointF(0, 0), QSizeF(in.area)), {}, true});
    for (const CirclePlacement &c : calendar->circles)
        page.rings.push_back({QPointF(c.centre), double(c.radius), 1, paletteColour(c.colour), false, false});
    if (in.kind == CalendarKind::Month && in.look.koyomi) {
        const QString family = calendarFontFamily();
        for (const ClassicNote &note : layoutClassicNotes(*calendar, in.area.width(),
                 koyomiNotes(in.year, in.month, false), measure, legibleFontMeasure())) {
            TextRun run;
            run.box = note.box;
            run.text = note.text;
            run.family = family;
            run.size = note.pixelSize;
            run.colour = paletteColour(PaletteBlack);
            run.role = TextRole::Note;
            run.hinted = false;
            page.texts.push_back(run);
        }
    }
    const TextRun label = labelRun();
    for (const LabelPlacement &placed : calendar->labels) {
        // Month: the title, then the weekdays, then the days; a year repeats that in blocks of 39.
        const int inBlock = in.kind == CalendarKind::Year ? (placed.index - 1) % 39 : placed.index;
        TextRun run = label;
        run.role = inBlock == 0 ? TextRole::Title : inBlock <= 7 ? TextRole::Weekday : TextRole::Day;
        run.box = QRectF(QRect(placed.topLeft, measure(placed.caption)));
        run.text = placed.caption;
        run.colour = paletteColour(placed.colour);
        page.texts.push_back(run);
    }
    table = built;
    return page;
}

// The picture is taken once the calendar is laid out: a photo still being decoded meanwhile costs
// no more than the longer of the two.
std::optional<PageLayout> previewPage(
    const PreviewPageInput &in, const std::function<QImage()> &picture, MonthTable &table)
{
    if (in.look.style == CalendarStyle::Classic) {
        MonthTable built;
        auto page = classicPage(in, QImage(), built);
        if (!page)
            return std::nullopt;
        page->photos.front().picture = picture();
        table = built;
        return page;
    }
    // The legible look, and for the wall look too: its pages are paper's, laid out by its own.
    const auto layout = layoutLegibleCalendar(in.kind, QSizeF(in.area), in.year, in.month, in.look, in.notes);
    if (!layout)
        return std::nullopt;
    if (buildMonthTable(in.year, in.kind == CalendarKind::Year ? 12 : in.month, table) != TableStatus::Ok)
        return std::nullopt;
    return legiblePage(*layout, picture(), (QSizeF(in.area) * in.devicePixelRatio).toSize(), in.look.position,
        legibleToday(in.kind, in.year, in.month, in.look.today), in.faces, in.look.focus);
}

} // namespace

QFont classicPreviewFont()
{
    return textRunFont(labelRun());
}

std::optional<PageLayout> layoutPreviewPage(const PreviewPageInput &in, MonthTable &table)
{
    return previewPage(
        in, [&in] { return in.picture; }, table);
}

QImage drawPreviewPicture(CalendarKind kind, std::int32_t year, std::int32_t month, const CalendarLook &look,
    const ScreenMetrics &screen, QSize pictureSize, const std::function<QImage()> &picture,
    Orientation *orientation, const MonthNotes *notes, const FaceFinder *faces)
{
    if (!monthFits(year, kind == CalendarKind::Year ? 12 : month))
        return {};
    PreviewPageInput input;
    input.kind = kind;
    input.year = year;
    input.month = month;
    input.look = look;
    input.screen = screen;
    input.notes = notes;
    input.faces = faces;
    const QRect frame
        = previewFrame(kind, screen, pictureSize, {}, kPreviewMenuBarHeight, &input.orientation);
    input.area = previewInnerSize(frame, {}, kPreviewMenuBarHeight);
    // A screenful's memory made ready while a photo may still be decoding.
    QImage image = allocateLargeImage(input.area, QImage::Format_RGB32);
    image.fill(Qt::white);
    MonthTable table;
    const auto page = previewPage(input, picture, table);
    if (!page)
        return {};
    *orientation = input.orientation;
    QPainter painter(&image);
    renderPage(painter, *page, QRectF(QPointF(0, 0), page->size));
    return image;
}

} // namespace solnea
