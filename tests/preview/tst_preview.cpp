// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/pagelayout.h"
#include "drawing/previewframe.h"
#include "drawing/previewpage.h"
#include "engine/calendarrules.h"
#include "mainwin/mainwindow.h"
#include "platform/clock.h"
#include "platform/japanesefont.h"
#include "platform/messagesink.h"
#include "platform/picturedecoder.h"
#include "platform/programfolder.h"
#include "platform/qtprinter.h"
#include "platform/screenmetrics.h"
#include "platform/volumes.h"
#include "preview/previewcommand.h"
#include "preview/previewwindow.h"
#include "preview/previewwindowslot.h"
#include "tests/support/mainwindowharness.h"
#include "tests/support/picturefolder.h"
#include "tests/support/recordingmessagesink.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace solnea;

namespace {

// Four coloured quarters, so stretching can be checked at the corners.
QImage quarters(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y,
                x < w / 2 ? (y < h / 2 ? 0xff2040a0 : 0xff20a040) : (y < h / 2 ? 0xffa0a020 : 0xff804080));
    }
    return img;
}

struct Setup {
    explicit Setup(QSize picture, QSize screenSize = QSize(1024, 768))
        : screen(ScreenMetrics::ofPixels(screenSize.width(), screenSize.height()))
    {
        this->picture = quarters(picture.width(), picture.height());
    }
    FixedScreen screen;
    PreviewWindowSlot preview;
    MonthTable table;
    QImage picture;
    PreviewWindow &form() { return preview.window(); }
    bool prepare(CalendarKind kind, std::int32_t year, std::int32_t month, const CalendarLook &look = {})
    {
        return PreviewCommand(preview, screen, table)
            .prepare({QString(), picture, QSize(), kind, year, month, look});
    }
};

// The page's texts of a role, in their order.
std::vector<TextRun> textsOf(const PageLayout &page, TextRole role)
{
    std::vector<TextRun> found;
    for (const TextRun &t : page.texts)
        if (t.role == role)
            found.push_back(t);
    return found;
}

const TextRun *textOf(const PageLayout &page, const QString &text)
{
    for (const TextRun &t : page.texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

bool near(QRgb a, QRgb b, int tolerance = 40)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

class TstPreview : public QObject
{
    Q_OBJECT

private slots:
    void windowAsStored()
    {
        PreviewWindowSlot slot;
        PreviewWindow &f = slot.window();
        QCOMPARE(f.windowTitle(), QStringLiteral("印刷イメージ"));
        QCOMPARE(f.closeAction->text(), QStringLiteral("閉じる(&X)"));
        QCOMPARE(f.setWallpaperAction->text(), QStringLiteral("壁紙に設定(&S)"));
        QVERIFY(f.page().texts.empty()); // nothing laid out yet
        QVERIFY(!f.isVisible());
        QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(f.windowFlags() & Qt::WindowMinimizeButtonHint));
    }

    void calendarFontHasEveryGlyph()
    {
        PreviewWindowSlot slot;
        const QFont font = classicPreviewFont();
        QVERIFY(font.bold());
        const QRawFont raw = QRawFont::fromFont(font);
        QVERIFY(raw.isValid());
        const QString needed = QStringLiteral("0123456789年月日火水木金土");
        for (QChar c : needed)
            QVERIFY2(raw.supportsCharacter(c),
                qPrintable(QStringLiteral("no glyph for %1 in %2").arg(c).arg(raw.familyName())));
        QCOMPARE(raw.familyName(), calendarFontFamily());
        // The digits and the kanji come from the one font: no Latin font with borrowed kanji.
        QVERIFY(QFontDatabase::writingSystems(raw.familyName()).contains(QFontDatabase::Japanese));
    }

    void monthWindowSizeFollowsThePicture_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("orientation");
        QTest::newRow("square") << QSize(1024, 768) << QSize(500, 500) << 2;
        QTest::newRow("wide") << QSize(1024, 768) << QSize(800, 300) << 2;
        QTest::newRow("one pixel taller") << QSize(1024, 768) << QSize(500, 501) << 1;
        QTest::newRow("portrait wider than 3/4 of the screen") << QSize(1024, 768) << QSize(900, 1000) << 1;
        QTest::newRow("phone photo") << QSize(1920, 1080) << QSize(3024, 4032) << 1;
        QTest::newRow("upright screen") << QSize(768, 1024) << QSize(600, 900) << 1;
        QTest::newRow("narrow screen") << QSize(600, 800) << QSize(500, 501) << 1;
    }

    void monthWindowSizeFollowsThePicture()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, picture);
        QFETCH(int, orientation);
        Setup s(picture, screen);
        QVERIFY(s.prepare(CalendarKind::Month, 2011, 7));
        QCOMPARE(int(s.preview.shown().orientation()), orientation);
        const QRect frame = s.form().frameGeometry();
        QCOMPARE(frame.top(), 0);
        QCOMPARE(frame.height(), screen.height() - 27); // 400 twips less than the screen
        QVERIFY(frame.left() >= 0 && frame.right() < screen.width()); // fully on the screen
        QCOMPARE(s.form().innerWidth(), frame.width());
        QVERIFY(s.form().innerHeight() < frame.height() && s.form().innerHeight() > frame.height() - 60);
        if (orientation == 2) {
            QCOMPARE(frame, QRect(QPoint(0, 0), QSize(screen.width(), screen.height() - 27)));
        } else {
            // As many pixels wide as the picture, unless the screen is narrower.
            QCOMPARE(frame.width(), qMin(picture.width(), screen.width()));
            QCOMPARE(frame.left(), qMin(qRound(screen.width() / 4.0), screen.width() - frame.width()));
        }

        // The picture fills the inner area, stretched: each corner shows its quarter.
        const QImage shown = s.form().renderInnerArea();
        QCOMPARE(shown.size(), QSize(s.form().innerWidth(), s.form().innerHeight()));
        QVERIFY(near(shown.pixel(3, 3), 0xff2040a0));
        QVERIFY(near(shown.pixel(shown.width() - 4, 3), 0xffa0a020));
        QVERIFY(near(shown.pixel(3, shown.height() - 4), 0xff20a040));
        QVERIFY(near(shown.pixel(shown.width() - 4, shown.height() - 4), 0xff804080));

        // Every label of the calendar lies inside the window.
        QVERIFY(!s.form().page().texts.empty());
        for (const TextRun &label : s.form().page().texts)
            QVERIFY2(label.box.right() <= s.form().innerWidth(), qPrintable(label.text));
    }

    // The frame itself, with the decorations a window manager adds: a 1-pixel border, a 20-pixel
    // title bar and a 22-pixel menu bar below it. Halves go to the even neighbour.
    void portraitFrame_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("frame");
        // As wide as the picture, at a quarter of the screen (1366 / 4 = 341.5 -> 342) where it fits.
        QTest::newRow("small picture on 1024")
            << QSize(1024, 768) << QSize(300, 400) << QRect(256, 0, 300, 741);
        QTest::newRow("3:4 on 1366") << QSize(1366, 768) << QSize(600, 800) << QRect(342, 0, 600, 741);
        // At 256 it would end past the right edge: it moves to 1024 - 900.
        QTest::newRow("3:4 on 1024") << QSize(1024, 768) << QSize(900, 1200) << QRect(124, 0, 900, 741);
        QTest::newRow("upright screen") << QSize(768, 1024) << QSize(600, 900) << QRect(168, 0, 600, 997);
        // Wider than the screen: the screen's width, at the left edge.
        QTest::newRow("phone photo on 1920")
            << QSize(1920, 1080) << QSize(3024, 4032) << QRect(0, 0, 1920, 1053);
        QTest::newRow("one pixel wider than the screen")
            << QSize(600, 800) << QSize(601, 700) << QRect(0, 0, 600, 773);
    }

    void portraitFrame()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, picture);
        QFETCH(QRect, frame);
        QCOMPARE(portraitPreviewFrame(ScreenMetrics::ofPixels(screen.width(), screen.height()), picture,
                     QMargins(1, 20, 1, 1), 22),
            frame);
    }

    void yearPictureFillsTheWindow()
    {
        Setup s(QSize(300, 600)); // portrait plays no part in the year layout
        QVERIFY(s.prepare(CalendarKind::Year, 2026, 1));
        QCOMPARE(int(s.preview.shown().orientation()), 2);
        QCOMPARE(s.form().frameGeometry(), QRect(0, 0, 1024, 741));
        QCOMPARE(s.form().page().texts.size(), std::size_t(12 + 12 * 7 + 365));
        // Stretched over the whole inner area: the bottom quarters start at half of it and the
        // last row is picture, not a white band.
        const QImage shown = s.form().renderInnerArea();
        const int half = shown.height() / 2;
        QVERIFY(near(shown.pixel(240, half - 3), 0xff2040a0));
        QVERIFY(near(shown.pixel(240, half + 3), 0xff20a040));
        for (int x = 0; x < shown.width(); x += 16)
            QVERIFY2(
                near(shown.pixel(x, shown.height() - 1), x < shown.width() / 2 ? 0xff20a040 : 0xff804080),
                qPrintable(QString::number(x)));
        // The cells are the label template's 495 x 420 twips: the weekdays 33 apart, 28 below the title.
        const auto titles = textsOf(s.form().page(), TextRole::Title);
        const auto weekdays = textsOf(s.form().page(), TextRole::Weekday);
        QCOMPARE(titles.size(), std::size_t(12));
        QCOMPARE(weekdays[1].box.left() - weekdays[0].box.left(), 33.0);
        QCOMPARE(weekdays[0].box.top() - titles[0].box.top(), 28.0);
    }

    void renderedTitleAndCircle()
    {
        // A plain white picture, so the calendar's own colours stand out.
        Setup s(QSize(800, 600));
        QImage white(800, 600, QImage::Format_RGB32);
        white.fill(Qt::white);
        s.picture = white;
        QVERIFY(s.prepare(CalendarKind::Month, 2012, 1));
        const QImage shown = s.form().renderInnerArea();
        const PageLayout &page = s.form().page();

        // The title in cyan.
        int cyan = 0;
        const QRect title = textsOf(page, TextRole::Title).front().box.toRect();
        for (int y = title.top(); y <= title.bottom(); ++y)
            for (int x = title.left(); x <= title.right(); ++x)
                cyan += near(shown.pixel(x, y), qRgb(0, 128, 128), 30);
        QVERIFY2(cyan > 20, qPrintable(QString::number(cyan)));

        // The red circle round day 1 (a Sunday holiday): on its ring, left of the number.
        const QPoint centre = textOf(page, "1")->box.topLeft().toPoint() + QPoint(4, 6);
        bool ring = false;
        for (int dy = -1; dy <= 1; ++dy)
            ring |= near(shown.pixel(centre.x() - 9, centre.y() + dy), qRgb(128, 0, 0), 60);
        QVERIFY(ring);
        QVERIFY(textOf(page, "31"));
    }

    // What the window paints is the page drawn once: a repaint only copies it.
    void windowPaintsItsPage()
    {
        Setup s(QSize(800, 600));
        QVERIFY(s.prepare(CalendarKind::Month, 2012, 1));
        PreviewWindow &f = s.form();
        const QRect inner(0, f.height() - f.innerHeight(), f.innerWidth(), f.innerHeight());
        const QImage shown = f.renderInnerArea();
        QCOMPARE(f.grab(inner).toImage().convertToFormat(QImage::Format_RGB32), shown);
        QCOMPARE(f.grab(inner).toImage().convertToFormat(QImage::Format_RGB32), shown);
        QCOMPARE(f.renderInnerArea().constBits(), shown.constBits()); // kept, not drawn again
        // A new page is drawn anew.
        PageLayout page = f.page();
        page.rings.push_back({QPointF(50, 50), 30, 1, Qt::blue, false, false});
        f.setPage(page);
        QCOMPARE(f.grab(inner).toImage().pixelColor(20, 50), QColor(Qt::blue));
    }

    void februaryHidesItsLastElements()
    {
        Setup s(QSize(800, 600));
        QVERIFY(s.prepare(CalendarKind::Month, 2011, 2));
        const PageLayout &page = s.form().page();
        QCOMPARE(textsOf(page, TextRole::Day).size(), std::size_t(28));
        QVERIFY(textOf(page, "28"));
        for (int d = 29; d <= 31; ++d)
            QVERIFY(!textOf(page, QString::number(d)));
    }

    void engineLimitTouchesNothing()
    {
        Setup s(QSize(800, 600));
        QVERIFY(!s.prepare(CalendarKind::Year, 5879610, 1));
        QVERIFY(!s.prepare(CalendarKind::Month, 5879610, 7));
        QVERIFY(s.form().page().texts.empty());
        QCOMPARE(s.preview.shown().year, 0); // nothing shown
    }

    // The whole command from the main window, with the modal window closed by a timer.
    void previewCommandFromTheMainWindow()
    {
        QTemporaryDir dir;
        testing::writePictures(dir.path(), testing::numberedNames(3), 60, 40);
        testing::MainWindowHarness h(dir.path());
        MainWindow &form = h.form;
        RecordingMessageSink &messages = h.messages;
        PreviewWindowSlot &preview = h.preview;
        form.chooseThumbnail(1, MainWindow::ClickOrigin::User);
        h.settle();

        for (const char *how : {"menu", "close box", "menu"}) {
            QPointer<PreviewWindow> shown;
            std::size_t titlesAtStart = 0;
            QTimer::singleShot(0, this, [&] {
                shown = preview.existing();
                QVERIFY(shown && shown->isVisible());
                titlesAtStart = textsOf(shown->page(), TextRole::Title).size();
                if (QByteArray(how) == "menu")
                    shown->closeAction->trigger();
                else
                    shown->close();
            });
            testing::control<QPushButton>(form, "previewButton")->click();
            QCOMPARE(titlesAtStart, std::size_t(12)); // the year layout on a fresh window
            QTRY_VERIFY(!shown); // discarded
            QVERIFY(!preview.existing()); // made afresh by the next preview
            QCOMPARE(preview.shown().year, 0); // its calendar given up with it
            QVERIFY(testing::isChosen(form, 1));
        }

        // The month layout, then a year past the limit.
        testing::control<QRadioButton>(form, "monthLayoutOption")->click();
        QTimer::singleShot(0, this, [&] {
            QCOMPARE(textsOf(preview.existing()->page(), TextRole::Title).size(), std::size_t(1));
            QVERIFY(textsOf(preview.existing()->page(), TextRole::Day).size() >= 28);
            QCOMPARE(int(preview.shown().orientation()), 2);
            QCOMPARE(preview.shown().ownSize(), QSize(60, 40));
            preview.existing()->close();
        });
        testing::control<QPushButton>(form, "previewButton")->click();
        QVERIFY(messages.messages.isEmpty());

        testing::control<QComboBox>(form, "yearBox")->setEditText("5879610");
        testing::control<QRadioButton>(form, "yearLayoutOption")->click();
        testing::control<QPushButton>(form, "previewButton")->click();
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(messages.messages[0].text.contains("5879610"));
        QVERIFY(!preview.existing()); // no window for a calendar that cannot be made
    }

    void noPictureOpensNothing()
    {
        QTemporaryDir dir;
        testing::MainWindowHarness h(dir.path());
        h.form.onPreviewClicked();
        QCOMPARE(h.messages.messages.size(), 1);
        QVERIFY(!h.preview.existing() || !h.preview.existing()->isVisible());
    }
};

QTEST_MAIN(TstPreview)
#include "tst_preview.moc"
