#include "previewcommand.h"

#include "calendar.h"
#include "calendarlayout.h"
#include "calendartext.h"
#include "form2.h"
#include "previewwindowslot.h"
#include "programstate.h"
#include "rounding.h"
#include "screenmetrics.h"

namespace solnea {

namespace {

void realise(Form2 &form, const CalendarLayout &layout)
{
    LabelArray &labels = form.Label1();
    for (int i = labels.count(); i <= layout.elementCount; ++i)
        labels.load(i);
    for (const CircleSpec &c : layout.circles)
        form.Circle(c.centre, c.radius, paletteColour(c.colour));
    for (const LabelSpec &placement : layout.labels) {
        PreviewLabel &label = labels[placement.index];
        label.box.moveTopLeft(placement.topLeft);
        labels.setCaption(placement.index, placement.caption);
        label.foreColor = paletteColour(placement.colour);
        label.visible = true;
    }
}

} // namespace

bool calendarFits(CalendarKind kind, std::int32_t nen, std::int32_t tuki)
{
    return monthFits(nen, kind == CalendarKind::Year ? 12 : tuki);
}

PreviewCommand::PreviewCommand(PreviewWindowSlot &preview, const ScreenSource &screen, ProgramState &state,
                               MonthTable &table)
    : m_preview(preview)
    , m_screen(screen)
    , m_state(state)
    , m_table(table)
{
}

bool PreviewCommand::prepare(CalendarKind kind, std::int32_t nen, std::int32_t tuki)
{
    if (!calendarFits(kind, nen, tuki))
        return false;
    if (kind == CalendarKind::Year) {
        PREV2();
        CALEN11(nen);
    } else {
        PREV();
        CALEN1(nen, tuki);
    }
    return true;
}

void PreviewCommand::PREV()
{
    Form2 &form = m_preview.form2();
    const ScreenMetrics s = m_screen.metrics();
    PictureHolder &holder = form.Image1();
    const int w = holder.width();
    const int h = holder.height();
    if (h > w) {
        form.setFrameTwips(s.widthTwips / 4, 0, s.twipsPerPixelX * w, s.heightTwips - 400, s.twipsPerPixelX,
                           s.twipsPerPixelY);
        m_state.orient = 1;
    } else {
        form.setFrameTwips(0, 0, s.widthTwips, s.heightTwips - 400, s.twipsPerPixelX, s.twipsPerPixelY);
        m_state.orient = 2;
    }
    holder.setVisible(false);
    form.PaintPicture(holder.picture(), 0, 0, form.ScaleWidth(), form.ScaleHeight());
}

void PreviewCommand::PREV2()
{
    Form2 &form = m_preview.form2();
    const ScreenMetrics s = m_screen.metrics();
    form.setFrameTwips(0, 0, s.widthTwips, s.heightTwips - 400, s.twipsPerPixelX, s.twipsPerPixelY);
    const int paintWidth = roundHalfEven(s.widthTwips, s.twipsPerPixelX);
    const int paintHeight = roundHalfEven(std::int64_t(s.heightTwips) - 80 * s.twipsPerPixelY, s.twipsPerPixelY);
    PictureHolder &holder = form.Image1();
    holder.setVisible(false);
    form.PaintPicture(holder.picture(), 0, 0, paintWidth, paintHeight);
    m_state.orient = 2;
}

void PreviewCommand::CALEN1(std::int32_t nen, std::int32_t tuki)
{
    Form2 &form = m_preview.form2();
    const LabelArray &labels = form.Label1();
    const auto layout = layoutMonthCalendar(form.ScaleWidth(), form.ScaleHeight(), m_state.orient, nen, tuki,
                                            [&labels](const QString &text) { return labels.textSize(text); },
                                            m_table);
    if (layout)
        realise(form, *layout);
}

void PreviewCommand::CALEN11(std::int32_t nen)
{
    Form2 &form = m_preview.form2();
    const auto layout = layoutYearCalendar(m_screen.metrics(), LabelArray::templateBox().size(), nen, m_table);
    if (layout)
        realise(form, *layout);
}

} // namespace solnea
