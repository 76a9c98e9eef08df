// SPDX-License-Identifier: GPL-3.0-or-later
// The family's calendar on a real Radicale on loopback, subscribed over CalDAV by the real
// program with its password in a real gnome-keyring on a bus of the test's own: the events in cal,
// days, the wall calendar and the wallpaper; what changes on the server after a refresh and after
// the daily timer's run; the server gone; no Secret Service at all; and the password nowhere in
// the home or in what the program said.
#include "platform/libsecretstore.h"
#include "tests/support/keyringsession.h"
#include "tests/support/programcopy.h"
#include "tests/support/radicaleserver.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using solnea::testing::KeyringSession;
using solnea::testing::RadicaleServer;

namespace {

// Also the first segment of the collections' paths below. The last test looks for it in all
// recorded output, so it must be a word that the program's ordinary messages do not contain.
const QString kUser = QStringLiteral("haruko");
// Nine ASCII characters come first and Japanese ones after, so handing it over exercises UTF-8
// too, and a check for the first ten characters reaches into the Japanese part.
const QString kPassword = QStringLiteral("usagi-7Q-ひみつ-kagi");

// Makes a calendar with one all-day event: DTSTART is a bare date and no end is given, which in
// iCalendar means that one day. The summary goes in as it stands, so a comma, semicolon or line
// break in it would have to be escaped by the caller.
QByteArray calendarEvent(
    const QByteArray &uid, const QByteArray &start, const QString &summary, const QByteArray &rule = {})
{
    // Lines end in CRLF, as iCalendar demands. With an empty rule the RRULE line is left out
    // altogether, since one without a value is not valid.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//EN\r\nBEGIN:VEVENT\r\nUID:" + uid
        + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:" + start + "\r\n"
        + (rule.isEmpty() ? QByteArray() : "RRULE:" + rule + "\r\n") + "SUMMARY:" + summary.toUtf8()
        + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and the later ones build on what
// the earlier left: the server's events, the keyring's entry and the subscription in the home.
// subscribedOverCalDav makes the family's subscription, the next slots use it,
// unsubscribedForgetsThePassword takes it away, and the last slot searches what was written and
// said. Moving a slot, or running one by itself, changes what it finds.
class TestCalDavProgram : public QObject
{
    Q_OBJECT

    struct Run {
        // Stays -1 when the process could not be started or did not end in time, so a comparison
        // with 0, 1 or 2 fails.
        int code = -1;
        QString out;
        QString err;
    };

    // Holds the home, the program's copy and the printed PDF. Members are destroyed in reverse
    // order, so this folder goes after the keyring session and the server declared below it.
    QTemporaryDir m_box;
    // m_program is the folder of the program's copy, not the executable; solnea() adds the file
    // name.
    QString m_home, m_program;
    KeyringSession m_keyring;
    RadicaleServer m_server {kUser, kPassword};
    QStringList m_said; // every output, checked for the password at the end
    // environment() reads this and m_data anew for each run, so a change counts from the next run
    // and must be undone before a slot that expects the home and the keyring.
    bool m_noBus = false;
    QString m_data;

    // Starts from the keyring session's variables, so what a child needs from the test's own
    // process is copied by name: PATH and the sanitizers' options.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = m_keyring.environment();
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        // A fixed zone keeps the program's idea of a day independent of the machine's.
        env.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The wallpaper through GNOME's keys, in gsettings' keyfile under the home.
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
        if (!m_data.isEmpty())
            env.insert(QStringLiteral("XDG_DATA_HOME"), m_data);
        // The address is overwritten, not removed: with the variable unset a D-Bus library may
        // look for the user's own bus or start one, while this address leads to none.
        if (m_noBus)
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        for (const char *name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (qEnvironmentVariableIsSet(name))
                env.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
        return env;
    }
    Run solnea(const QStringList &args, const QByteArray &input = {})
    {
        return run(m_program + QStringLiteral("/solnea"), args, input);
    }
    // Starts the program, hands over its standard input, waits, and files both outputs in m_said
    // for the search at the end. If the program cannot be started or takes over two minutes, the
    // Run has code -1 and empty texts, and nothing is recorded.
    Run run(const QString &program, const QStringList &args, const QByteArray &input = {})
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, args);
        p.write(input);
        // Takes effect once the input is written out. Without it a program that reads standard
        // input to its end would wait until the time limit.
        p.closeWriteChannel();
        if (!p.waitForFinished(120000))
            return {};
        Run r {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
        m_said << r.out << r.err;
        return r;
    }
    Run events(const QStringList &args, const QByteArray &input = {})
    {
        return solnea(QStringList {QStringLiteral("events")} + args, input);
    }
    // A failed run gives its exit code and error as the text, such as "exit 1: ...", so that a
    // failing check can print the reason. What a successful run says on standard error is dropped.
    QString days(const QString &month)
    {
        const Run r = solnea({QStringLiteral("days"), QStringLiteral("2027"), month});
        return r.code == 0 ? r.out : QStringLiteral("exit %1: %2").arg(r.code).arg(r.err);
    }
    // The wallpaper as 壁紙に設定 or the daily timer draws it, read back from temp.bmp.
    QImage wallpaper(const QStringList &args)
    {
        // The old picture goes first, so the one read below comes from this run; if nothing was
        // drawn the result is a null QImage.
        QFile::remove(m_program + QStringLiteral("/temp.bmp"));
        const Run r = solnea(
            QStringList {QStringLiteral("wallpaper"), QStringLiteral("--screen"), QStringLiteral("800x600")}
            + args);
        if (r.code != 0)
            qWarning("wallpaper: %s", qPrintable(r.err));
        return QImage(m_program + QStringLiteral("/temp.bmp"));
    }
    // A day later for the subscriptions' list: every copy due again.
    bool makeDue()
    {
        // This is the list in the home, not the one in a folder named by m_data.
        QFile list(m_home + QStringLiteral("/.local/share/solnea/subscriptions/list"));
        if (!list.open(QIODevice::ReadOnly))
            return false;
        QString text = QString::fromUtf8(list.readAll());
        list.close();
        // Changes the digits in every entry, last-good=1700000000 becoming last-good=1, and leaves
        // the rest as the program wrote it.
        text.replace(QRegularExpression(QStringLiteral("last-good=\\d+")), QStringLiteral("last-good=1"));
        // The new text can be shorter than the old, so the file is truncated. An empty list writes
        // no bytes and counts as failure, since nothing was made due.
        return list.open(QIODevice::WriteOnly | QIODevice::Truncate) && list.write(text.toUtf8()) > 0;
    }
    // The default is the server's root, from which the program has to find the user's calendars
    // itself.
    QString url(const QString &path = QStringLiteral("/")) const { return m_server.url(path).toString(); }

private slots:
    // A QSKIP here skips the whole class. The order counts: the home exists before the keyring is
    // started in it, the server runs before it gets calendars, and a calendar is made before its
    // events.
    void initTestCase()
    {
        if (!RadicaleServer::installed())
            QSKIP("radicale is not installed");
        if (!KeyringSession::installed())
            QSKIP("dbus-daemon or gnome-keyring-daemon is not installed");
        QVERIFY(m_box.isValid());
        m_home = m_box.filePath(QStringLiteral("home"));
        m_program = m_box.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(m_home));
        // A copy of the program: its temp.bmp goes beside it, and its parts are found there.
        QVERIFY(solnea::testing::copyProgram(
            m_program, {SOLNEA_EXECUTABLE, SOLNEA_QT_PART, SOLNEA_EVENTS_PART, SOLNEA_HTTP_PART}));
        QVERIFY(m_keyring.start(m_home));
        QVERIFY(m_server.start());
        const QString family = QStringLiteral("/haruko/family/");
        // 201 is HTTP's Created. The colour carries an alpha, FF, which the list of subscriptions
        // is later expected to drop.
        QCOMPARE(m_server.makeCalendar(family, QStringLiteral("家族"), QStringLiteral("#E8533CFF")), 201);
        QCOMPARE(m_server.makeCalendar(QStringLiteral("/haruko/work/"), QStringLiteral("仕事")), 201);
        // Piano on Tuesdays; mother's birthday on 14 March.
        QCOMPARE(m_server.put(family + QStringLiteral("piano.ics"),
                     calendarEvent("piano", "20270105", QStringLiteral("ピアノ教室"), "FREQ=WEEKLY")),
            201);
        // Neither rule has an end: the birthday from 1960 still falls on 14 March 2027, and the
        // piano, weekly from Tuesday 5 January, reaches 2 and 9 March.
        QCOMPARE(m_server.put(family + QStringLiteral("birthday.ics"),
                     calendarEvent("birthday", "19600314", QStringLiteral("母の誕生日"), "FREQ=YEARLY")),
            201);
        // The one event of the second calendar; withoutASecretService finds it after subscribing
        // to 仕事.
        QCOMPARE(m_server.put(QStringLiteral("/haruko/work/meeting.ics"),
                     calendarEvent("meeting", "20270310", QStringLiteral("会議"))),
            201);
    }

    // The expected code is 2 where the command itself has to be put right, by choosing a calendar
    // or taking the password out of the address, and 1 for the other rows. The last column is a
    // piece of the message on standard error.
    void subscribeChoosesAmongTheCalendars_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        QTest::newRow("two calendars, none chosen")
            << QStringList {QStringLiteral("--caldav"), url(), QStringLiteral("--user"), kUser,
                   QStringLiteral("--password-stdin")}
            << (kPassword + u'\n').toUtf8() << 2 << QStringLiteral("--calendar 名前 で選んでください（");
        QTest::newRow("a calendar it has not")
            << QStringList {QStringLiteral("--caldav"), url(), QStringLiteral("--user"), kUser,
                   QStringLiteral("--calendar"), QStringLiteral("旅行"), QStringLiteral("--password-stdin")}
            << (kPassword + u'\n').toUtf8() << 1
            << QStringLiteral("そのカレンダーはサーバーにありません: 旅行");
        // The calendar exists and the password given is just the beginning of the right one, so
        // the password alone can be the cause.
        QTest::newRow("a wrong password")
            << QStringList {QStringLiteral("--caldav"), url(), QStringLiteral("--user"), kUser,
                   QStringLiteral("--calendar"), QStringLiteral("家族"), QStringLiteral("--password-stdin")}
            << QByteArray("usagi\n") << 1 << QStringLiteral("ユーザー名かパスワードを受け付けませんでした");
        // run() gives a closed, empty pipe instead of a terminal, so the program has nobody to ask
        // for the password.
        QTest::newRow("no password given")
            << QStringList {QStringLiteral("--caldav"), url(), QStringLiteral("--user"), kUser}
            << QByteArray() << 1 << QStringLiteral("--password-stdin で渡してください");
        // Turns "://" into "://user:password@". The refusal is recorded in m_said too, so the last
        // test also fails if the message repeats the address.
        QTest::newRow("a password in the address")
            << QStringList {QStringLiteral("--caldav"),
                   url().replace(QStringLiteral("://"), "://" + kUser + ":" + kPassword + "@")}
            << QByteArray() << 2 << QStringLiteral("アドレスにパスワードを書かないでください");
    }

    // Nothing is subscribed by any of these, and the keyring is left empty.
    void subscribeChoosesAmongTheCalendars()
    {
        QFETCH(QStringList, words);
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QString, said);
        const Run r = events(QStringList {QStringLiteral("subscribe")} + words, input);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        // Checked after every row, so no row starts with a subscription left by another. Empty
        // text equals a null QString.
        QCOMPARE(events({QStringLiteral("subscriptions")}).out, QString());
    }

    // Makes the subscription, and with it the keyring's entry, that the slots up to
    // unsubscribedForgetsThePassword rely on.
    void subscribedOverCalDav()
    {
        // The user in the address, the calendar by its name, the password on standard input.
        const QString withUser = url().replace(QStringLiteral("://"), "://" + kUser + "@");
        const Run r = events(
            {QStringLiteral("subscribe"), QStringLiteral("--caldav"), withUser, QStringLiteral("--calendar"),
                QStringLiteral("家族"), QStringLiteral("--password-stdin")},
            (kPassword + u'\n').toUtf8());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("購読を加えました: 家族")), qPrintable(r.out));
        // Counts events, not their occurrences: the weekly piano and the yearly birthday make 2.
        QVERIFY2(r.out.contains(QStringLiteral("家族: 更新しました（予定 2件）")), qPrintable(r.out));
        const Run list = events({QStringLiteral("subscriptions")});
        QVERIFY2(list.out.startsWith(QStringLiteral("家族\t#e8533c\tオン\t")), qPrintable(list.out));
        QVERIFY(!list.out.contains(kUser));
        // The keyring has it now: a refresh needs no password given.
        const Run again = events({QStringLiteral("refresh")});
        QVERIFY2(again.code == 0, qPrintable(again.err));
        // Nothing was put on the server since the subscription, so the second fetch has to find no
        // change.
        QVERIFY2(again.out.contains(QStringLiteral("家族: 変わりはありません")),
            qPrintable(again.out + again.err));
    }

    void inEveryCalendar()
    {
        const QString march = days(QStringLiteral("3"));
        // 14 March is White Day too: its name stands in the column before the events, and the line
        // end shows that no other event follows the birthday.
        QVERIFY2(march.contains(QStringLiteral("ホワイトデー\t母の誕生日\n")), qPrintable(march));
        // [^\n]* takes in whatever columns lie between but cannot run on into another day's line.
        QVERIFY2(march.contains(QRegularExpression(QStringLiteral("2027-03-02\t火\t[^\n]*\tピアノ教室\n"))),
            qPrintable(march));
        const Run cal = solnea({QStringLiteral("cal"), QStringLiteral("2027"), QStringLiteral("3")});
        QCOMPARE(cal.code, 0);
        QVERIFY2(cal.out.contains(QStringLiteral("3月14日 母の誕生日\n")), qPrintable(cal.out));
        QVERIFY(cal.out.contains(QStringLiteral("3月9日 ピアノ教室\n")));

        // The wall calendar: March's page names both.
        const QString pdf = m_box.filePath(QStringLiteral("wall.pdf"));
        const Run print = solnea({QStringLiteral("print"), QStringLiteral("--layout"),
            QStringLiteral("twelve"), QStringLiteral("--year"), QStringLiteral("2027"),
            QStringLiteral(SOLNEA_SAMPLE_PICTURE), QStringLiteral("--pdf"), pdf});
        QVERIFY2(print.code == 0, qPrintable(print.err));
        QProcess text;
        // Started without run(), so pdftotext gets the test's own environment and the page's text
        // stays out of m_said.
        text.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QStringLiteral("3"), QStringLiteral("-l"), QStringLiteral("3"), pdf,
                QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        // Text taken from a PDF can hold compatibility forms of characters; NFKC folds them so
        // that ordinary literals match.
        const QString page
            = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
        QVERIFY2(page.contains(QStringLiteral("母の誕生日")), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("ピアノ教室")));

        // The wallpaper: the month with the subscription differs from the month without it.
        const QStringList march2027 {QStringLiteral("--layout"), QStringLiteral("month"),
            QStringLiteral("--year"), QStringLiteral("2027"), QStringLiteral("--month"), QStringLiteral("3"),
            QStringLiteral("--style"), QStringLiteral("wall"), QStringLiteral("--today"),
            QStringLiteral("none"), QStringLiteral(SOLNEA_SAMPLE_PICTURE)};
        // The month is drawn three times: with the subscription on, off and on again. The third
        // has to equal the first, which shows that the drawing is repeatable and that the
        // difference in the second comes from the subscription.
        const QImage with = wallpaper(march2027);
        // The sizes are checked because a missing picture, a null QImage, would also count as
        // different.
        QCOMPARE(with.size(), QSize(800, 600));
        QCOMPARE(
            events({QStringLiteral("subscription"), QStringLiteral("家族"), QStringLiteral("--off")}).code,
            0);
        const QImage without = wallpaper(march2027);
        QCOMPARE(
            events({QStringLiteral("subscription"), QStringLiteral("家族"), QStringLiteral("--on")}).code, 0);
        QCOMPARE(without.size(), QSize(800, 600));
        QVERIFY(with != without);
        QCOMPARE(wallpaper(march2027), with);
    }

    void serverChangesFollow()
    {
        // Added: seen after solnea events refresh.
        QCOMPARE(m_server.put(QStringLiteral("/haruko/family/sports.ics"),
                     calendarEvent("sports", "20270320", QStringLiteral("運動会"))),
            201);
        // days reads the local copy, so an event put on the server is absent until a refresh.
        QVERIFY(!days(QStringLiteral("3")).contains(QStringLiteral("運動会")));
        const Run r = events({QStringLiteral("refresh")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("家族: 更新しました（予定 3件）")), qPrintable(r.out));
        // The tab and the line end show it as the day's sole event: 20 March 2027 is a Saturday,
        // with no piano.
        QVERIFY(days(QStringLiteral("3")).contains(QStringLiteral("\t運動会\n")));

        // Added again: seen after the daily timer's run, a day later (solnea wallpaper as the
        // unit runs it; --screen for the display the test has not).
        QCOMPARE(m_server.put(QStringLiteral("/haruko/family/outing.ics"),
                     calendarEvent("outing", "20270325", QStringLiteral("遠足"))),
            201);
        // The refresh above left the copy fresh, and the daily run fetches again what is due.
        QVERIFY(makeDue());
        QVERIFY(!wallpaper({}).isNull());
        QVERIFY(days(QStringLiteral("3")).contains(QStringLiteral("\t遠足\n")));

        // Removed on the server: gone after a sync.
        QCOMPARE(m_server.remove(QStringLiteral("/haruko/family/piano.ics")), 200);
        QCOMPARE(events({QStringLiteral("refresh"), QStringLiteral("家族")}).code, 0);
        QVERIFY(!days(QStringLiteral("3")).contains(QStringLiteral("ピアノ教室")));
        // The birthday still there shows that the sync took out one event and not the whole
        // calendar.
        QVERIFY(days(QStringLiteral("3")).contains(QStringLiteral("母の誕生日")));
    }

    // A server out of reach is no failure while there is a copy: the exit code stays 0, and
    // standard error tells the reason and that older events are shown.
    void theServerGoneKeepsTheLastCopy()
    {
        m_server.stop();
        const Run r = events({QStringLiteral("refresh")});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains(QStringLiteral("家族: 更新できません（")), qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("に取得した予定を載せています")));
        // Not through days(), which drops standard error, where the warning is looked for.
        const Run march = solnea({QStringLiteral("days"), QStringLiteral("2027"), QStringLiteral("3")});
        QCOMPARE(march.code, 0);
        QVERIFY(march.out.contains(QStringLiteral("\t運動会\n")));
        QVERIFY2(march.err.contains(QStringLiteral("注意")), qPrintable(march.err));
        // The daily run too draws from the last copy and succeeds.
        QVERIFY(makeDue());
        QVERIFY(!wallpaper({}).isNull());
        // Later slots talk to the server again, so it must be running when this one ends.
        QVERIFY(m_server.start());
    }

    // Without a Secret Service: said, the password used for that run only, never kept.
    void withoutASecretService()
    {
        // A data folder of this slot's own keeps the family's subscription in the home out of
        // sight and unchanged.
        QTemporaryDir data;
        m_data = data.path();
        m_noBus = true;
        const Run r = events(
            {QStringLiteral("subscribe"), QStringLiteral("--caldav"), url(QStringLiteral("/haruko/")),
                QStringLiteral("--user"), kUser, QStringLiteral("--calendar"), QStringLiteral("仕事"),
                QStringLiteral("--password-stdin")},
            (kPassword + u'\n').toUtf8());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("デスクトップの鍵の保管庫（Secret Service）が動いていません")),
            qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("この実行の間だけ使います")));
        QVERIFY(days(QStringLiteral("3")).contains(QStringLiteral("\t会議\n")));
        // The next refresh has no password: it says so and keeps the copy.
        const Run again = events({QStringLiteral("refresh")});
        // Like a missing server, a missing password leaves the last copy in use and the exit code
        // at 0.
        QCOMPARE(again.code, 0);
        QVERIFY2(again.err.contains(QStringLiteral("パスワードを取り出せません")), qPrintable(again.err));
        QVERIFY(days(QStringLiteral("3")).contains(QStringLiteral("\t会議\n")));
        const Run given = events(
            {QStringLiteral("refresh"), QStringLiteral("--password-stdin")}, (kPassword + u'\n').toUtf8());
        QVERIFY2(given.code == 0 && given.out.contains(QStringLiteral("仕事: 変わりはありません")),
            qPrintable(given.out + given.err));
        // With a CalDAV subscription of another server beside it, a password given is for one of
        // them only: it is refused without a name, so it never goes to the other server.
        QFile list(m_data + QStringLiteral("/solnea/subscriptions/list"));
        QVERIFY(list.open(QIODevice::Append));
        list.write(
            "[00000000000000aa]\nname=other\naddress=http://127.0.0.1:9/other/\nkind=caldav\nenabled=true\n"
            "user=someone\n");
        // Closing writes out the buffered entry before the next run reads the list.
        list.close();
        const Run both = events(
            {QStringLiteral("refresh"), QStringLiteral("--password-stdin")}, (kPassword + u'\n').toUtf8());
        QCOMPARE(both.code, 2);
        QVERIFY2(both.err.contains(QStringLiteral("1つのサーバーとユーザーの分です")), qPrintable(both.err));
        // The name narrows the refresh to one subscription, so it is clear whose password is
        // given.
        const Run one
            = events({QStringLiteral("refresh"), QStringLiteral("仕事"), QStringLiteral("--password-stdin")},
                (kPassword + u'\n').toUtf8());
        QVERIFY2(one.code == 0 && one.out.contains(QStringLiteral("仕事: 変わりはありません")),
            qPrintable(one.out + one.err));
        // On a terminal: the password asked and not shown, the calendars listed and chosen by number.
        QTemporaryDir other;
        // A second empty folder, since 仕事 is already subscribed in the first and both calendars
        // are to be added as new.
        m_data = other.path();
        // The script gets pairs of what to wait for and what to type, then the command after "--".
        // Without --password-stdin the program has to ask; "1 2" picks both calendars.
        const Run typed = run(QStringLiteral("python3"),
            {QStringLiteral(SOLNEA_TESTS_SUPPORT_DIR "/ptyrun.py"), QStringLiteral("--expect"),
                QStringLiteral("CalDAV のパスワード: "), QStringLiteral("--send"), kPassword,
                QStringLiteral("--expect"), QStringLiteral("空白で区切って）: "), QStringLiteral("--send"),
                QStringLiteral("1 2"), QStringLiteral("--"), m_program + QStringLiteral("/solnea"),
                QStringLiteral("events"), QStringLiteral("subscribe"), QStringLiteral("--caldav"), url(),
                QStringLiteral("--user"), kUser});
        QVERIFY2(typed.code == 0, qPrintable(typed.out + typed.err));
        // A terminal puts a carriage return before each line feed, hence \r\n.
        for (const QString &shown : {QStringLiteral(") 家族\r\n"), QStringLiteral(") 仕事\r\n"),
                 QStringLiteral("購読を加えました: 家族"), QStringLiteral("購読を加えました: 仕事")})
            QVERIFY2(typed.out.contains(shown), qPrintable(typed.out));
        // Had the terminal echoed the typing, the password's first ten characters would stand in
        // this output.
        QVERIFY(!typed.out.contains(kPassword.left(10)));
        QVERIFY(days(QStringLiteral("3")).contains(QStringLiteral("\t会議\n")));
        m_data = data.path();

        // Nothing in this data folder holds it.
        QDirIterator files(m_data, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        // The folder lies outside m_box and is removed when the slot ends, so the last test cannot
        // search it.
        while (files.hasNext()) {
            QFile f(files.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains(kPassword.toUtf8()), qPrintable(f.fileName()));
        }
        // The next slot needs the keyring and the home's own data folder again.
        m_noBus = false;
        m_data.clear();
    }

    // Unsubscribed: the copy, what it was made of and the keyring's entry go.
    void unsubscribedForgetsThePassword()
    {
        // The test's own process now asks the keyring, so it needs the session's bus address
        // before LibsecretStore connects.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_keyring.busAddress().toUtf8());
        solnea::LibsecretStore keyring;
        // The key is the server's scheme, host and port with the user and has no path, so it does
        // not tell that user's calendars apart.
        const solnea::SecretKey key {
            QStringLiteral("http://127.0.0.1:%1").arg(m_server.port()).toStdString(), kUser.toStdString()};
        std::string password, error;
        // Found here first, so that NotFound after unsubscribing means the entry was removed.
        QCOMPARE(keyring.lookup(key, password, error), solnea::SecretStore::Outcome::Done);
        QCOMPARE(QString::fromStdString(password), kPassword);
        const QDir copies(m_home + QStringLiteral("/.local/share/solnea/subscriptions"));
        QCOMPARE(
            copies.entryList({QStringLiteral("*.ics"), QStringLiteral("*.caldav")}, QDir::Files).size(), 2);
        const Run r = events({QStringLiteral("unsubscribe"), QStringLiteral("家族")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.err, QString());
        QCOMPARE(keyring.lookup(key, password, error), solnea::SecretStore::Outcome::NotFound);
        QCOMPARE(copies.entryList({QStringLiteral("*.ics"), QStringLiteral("*.caldav")}, QDir::Files),
            QStringList());
        QVERIFY(!days(QStringLiteral("3")).contains(QStringLiteral("母の誕生日")));
    }

    // Last: every file under the home (the keyring's own among them) and everything said.
    void thePasswordIsNowhere()
    {
        // Hidden takes in the dot folders where the home keeps its data, System the sockets and
        // other special files.
        QDirIterator files(
            m_box.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        int seen = 0;
        const QByteArray password = kPassword.toUtf8();
        while (files.hasNext()) {
            QFile f(files.next());
            if (!f.open(QIODevice::ReadOnly))
                continue; // a socket of the bus
            const QByteArray contents = f.readAll();
            QVERIFY2(!contents.contains(password), qPrintable(f.fileName()));
            // Ten bytes are the nine ASCII ones and the first byte of the next character, which
            // also finds a password cut short.
            QVERIFY2(!contents.contains(password.left(10)), qPrintable(f.fileName()));
            ++seen;
        }
        // A walk that met hardly any files would prove nothing, so it must not pass.
        QVERIFY(seen > 5);
        // m_said covers the refused commands and the terminal session too; as_const keeps the loop
        // from detaching the list.
        for (const QString &said : std::as_const(m_said)) {
            QVERIFY2(!said.contains(kPassword.left(10)), qPrintable(said));
            QVERIFY2(!said.contains(kUser), qPrintable(said));
        }
    }
};

// No GUI application is needed: the child does the drawing, and QImage reads a file without one.
QTEST_GUILESS_MAIN(TestCalDavProgram)
#include "tst_caldavprogram.moc"
