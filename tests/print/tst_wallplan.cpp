// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/calendardocument.h"
#include "print/printpicture.h"
#include "print/twelvemonthcommand.h"

#include <QColorSpace>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace solnea;

// The wall calendar's plan without a printer: page order, sheets, pictures made ready for print.
class TstWallPlan : public QObject
{
    Q_OBJECT

private slots:
    void pageOrder_data()
    {
        QTest::addColumn<bool>("cover");
        QTest::addColumn<int>("overview");
        QTest::addColumn<QString>("order"); // C cover, O overview, M month
        QTest::newRow("plain, overview on the back") << false << int(OverviewPlace::Last) << "MMMMMMMMMMMMO";
        QTest::newRow("cover, overview first") << true << int(OverviewPlace::First) << "COMMMMMMMMMMMM";
        QTest::newRow("cover, no overview") << true << int(OverviewPlace::None) << "CMMMMMMMMMMMM";
    }
    void pageOrder()
    {
        QFETCH(bool, cover);
        QFETCH(int, overview);
        QFETCH(QString, order);
        TwelveMonthPlan plan;
        plan.cover = cover;
        plan.overview = OverviewPlace(overview);
        QString seen;
        int month = 0;
        for (const WallPageRef &p : wallPageOrder(plan)) {
            seen += p.kind == WallPageRef::Cover ? 'C' : p.kind == WallPageRef::Overview ? 'O' : 'M';
            if (p.kind == WallPageRef::Month)
                QCOMPARE(p.month, month++);
        }
        QCOMPARE(seen, order);
    }

    // One orientation for every page, whichever way the paper is given.
    void sheetFollowsTheOrientation()
    {
        TwelveMonthPlan plan;
        plan.paperMm = QSizeF(297, 210);
        QVERIFY(wallSheetOf(plan).trim.height() > wallSheetOf(plan).trim.width());
        plan.landscape = true;
        QCOMPARE(wallSheetOf(plan).trim, QSizeF(297, 210) * kWallUnitsPerMm);
        plan.bleedMm = 3;
        QCOMPARE(wallSheetOf(plan).bleed, 3 * kWallUnitsPerMm);
    }

    // A picture's print resolution on its month: the A4 photo frame is 216 mm wide with the bleed.
    void printResolution()
    {
        TwelveMonthPlan plan;
        QVERIFY(monthPicturePpi(plan, 0, QSize(6000, 4000)) > 600);
        QVERIFY(monthPicturePpi(plan, 0, QSize(640, 480)) < kLowPrintPpi);
        // Cropped to the wide frame a tall picture is enlarged most; shown whole on the smaller cover
        // it is enlarged less, so the cover never makes the first month's figure worse.
        QVERIFY(monthPicturePpi(plan, 0, QSize(1000, 3000)) < 130);
        plan.cover = true;
        QCOMPARE(monthPicturePpi(plan, 0, QSize(1000, 3000)), monthPicturePpi(plan, 1, QSize(1000, 3000)));
    }

    // Made ready once: converted from its profile to sRGB, never larger than asked, alpha on white.
    void pictureMadeReady()
    {
        QImage wide(400, 200, QImage::Format_ARGB32);
        wide.fill(QColor(0, 255, 0, 0));
        wide.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
        const QImage ready = pictureForPrint(wide, 0.5);
        QCOMPARE(ready.size(), QSize(200, 100));
        QVERIFY(!ready.hasAlphaChannel());
        QCOMPARE(ready.colorSpace(), QColorSpace(QColorSpace::SRgb));
        QCOMPARE(ready.pixelColor(10, 10), QColor(Qt::white));

        QImage plain(300, 300, QImage::Format_RGB32);
        plain.fill(Qt::red);
        QCOMPARE(pictureForPrint(plain, 1).cacheKey(), plain.cacheKey()); // nothing to do: the same image
    }

    void documentsFromAnotherVersionAreRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("new.solnea-calendar");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"format": "solnea-calendar", "version": 9, "year": 2026})");
        file.close();
        QString problem;
        QVERIFY(!CalendarDocument::read(path, &problem));
        QVERIFY(problem.contains(QStringLiteral("新しい版")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(R"({"format": "solnea-calendar", "version": 1, "year": 0})");
        file.close();
        QVERIFY(!CalendarDocument::read(path, &problem));
        QVERIFY(problem.contains(QStringLiteral("年か開始月")));
    }

    // Odd documents are refused whole: a string or fraction where a number belongs, and twelve
    // months that would run past the years the engine dates (9999年12月 → 10000年1月).
    void oddDocumentsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("said");
        QTest::newRow("version as text") << QByteArray(R"("version": "99", "year": 2026)") << "整数";
        QTest::newRow("version a fraction") << QByteArray(R"("version": 1.5, "year": 2026)") << "整数";
        QTest::newRow("no version") << QByteArray(R"("year": 2026)") << "整数";
        QTest::newRow("into year 10000")
            << QByteArray(R"("version": 1, "year": 9999, "startMonth": 12)") << "年か開始月";
        QTest::newRow("year 10000") << QByteArray(R"("version": 1, "year": 10000)") << "年か開始月";
        QTest::newRow("year as text") << QByteArray(R"("version": 1, "year": "2026")") << "年か開始月";
        QTest::newRow("start month as text")
            << QByteArray(R"("version": 1, "year": 2026, "startMonth": "4")") << "年か開始月";
        QTest::newRow("last whole year")
            << QByteArray(R"("version": 1, "year": 9999, "startMonth": 1)") << QString();
    }

    void oddDocumentsAreRefused()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString path = dir.filePath("odd.solnea-calendar");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"format": "solnea-calendar", )" + json + "}");
        file.close();
        QString problem;
        const std::optional<CalendarDocument> doc = CalendarDocument::read(path, &problem);
        QCOMPARE(doc.has_value(), said.isEmpty());
        QVERIFY2(problem.contains(said), qPrintable(problem));
        if (doc)
            return;
        // What cannot be read back is never saved either.
        CalendarDocument plan;
        plan.plan.year = 9999;
        plan.plan.startMonth = 2;
        QVERIFY(!plan.write(dir.filePath("saved.solnea-calendar"), &problem));
        QVERIFY(problem.contains(QStringLiteral("保存できません")));
        QVERIFY(!QFile::exists(dir.filePath("saved.solnea-calendar")));
    }
};

QTEST_MAIN(TstWallPlan)
#include "tst_wallplan.moc"
