// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/calendartext.h"
#include "drawing/classicwallpaper.h"
#include "drawing/detailmap.h"
#include "drawing/fontmeasure.h"
#include "drawing/legiblecalendar.h"
#include "drawing/pagerenderer.h"
#include "drawing/previewpage.h"
#include "drawing/walllayout.h"
#include "drawing/wallpaperlayout.h"
#include "platform/japanesefont.h"
#include "tests/support/detailphotos.h"

#include <QPainter>
#include <QtTest>

#include <map>

using namespace solnea;
using solnea::testing::photoBusyIn;

namespace {

WallpaperPage page(QSize screen, std::int32_t month = 5)
{
    WallpaperPage p;
    p.screen = screen;
    p.year = 2026;
    p.month = month;
    p.family = calendarFontFamily();
    return p;
}

WallpaperLayout laid(const WallpaperPage &p, const QImage &photo)
{
    const DetailMap detail = DetailMap::of(photo);
    const auto layout = layoutWallpaper(p, photo, detail, textRunMeasure(p.family));
    if (!layout)
        qFatal("no layout");
    return *layout;
}

const TextRun *dayText(const PageLayout &layout, int day, int nth = 0)
{
    for (const TextRun &t : layout.texts)
        if (t.role == TextRole::Day && t.text == QString::number(day) && nth-- == 0)
            return &t;
    return nullptr;
}

} // namespace

class TstWallpaperLayout : public QObject
{
    Q_OBJECT

private slots:
    // The classic look's wallpaper is the preview's calendar laid over the screen: the labels with
    // their captions, places and colours and the circles as the preview puts them over an area of
    // the size the panels leave free, there, no panel, at the screen's scale; the photo covers the
    // whole screen uncut in its proportions.
    void classicIsThePreviewsCalendar_data()
    {
        QTest::addColumn<QSize>("screen"); // device pixels
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("twelveMonths");
        QTest::addColumn<QRect>("available"); // device pixels; empty: the whole screen
        QTest::newRow("1920x1080 month") << QSize(1920, 1080) << 1.0 << false << QRect();
        QTest::newRow("1080x1920 month") << QSize(1080, 1920) << 1.0 << false << QRect();
        QTest::newRow("1920x1080 year") << QSize(1920, 1080) << 1.0 << true << QRect();
        QTest::newRow("3840x2160 at 2, month") << QSize(3840, 2160) << 2.0 << false << QRect();
        QTest::newRow("2560x1440 at 2, year") << QSize(2560, 1440) << 2.0 << true << QRect();
        QTest::newRow("a task bar below") << QSize(1920, 1080) << 1.0 << false << QRect(0, 0, 1920, 1032);
        QTest::newRow("a dock on the left, at 2")
            << QSize(3840, 2160) << 2.0 << true << QRect(128, 64, 3712, 2096);
    }

    void classicIsThePreviewsCalendar()
    {
        QFETCH(QSize, screen);
        QFETCH(double, ratio);
        QFETCH(bool, twelveMonths);
        QFETCH(QRect, available);
        WallpaperPage p = page(screen);
        p.available = available;
        p.pixelRatio = ratio;
        p.twelveMonths = twelveMonths;
        p.style = CalendarStyle::Classic;
        QImage photo(800, 800, QImage::Format_RGB32);
        photo.fill(QColor(90, 120, 90));
        const auto laid = layoutClassicWallpaper(p, photo, DetailMap::of(photo));
        QVERIFY(laid);
        QCOMPARE(laid->size, QSizeF(screen / ratio));
        const QRect free = available.isEmpty() ? QRect(QPoint(0, 0), screen) : available;
        const QSize area = free.size() / ratio;
        const QPointF offset = QPointF(free.topLeft()) / ratio;

        PreviewPageInput preview;
        preview.kind = twelveMonths ? CalendarKind::Year : CalendarKind::Month;
        preview.year = 2026;
        preview.month = 5;
        preview.area = area;
        preview.orientation = area.height() > area.width() ? Orientation::Portrait : Orientation::Landscape;
        preview.screen = ScreenMetrics::ofPixels(area.width(), area.height());
        MonthTable table;
        const auto shown = layoutPreviewPage(preview, table);
        QVERIFY(shown);
        QCOMPARE(laid->texts.size(), shown->texts.size());
        QCOMPARE(laid->texts.size(), std::size_t(twelveMonths ? 12 * 39 - 12 * 31 + 365 : 1 + 7 + 31));
        for (std::size_t i = 0; i < laid->texts.size(); ++i) {
            QCOMPARE(laid->texts[i].text, shown->texts[i].text);
            QCOMPARE(laid->texts[i].box, shown->texts[i].box.translated(offset));
            QCOMPARE(laid->texts[i].colour, shown->texts[i].colour);
            QCOMPARE(laid->texts[i].size, 16.0);
        }
        QCOMPARE(laid->rings.size(), shown->rings.size());
        for (std::size_t i = 0; i < laid->rings.size(); ++i)
            QCOMPARE(laid->rings[i].centre, shown->rings[i].centre + offset);
        QVERIFY(laid->boxes.empty());
        QCOMPARE(laid->photos.size(), std::size_t(1));
        const PhotoPlacement &placed = laid->photos.front();
        QCOMPARE(placed.target, QRectF(QPointF(0, 0), QSizeF(screen / ratio)));
        QVERIFY(
            qAbs(placed.source.width() / placed.source.height() - double(screen.width()) / screen.height())
            < 0.01);

        // Drawn at the device pixels: the classic red of Sundays, holidays and their circles.
        QImage image(screen, QImage::Format_RGB32);
        QPainter painter(&image);
        renderPage(painter, *laid, QRectF(image.rect()));
        painter.end();
        int red = 0;
        for (int y = 0; y < image.height(); y += 1)
            for (int x = 0; x < image.width(); ++x)
                red += image.pixel(x, y) == paletteColour(PaletteRed).rgb();
        QVERIFY2(red > 200 * ratio * ratio, qPrintable(QString::number(red)));
    }

    // The panel goes where the photo is quiet, on every kind of screen.
    void panelAvoidsTheDetail_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QRectF>("busy"); // of the photo
        QTest::addColumn<bool>("twelveMonths");
        QTest::addColumn<bool>("panelOnTheRight");
        for (const QSize screen : {QSize(1920, 1080), QSize(1366, 768), QSize(3840, 2160)}) {
            const QByteArray name
                = QByteArray::number(screen.width()) + "x" + QByteArray::number(screen.height());
            QTest::newRow(name + " detail left") << screen << QRectF(0, 0, 0.5, 1) << false << true;
            QTest::newRow(name + " detail right") << screen << QRectF(0.5, 0, 0.5, 1) << false << false;
            QTest::newRow(name + " year, detail left") << screen << QRectF(0, 0, 0.5, 1) << true << true;
            QTest::newRow(name + " year, detail right") << screen << QRectF(0.5, 0, 0.5, 1) << true << false;
        }
    }

    void panelAvoidsTheDetail()
    {
        QFETCH(QSize, screen);
        QFETCH(QRectF, busy);
        QFETCH(bool, twelveMonths);
        QFETCH(bool, panelOnTheRight);
        WallpaperPage p = page(screen);
        p.twelveMonths = twelveMonths;
        const WallpaperLayout layout = laid(p, photoBusyIn(QSize(1500, 1000), busy));
        const double centre = layout.panel.center().x();
        QVERIFY2(panelOnTheRight ? centre > screen.width() * 0.55 : centre < screen.width() * 0.45,
            qPrintable(QStringLiteral("panel at %1").arg(centre)));
        // The photo covers the whole screen, unstretched.
        QCOMPARE(layout.page.photos.size(), std::size_t(1));
        const PhotoPlacement &photo = layout.page.photos.front();
        QCOMPARE(photo.target, QRectF(QPointF(0, 0), QSizeF(screen)));
        QVERIFY(qAbs(photo.source.width() / photo.source.height() - double(screen.width()) / screen.height())
            < 0.01);
    }

    // Inside what panels and docks leave free, with a margin, and off the icons when the
    // position is free to choose; a pinned position is kept.
    void panelStaysInTheSafeArea_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRectF>("icons");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("expected");
        const int autoPos = int(PanelPosition::Auto);
        QTest::newRow("taskbar below")
            << QSize(1920, 1080) << QRect(0, 0, 1920, 1032) << QRectF() << autoPos << -1;
        QTest::newRow("dock on the left")
            << QSize(1366, 768) << QRect(72, 0, 1294, 768) << QRectF() << autoPos << -1;
        QTest::newRow("top bar, portrait")
            << QSize(1080, 1920) << QRect(0, 32, 1080, 1888) << QRectF() << autoPos << -1;
        QTest::newRow("icons bottom right")
            << QSize(1920, 1080) << QRect(0, 0, 1920, 1080) << QRectF(1536, 540, 384, 540) << autoPos << -1;
        QTest::newRow("pinned top left") << QSize(1920, 1080) << QRect(0, 0, 1920, 1080) << QRectF()
                                         << int(PanelPosition::TopLeft) << int(PanelPosition::TopLeft);
        QTest::newRow("pinned bottom") << QSize(1366, 768) << QRect(0, 27, 1366, 741) << QRectF()
                                       << int(PanelPosition::Bottom) << int(PanelPosition::Bottom);
    }

    void panelStaysInTheSafeArea()
    {
        QFETCH(QSize, screen);
        QFETCH(QRect, available);
        QFETCH(QRectF, icons);
        QFETCH(int, position);
        QFETCH(int, expected);
        for (const bool twelveMonths : {false, true}) {
            WallpaperPage p = page(screen);
            p.available = available;
            p.icons = icons;
            p.position = PanelPosition(position);
            p.twelveMonths = twelveMonths;
            // An even photo: nothing but the rules decides.
            const WallpaperLayout layout = laid(p, photoBusyIn(QSize(1200, 800), QRectF(0, 0, 1, 1)));
            const double margin = std::min(screen.width(), screen.height()) * 0.03 - 0.5;
            QVERIFY2(QRectF(available).adjusted(margin, margin, -margin, -margin).contains(layout.panel),
                qPrintable(QStringLiteral("%1,%2 %3x%4")
                               .arg(layout.panel.x())
                               .arg(layout.panel.y())
                               .arg(layout.panel.width())
                               .arg(layout.panel.height())));
            if (!icons.isEmpty())
                QVERIFY(!layout.panel.intersects(icons));
            if (expected >= 0)
                QCOMPARE(int(layout.position), expected);
            for (const TextRun &t : layout.page.texts)
                QVERIFY2(layout.panel.contains(t.box), qPrintable(t.text));
        }
    }

    // The smallest text stays readable: at least 9 pixels and about 1 % of the screen's height.
    void textsKeepTheirFloor_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("1080x1920") << QSize(1080, 1920);
        QTest::newRow("3840x2160") << QSize(3840, 2160);
    }

    void textsKeepTheirFloor()
    {
        QFETCH(QSize, screen);
        WallpaperPage p = page(screen);
        p.koyomi = true;
        const WallpaperLayout layout = laid(p, QImage());
        const double floor = std::max(9.0, screen.height() * 0.0095);
        int names = 0;
        for (const TextRun &t : layout.page.texts) {
            names += t.role == TextRole::HolidayName;
            if (t.role == TextRole::HolidayName || t.role == TextRole::Note)
                QVERIFY2(
                    t.size >= floor * 0.8, qPrintable(QStringLiteral("%1 at %2").arg(t.text).arg(t.size)));
        }
        QCOMPARE(names, 4); // 憲法記念日, みどりの日, こどもの日, 振替休日
        const auto substitute = std::find_if(layout.page.texts.begin(), layout.page.texts.end(),
            [](const TextRun &t) { return t.text == QStringLiteral("振替休日"); });
        QVERIFY(substitute != layout.page.texts.end());
    }

    // The notes chosen go under their day in the month's cells, the user's own among them; none
    // are drawn that were not asked for. With 六曜 and 節気 as well the cell's lines run out: a
    // note then shares a line rather than being lost.
    void notesUnderTheirDay_data()
    {
        QTest::addColumn<bool>("koyomi");
        QTest::newRow("notes alone") << false;
        QTest::newRow("with 六曜 and 節気 (7th: 小暑)") << true;
    }

    void notesUnderTheirDay()
    {
        QFETCH(bool, koyomi);
        WallpaperPage p = page(QSize(1920, 1080), 7);
        p.koyomi = koyomi;
        const auto noteOf = [](const WallpaperLayout &layout, const QString &text) {
            for (const TextRun &t : layout.page.texts)
                if ((t.role == TextRole::Event || t.role == TextRole::Note) && t.text.contains(text))
                    return &t;
            return static_cast<const TextRun *>(nullptr);
        };
        QVERIFY(!noteOf(laid(p, QImage()), QStringLiteral("七夕")));
        p.notes = notesOfMonth(2026, 7, NoteGroups {false, true, false});
        p.notes.days[20].events.push_back("通院");
        const WallpaperLayout layout = laid(p, QImage());
        for (const auto &[day, text] :
            {std::pair {7, QStringLiteral("七夕")}, {20, QStringLiteral("通院")}}) {
            const TextRun *note = noteOf(layout, text);
            const TextRun *number = dayText(layout.page, day);
            QVERIFY2(note && number, qPrintable(text));
            // In the number's cell: below it, starting in its column.
            QVERIFY(note->box.top() >= number->box.top());
            QVERIFY(qAbs(note->box.left() - number->box.left()) < layout.panel.width() / 7);
            QVERIFY(layout.panel.contains(note->box));
        }
        if (koyomi)
            QVERIFY(noteOf(layout, QStringLiteral("小暑")));
    }

    // Today is a disc behind its number, in the month and in the year; elsewhere and with no
    // today there is none.
    void todayIsMarked_data()
    {
        QTest::addColumn<bool>("twelveMonths");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("markedDay"); // 0: no mark
        QTest::newRow("month") << false << QDate(2026, 5, 6) << 6;
        QTest::newRow("month, last day") << false << QDate(2026, 5, 31) << 31;
        QTest::newRow("another month") << false << QDate(2026, 6, 6) << 0;
        QTest::newRow("none") << false << QDate() << 0;
        QTest::newRow("year") << true << QDate(2026, 9, 22) << 22;
        QTest::newRow("another year") << true << QDate(2027, 9, 22) << 0;
    }

    void todayIsMarked()
    {
        QFETCH(bool, twelveMonths);
        QFETCH(QDate, today);
        QFETCH(int, markedDay);
        WallpaperPage p = page(QSize(1920, 1080));
        p.twelveMonths = twelveMonths;
        if (today.isValid())
            p.today = today;
        const WallpaperLayout layout = laid(p, QImage());
        std::vector<RingItem> discs;
        for (const RingItem &r : layout.page.rings)
            if (r.filled)
                discs.push_back(r);
        QCOMPARE(int(discs.size()), markedDay ? 1 : 0);
        if (!markedDay)
            return;
        // The disc sits on one of the texts of that number (a year has twelve of them).
        const TextRun *number = nullptr;
        for (int i = 0; (number = dayText(layout.page, markedDay, i)); ++i)
            if (number->box.contains(discs[0].centre))
                break;
        QVERIFY(number);
        QVERIFY(discs[0].radius >= number->size * 0.5);
        // The number changes its ink to stand on the disc.
        QVERIFY(number->colour != discs[0].colour);
        if (twelveMonths) {
            // The disc is in September's block: the ninth of the twelve, left column, third row.
            QVERIFY(discs[0].centre.x() < layout.panel.left() + layout.panel.width() / 4);
            QVERIFY(discs[0].centre.y() > layout.panel.top() + layout.panel.height() * 2 / 3);
        }
    }

    // The legible one-page calendar takes its panel to the calm side too, and keeps it where its
    // layout put it when asked for the bottom.
    void legiblePanelAvoidsTheDetail_data()
    {
        QTest::addColumn<QRectF>("busy");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("side"); // 1 right of the centre, -1 left, 0 centred
        QTest::newRow("detail left") << QRectF(0, 0, 0.4, 1) << int(PanelPosition::Auto) << 1;
        QTest::newRow("detail right") << QRectF(0.6, 0, 0.4, 1) << int(PanelPosition::Auto) << -1;
        QTest::newRow("bottom") << QRectF(0, 0, 0.4, 1) << int(PanelPosition::Bottom) << 0;
    }

    void legiblePanelAvoidsTheDetail()
    {
        QFETCH(QRectF, busy);
        QFETCH(int, position);
        QFETCH(int, side);
        const QSize area(1920, 1080);
        const auto layout = layoutLegibleCalendar(CalendarKind::Month, QSizeF(area), 2026, 5, CalendarLook());
        QVERIFY(layout);
        const PageLayout page
            = legiblePage(*layout, photoBusyIn(QSize(1500, 1000), busy), area, PanelPosition(position));
        QVERIFY(!page.boxes.empty());
        const double centre = page.boxes.front().rect.center().x();
        if (side == 0)
            QVERIFY(qAbs(centre - area.width() / 2.0) < 1);
        else
            QVERIFY2(side > 0 ? centre > area.width() * 0.55 : centre < area.width() * 0.45,
                qPrintable(QString::number(centre)));
        // Everything went with the panel.
        for (const TextRun &t : page.texts)
            QVERIFY2(page.boxes.front().rect.contains(t.box), qPrintable(t.text));
    }

    // The legible page marks today as the wallpaper does: in the month shown, or in its month of
    // the year.
    void legibleMarksToday_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("panel"); // -1: no mark
        QTest::newRow("month") << int(CalendarKind::Month) << QDate(2026, 5, 6) << 0;
        QTest::newRow("other month") << int(CalendarKind::Month) << QDate(2026, 4, 6) << -1;
        QTest::newRow("year") << int(CalendarKind::Year) << QDate(2026, 9, 22) << 9;
        QTest::newRow("other year") << int(CalendarKind::Year) << QDate(2025, 9, 22) << -1;
        QTest::newRow("none") << int(CalendarKind::Month) << QDate() << -1;
    }

    void legibleMarksToday()
    {
        QFETCH(int, kind);
        QFETCH(QDate, today);
        QFETCH(int, panel);
        const std::optional<QDate> day = today.isValid() ? std::optional(today) : std::nullopt;
        const LegibleToday mark = legibleToday(CalendarKind(kind), 2026, 5, day);
        QCOMPARE(mark.panel, panel);
        const QSize area(1366, 768);
        const auto layout = layoutLegibleCalendar(CalendarKind(kind), QSizeF(area), 2026, 5, CalendarLook());
        QVERIFY(layout);
        const PageLayout page = legiblePage(*layout, QImage(), area, PanelPosition::Bottom, mark);
        const auto discs
            = std::count_if(page.rings.begin(), page.rings.end(), [](const RingItem &r) { return r.filled; });
        QCOMPARE(int(discs), panel >= 0 ? 1 : 0);
        if (panel < 0)
            return;
        const RingItem &disc
            = *std::find_if(page.rings.begin(), page.rings.end(), [](const RingItem &r) { return r.filled; });
        const auto number = std::find_if(page.texts.begin(), page.texts.end(),
            [&](const TextRun &t) { return t.role == TextRole::Day && t.box.contains(disc.centre); });
        QVERIFY(number != page.texts.end());
        QCOMPARE(number->text, QString::number(today.day()));
        QVERIFY(number->colour != disc.colour);
    }

    // Monday first moves every day one column to the left, Sunday to the end.
    void mondayStart()
    {
        WallpaperPage p = page(QSize(1920, 1080), 3); // 2026-03-01 is a Sunday
        const WallpaperLayout sunday = laid(p, QImage());
        p.mondayFirst = true;
        const WallpaperLayout monday = laid(p, QImage());
        const TextRun *first = dayText(sunday.page, 1);
        const TextRun *firstM = dayText(monday.page, 1);
        const TextRun *second = dayText(sunday.page, 2);
        const TextRun *secondM = dayText(monday.page, 2);
        QVERIFY(first && firstM && second && secondM);
        QVERIFY(firstM->box.left() > sunday.panel.left() + sunday.panel.width() * 0.8); // Sunday last
        QVERIFY(qAbs(secondM->box.left() - first->box.left()) < sunday.panel.width() / 28); // Monday first
        QVERIFY(secondM->box.top() > firstM->box.top()); // and in the next week
        QCOMPARE(second->box.top(), first->box.top());
    }

    // The month's panel holds the rows it draws: five by default (the sixth week sharing the
    // fifth row's cells), six when asked, each as tall as the type needs and no taller, on the
    // screens people have.
    void monthPanelFitsItsRows_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1080x1920") << QSize(1080, 1920);
    }
    void monthPanelFitsItsRows()
    {
        QFETCH(QSize, screen);
        std::map<int, QRectF> panels;
        std::map<int, double> rowHeights;
        for (const int rows : {5, 6}) {
            WallpaperPage p = page(screen, 8); // August 2026 spans six weeks
            p.weekRows = rows;
            const WallpaperLayout layout = laid(p, QImage());
            panels[rows] = layout.panel;
            // The week rows' rules, top to bottom, inside the panel.
            std::vector<double> rules;
            for (const LineItem &l : layout.page.lines) {
                if (l.line.y1() == l.line.y2() && l.line.length() > layout.panel.width() * 0.8)
                    rules.push_back(l.line.y1());
            }
            std::sort(rules.begin(), rules.end());
            rules.erase(std::unique(rules.begin(), rules.end()), rules.end());
            QVERIFY2(int(rules.size()) >= rows + 1, qPrintable(QString::number(rules.size())));
            const double rowH = rules.back() - rules[rules.size() - 2];
            rowHeights[rows] = rowH;
            // The last rule closes the grid just above the panel's padding.
            QVERIFY(layout.panel.bottom() - rules.back() < rowH * 0.5);
            QVERIFY(layout.panel.contains(
                QRectF(layout.panel.left(), rules.front(), 1, rules.back() - rules.front())));
        }
        // The same type and row height either way; five rows a row shorter.
        QVERIFY(qAbs(rowHeights[5] - rowHeights[6]) < 1);
        QVERIFY(qAbs(panels[6].height() - panels[5].height() - rowHeights[5]) < 2);
        QCOMPARE(panels[5].width(), panels[6].width());
    }

    // Today's disc stands clear of that day's notes, which start under it, on the screens people
    // have.
    void todaysDiscLeavesItsNotesClear_data() { monthPanelFitsItsRows_data(); }
    void todaysDiscLeavesItsNotesClear()
    {
        QFETCH(QSize, screen);
        WallpaperPage p = page(screen, 3);
        p.today = QDate(2026, 3, 20);
        p.notes = notesOfMonth(2026, 3, NoteGroups {true, false, false});
        p.notes.days[20].events.push_back("颯太の誕生日（6歳）");
        const WallpaperLayout layout = laid(p, QImage());
        const auto disc = std::find_if(
            layout.page.rings.begin(), layout.page.rings.end(), [](const RingItem &r) { return r.filled; });
        QVERIFY(disc != layout.page.rings.end());
        const TextMeasure measure = wallTextMeasure(p.family);
        int notes = 0;
        for (const TextRun &t : layout.page.texts) {
            if (t.role != TextRole::Note && t.role != TextRole::Event && t.role != TextRole::More)
                continue;
            const TextMetrics m = measure(t.text, t.size, t.bold);
            const QRectF ink = m.ink.translated(t.box.left(), t.box.top() + m.ascent);
            // The nearest point of the ink to the disc's centre lies outside the disc.
            const QPointF c = disc->centre;
            const QPointF nearest(
                std::clamp(c.x(), ink.left(), ink.right()), std::clamp(c.y(), ink.top(), ink.bottom()));
            QVERIFY2(QLineF(c, nearest).length() > disc->radius, qPrintable(t.text));
            notes += ink.top() > c.y() && ink.left() < c.x() + disc->radius
                && ink.right() > c.x() - disc->radius;
        }
        QVERIFY(notes >= 1); // 社日 (and the birthday where there is room) under the disc
    }

    // A portrait screen of empty sky over a busy field takes the month in the sky, even where the
    // desktop's icons stand in its top left corner: on an even photo they decide, not over the
    // subject.
    void portraitScreenTakesTheSky()
    {
        WallpaperPage p = page(QSize(1080, 1920));
        p.icons = QRectF(0, 0, 216, 960); // the column the icons take from the top left
        const WallpaperLayout sky = laid(p, photoBusyIn(QSize(1200, 1800), QRectF(0, 0.55, 1, 0.45)));
        QVERIFY2(sky.panel.bottom() < 1920 * 0.55, qPrintable(QString::number(sky.panel.top())));
        const WallpaperLayout even = laid(p, photoBusyIn(QSize(1200, 1800), QRectF(0, 0, 1, 1)));
        QVERIFY(!even.panel.intersects(p.icons));
    }
};

QTEST_MAIN(TstWallpaperLayout)
#include "tst_wallpaperlayout.moc"
