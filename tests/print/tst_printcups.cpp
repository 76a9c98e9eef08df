// SPDX-License-Identifier: GPL-3.0-or-later
// 印刷 pressed in the window, the job through the real CUPS to a cups-pdf queue, the page looked at.
#include "mainwin/mainwindow.h"
#include "platform/messagesink.h"
#include "platform/picturedecoder.h"
#include "platform/programfolder.h"
#include "platform/qtprinter.h"
#include "platform/screenmetrics.h"
#include "platform/volumes.h"
#include "preview/previewwindowslot.h"
#include "tests/support/mainwindowharness.h"
#include "tests/support/scopedenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTransform>
#include <QtTest>

using namespace solnea;

namespace {

const QString kQueue = QStringLiteral("solnea-pdf");
const QString kOutput = QStringLiteral(SOLNEA_CUPS_OUTPUT); // where the test printer writes

// Four coloured quarters, so the corners of the sheet show where the picture went. All have much
// red in them, so no blend at their edges looks like the cyan title or the red circles.
constexpr QRgb kTopLeft = 0xffc87840, kTopRight = 0xffc8c850, kBottomLeft = 0xffb45aa0,
               kBottomRight = 0xffe6a0a0;
void writeQuarters(const QString &path, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y,
                x < w / 2 ? (y < h / 2 ? kTopLeft : kBottomLeft) : (y < h / 2 ? kTopRight : kBottomRight));
    QVERIFY(img.save(path, "JPEG", 95));
}

bool near(QRgb a, QRgb b, int tolerance = 50)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

bool cyan(QRgb c)
{
    return qRed(c) < 70 && qGreen(c) > 90 && qBlue(c) > 90 && qAbs(qGreen(c) - qBlue(c)) < 40;
}

bool red(QRgb c)
{
    return qRed(c) > 100 && qGreen(c) < 60 && qBlue(c) < 60;
}

// The jobs of a queue, finished or not, by number.
QList<int> jobsOf(const QString &queue)
{
    QProcess lpstat;
    lpstat.start("lpstat", {"-W", "all", "-o", queue});
    lpstat.waitForFinished();
    QList<int> ids;
    const QRegularExpression line(QStringLiteral("^%1-(\\d+)\\s").arg(QRegularExpression::escape(queue)),
        QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(QString::fromUtf8(lpstat.readAllStandardOutput())); it.hasNext();)
        ids << it.next().captured(1).toInt();
    return ids;
}

// The PDF cups-pdf wrote for that job: it puts the job's number at the end of the name.
QString pdfOfJob(int id)
{
    const QFileInfoList found
        = QDir(kOutput).entryInfoList({QStringLiteral("*job_%1.pdf").arg(id)}, QDir::Files);
    return found.isEmpty() ? QString() : found.first().filePath();
}

// The device a queue prints to ("cups-pdf:/solnea-…"), as lpstat tells it.
QString deviceOf(const QString &queue)
{
    QProcess lpstat;
    lpstat.start("lpstat", {"-v", queue});
    lpstat.waitForFinished();
    const QString line = QString::fromUtf8(lpstat.readAllStandardOutput()).trimmed();
    return line.mid(line.lastIndexOf(u' ') + 1);
}

// cups-pdf writes the file in place: whole once it ends with its end-of-file mark.
bool isWholePdf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16 || !file.seek(file.size() - 16))
        return false;
    return file.read(16).trimmed().endsWith("%%EOF");
}

} // namespace

class TstPrintCups : public QObject
{
    Q_OBJECT

private slots:
    void pagesThroughCups_data()
    {
        QTest::addColumn<bool>("year");
        QTest::addColumn<int>("picture"); // thumbnail: 0 landscape, 1 portrait
        QTest::newRow("month, landscape picture") << false << 0;
        QTest::newRow("month, portrait picture") << false << 1;
        QTest::newRow("year, landscape picture") << true << 0;
        QTest::newRow("year, portrait picture") << true << 1;
    }

    void pagesThroughCups()
    {
        QFETCH(bool, year);
        QFETCH(int, picture);
        if (QPrinterInfo::defaultPrinter().printerName() != kQueue)
            QSKIP("the test printer is not the default printer: run tools/cups-test-printer.sh start (as "
                  "root)");
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
            QSKIP("pdftoppm (poppler-utils) is missing");

        // A queue of this run's own on the test printer's CUPS: runs side by side write into the
        // same folder, and only the job numbers of this queue tell which PDF is this run's. Its
        // device names the test printer's, so cups-pdf writes where that one does.
        const QString queue = QStringLiteral("solnea-pages-%1").arg(QCoreApplication::applicationPid());
        if (QProcess::execute("lpadmin",
                {"-p", queue, "-E", "-v", deviceOf(kQueue), "-P", "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"})
            != 0)
            QSKIP("no queue can be added to the test printer's CUPS (run as root)");
        const auto removeQueue = qScopeGuard([&queue] { QProcess::execute("lpadmin", {"-x", queue}); });
        const testing::ScopedEnvironment restore("PRINTER", queue.toUtf8());

        QTemporaryDir dir;
        writeQuarters(dir.filePath("a-wide.jpg"), 900, 600);
        writeQuarters(dir.filePath("b-tall.jpg"), 600, 900);
        SystemPrinters printers;
        testing::MainWindowHarness w(dir.path(), {.printers = &printers});
        w.form.chooseThumbnail(picture, MainWindow::ClickOrigin::User);
        w.settle();
        (year ? testing::control<QRadioButton>(w.form, "yearLayoutOption")
              : testing::control<QRadioButton>(w.form, "monthLayoutOption"))
            ->click();

        w.form.onPrintClicked();
        QVERIFY2(w.messages.messages.isEmpty(),
            qPrintable(w.messages.messages.isEmpty() ? QString() : w.messages.messages[0].text));
        const int orientation = year || picture == 0 ? 2 : 1; // the month of the tall picture stands

        const QList<int> jobs = jobsOf(queue);
        QCOMPARE(jobs.size(), 1);
        QString pdf;
        QTRY_VERIFY2_WITH_TIMEOUT(
            !(pdf = pdfOfJob(jobs.first())).isEmpty(), "no PDF from cups-pdf within a minute", 60000);
        QTRY_VERIFY2_WITH_TIMEOUT(isWholePdf(pdf), "cups-pdf did not finish the PDF", 10000);

        QProcess info;
        info.start("pdfinfo", {pdf});
        QVERIFY(info.waitForFinished());
        QVERIFY(info.readAllStandardOutput().contains("Pages:           1"));

        const QString png = dir.filePath("page");
        QCOMPARE(QProcess::execute("pdftoppm", {"-r", "36", "-png", "-singlefile", pdf, png}), 0);
        QImage page(png + ".png");
        QVERIFY(!page.isNull());
        page.save(QDir::current().filePath(
            QStringLiteral("cups-%1.png").arg(QTest::currentDataTag()).replace(' ', '-').replace(',', "")));
        // CUPS may hand a landscape job to the queue as a portrait sheet with its content turned a
        // quarter: turn it back, so that the picture's top-left quarter is at the top left again.
        if (orientation == 2 && page.height() > page.width()) {
            const QImage clockwise = page.transformed(QTransform().rotate(90));
            const QImage counter = page.transformed(QTransform().rotate(-90));
            const QPoint probe(clockwise.width() / 8, clockwise.height() / 8);
            page = near(clockwise.pixel(probe), kTopLeft) ? clockwise : counter;
        }
        QCOMPARE(page.width() > page.height(), orientation == 2);

        // The picture over the sheet: each quarter near its corner, where no text is drawn (the
        // year sheet's blocks leave their right part free).
        const double perPoint = 36.0 / 72;
        const auto at = [&](double xPt, double yPt) {
            return page.pixel(qBound(0, int(xPt * perPoint), page.width() - 1),
                qBound(0, int(yPt * perPoint), page.height() - 1));
        };
        const double sheetW = page.width() / perPoint;
        const double sheetH = page.height() / perPoint;
        const double left = year ? 200 : sheetW / 8;
        const double right = year ? 3 * 201 + 200 : sheetW * 7 / 8;
        QVERIFY(near(at(left, sheetH / 8), kTopLeft));
        QVERIFY(near(at(right, sheetH / 8), kTopRight));
        QVERIFY(near(at(left, sheetH * 7 / 8), kBottomLeft));
        QVERIFY(near(at(right, sheetH * 7 / 8), kBottomRight));

        // The cyan title where the layout puts it, and red circles round the holidays.
        int titleRows = 0;
        int redPixels = 0;
        for (int y = 0; y < page.height(); ++y) {
            bool cyanRow = false;
            for (int x = 0; x < page.width(); ++x) {
                cyanRow |= cyan(page.pixel(x, y));
                redPixels += red(page.pixel(x, y));
            }
            if (cyanRow) {
                const double pt = y / perPoint;
                if (year) {
                    titleRows += pt < 60; // the top band's titles, at the top of the printable area
                } else {
                    const double titleY = orientation == 1 ? 570 : 330;
                    QVERIFY2(pt > titleY - 10 && pt < titleY + 70,
                        qPrintable(QStringLiteral("cyan at %1 pt").arg(pt)));
                    ++titleRows;
                }
            }
        }
        QVERIFY(titleRows > 3);
        QVERIFY2(redPixels > (year ? 400 : 100), qPrintable(QString::number(redPixels)));
    }

    void noPrinterTellsTheUser()
    {
        // Its own ctest entry runs it with CUPS_SERVER pointing nowhere; without the printer, the
        // main entry then skips every case and is reported as skipped.
        if (!qEnvironmentVariableIsSet("SOLNEA_EXPECT_NO_PRINTER"))
            QSKIP("runs as tst_printcups_noprinter, with CUPS_SERVER pointing nowhere");
        QTemporaryDir dir;
        writeQuarters(dir.filePath("a.jpg"), 90, 60);
        SystemPrinters printers;
        testing::MainWindowHarness w(dir.path(), {.printers = &printers});
        w.form.chooseThumbnail(0, MainWindow::ClickOrigin::User);
        w.settle();
        w.form.onPrintClicked();
        QCOMPARE(w.messages.messages.size(), 1);
        // Nothing listens where the server should be: CUPS is not running, which a printer set up
        // would not help.
        const QString said = w.messages.messages[0].text;
        QVERIFY2(said.contains(QStringLiteral("CUPS")) && said.contains(QStringLiteral("動いていません")),
            qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("プリンターが設定されていません")), qPrintable(said));
        QVERIFY(!w.preview.existing()); // nothing was set up
    }
};

QTEST_MAIN(TstPrintCups)
#include "tst_printcups.moc"
