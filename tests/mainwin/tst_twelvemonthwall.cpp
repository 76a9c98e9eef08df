// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/monthbutton.h"
#include "mainwin/twelvemonthassignment.h"
#include "mainwin/twelvemonthwindow.h"
#include "mainwin/wallpagepreview.h"
#include "platform/japanesefont.h"
#include "platform/settings.h"
#include "print/calendardocument.h"
#include "print/twelvemonthcommand.h"
#include "tests/support/mainwindowharness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include <sys/stat.h>

using namespace solnea;
using testing::HarnessOptions;
using testing::MainWindowHarness;

// The twelve-month window's wall calendar: its page preview, the crop dragged in it, the coarse
// picture's mark and the calendar kept as a document.
class TstTwelveMonthWall : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir; // the program folder: its pictures fill the main window's grid
    QTemporaryDir m_home;

    QStringList texts(const WallPagePreview &preview, TextRole role) const
    {
        QStringList out;
        for (const TextRun &t : preview.page().texts) {
            if (t.role == role)
                out << t.text;
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid() && m_home.isValid());
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
        // A wide photo with room to move sideways, and one far too small for A4.
        QImage wide(3600, 1200, QImage::Format_RGB32);
        wide.fill(Qt::darkGreen);
        QVERIFY(wide.save(m_dir.filePath("a-wide.jpg")));
        QImage tiny(200, 150, QImage::Format_RGB32);
        tiny.fill(Qt::darkRed);
        QVERIFY(tiny.save(m_dir.filePath("b-tiny.jpg")));
    }

    // The window shows the month the cursor is on as it prints; the photo dragged left shows
    // more of its right side, and the place is kept for that month alone.
    void previewShowsThePageAndKeepsTheCrop()
    {
        MainWindowHarness h(m_dir.path());
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        w.resize(1100, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        h.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        h.settle();
        QVERIFY(w.assignment().pictureOf(0).endsWith(QStringLiteral("a-wide.jpg")));
        w.monthButtons[0]->click(); // the cursor had moved on to February
        WallPagePreview &preview = *w.pagePreview;
        QVERIFY(preview.isVisible());
        QCOMPARE(texts(preview, TextRole::Title), QStringList {QStringLiteral("1")});
        QCOMPARE(texts(preview, TextRole::Day).size(), 31);
        // The month's picture is decoded off the window's thread, then the page takes it.
        QTRY_COMPARE(preview.page().photos.size(), std::size_t(1));

        const QRectF page = preview.pageRect();
        const double scale = page.width() / preview.page().size.width();
        const QRectF frame = preview.page().photos.front().target;
        const QPoint start = (page.topLeft() + frame.center() * scale).toPoint();
        QTest::mousePress(&preview, Qt::LeftButton, {}, start);
        QTest::mouseMove(&preview, start - QPoint(80, 0));
        QTest::mouseRelease(&preview, Qt::LeftButton, {}, start - QPoint(80, 0));
        QVERIFY(w.cropOf(0));
        QVERIFY(w.cropOf(0)->x() > 0.5);
        QCOMPARE(w.cropOf(0)->y(), 0.5); // a wide photo has no room up and down
        QVERIFY(!w.cropOf(1)); // never dragged: placed by its faces and detail
        QCOMPARE(w.plan().crops[0], w.cropOf(0));

        // Monday first in the window as on paper; the next month in the preview with the cursor.
        w.weekStartBox->setCurrentIndex(1);
        QCOMPARE(texts(preview, TextRole::Weekday).front(), QStringLiteral("月"));
        w.monthButtons[1]->click();
        QCOMPARE(texts(preview, TextRole::Title), QStringList {QStringLiteral("2")});
    }

    // A full cell's "＋N" lists the notes it has no room for when the pointer rests on the cell.
    void fullCellListsItsNotesOnHover()
    {
        WallSheet sheet;
        sheet.trim = QSizeF(210, 297) * kWallUnitsPerMm;
        WallOptions options;
        options.family = wallFontFamily();
        options.weekStart = WeekStart::Sunday;
        WallNotes notes {};
        const QStringList many {QStringLiteral("歯医者"), QStringLiteral("ピアノ発表会"),
            QStringLiteral("町内会"), QStringLiteral("颯太の誕生日会"), QStringLiteral("書道教室"),
            QStringLiteral("ごみ当番"), QStringLiteral("母の通院")};
        for (const QString &name : many)
            notes[20].events.push_back({name});
        WallPagePreview preview;
        preview.resize(500, 700);
        preview.setPage(layoutWallMonth(sheet, options, 2025, 3, {}, &notes, wallTextMeasure(options.family)),
            -1, QPointF(0.5, 0.5));
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.page().hidden.size(), std::size_t(1));
        const HiddenNotes &hidden = preview.page().hidden.front();
        QVERIFY(!hidden.notes.isEmpty());
        const QRectF page = preview.pageRect();
        const double scale = page.width() / preview.page().size.width();
        const QPoint at = (page.topLeft() + hidden.cell.center() * scale).toPoint();
        QHelpEvent help(QEvent::ToolTip, at, preview.mapToGlobal(at));
        QCoreApplication::sendEvent(&preview, &help);
        QTRY_COMPARE(QToolTip::text(), hidden.notes.join(u'\n'));
        QVERIFY(many.contains(hidden.notes.back()));
    }

    // The page shows the events file as it is now: one changed since (an event added under 予定…)
    // is read again when the page is built.
    void previewShowsTheEventsFileAsItIsNow()
    {
        QTemporaryDir data;
        QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("solnea"))));
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        MainWindowHarness h(m_dir.path());
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QByteArray first = QStringLiteral("%1%2")
                                     .arg(w.plan().year, 4, 10, QLatin1Char('0'))
                                     .arg(w.plan().startMonth, 2, 10, QLatin1Char('0'))
                                     .toLatin1();
        const auto write = [&](const QByteArray &events) {
            QFile file(data.filePath(QStringLiteral("solnea/events.ics")));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//t//t//EN\n" + events + "END:VCALENDAR\n");
        };
        const QByteArray one
            = "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:" + first + "05\nSUMMARY:新年会\nEND:VEVENT\n";
        write(one);
        w.monthButtons[1]->click();
        w.monthButtons[0]->click();
        WallPagePreview &preview = *w.pagePreview;
        QTRY_VERIFY(texts(preview, TextRole::Event).contains(QStringLiteral("新年会")));
        write(one + "BEGIN:VEVENT\nUID:b\nDTSTART;VALUE=DATE:" + first + "12\nSUMMARY:二つ目\nEND:VEVENT\n");
        w.monthButtons[1]->click();
        w.monthButtons[0]->click();
        QTRY_VERIFY(texts(preview, TextRole::Event).contains(QStringLiteral("二つ目")));
        qunsetenv("XDG_DATA_HOME");
    }

    // A picture too small for its month is marked on the month, before anything is printed.
    void coarsePictureIsMarked()
    {
        MainWindowHarness h(m_dir.path());
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        w.show();
        h.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        h.settle();
        h.form.chooseThumbnail(1, MainWindow::ClickOrigin::User);
        h.settle();
        QCOMPARE(w.monthButtons[0]->property("coarse").toBool(), false);
        QCOMPARE(w.monthButtons[1]->property("coarse").toBool(), true);
        QVERIFY(w.monthButtons[1]->toolTip().contains(QStringLiteral("解像度")));
    }

    // Saved, the calendar opens again as it was, also by itself in a new window: the last one
    // is remembered; a picture gone since is named and its month left empty.
    void documentSavedOpensAgain()
    {
        Settings settings(m_home.filePath("settings.ini"));
        HarnessOptions options;
        options.settings = &settings;
        const QString file = m_home.filePath("mine.solnea-calendar");
        {
            MainWindowHarness h(m_dir.path(), options);
            TwelveMonthWindow &w = h.form.twelveMonthWindow();
            w.show();
            w.startMonthBox->setValue(4);
            w.paperBox->setCurrentIndex(w.paperBox->findText(QStringLiteral("B4")));
            w.orientationBox->setCurrentIndex(1);
            h.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
            h.settle();
            h.form.chooseThumbnail(1, MainWindow::ClickOrigin::User);
            h.settle();
            w.coverPhotoButton->click(); // the chosen picture on the cover, which it asks for
            QVERIFY(w.coverBox->isChecked());
            w.titleEdit->setText(QStringLiteral("山田商店のカレンダー"));
            h.saveDialog.answers << file;
            w.saveButton->click();
            QVERIFY(QFileInfo::exists(file));
            QCOMPARE(settings.lastCalendar(), file);
            QString problem;
            const auto saved = CalendarDocument::read(file, &problem);
            QVERIFY2(saved, qPrintable(problem));
            QVERIFY(saved->coverPicture.endsWith(QStringLiteral("b-tiny.jpg")));
            QCOMPARE(saved->plan.coverTitle, QStringLiteral("山田商店のカレンダー"));
        }
        {
            MainWindowHarness h(m_dir.path(), options);
            TwelveMonthWindow &w = h.form.twelveMonthWindow();
            QCOMPARE(w.startMonthBox->value(), 4);
            QCOMPARE(w.paperBox->currentText(), QStringLiteral("B4"));
            QCOMPARE(w.orientationBox->currentIndex(), 1);
            QVERIFY(w.assignment().pictureOf(1).endsWith(QStringLiteral("b-tiny.jpg")));
            QCOMPARE(w.titleEdit->text(), QStringLiteral("山田商店のカレンダー"));
            QVERIFY(h.messages.messages.isEmpty());
            // Saved again, the cover's photo stays.
            h.saveDialog.answers << file;
            w.saveButton->click();
            QString problem;
            QVERIFY(
                CalendarDocument::read(file, &problem)->coverPicture.endsWith(QStringLiteral("b-tiny.jpg")));
        }
        QVERIFY(QFile::rename(m_dir.filePath("b-tiny.jpg"), m_dir.filePath("b-moved.jpg")));
        MainWindowHarness h(m_dir.path(), options);
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        h.saveDialog.answers << file;
        w.openButton->click();
        QCOMPARE(h.messages.messages.size(), 1);
        QVERIFY(h.messages.messages[0].text.contains(QStringLiteral("b-tiny.jpg")));
        QVERIFY(w.assignment().pictureOf(1).isEmpty());
        QVERIFY(w.assignment().pictureOf(0).endsWith(QStringLiteral("a-wide.jpg")));
        QVERIFY(QFile::rename(m_dir.filePath("b-moved.jpg"), m_dir.filePath("b-tiny.jpg")));
    }

    // A FIFO under a calendar's name, remembered as the last one or chosen with 開く…: refused
    // at once (without a writer, reading it would wait for ever), and said when it was chosen.
    void fifoAsTheDocumentIsRefused()
    {
        const QString fifo = m_home.filePath("fifo.solnea-calendar");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        Settings settings(m_home.filePath("fifo-settings.ini"));
        settings.setLastCalendar(fifo);
        HarnessOptions options;
        options.settings = &settings;
        MainWindowHarness h(m_dir.path(), options);
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        QVERIFY(h.messages.messages.isEmpty());
        h.saveDialog.answers << fifo;
        w.openButton->click();
        QCOMPARE(h.messages.messages.size(), 1);
        const QString said = h.messages.messages[0].text;
        QVERIFY2(said.contains(QStringLiteral("fifo.solnea-calendar"))
                && said.contains(QStringLiteral("名前付きパイプ")),
            qPrintable(said));

        // A saved calendar whose picture became a FIFO since: opened, the FIFO not waited on.
        const QString file = m_home.filePath("fifo-picture.solnea-calendar");
        w.show();
        h.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        h.settle();
        h.form.chooseThumbnail(1, MainWindow::ClickOrigin::User);
        h.settle();
        h.saveDialog.answers << file;
        w.saveButton->click();
        QVERIFY(QFileInfo::exists(file));
        const QString tiny = m_dir.filePath("b-tiny.jpg");
        QVERIFY(QFile::rename(tiny, m_home.filePath("b-tiny.jpg")));
        const auto restore = qScopeGuard([&] {
            QFile::remove(tiny);
            QFile::rename(m_home.filePath("b-tiny.jpg"), tiny);
        });
        QCOMPARE(::mkfifo(QFile::encodeName(tiny).constData(), 0600), 0);
        MainWindowHarness fresh(m_dir.path(), options); // nothing known of the pictures yet
        TwelveMonthWindow &again = fresh.form.twelveMonthWindow();
        again.show();
        fresh.saveDialog.answers << file;
        again.openButton->click();
        fresh.settle();
        QVERIFY(again.assignment().pictureOf(0).endsWith(QStringLiteral("a-wide.jpg")));
    }
};

QTEST_MAIN(TstTwelveMonthWall)
#include "tst_twelvemonthwall.moc"
