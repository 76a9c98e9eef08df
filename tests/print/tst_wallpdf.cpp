// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/koyomi.h"
#include "mainwin/mainwindow.h"
#include "mainwin/twelvemonthwindow.h"
#include "print/calendardocument.h"
#include "tests/support/mainwindowharness.h"
#include "tests/support/printrun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <sstream>
#include <sys/stat.h>

using namespace solnea;

// The wall calendar checked in the PDF itself, read back with poppler's tools.
using solnea::testing::PrintRun;
using solnea::testing::runPrint;

namespace {

// Drives the print command inside the test process, lets it write PDFs into one temporary folder,
// and judges them by what pdfinfo, pdfimages, pdffonts and pdftotext report. The helpers form a
// chain: runPrint makes the PDF and keeps the exit code and messages, tool runs a reader on it,
// and pageBoxes turns one such report into rectangles. Qt Test calls initTestCase before the
// tests, which rely on the pictures and environment it prepares. The tests share that folder but
// use different PDF names, so none depends on another's output.
QString tool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    // Blocks for at most a minute. A program that cannot start leaves the output empty, so callers
    // notice it only through what they expect to find in the text.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every seventh row gets lighter dots five pixels apart, shifted by one from row to row: they
// start at x = 0 for y = 0, at 1 for y = 7, and at 0 again for y = 35.
void writePicture(const QString &path, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // Some detail, so that the JPEG is a photo's size rather than a flat colour's.
    for (int y = 0; y < size.height(); y += 7)
        for (int x = (y / 7) % 5; x < size.width(); x += 5)
            image.setPixelColor(x, y, colour.lighter(130));
    // A failed save fails initTestCase, and Qt Test then runs none of the tests.
    QVERIFY(image.save(path, "JPEG", 90));
}

// The boxes of every page: "MediaBox", "TrimBox", "BleedBox" -> (x0 y0 x1 y1) per page.
QMap<QString, QList<QRectF>> pageBoxes(const QString &pdf)
{
    // Boxes are appended in the order pdfinfo prints them, so index 0 is page 1 in each list.
    QMap<QString, QList<QRectF>> boxes;
    const QString text = tool(QStringLiteral("pdfinfo"), {"-f", "1", "-l", "999", "-box", pdf});
    // Takes lines such as "Page 1 MediaBox: 0.00 0.00 595.28 841.89". The page's size line has an
    // "x" between its numbers and does not match.
    static const QRegularExpression line(
        QStringLiteral(R"(Page\s+\d+\s+(\w+):\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+))"));
    for (auto it = line.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // Built from two corners, so width() is x1 - x0. PDF counts y upwards, which makes top()
        // the lower edge; sizes and containment are unaffected.
        boxes[m.captured(1)] << QRectF(QPointF(m.captured(2).toDouble(), m.captured(3).toDouble()),
            QPointF(m.captured(4).toDouble(), m.captured(5).toDouble()));
    }
    return boxes;
}

} // namespace

class TstWallPdf : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Gives an absolute path, so neither the command nor poppler's tools depend on the working
    // directory.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Never the real home: no events of the user's own reach these calendars.
        qputenv("HOME", m_dir.path().toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        writePicture(path("large.jpg"), QSize(4200, 2800), Qt::darkGreen); // > 300 ppi on A4
        writePicture(path("medium.jpg"), QSize(2400, 1600), Qt::darkBlue);
        writePicture(path("tiny.jpg"), QSize(320, 240), Qt::darkRed); // < 150 ppi
        writePicture(path("camera.jpg"), QSize(4000, 3000), Qt::darkCyan); // 12 MP
        writePicture(path("upright.jpg"), QSize(4000, 6000), Qt::darkMagenta); // 24 MP, portrait
    }

    // With a bleed every page has the A4 trim, the bleed 3 mm around it and room for the marks;
    // all pages have one size and orientation.
    void bleedSetsTheBoxes_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QSizeF>("trim"); // points
        // Millimetres / 25.4 * 72: 210 mm is 595.28 points and 297 mm is 841.89.
        QTest::newRow("A4 portrait") << QStringList {} << QSizeF(595.28, 841.89);
        QTest::newRow("A4 landscape") << QStringList {"--orientation", "landscape"} << QSizeF(841.89, 595.28);
        // This is the JIS B5 of 182 x 257 mm, not the ISO size of 176 x 250 mm.
        QTest::newRow("B5 hanging, Monday first")
            << QStringList {"--paper", "B5", "--hanging", "--week-start", "monday"} << QSizeF(515.91, 728.5);
    }
    void bleedSetsTheBoxes()
    {
        QFETCH(QStringList, words);
        QFETCH(QSizeF, trim);
        // The row's name may hold spaces and a comma; the arguments travel as a list without a
        // shell, so the file name stays in one piece.
        const QString pdf = path(QStringLiteral("bleed-%1.pdf").arg(QTest::currentDataTag()));
        const PrintRun r
            = runPrint(QStringList {"--layout", "twelve", "--year", "2026", "--cover", "--bleed", "3"} + words
                + QStringList {path("medium.jpg"), "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const auto boxes = pageBoxes(pdf);
        // Must come before the indexing below: a box name that pdfinfo did not report gives an
        // empty list here, and its size of 0 fails the test.
        QCOMPARE(boxes["TrimBox"].size(), 14); // cover, twelve months, overview
        // 3 mm are 8.50 points, so the bleed box of a 595.28 point trim is about 612.29 wide.
        const double bleed = 3 / 25.4 * 72;
        for (int page = 0; page < 14; ++page) {
            const QRectF media = boxes["MediaBox"][page];
            const QRectF trimBox = boxes["TrimBox"][page];
            const QRectF bleedBox = boxes["BleedBox"][page];
            // Half a point, about 0.18 mm, leaves room for rounding in the PDF and in pdfinfo's
            // two decimals.
            QVERIFY2(
                qAbs(trimBox.width() - trim.width()) < 0.5 && qAbs(trimBox.height() - trim.height()) < 0.5,
                qPrintable(QStringLiteral("page %1").arg(page + 1)));
            QVERIFY(qAbs(bleedBox.width() - trimBox.width() - 2 * bleed) < 0.1);
            // With the width already checked, equal centres mean that the bleed is the same on the
            // left and the right.
            QVERIFY(qAbs(bleedBox.center().x() - trimBox.center().x()) < 0.1);
            // Leaves more than 20 points beyond the bleed in the width, for both sides together.
            QVERIFY(media.contains(bleedBox) && media.width() > bleedBox.width() + 2 * 10);
            QCOMPARE(media, boxes["MediaBox"][0]);
        }
        // Without a bleed the sheet is the trim.
        const QString plain = path(QStringLiteral("plain-%1.pdf").arg(QTest::currentDataTag()));
        QCOMPARE(runPrint(QStringList {"--layout", "twelve", "--year", "2026"} + words
                     + QStringList {path("medium.jpg"), "--pdf", plain})
                     .code,
            0);
        // The first page is enough here, since the loop above has compared the page sizes with
        // each other.
        const QRectF media = pageBoxes(plain)["MediaBox"][0];
        QVERIFY(qAbs(media.width() - trim.width()) < 0.5);
    }

    // 12か月's PDFに保存 and print --layout twelve --pdf are one job: the same page boxes for a print
    // shop, the mode the umask gives, and no temporary file left beside them.
    void windowPdfIsTheCommandLinePdf()
    {
        const QString folder = path("same");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(path("medium.jpg"), folder + "/medium.jpg"));
        const mode_t before = ::umask(022);
        const QString byWords = folder + "/words.pdf";
        // The window adds the overview only when it is chosen; the command line's is named.
        const PrintRun r = runPrint({"--layout", "twelve", "--year", "2026", "--bleed", "3", "--overview",
            "none", folder + "/medium.jpg", "--pdf", byWords});
        QVERIFY2(r.code == 0, qPrintable(r.err));

        const QString byWindow = folder + "/window.pdf";
        {
            solnea::testing::MainWindowHarness h(folder);
            h.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
            h.settle();
            TwelveMonthWindow &w = h.form.twelveMonthWindow();
            w.show(); // the wall look is its default, as the command line's
            w.yearBox->setValue(2026);
            w.bleedBox->setValue(3);
            w.allButton->click();
            h.saveDialog.answers << byWindow;
            w.pdfButton->click();
            QVERIFY2(h.messages.messages.isEmpty(), qPrintable(h.messages.messages.value(0).text));
        }
        ::umask(before);

        const auto words = pageBoxes(byWords);
        const auto window = pageBoxes(byWindow);
        QCOMPARE(window["TrimBox"].size(), 12); // the twelve months, no page added unseen
        for (const char *box : {"MediaBox", "TrimBox", "BleedBox"})
            QCOMPARE(window[box], words[box]);
        for (const QString &pdf : {byWords, byWindow}) {
            struct stat st {
            };
            QCOMPARE(::stat(QFile::encodeName(pdf).constData(), &st), 0);
            QCOMPARE(st.st_mode & 0777, mode_t(0644));
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            QStringList({"medium.jpg", "window.pdf", "words.pdf"}));
    }

    // 12か月's print shop box makes the PDF --print-shop makes: PDF/X-4, a 3 mm bleed when none was
    // set, the same boxes; it is off, saying why, in a look a print shop's PDF is not made of.
    void windowPrintShopIsTheCommandLinePrintShop()
    {
        const QString folder = path("shop");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(path("medium.jpg"), folder + "/medium.jpg"));
        const QString byWords = folder + "/words.pdf";
        // The window adds the overview only when it is chosen; the command line's is named.
        const PrintRun r = runPrint({"--layout", "twelve", "--year", "2026", "--print-shop", "--overview",
            "none", folder + "/medium.jpg", "--pdf", byWords});
        QCOMPARE(r.code, 0);
        const QString byWindow = folder + "/window.pdf";
        {
            solnea::testing::MainWindowHarness h(folder);
            h.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
            h.settle();
            TwelveMonthWindow &w = h.form.twelveMonthWindow();
            w.show();
            w.yearBox->setValue(2026);
            w.allButton->click();
            w.styleBox->setCurrentIndex(w.styleBox->findData(int(CalendarStyle::Legible)));
            QVERIFY(!w.printShopBox->isEnabled());
            QVERIFY(w.printShopBox->toolTip().contains(QStringLiteral("壁掛け")));
            w.styleBox->setCurrentIndex(w.styleBox->findData(int(CalendarStyle::Wall)));
            QVERIFY(w.printShopBox->isEnabled());
            w.printShopBox->setChecked(true);
            h.saveDialog.answers << byWindow;
            w.pdfButton->click();
            QVERIFY2(h.messages.messages.isEmpty(), qPrintable(h.messages.messages.value(0).text));
        }
        const auto words = pageBoxes(byWords);
        const auto window = pageBoxes(byWindow);
        QCOMPARE(window["TrimBox"].size(), 12);
        for (const char *box : {"MediaBox", "TrimBox", "BleedBox"})
            QCOMPARE(window[box], words[box]);
        QVERIFY(window["TrimBox"][0] != window["MediaBox"][0]);
        const QString meta = tool(QStringLiteral("pdfinfo"), {"-meta", byWindow});
        QVERIFY2(meta.contains(QStringLiteral("PDF/X-4")), qPrintable(meta.left(400)));
    }

    // Each distinct picture is stored once, however many months show it, and at no more than
    // 300 ppi on a month page; both faces of the type are embedded.
    void picturesOnceFontsEmbedded()
    {
        const QString pdf = path("once.pdf");
        QStringList words {"--layout", "twelve", "--year", "2026", "--cover"};
        // Months 1, 3, 7 and 9, counted from 0, get the large picture and the other eight the
        // medium one, so both recur, next to each other and apart.
        for (int i = 0; i < 12; ++i)
            words << path(i % 3 == 2 ? "medium.jpg" : i % 2 ? "large.jpg" : "medium.jpg");
        words << "--pdf" << pdf;
        const PrintRun r = runPrint(words);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.err.isEmpty());
        // The first two lines are the column titles and the rule below them.
        const QStringList images = tool(QStringLiteral("pdfimages"), {"-list", pdf}).split('\n').mid(2);
        QSet<QString> objects;
        for (const QString &line : images) {
            const QStringList f = line.simplified().split(' ');
            // Fields 12 and 13 are read below, so a row needs at least 14. Blank lines and entries
            // of another type, such as soft masks, are passed over.
            if (f.size() < 14 || f[2] != QLatin1String("image"))
                continue;
            // Field 10 is the PDF object number. Pages that share one stored image repeat the
            // number, and the set keeps it once.
            objects << f[10];
            // The cover shows its picture whole and smaller than the month does, from the same image.
            if (f[0] != QLatin1String("1"))
                QVERIFY2(f[12].toInt() <= 301 && f[13].toInt() <= 301, qPrintable(line));
        }
        // One object for the large picture and one for the medium, although twelve months and a
        // cover show them.
        QCOMPARE(objects.size(), 2);
        const QString fonts = tool(QStringLiteral("pdffonts"), {pdf});
        // The name is searched for anywhere in the line, as an embedded subset carries a prefix
        // before it. The dot does not cross a line end, so the "yes" comes from the same font's
        // columns.
        QVERIFY2(
            QRegularExpression(QStringLiteral("NotoSansCJKjp-Bold\\s.*\\syes\\s")).match(fonts).hasMatch(),
            qPrintable(fonts));
        QVERIFY(QRegularExpression(QStringLiteral("NotoSansCJKjp-Regular\\s.*\\syes\\s"))
                    .match(fonts)
                    .hasMatch());
        QVERIFY(QFileInfo(pdf).size() < 25'000'000);
    }

    // A photo that holds more than print detail for its place is printed at 300 ppi: decoded
    // whole where a halving would print it coarser, never stored finer than that.
    void photosPrintAtFullDetail_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("photo");
        const QStringList twelve {"--layout", "twelve", "--year", "2026"};
        const QStringList wall {"--style", "wall", "--year", "2026"};
        QTest::newRow("wall page, 12 MP") << twelve << QStringLiteral("camera.jpg");
        QTest::newRow("wall page, 24 MP upright") << twelve << QStringLiteral("upright.jpg");
        QTest::newRow("one-page month, 12 MP")
            << wall + QStringList {"--layout", "month", "--month", "5"} << QStringLiteral("camera.jpg");
        QTest::newRow("one-page year, 12 MP")
            << wall + QStringList {"--layout", "year"} << QStringLiteral("camera.jpg");
    }

    void photosPrintAtFullDetail()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, photo);
        const QString pdf = path(QStringLiteral("detail.pdf"));
        const PrintRun r = runPrint(words << path(photo) << "--pdf" << pdf);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        int photos = 0;
        for (const QString &line : tool(QStringLiteral("pdfimages"), {"-list", pdf}).split('\n').mid(2)) {
            const QStringList f = line.simplified().split(' ');
            if (f.size() < 14 || f[2] != QLatin1String("image"))
                continue;
            ++photos;
            for (const QString &ppi : {f[12], f[13]})
                QVERIFY2(ppi.toInt() >= 299 && ppi.toInt() <= 301, qPrintable(line));
        }
        QVERIFY(photos > 0);
    }

    // A picture too small for its frame is named on standard error; the calendar is still made.
    void smallPictureIsNamed()
    {
        const QString pdf = path("tiny.pdf");
        const PrintRun r = runPrint({"--layout", "twelve", "--year", "2026", path("tiny.jpg"), "--pdf", pdf});
        // A coarse picture gives a warning, not an error, so the exit code stays 0.
        QCOMPARE(r.code, 0);
        QVERIFY2(
            r.err.contains(QStringLiteral("解像度")) && r.err.contains(path("tiny.jpg")), qPrintable(r.err));
        QCOMPARE(r.err.count(QStringLiteral("解像度")), 1); // once for the one picture
    }

    // In the PDF's own text, each day's 六曜 stands in that day's cell: right of its number, on
    // its line, before the next number of the row.
    void notesNearTheirNumberInThePdf()
    {
        const QString pdf = path("koyomi.pdf");
        QCOMPARE(runPrint({"--layout", "twelve", "--year", "2026", "--start-month", "5", "--koyomi",
                              path("medium.jpg"), "--pdf", pdf})
                     .code,
            0);
        const QString html = tool(QStringLiteral("pdftotext"), {"-f", "1", "-l", "1", "-bbox", pdf, "-"});
        static const QRegularExpression word(QStringLiteral(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        struct Word {
            QRectF box;
            QString text;
        };
        std::vector<Word> numbers, rokuyo;
        const QStringList names {"先勝", "友引", "先負", "仏滅", "大安", "赤口"};
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
            const QString text = m.captured(5);
            bool isNumber = false;
            text.toInt(&isNumber);
            if (isNumber && box.height() > 15
                && box.height() < 50) // the grid's: not the minis, not the month
                numbers.push_back({box, text});
            else if (names.contains(text))
                rokuyo.push_back({box, text});
        }
        // The text reads as ideographs: CJK fonts share these glyphs with the Kangxi radicals.
        QVERIFY(html.contains(QStringLiteral("大安")) || html.contains(QStringLiteral("赤口")));
        QVERIFY(!html.contains(QChar(0x2F47)) && !html.contains(QChar(0x2F49))); // ⽇ ⽉
        QCOMPARE(int(numbers.size()), 31);
        QCOMPARE(int(rokuyo.size()), 31);
        KoyomiMonth days;
        QVERIFY(koyomiOfMonth(2026, 5, days) != KoyomiStatus::OutOfRange);
        for (const Word &r : rokuyo) {
            const Word *own = nullptr;
            for (const Word &n : numbers) {
                const bool sameLine
                    = n.box.top() <= r.box.center().y() && n.box.bottom() >= r.box.center().y();
                if (sameLine && n.box.right() < r.box.left() && (!own || n.box.left() > own->box.left()))
                    own = &n;
            }
            QVERIFY2(own, qPrintable(r.text));
            const auto name = rokuyoName(days.days[static_cast<std::size_t>(own->text.toInt())].rokuyo);
            QCOMPARE(r.text, QString::fromUtf8(name.data(), qsizetype(name.size())));
        }
    }

    // 雑節 and 行事 in their cells when the notes name them, and not otherwise.
    void notesNameTheDays()
    {
        const QString with = path("notes.pdf");
        QCOMPARE(runPrint({"--layout", "twelve", "--year", "2026", "--start-month", "7", "--notes",
                              "zassetsu,gyoji", path("medium.jpg"), "--pdf", with})
                     .code,
            0);
        const QString july = tool(QStringLiteral("pdftotext"), {"-f", "1", "-l", "1", with, "-"});
        QVERIFY2(july.contains(QStringLiteral("土用の丑の日")) && july.contains(QStringLiteral("七夕")),
            qPrintable(july));
        // The same calendar without --notes, so the notes option alone makes the difference.
        const QString without = path("no-notes.pdf");
        QCOMPARE(runPrint({"--layout", "twelve", "--year", "2026", "--start-month", "7", path("medium.jpg"),
                              "--pdf", without})
                     .code,
            0);
        QVERIFY(!tool(QStringLiteral("pdftotext"), {"-f", "1", "-l", "1", without, "-"})
                     .contains(QStringLiteral("七夕")));
    }

    // The calendar as a document: saved with its pictures relative to it, read back the same,
    // printed by name; a picture gone missing is named and its month printed without it.
    void documentRoundTripAndPrint()
    {
        CalendarDocument doc;
        doc.plan.year = 2027;
        doc.plan.startMonth = 4;
        doc.plan.look.style = CalendarStyle::Wall;
        doc.plan.look.era = true;
        doc.plan.cover = true;
        doc.plan.landscape = true;
        doc.plan.bleedMm = 3;
        doc.plan.weekStart = WeekStart::Monday;
        doc.plan.overview = OverviewPlace::First;
        doc.plan.paperMm = QSizeF(257, 364);
        doc.plan.crops[2] = QPointF(0.25, 1);
        doc.plan.focus[4] = QPointF(0.3, 0.2);
        doc.plan.weekRows = 6;
        doc.plan.coverTitle = QStringLiteral("山田商店のカレンダー");
        doc.coverPicture = path("large.jpg");
        for (std::size_t i = 0; i < 12; ++i)
            doc.pictures[i] = path(i == 5 ? "gone.jpg" : "medium.jpg");
        doc.pictures[7] = QString(); // no picture chosen
        const QString file = path("calendar.solnea-calendar");
        QString problem;
        QVERIFY2(doc.write(file, &problem), qPrintable(problem));
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray json = raw.readAll();
        QVERIFY(json.contains("\"medium.jpg\"")); // relative: it lies beside the document
        QVERIFY(json.contains("\"large.jpg\""));
        QVERIFY(!json.contains(m_dir.path().toUtf8()));

        const auto back = CalendarDocument::read(file, &problem);
        QVERIFY2(back, qPrintable(problem));
        QCOMPARE(back->pictures, doc.pictures);
        QCOMPARE(back->plan.crops, doc.plan.crops);
        QCOMPARE(back->plan.focus, doc.plan.focus);
        QCOMPARE(back->plan.paperMm, doc.plan.paperMm);
        QCOMPARE(back->plan.startMonth, 4);
        QCOMPARE(int(back->plan.weekStart), int(WeekStart::Monday));
        QCOMPARE(int(back->plan.overview), int(OverviewPlace::First));
        QVERIFY(back->plan.landscape && back->plan.cover && back->plan.look.era);
        QCOMPARE(back->plan.bleedMm, 3.0);
        QCOMPARE(back->plan.weekRows, 6);
        QCOMPARE(back->plan.coverTitle, doc.plan.coverTitle);
        QCOMPARE(back->coverPicture, doc.coverPicture);

        const QString pdf = path("document.pdf");
        const PrintRun r = runPrint({"--calendar", file, "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.err.contains(path("gone.jpg")), qPrintable(r.err));
        QVERIFY2(r.err.contains("2027年9月は写真なし"), qPrintable(r.err));
        QVERIFY2(r.err.contains("2027年11月の画像がありません"), qPrintable(r.err));
        const auto boxes = pageBoxes(pdf);
        QCOMPARE(boxes["TrimBox"].size(), 14);
        QVERIFY(boxes["TrimBox"][0].width() > boxes["TrimBox"][0].height()); // landscape B4
        QVERIFY(tool(QStringLiteral("pdftotext"), {"-f", "1", "-l", "1", pdf, "-"})
                    .contains(QStringLiteral("山田商店のカレンダー")));
    }

    // The cover shows the photo and the title it is given; the back lists every holiday of the
    // year as `holidays` prints them and the three months of the next year.
    void coverAndBack()
    {
        writePicture(path("cover-red.jpg"), QSize(1600, 1200), QColor(0xc8, 0x20, 0x20));
        const QString pdf = path("cover.pdf");
        const PrintRun r = runPrint({"--layout", "twelve", "--year", "2027", path("large.jpg"),
            "--cover-photo", path("cover-red.jpg"), "--title", "山田商店のカレンダー", "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(pageBoxes(pdf)["MediaBox"].size(), 14); // the cover, twelve months, the back

        const QString cover = tool(QStringLiteral("pdftotext"), {"-f", "1", "-l", "1", pdf, "-"});
        QVERIFY2(cover.contains(QStringLiteral("山田商店のカレンダー")), qPrintable(cover));
        QVERIFY(cover.contains(QStringLiteral("2027年")));
        const QString png = path("cover-page");
        tool(QStringLiteral("pdftoppm"), {"-f", "1", "-l", "1", "-r", "30", "-png", "-singlefile", pdf, png});
        const QImage page(png + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        // The middle of the photo's frame is the cover's own red, not January's green.
        const QColor middle = page.pixelColor(page.width() / 2, page.height() * 3 / 10);
        QVERIFY2(middle.red() > 150 && middle.green() < 80 && middle.blue() < 80, qPrintable(middle.name()));

        QStringList holidays;
        {
            std::ostringstream out, err;
            QCOMPARE(runCommandLine({"holidays", "2027"}, out, err, false).value_or(-1), 0);
            holidays = QString::fromStdString(out.str()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        QVERIFY(holidays.size() >= 16);
        const QString back = tool(QStringLiteral("pdftotext"), {"-f", "14", "-l", "14", "-layout", pdf, "-"});
        for (const QString &line : holidays) {
            const QDate date = QDate::fromString(line.section(QLatin1Char('\t'), 0, 0), Qt::ISODate);
            const QString name = line.section(QLatin1Char('\t'), 1);
            // The law's 休日 prints as the cell names it.
            const QString shown = name == QStringLiteral("休日") ? QStringLiteral("振替休日") : name;
            static const QRegularExpression space(QStringLiteral("\\s+"));
            const QString row
                = QStringLiteral("%1月%2日 %3 %4")
                      .arg(date.month())
                      .arg(date.day())
                      .arg(
                          QLocale(QLocale::Japanese).dayName(date.dayOfWeek(), QLocale::NarrowFormat), shown);
            QVERIFY2(QString(back).replace(space, QStringLiteral(" ")).contains(row),
                qPrintable(row + "\n" + back));
        }
        QVERIFY2(back.contains(QStringLiteral("2028年1〜3月")), qPrintable(back));
        for (const char *month : {"1月", "2月", "3月"}) {
            // Each of the three small months after the twelve.
            QVERIFY(back.count(QString::fromUtf8(month)) >= 2);
        }
        QVERIFY(back.contains(QStringLiteral("29")));
    }

    // A cover photo that cannot be read is refused by name before any page is made.
    void missingCoverPhotoIsRefused()
    {
        const QString pdf = path("no-cover.pdf");
        const QString gone = path("gone-cover.jpg");
        const PrintRun r = runPrint({"--layout", "twelve", "--year", "2027", path("medium.jpg"),
            "--cover-photo", gone, "--pdf", pdf});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("表紙の画像を読み込めません")) && r.err.contains(gone),
            qPrintable(r.err));
        QVERIFY(!QFile::exists(pdf));
    }

    // Code 2 stands for words that are refused, code 1 for a calendar file that cannot be used.
    void badInputIsRefused_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("code");
        QTest::newRow("orientation") << QStringList {"--orientation", "sideways"} << "portrait か landscape"
                                     << 2;
        QTest::newRow("bleed") << QStringList {"--bleed", "-1"} << "0から20" << 2;
        QTest::newRow("week start") << QStringList {"--week-start", "friday"} << "sunday か monday" << 2;
        QTest::newRow("overview") << QStringList {"--overview", "middle"} << "first、last か none" << 2;
        QTest::newRow("notes") << QStringList {"--notes", "birthdays"} << "zassetsu、gyoji、events" << 2;
        QTest::newRow("no calendar") << QStringList {"--calendar", "nothing.solnea-calendar"} << "開けません"
                                     << 1;
        // This file exists, made by initTestCase, so the run gets past opening it and fails on its
        // content.
        QTest::newRow("not a calendar")
            << QStringList {"--calendar", "medium.jpg"} << "カレンダーではありません" << 1;
        // The document fixes these: given beside it, they would be dropped.
        QTest::newRow("calendar and year")
            << QStringList {"--calendar", "mine.solnea-calendar", "--year", "2028"} << "--calendar と --year"
            << 2;
        // The calendar named here is never created, yet code 2 is expected and not 1: the clash
        // must be found before the file is opened. The option also stands before --calendar, to
        // show that the order does not matter.
        QTest::newRow("calendar and start month")
            << QStringList {"--start-month", "4", "--calendar", "mine.solnea-calendar"}
            << "--calendar と --start-month" << 2;
        QTest::newRow("calendar and era")
            << QStringList {"--calendar", "mine.solnea-calendar", "--era"} << "--calendar と --era" << 2;
        QTest::newRow("calendar and style")
            << QStringList {"--calendar", "mine.solnea-calendar", "--style", "legible"}
            << "--calendar と --style" << 2;
    }
    void badInputIsRefused()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, message);
        QFETCH(int, code);
        const QString pdf = path("bad.pdf");
        QStringList all {"--layout", "twelve"};
        const bool document = words.contains(QStringLiteral("--calendar"));
        // A word with a dot is taken for a file name and placed in the test folder. No option or
        // plain value in the rows has a dot; one such as "2.5" would be turned into a path.
        for (const QString &w : words)
            all << (w.contains('.') ? path(w) : w);
        // A year beside --calendar would be refused for itself and hide the message under test.
        if (!document)
            all << "--year"
                << "2026" << path("medium.jpg");
        all << "--pdf" << pdf;
        const PrintRun r = runPrint(all);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // The rows share this name, so a PDF left by one row would fail the later ones too.
        QVERIFY(!QFile::exists(pdf));
    }
};

// Supplies main() with a Qt application object. The moc file is included below because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstWallPdf)
#include "tst_wallpdf.moc"
