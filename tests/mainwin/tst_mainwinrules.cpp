// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/boxnumber.h"
#include "mainwin/picturefiles.h"
#include "platform/picturenames.h"

#include <QtTest>

#include <algorithm>

using namespace solnea;

// Three rules of the main window are tried without opening one: turning the text of a box into a
// number, telling picture files by their ending, and sorting file names as people count. Each
// table lists an input and the expected answer, and the slot of the same name without _data checks
// one row at a time.
class TstMainWinRules : public QObject
{
    Q_OBJECT

private slots:
    void boxNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "2011" << true << 2011;
        QTest::newRow("beyond the list") << "2030" << true << 2030;
        // An exact half goes to the even neighbour: 2012.5 down to 2012, 2013.5 up to 2014.
        // Anything beyond the half, as in 2012.51, goes to the nearer number.
        QTest::newRow("half down to even") << "2012.5" << true << 2012;
        QTest::newRow("half up to even") << "2013.5" << true << 2014;
        QTest::newRow("above half") << "2012.51" << true << 2013;
        QTest::newRow("below half") << "2012.49999" << true << 2012;
        // Zeros after the 5 do not make it more than half, so the even neighbour still wins.
        QTest::newRow("half then zeros") << "2012.500" << true << 2012;
        QTest::newRow("fraction only") << ".6" << true << 1;
        QTest::newRow("negative half") << "-2.5" << true << -2;
        QTest::newRow("negative") << "-45" << true << -45;
        QTest::newRow("plus") << "+7" << true << 7;
        QTest::newRow("spaces") << "  13 " << true << 13;
        // Full-width digits, point and minus count like the plain ones. The last row sets the
        // limit: digits of other scripts are refused.
        QTest::newRow("full-width") << "２０２６" << true << 2026;
        QTest::newRow("full-width fraction") << "２０１３．５" << true << 2014;
        QTest::newRow("full-width minus") << "－３" << true << -3;
        QTest::newRow("max") << "2147483647" << true << 2147483647;
        // Written as a subtraction because 2147483648 does not fit an int, so the minus sign
        // cannot simply be put before it.
        QTest::newRow("min") << "-2147483648" << true << int(-2147483647 - 1);
        QTest::newRow("past 32 bits") << "2147483648" << false << 0;
        // The whole part fits, but the half rounds to the even 2147483648, which does not. The
        // range has to hold after rounding.
        QTest::newRow("rounds past 32 bits") << "2147483647.5" << false << 0;
        QTest::newRow("far past") << "99999999999999999999999" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("dot only") << "." << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("trailing letters") << "2011年" << false << 0;
        QTest::newRow("two dots") << "1.2.3" << false << 0;
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662") << false << 0;
    }

    void boxNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        // The qualifier is needed: inside this class the plain name means the test slot, which
        // hides the function.
        const auto n = solnea::boxNumber(text);
        QCOMPARE(n.has_value(), valid);
        // An empty optional must not be read. The 0 in the refused rows only fills the column and
        // is not compared.
        if (valid)
            QCOMPARE(*n, value);
    }

    void pictureEndings_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("taken");
        QTest::newRow("a.jpeg") << "/p/a.jpeg" << true;
        QTest::newRow("b.JPG") << "/p/b.JPG" << true;
        QTest::newRow("d.Jpg") << "/p/d.Jpg" << true;
        QTest::newRow("g.jPEG") << "/p/g.jPEG" << true;
        QTest::newRow("c.gif") << "/p/c.gif" << true;
        QTest::newRow("e.png") << "/p/e.png" << true;
        QTest::newRow("E.PNG") << "/p/E.PNG" << true;
        QTest::newRow("f.webp") << "/p/f.webp" << true;
        QTest::newRow("g.TIFF") << "/p/g.TIFF" << true;
        QTest::newRow("h.tif") << "/p/h.tif" << true;
        QTest::newRow("e.BMP") << "/p/e.BMP" << true;
        // The letters alone are not enough; they must follow a dot in the file's own name. The
        // folder row shows that a dot earlier in the path does not count.
        QTest::newRow("xjpg, no dot") << "/p/xjpg" << false;
        QTest::newRow("f.jpe") << "/p/f.jpe" << false;
        QTest::newRow("notes.txt") << "/p/notes.txt" << false;
        QTest::newRow("ends in a dot") << "/p/photo." << false;
        QTest::newRow("jpg folder, no ending") << "/p.jpg/readme" << false;
    }

    void pictureEndings()
    {
        QFETCH(QString, path);
        QFETCH(bool, taken);
        QCOMPARE(isPictureFile(path), taken);
    }

    void naturalOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("sorted");
        // A comparison by characters would put img10 before img2, as 1 sorts before 2.
        QTest::newRow("numbers as numbers") << QStringList {"img10.jpg", "img2.jpg", "img1.jpg"}
                                            << QStringList {"img1.jpg", "img2.jpg", "img10.jpg"};
        QTest::newRow("case does not count")
            << QStringList {"b.jpg", "A.jpg", "c10", "C9x"} << QStringList {"A.jpg", "b.jpg", "C9x", "c10"};
        // 02 and 2 are the same number, so the bytes decide and 0 comes first. IMG1 and img1 tie
        // likewise, and the capital has the smaller byte.
        QTest::newRow("leading zeros tie, then bytes") << QStringList {"img2.jpg", "img02.jpg", "IMG1.jpg",
            "img1.jpg"} << QStringList {"IMG1.jpg", "img1.jpg", "img02.jpg", "img2.jpg"};
        QTest::newRow("Japanese names")
            << QStringList {"写真12.jpg", "写真3.jpg"} << QStringList {"写真3.jpg", "写真12.jpg"};
        // The longer number has 21 digits, more than a 64-bit integer holds, so the order cannot
        // depend on converting it to one.
        QTest::newRow("long numbers") << QStringList {"p123456789012345678901.png", "p99.png"}
                                      << QStringList {"p99.png", "p123456789012345678901.png"};
    }

    void naturalOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, sorted);
        // One object is used in both ways, through its own sort and as the comparison for
        // std::sort, and both must give the same list. std::sort does not keep equal items in
        // place, so the order itself has to settle ties.
        NaturalOrder order;
        QStringList byKeys = names;
        order.sort(byKeys);
        QCOMPARE(byKeys, sorted);
        std::sort(names.begin(), names.end(), order);
        QCOMPARE(names, sorted);
    }
};

// Only a QCoreApplication is created, so these tests run without a display.
QTEST_GUILESS_MAIN(TstMainWinRules)
#include "tst_mainwinrules.moc"
