// SPDX-License-Identifier: GPL-3.0-or-later
// The real solnea executable with an exported calendar imported: the events part loaded by the
// light executable, days and cal, and the wall calendar PDF with each event in its day's cell.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Runs the real program in child processes against a throwaway home and judges it by exit code,
// output and printed pages. initTestCase imports the calendar that the tests on days, cal and the
// wall calendar then read, so it has to succeed first. run() starts every child, pdftotext
// included; wordsOf() turns a page into words with boxes, and dayBox() picks the day's number to
// measure from. The two tests on unreadable and unbounded events point m_data at a folder of their
// own for one run, which leaves the imported events as they were.
class TestEventsProgram : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QString m_data; // XDG_DATA_HOME when not the home's own

    struct Run {
        // Stays -1 when the child could not be started or ran out of time, so no check for 0
        // passes by accident.
        int code = -1;
        QString out;
        QString err;
    };
    Run solnea(const QStringList &args) { return run(QStringLiteral(SOLNEA_EXECUTABLE), args); }
    // Inherits the test's own environment, PATH included, and lays the home and the zone over it.
    // A child that cannot be started or takes over a minute gives a default Run.
    Run run(const QString &program, const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        // The data and config folders are set as well as HOME, because inherited XDG variables
        // would win over it.
        env.insert(QStringLiteral("XDG_DATA_HOME"),
            m_data.isEmpty() ? m_home.filePath(QStringLiteral("data")) : m_data);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        // The expected days hold for this zone: an event given in New York time can fall on
        // another date elsewhere.
        env.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(program, args);
        if (!p.waitForFinished(60000))
            return {};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
    }

    // The words of a PDF page with their boxes, from pdftotext -bbox.
    struct Word {
        QString text;
        QRectF box;
    };
    QList<Word> wordsOf(const QString &pdf, int page)
    {
        const Run r = run(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                QString::number(page), pdf, QStringLiteral("-")});
        QList<Word> words;
        // Captures 1 to 4 are the left, top, right and bottom of the box, with y growing
        // downwards, and 5 is the text. Being static, the pattern is built once.
        static const QRegularExpression word(QString::fromUtf8(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        for (auto m = word.globalMatch(r.out); m.hasNext();) {
            const auto w = m.next();
            // The fonts map some ideographs to their radicals (⼊ for 入): compared as NFKC.
            words.append({w.captured(5).normalized(QString::NormalizationForm_KC),
                QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                    QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))});
        }
        return words;
    }
    // The day number of the month grid: the tallest word with that text.
    static QRectF dayBox(const QList<Word> &words, int day)
    {
        // The same number can stand elsewhere on the page in smaller type: of a 14 that is 20 high
        // and one that is 6 high, the first is taken. If the number is missing, the rectangle
        // stays null, which the caller checks.
        QRectF best;
        for (const Word &w : words) {
            if (w.text == QString::number(day) && w.box.height() > best.height())
                best = w.box;
        }
        return best;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        const Run r = solnea({QStringLiteral("events"), QStringLiteral("import"),
            QStringLiteral(SOLNEA_EVENTS_FIXTURES "/family.ics")});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(QStringLiteral("新しい予定 7件")), qPrintable(r.out + r.err));
    }

    void daysAndCalShowTheEvents()
    {
        const Run days = solnea({QStringLiteral("days"), QStringLiteral("2026"), QStringLiteral("3")});
        QCOMPARE(days.code, 0);
        // 10 March is no holiday, so the field between the two tabs before the era year is empty.
        QVERIFY(days.out.contains(QStringLiteral("2026-03-10\t火\t0\t\t令和8年")));
        QVERIFY(days.out.contains(QStringLiteral("\tニューヨーク会議\n")));
        QVERIFY(days.out.contains(QStringLiteral("\tホワイトデー\t母の誕生日\n")));
        const Run cal = solnea({QStringLiteral("cal"), QStringLiteral("2026"), QStringLiteral("5")});
        QCOMPARE(cal.code, 0);
        QVERIFY2(cal.out.contains(QStringLiteral(" 3* 4* 5")), qPrintable(cal.out));
        // An event over several days is listed once for each day it covers.
        QVERIFY(cal.out.contains(QStringLiteral("5月2日 京都旅行\n5月3日 京都旅行\n5月4日 京都旅行\n")));
    }

    void thePrintedWallCalendarPutsEachEventInItsCell_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("name");
        // March is the third page; the event in New York falls on the 10th in Tokyo.
        QTest::newRow("new york") << 3 << 10 << QStringLiteral("ニューヨーク会議");
        QTest::newRow("birthday") << 3 << 14 << QStringLiteral("母の誕生日");
        QTest::newRow("piano") << 3 << 11 << QStringLiteral("ピアノ教室");
        // 2 May 2026 is a Saturday, the last cell of a row in weeks that begin on Sunday, so the
        // trip is cut here and goes on in the row below.
        QTest::newRow("trip, first day") << 5 << 2 << QStringLiteral("京都旅行");
        // Its bar goes on in the next week's row, named again at the row's start.
        QTest::newRow("trip, next week") << 5 << 3 << QStringLiteral("京都旅行");
        QTest::newRow("london") << 7 << 5 << QStringLiteral("ロンドンの友人と通話");
        // Not from the imported calendar: it is one of the program's own notes, asked for with
        // zassetsu in --notes.
        QTest::newRow("zassetsu") << 3 << 17 << QStringLiteral("彼岸入り");
    }

    void thePrintedWallCalendarPutsEachEventInItsCell()
    {
        QFETCH(int, page);
        QFETCH(int, day);
        QFETCH(QString, name);
        // Static, so the first row prints the twelve pages and the later rows read the same file;
        // an empty name means not printed yet.
        static QString pdf;
        if (pdf.isEmpty()) {
            pdf = m_home.filePath(QStringLiteral("wall.pdf"));
            const Run r = solnea({QStringLiteral("print"), QStringLiteral("--layout"),
                QStringLiteral("twelve"), QStringLiteral("--year"), QStringLiteral("2026"),
                QStringLiteral("--notes"), QStringLiteral("zassetsu,gyoji,events"),
                QStringLiteral(SOLNEA_SAMPLE_PICTURE), QStringLiteral("--pdf"), pdf});
            QVERIFY2(r.code == 0, qPrintable(r.err));
        }
        const QList<Word> words = wordsOf(pdf, page);
        const QRectF number = dayBox(words, day);
        QVERIFY2(!number.isEmpty(), qPrintable(QString::number(day)));
        // The name in the day's cell: beside its number or under it. A cell is some 2.7 numbers wide
        // and 1.8 high; the bounds stop short of the next cell's notes.
        const double h = number.height();
        bool found = false;
        for (const Word &w : words) {
            // pdftotext splits words at spaces, so a name can be matched whole like this only if
            // it has none.
            if (w.text != name)
                continue;
            // Measured in heights of the number, with 1 of slack. For a number at left 100, top
            // 200 and height 20, the name has to begin from 99 to below 150 across and from 199 to
            // below 234 down.
            const bool inColumn = w.box.left() >= number.left() - 1 && w.box.left() < number.left() + 2.5 * h;
            const bool inRow = w.box.top() >= number.top() - 1 && w.box.top() < number.top() + 1.7 * h;
            // One match is enough: a weekly event such as the piano stands in other cells too, and
            // those are passed over.
            found |= inColumn && inRow;
        }
        QVERIFY2(found, qPrintable(name + QStringLiteral(" not in the cell of ") + QString::number(day)));
    }

    // A damaged events file: every route shows what can be read of it and says what it could not.
    void everyRouteSaysWhatItCouldNotRead_data()
    {
        QTest::addColumn<QStringList>("words");
        const QString picture = QStringLiteral(SOLNEA_SAMPLE_PICTURE);
        const QString out = m_home.filePath(QStringLiteral("route"));
        // January 2026 is the month in which the events written by the two tests below fall.
        const QStringList month = {QStringLiteral("--layout"), QStringLiteral("month"),
            QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--month"), QStringLiteral("1"),
            QStringLiteral("--notes"), QStringLiteral("events")};
        QTest::newRow("days") << QStringList {
            QStringLiteral("days"), QStringLiteral("2026"), QStringLiteral("1")};
        QTest::newRow("cal") << QStringList {
            QStringLiteral("cal"), QStringLiteral("2026"), QStringLiteral("1")};
        QTest::newRow("render") << QStringList {QStringLiteral("render")} + month
                + QStringList {QStringLiteral("--style"), QStringLiteral("legible"), picture,
                    out + QStringLiteral(".png")};
        QTest::newRow("render wall") << QStringList {QStringLiteral("render")} + month
                + QStringList {QStringLiteral("--style"), QStringLiteral("wall"), picture,
                    out + QStringLiteral("w.png")};
        QTest::newRow("print one page") << QStringList {QStringLiteral("print")} + month
                + QStringList {QStringLiteral("--style"), QStringLiteral("legible"), picture,
                    QStringLiteral("--pdf"), out + QStringLiteral(".pdf")};
        QTest::newRow("print twelve") << QStringList {QStringLiteral("print"), QStringLiteral("--layout"),
            QStringLiteral("twelve"), QStringLiteral("--year"), QStringLiteral("2026"),
            QStringLiteral("--notes"), QStringLiteral("events"), picture, QStringLiteral("--pdf"),
            out + QStringLiteral("12.pdf")};
    }

    void everyRouteSaysWhatItCouldNotRead()
    {
        QFETCH(QStringList, words);
        QTemporaryDir data;
        // QFile does not create folders, so the one for events.ics is made first.
        QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("solnea"))));
        QFile file(data.filePath(QStringLiteral("solnea/events.ics")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first event is complete and the second breaks off after its UID, with no END for it
        // or the calendar. The first has to be shown and the second reported.
        file.write("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//t//t//EN\nBEGIN:VEVENT\nUID:a\n"
                   "DTSTART;VALUE=DATE:20260105\nSUMMARY:読める予定\nEND:VEVENT\nBEGIN:VEVENT\nUID:b\n");
        file.close();
        m_data = data.path();
        const Run r = solnea(words);
        // Cleared before the checks, because a failing QVERIFY leaves the function at once and
        // later tests would then read this folder.
        m_data.clear();
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("途中で終わっています")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("読める予定だけを載せています")), qPrintable(r.err));
        // render and print put the event into a picture or PDF, so its name is looked for on
        // standard output just for days and cal.
        if (words.first() != QStringLiteral("render") && words.first() != QStringLiteral("print"))
            QVERIFY2(r.out.contains(QStringLiteral("読める予定")), qPrintable(r.out));
    }

    // An event whose repetition is past the expansion's bound: every route, the wall's cells
    // included, names it instead of dropping it without a word.
    void everyRouteSaysWhatABoundLeftOut_data() { everyRouteSaysWhatItCouldNotRead_data(); }

    void everyRouteSaysWhatABoundLeftOut()
    {
        QFETCH(QStringList, words);
        QTemporaryDir data;
        QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("solnea"))));
        QFile file(data.filePath(QStringLiteral("solnea/events.ics")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Once a second for 100,000,000 times is about 1157 days. January alone would hold 31 ×
        // 86,400 = 2,678,400 occurrences, far too many to list.
        file.write("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//t//t//EN\nBEGIN:VEVENT\nUID:s\n"
                   "DTSTART:20260101T000000\nRRULE:FREQ=SECONDLY;COUNT=100000000\nSUMMARY:毎秒\nEND:VEVENT\n"
                   "END:VCALENDAR\n");
        file.close();
        m_data = data.path();
        const Run r = solnea(words);
        m_data.clear();
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("予定「毎秒」の繰り返しは回数が多すぎる")), qPrintable(r.err));
    }

    void theNextDayHasNoneOfIt()
    {
        const Run days = solnea({QStringLiteral("days"), QStringLiteral("2026"), QStringLiteral("5")});
        QVERIFY(days.out.contains(QStringLiteral("2026-05-05\t火\t3\tこどもの日\t令和8年")));
        // The trip covers 2 to 4 May, so the days on either side, the 1st and the 5th, must not
        // name it. This catches an end date counted as one of the event's days.
        for (const QString &line : days.out.split(u'\n')) {
            if (line.startsWith(QStringLiteral("2026-05-05"))
                || line.startsWith(QStringLiteral("2026-05-01")))
                QVERIFY2(!line.contains(QStringLiteral("京都旅行")), qPrintable(line));
        }
    }
};

QTEST_GUILESS_MAIN(TestEventsProgram)
#include "tst_eventsprogram.moc"
