// SPDX-License-Identifier: GPL-3.0-or-later
#include "assignmentsteps.h"
#include "folderlist.h"
#include "lookpanel.h"
#include "mainwindowharness.h"
#include "monthbadges.h"
#include "picturefolder.h"
#include "thumbnailpanel.h"
#include "twelvemonthassignment.h"
#include "twelvemonthwindow.h"

#include <QDir>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace solnea;
using testing::MainWindowHarness;

namespace {

using Op = testing::AssignmentStep;
constexpr Op::Kind Assign = Op::Assign;
constexpr Op::Kind AssignAll = Op::AssignAll;
constexpr Op::Kind Undo = Op::Undo;
constexpr Op::Kind Cursor = Op::Cursor;

// "path=text" for each badge, sorted: a table row can spell the whole map.
QStringList spelled(const QHash<QString, QString> &badges)
{
    QStringList out;
    for (auto it = badges.cbegin(); it != badges.cend(); ++it)
        out << it.key() + QLatin1Char('=') + it.value();
    out.sort();
    return out;
}

QImage cellImage(const MainWindowHarness &h, int index)
{
    return h.form.thumbnailPanel->grab(h.form.thumbnailPanel->thumbnail(index).geometry).toImage();
}

// The share of pixels in area that differ between two grabs of one cell.
double changed(const QImage &before, const QImage &after, const QRect &area)
{
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            differing += before.pixel(x, y) != after.pixel(x, y);
    }
    return double(differing) / (area.width() * area.height());
}

// The badge's corner of a fifty-pixel cell, and a part of it no badge reaches; both clear of the
// chosen thumbnail's border.
const QRect kCorner(2, 2, 7, 6);
const QRect kFarCorner(30, 30, 17, 17);

void click(MainWindowHarness &h, int index)
{
    QTest::mouseClick(
        h.form.thumbnailPanel, Qt::LeftButton, {}, h.form.thumbnailPanel->thumbnail(index).geometry.center());
    h.settle();
}

} // namespace

class TstMonthBadges : public QObject
{
    Q_OBJECT

private slots:
    void badgeTexts_data()
    {
        QTest::addColumn<QList<Op>>("ops");
        QTest::addColumn<int>("startMonth");
        QTest::addColumn<QStringList>("badges");
        QTest::newRow("one month") << QList<Op> {{Assign, "a"}} << 1 << QStringList {"a=1月"};
        QTest::newRow("each picture its own months") << QList<Op> {{Assign, "a"}, {Assign, "b"},
            {Assign, "a"}} << 1 << QStringList {"a=1・3月", "b=2月"};
        QTest::newRow("from April") << QList<Op> {{Assign, "a"}, {Assign, "b"}} << 4
                                    << QStringList {"a=4月", "b=5月"};
        QTest::newRow("April's calendar wraps into the next year") << QList<Op> {{Cursor, "8"}, {Assign, "a"},
            {Assign, "a"}, {Assign, "b"}, {Assign, "c"}} << 4 << QStringList {"a=12・1月", "b=2月", "c=3月"};
        QTest::newRow("too many months to list")
            << QList<Op> {{Assign, "a"}, {Assign, "a"}, {Assign, "a"}} << 10 << QStringList {"a=10月ほか"};
        QTest::newRow("one picture for all")
            << QList<Op> {{Assign, "a"}, {AssignAll, "b"}} << 7 << QStringList {"b=全月"};
        QTest::newRow("all but one") << QList<Op> {{AssignAll, "a"}, {Cursor, "0"}, {Assign, "b"}} << 4
                                     << QStringList {"a=5月ほか", "b=4月"};
        QTest::newRow("for all, undone")
            << QList<Op> {{Assign, "a"}, {AssignAll, "b"}, {Undo, {}}} << 1 << QStringList {"a=1月"};
        QTest::newRow("the only picture undone")
            << QList<Op> {{Assign, "a"}, {Undo, {}}} << 1 << QStringList {};
        QTest::newRow("nothing given") << QList<Op> {} << 12 << QStringList {};
    }

    void badgeTexts()
    {
        QFETCH(QList<Op>, ops);
        QFETCH(int, startMonth);
        QFETCH(QStringList, badges);
        const TwelveMonthAssignment a = testing::assignmentAfter(ops);
        QCOMPARE(spelled(monthBadges(a, startMonth)), badges);
    }

    // Clicked pictures show their months while the twelve-month window is open, follow every
    // change there, stay with their pictures across folders and go when the window closes.
    void badgesFollowTheTwelveMonthWindow()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        testing::writePictures(dir.path(), {"a.jpg", "b.jpg", "c.jpg"}, 48, 48);
        const QString other = QDir(dir.path()).filePath("other");
        QDir(dir.path()).mkpath("other");
        testing::writePictures(other, {"d.jpg"}, 48, 48);
        MainWindowHarness h(dir.path());
        ThumbnailPanel &panel = *h.form.thumbnailPanel;
        QCOMPARE(h.form.lastThumbnail(), 2);
        const QImage plain = cellImage(h, 0);

        click(h, 0); // before the window opens: no month for it
        QVERIFY(panel.badge(0).isEmpty());
        h.form.lookPanel->twelveMonthButton->click();
        TwelveMonthWindow &w = h.form.twelveMonthWindow();
        QVERIFY(w.isVisible());
        w.startMonthBox->setValue(4);

        click(h, 0);
        QCOMPARE(panel.badge(0), QStringLiteral("4月"));
        QVERIFY(panel.badge(1).isEmpty());
        const QImage badged = cellImage(h, 0);
        QVERIFY2(changed(plain, badged, kCorner) > 0.9, "no plate in the corner");
        QCOMPARE(changed(plain, badged, kFarCorner), 0.0);

        click(h, 1);
        click(h, 0);
        QCOMPARE(panel.badge(0), QStringLiteral("4・6月"));
        QCOMPARE(panel.badge(1), QStringLiteral("5月"));
        QVERIFY(panel.badge(2).isEmpty());

        w.startMonthBox->setValue(11);
        QCOMPARE(panel.badge(0), QStringLiteral("11・1月"));
        QCOMPARE(panel.badge(1), QStringLiteral("12月"));
        w.undoButton->click();
        QCOMPARE(panel.badge(0), QStringLiteral("11月"));
        w.allButton->click(); // the chosen picture, a.jpg
        QCOMPARE(panel.badge(0), QStringLiteral("全月"));
        QVERIFY(panel.badge(1).isEmpty());

        // Another folder has none of the pictures; back in the first, the badge is there before
        // the thumbnail is read and stays once it is.
        QVERIFY(h.form.folderList->setPath(other));
        h.settle();
        QVERIFY(panel.badge(0).isEmpty());
        QVERIFY(h.form.folderList->setPath(dir.path()));
        QVERIFY(panel.thumbnail(0).picture.isNull());
        QCOMPARE(panel.badge(0), QStringLiteral("全月"));
        h.settle();
        const QImage arrived = cellImage(h, 0);
        QVERIFY2(changed(plain, arrived, kCorner) > 0.9, "no plate over the thumbnail read later");
        QCOMPARE(changed(plain, arrived, kFarCorner), 0.0);

        w.close();
        QVERIFY(panel.badge(0).isEmpty());
        QCOMPARE(changed(plain, cellImage(h, 0), kCorner), 0.0);

        h.form.lookPanel->twelveMonthButton->click(); // the months are kept while the program runs
        QCOMPARE(panel.badge(0), QStringLiteral("全月"));
    }
};

QTEST_MAIN(TstMonthBadges)
#include "tst_monthbadges.moc"
