#include "monthbadges.h"
#include "twelvemonthassignment.h"

#include <QtTest>


using namespace solnea;

namespace {

enum Step { Assign, AssignAll, Undo, Cursor };
struct Op {
    Step step;
    QString value; // the picture, or the page for Cursor
};

// "path=text" for each badge, sorted: a table row can spell the whole map.
QStringList spelled(const QHash<QString, QString> &badges)
{
    QStringList out;
    for (auto it = badges.cbegin(); it != badges.cend(); ++it)
        out << it.key() + QLatin1Char('=') + it.value();
    out.sort();
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Op)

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
        TwelveMonthAssignment a;
        for (const Op &op : ops) {
            switch (op.step) {
            case Assign:
                a.assign(op.value);
                break;
            case AssignAll:
                a.assignToAll(op.value);
                break;
            case Undo:
                a.undo();
                break;
            case Cursor:
                a.moveCursor(op.value.toInt());
                break;
            }
        }
        QCOMPARE(spelled(monthBadges(a, startMonth)), badges);
    }
};

QTEST_MAIN(TstMonthBadges)
#include "tst_monthbadges.moc"
