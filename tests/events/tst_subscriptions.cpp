// SPDX-License-Identifier: GPL-3.0-or-later
// The real solnea executable subscribed to calendars on a web server of the test's own on
// 127.0.0.1: fetched once and then asked whether they changed, shown by days and cal, kept when the
// server is gone or answers with something that is no calendar, over TLS with a certificate the
// test made, and the secret address never shown.
#include "tests/support/httptestserver.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using solnea::HttpTestServer;

// Each test stands up a local HttpTestServer, subscribes a fresh temporary home to it and then
// runs the solnea program as a separate process, judging it by exit code, output, files left in
// the home and the server's request log. The runs of one test share nothing but that home, so what
// a later command knows about the subscription comes from disk. Tests bend that state by stopping
// the server or by rewriting values in the subscription list between runs, so the order of the
// steps within a test matters. init() gives every test and every data row a new home.
class TestSubscriptions : public QObject
{
    Q_OBJECT

private:
    // Replacing the pointer deletes the previous QTemporaryDir, which removes its directory, so
    // one test's subscriptions can't reach the next.
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_certificates; // SSL_CERT_FILE when not empty
    QStringList m_said; // everything the program wrote, for the secret's check

    // The code stays -1 when a run does not finish in time, so a caller that checks for 0 fails
    // instead of reading empty output as success.
    struct Run {
        int code = -1;
        QString out;
        QString err;
    };
    // Runs the program once and waits for it to end. HOME and the XDG data and config directories
    // point into m_home, so the user's own calendars are neither read nor changed, and TZ is fixed
    // so that dates don't depend on the machine. Entries of extraEnvironment have the form
    // NAME=value and are applied last, so they win over the settings made here.
    Run solnea(const QStringList &args, const QStringList &extraEnvironment = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home->path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home->filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
        // Removed first, so that a value inherited from the caller's shell can't decide which
        // certificates are accepted; only a test that sets m_certificates passes one on.
        env.remove(QStringLiteral("SSL_CERT_FILE"));
        if (!m_certificates.isEmpty())
            env.insert(QStringLiteral("SSL_CERT_FILE"), m_certificates);
        // The split is at the first '=' only, so a value may itself contain one: A=b=c gives the
        // name A and the value b=c.
        for (const QString &pair : extraEnvironment)
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(SOLNEA_EXECUTABLE), args);
        // On a timeout nothing is added to m_said, and the QProcess destructor kills the program
        // still running.
        if (!p.waitForFinished(120000))
            return {};
        Run r {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
        m_said << r.out << r.err;
        return r;
    }
    QString listPath() const { return m_home->filePath(QStringLiteral("data/solnea/subscriptions/list")); }
    // The copy's file name is not assumed, so it is found as the single .ics in the directory.
    // With none, or more than one, the path is empty and contents() then gives an empty array,
    // which is why callers check that the copy they start from is not empty.
    QString copyPath() const
    {
        const QStringList copies = QDir(m_home->filePath(QStringLiteral("data/solnea/subscriptions")))
                                       .entryList({QStringLiteral("*.ics")}, QDir::Files);
        return copies.size() == 1
            ? m_home->filePath(QStringLiteral("data/solnea/subscriptions/") + copies.front())
            : QString();
    }
    static QByteArray contents(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A value the list keeps for the subscription, replaced: a server that moved, a copy grown old.
    bool setKept(const QByteArray &key, const QByteArray &value)
    {
        // Works on the raw bytes and changes the first match only, which is enough for the one
        // subscription a test makes. The leading newline in the pattern ties the key to the start
        // of a line, so a longer key ending in the same letters does not match.
        QByteArray list = contents(listPath());
        const QByteArray line = "\n" + key + "=";
        const qsizetype at = list.indexOf(line);
        if (at < 0)
            return false;
        // In "x\naddress=abc\n" the match is at 1 and the pattern has 9 characters, so the value
        // starts at 10; the next newline is at 13, and 13 - 1 - 9 = 3 characters are replaced. The
        // value's line has to end in a newline.
        const qsizetype end = list.indexOf('\n', at + 1);
        list.replace(at + line.size(), end - at - line.size(), value);
        // Truncating the existing file rather than making a new one keeps its permission bits.
        QFile f(listPath());
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(list) == list.size();
    }
    // The copy on disk is left as it was, so the next refresh asks the new address while the good
    // copy is still there to lose.
    bool readdress(const QString &address) { return setKept("address", address.toUtf8()); }
    // The Google export's weekly event falls on Mondays, Wednesdays and Fridays from 2020-09-21.
    static bool showsTheEvent(const Run &days)
    {
        // The two texts are looked for separately: the row for Monday the 21st, and the event's
        // title as the last field of some row.
        return days.out.contains(QStringLiteral("2020-09-21\t月\t"))
            && days.out.contains(QStringLiteral("\tMDS-t\n"));
    }

    // Not a slot, so Qt Test does not run it as a test. A failed check in here returns from this
    // helper only: the failure is recorded, but the calling test goes on. The name given here is
    // the one later commands and expected messages use.
    void subscribe(HttpTestServer &server, const QString &path)
    {
        const Run r = solnea({QStringLiteral("events"), QStringLiteral("subscribe"), server.url(path),
            QStringLiteral("--name"), QStringLiteral("家族"), QStringLiteral("--color"),
            QStringLiteral("orange")});
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        QVERIFY2(r.out.contains(QStringLiteral("家族: 更新しました")), qPrintable(r.out + r.err));
    }

private slots:
    // Qt Test calls this before each test function and each data row. Clearing the certificates
    // matters as much as the new home: otherwise the TLS row's file would still be passed to the
    // row after it.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        m_certificates.clear();
        m_said.clear();
    }

    void anAddressBehindARedirectIsFetchedOnceThenAnsweredBy304()
    {
        HttpTestServer server;
        QVERIFY(server.copyFile(
            QStringLiteral("family.ics"), QStringLiteral(SOLNEA_ICS_CORPUS "/rie-google-weekly-lisbon.ics")));
        QVERIFY(server.start().isEmpty());
        subscribe(server, QStringLiteral("/redirect/2/files/family.ics?key=K3y"));
        // The whole log is compared, so an extra request would fail as well. Redirects count down
        // from 2 to 0 before the file itself is served, which makes three 302 answers and one 200.
        QCOMPARE(server.log(),
            (QStringList {QStringLiteral("GET /redirect/2/files/family.ics 302"),
                QStringLiteral("GET /redirect/1/files/family.ics 302"),
                QStringLiteral("GET /redirect/0/files/family.ics 302"),
                QStringLiteral("GET /files/family.ics 200")}));
        const Run again = solnea({QStringLiteral("events"), QStringLiteral("refresh")});
        QCOMPARE(again.code, 0);
        QVERIFY2(again.out.contains(QStringLiteral("家族: 変わりはありません")),
            qPrintable(again.out + again.err));
        // Only the last request is pinned to 304, which leaves open whether the refresh goes
        // through the redirects again; the count below shows that the calendar's body was sent
        // just once.
        QCOMPARE(server.log().last(), QStringLiteral("GET /files/family.ics 304"));
        QCOMPARE(server.log().count(QStringLiteral("GET /files/family.ics 200")), 1);

        const Run days = solnea({QStringLiteral("days"), QStringLiteral("2020"), QStringLiteral("9")});
        QCOMPARE(days.code, 0);
        QVERIFY2(showsTheEvent(days), qPrintable(days.out + days.err));
        const Run cal = solnea({QStringLiteral("cal"), QStringLiteral("2020"), QStringLiteral("9")});
        QCOMPARE(cal.code, 0);
        QVERIFY2(cal.out.contains(QStringLiteral("9月21日 MDS-t")), qPrintable(cal.out + cal.err));
        const Run list = solnea({QStringLiteral("events"), QStringLiteral("subscriptions")});
        QCOMPARE(list.code, 0);
        // The colour given as "orange" is listed as #d2691e. The row must end in the server's host
        // and port with "…" for the path, so neither the path nor the key from the query is
        // printed.
        QVERIFY2(list.out.startsWith(QStringLiteral("家族\t#d2691e\tオン\t")), qPrintable(list.out));
        QVERIFY(list.out.endsWith(QStringLiteral("\t-\thttp://127.0.0.1:%1/…\n").arg(server.port())));
    }

    void withTheServerGoneTheLastCopyIsShownWithAWarning()
    {
        HttpTestServer server;
        QVERIFY(server.copyFile(
            QStringLiteral("family.ics"), QStringLiteral(SOLNEA_ICS_CORPUS "/rie-google-weekly-lisbon.ics")));
        QVERIFY(server.start().isEmpty());
        subscribe(server, QStringLiteral("/files/family.ics"));
        server.stop();
        const Run refresh
            = solnea({QStringLiteral("events"), QStringLiteral("refresh"), QStringLiteral("家族")});
        // A server that can't be reached is a warning on standard error, not a failed command: the
        // exit code stays 0 here and for days and cal below.
        QCOMPARE(refresh.code, 0);
        QVERIFY2(refresh.err.contains(QStringLiteral("家族: 更新できません（サーバーにつながりません）。")),
            qPrintable(refresh.err));
        QVERIFY(refresh.err.contains(QStringLiteral("に取得した予定を載せています")));
        for (const QString &command : {QStringLiteral("days"), QStringLiteral("cal")}) {
            const Run shown = solnea({command, QStringLiteral("2020"), QStringLiteral("9")});
            QCOMPARE(shown.code, 0);
            QVERIFY2(shown.out.contains(QStringLiteral("MDS-t")), qPrintable(shown.out));
            QVERIFY2(
                shown.err.contains(QStringLiteral("購読「家族」: 更新できません")), qPrintable(shown.err));
        }
        const Run list = solnea({QStringLiteral("events"), QStringLiteral("subscriptions")});
        QVERIFY(list.out.contains(QStringLiteral("\tサーバーにつながりません\t")));
    }

    // Each row gives the server path that produces one kind of bad answer and a piece of the
    // message expected for it. The narrow literals are turned into QString as UTF-8 by Qt Test, so
    // the Japanese text compares correctly.
    void aBadAnswerNeverReplacesTheGoodCopy_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("problem");
        QTest::newRow("html error page") << "/html"
                                         << "カレンダー（iCalendar）ではありません";
        QTest::newRow("garbage") << "/garbage"
                                 << "カレンダー（iCalendar）ではありません";
        QTest::newRow("cut short") << "/truncated/family.ics"
                                   << "応答が途中で切れたか";
        QTest::newRow("no end") << "/unterminated/family.ics"
                                << "届いたカレンダーが読めません";
        QTest::newRow("server error") << "/status/500"
                                      << "サーバーが 500 を返しました";
        QTest::newRow("gone") << "/status/404"
                              << "サーバーにこのカレンダーがありません（404）";
        QTest::newRow("redirect loop") << "/loop"
                                       << "転送（リダイレクト）が多すぎます";
    }

    void aBadAnswerNeverReplacesTheGoodCopy()
    {
        QFETCH(QString, path);
        QFETCH(QString, problem);
        HttpTestServer server;
        QVERIFY(server.copyFile(
            QStringLiteral("family.ics"), QStringLiteral(SOLNEA_ICS_CORPUS "/rie-google-weekly-lisbon.ics")));
        QVERIFY(server.start().isEmpty());
        subscribe(server, QStringLiteral("/files/family.ics"));
        // Taken before the address is changed. If it were empty, the comparison after the refresh
        // could pass with no copy at all.
        const QByteArray good = contents(copyPath());
        QVERIFY(!good.isEmpty());
        QVERIFY(readdress(server.url(path)));
        const Run refresh = solnea({QStringLiteral("events"), QStringLiteral("refresh")});
        QCOMPARE(refresh.code, 0);
        QVERIFY2(refresh.err.contains(problem), qPrintable(refresh.err));
        // Compared byte for byte, through a path looked up anew, so a second .ics left beside the
        // good one fails here too.
        QCOMPARE(contents(copyPath()), good);
        const Run days = solnea({QStringLiteral("days"), QStringLiteral("2020"), QStringLiteral("9")});
        QVERIFY(showsTheEvent(days));
    }

    void webcalOverTlsAndGzip_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("address");
        // %1 becomes the server's port, known only once it has started.
        QTest::newRow("webcal:// as https://") << true << "webcal://127.0.0.1:%1/files/family.ics";
        QTest::newRow("gzip") << false << "http://127.0.0.1:%1/gzip/family.ics";
    }

    void webcalOverTlsAndGzip()
    {
        QFETCH(bool, tls);
        QFETCH(QString, address);
        HttpTestServer server(tls);
        QVERIFY(server.copyFile(
            QStringLiteral("family.ics"), QStringLiteral(SOLNEA_ICS_CORPUS "/rie-google-weekly-lisbon.ics")));
        QVERIFY(server.start().isEmpty());
        // Has to be set before the program runs, because solnea() reads it when it builds the
        // environment.
        if (tls)
            m_certificates = server.certificateFile();
        const Run r
            = solnea({QStringLiteral("events"), QStringLiteral("subscribe"), address.arg(server.port())});
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        // Named as the calendar names itself.
        QVERIFY2(
            r.out.contains(QStringLiteral("Horario sem-5: 更新しました（予定 1件）")), qPrintable(r.out));
        QVERIFY(showsTheEvent(solnea({QStringLiteral("days"), QStringLiteral("2020"), QStringLiteral("9")})));
    }

    void theSecretAddressIsNeverShownNorWrittenElsewhere()
    {
        // A word found nowhere else, so that any hit in output or files can only come from the
        // address.
        const QString secret = QStringLiteral("S3ei6bQ1eKbUvbFinfas");
        HttpTestServer server;
        QVERIFY(server.copyFile(
            QStringLiteral("family.ics"), QStringLiteral(SOLNEA_ICS_CORPUS "/rie-google-weekly-lisbon.ics")));
        QVERIFY(server.start().isEmpty());
        // The secret is in both the path and the query, so hiding just one of them is not enough.
        // With the dot segments resolved, /private/<secret>/../../files/family.ics is
        // /files/family.ics, so a real calendar is still fetched.
        subscribe(server,
            QStringLiteral("/private/") + secret + QStringLiteral("/../../files/family.ics?token=") + secret);
        // The exit codes of these runs are not looked at; they are here for what they print, which
        // solnea() gathers in m_said.
        solnea({QStringLiteral("events"), QStringLiteral("subscriptions")});
        solnea({QStringLiteral("events"), QStringLiteral("refresh")});
        solnea({QStringLiteral("events"), QStringLiteral("subscription"), QStringLiteral("家族"),
            QStringLiteral("--off")});
        solnea({QStringLiteral("events"), QStringLiteral("subscription"), QStringLiteral("家族"),
            QStringLiteral("--on")});
        solnea({QStringLiteral("events"), QStringLiteral("--help")});
        // Once more where a failing server's message could quote it.
        QVERIFY(readdress(server.url(QStringLiteral("/status/403?token=")) + secret));
        solnea({QStringLiteral("events"), QStringLiteral("refresh")});
        server.stop();
        solnea({QStringLiteral("events"), QStringLiteral("refresh")});
        solnea({QStringLiteral("days"), QStringLiteral("2020"), QStringLiteral("9")});
        solnea({QStringLiteral("events"), QStringLiteral("subscribe"), QStringLiteral("ftp://x/") + secret});
        for (const QString &said : m_said)
            QVERIFY2(!said.contains(secret), qPrintable(said));
        // In the list alone, which the user alone may read.
        struct stat info {
        };
        QCOMPARE(::stat(QFile::encodeName(listPath()).constData(), &info), 0);
        // The mask drops the file type bits and leaves the permissions: read and write for the
        // owner, nothing for group or others.
        QCOMPARE(info.st_mode & 0777, 0600u);
        // Shows that the secret is stored as plain bytes, so the same search over the other files
        // would find it there.
        QVERIFY(contents(listPath()).contains(secret.toUtf8()));
        for (QDirIterator it(m_home->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString file = it.next();
            if (file != listPath())
                QVERIFY2(!contents(file).contains(secret.toUtf8()), qPrintable(file));
        }
    }

    void theDailyRunFetchesWhatIsOlderThanADay()
    {
        HttpTestServer server;
        const QString corpus = QStringLiteral(SOLNEA_ICS_CORPUS "/rie-google-weekly-lisbon.ics");
        QVERIFY(server.copyFile(QStringLiteral("family.ics"), corpus));
        QVERIFY(server.start().isEmpty());
        subscribe(server, QStringLiteral("/files/family.ics"));
        // An event added on the server.
        QByteArray grown = contents(corpus);
        // Put before the last END:VCALENDAR so that the event lies inside the calendar. It is an
        // all-day event on 2020-09-25, in the month that is drawn and listed below.
        grown.insert(grown.lastIndexOf("END:VCALENDAR"),
            "BEGIN:VEVENT\r\nUID:trip@example.org\r\nDTSTAMP:20200901T000000Z\r\n"
            "DTSTART;VALUE=DATE:20200925\r\nSUMMARY:家族の旅行\r\nEND:VEVENT\r\n");
        QVERIFY(server.addFile(QStringLiteral("family.ics"), grown));
        const QStringList wallpaper {QStringLiteral("wallpaper"), QStringLiteral("--layout"),
            QStringLiteral("month"), QStringLiteral("--year"), QStringLiteral("2020"),
            QStringLiteral("--month"), QStringLiteral("9"), QStringLiteral("--style"), QStringLiteral("wall"),
            QStringLiteral("--screen"), QStringLiteral("640x480"), QStringLiteral(SOLNEA_SAMPLE_PICTURE)};
        // The keyfile backend makes GSettings write to a file under the config directory, here in
        // the temporary home, so the desktop of whoever runs the test keeps its wallpaper.
        const QStringList desktop {QStringLiteral("XDG_CURRENT_DESKTOP=GNOME"),
            QStringLiteral("GSETTINGS_BACKEND=keyfile"), QStringLiteral("QT_QPA_PLATFORM=offscreen")};
        // A copy of today is not fetched again.
        const qsizetype before = server.log().size();
        const Run fresh = solnea(wallpaper, desktop);
        QVERIFY2(fresh.code == 0, qPrintable(fresh.err));
        QCOMPARE(server.log().size(), before);
        // One older than a day is, before the page is drawn.
        const QByteArray twoDaysAgo = QByteArray::number(QDateTime::currentSecsSinceEpoch() - 2 * 86400);
        // The value is in seconds since the epoch; 2 * 86400 puts it well past one day, so the
        // seconds the test itself takes don't matter.
        QVERIFY(setKept("last-good", twoDaysAgo));
        const Run daily = solnea(wallpaper, desktop);
        QVERIFY2(daily.code == 0, qPrintable(daily.err));
        // Only requests made since the first wallpaper run count. The answer is 200 and not 304
        // because the file on the server has changed.
        QCOMPARE(server.log().mid(before), QStringList {QStringLiteral("GET /files/family.ics 200")});
        const Run days = solnea({QStringLiteral("days"), QStringLiteral("2020"), QStringLiteral("9")});
        QVERIFY2(days.out.contains(QStringLiteral("2020-09-25\t金\t"))
                && days.out.contains(QStringLiteral("家族の旅行")),
            qPrintable(days.out));
    }

    // LD_DEBUG=files makes the dynamic loader report on standard error the libraries it loads,
    // including those opened while the program runs. A subscription is made first, so that both
    // commands have a subscribed calendar to show.
    void calAndDaysLoadNoNetworkLibrary()
    {
        HttpTestServer server;
        QVERIFY(server.copyFile(
            QStringLiteral("family.ics"), QStringLiteral(SOLNEA_ICS_CORPUS "/rie-google-weekly-lisbon.ics")));
        QVERIFY(server.start().isEmpty());
        subscribe(server, QStringLiteral("/files/family.ics"));
        for (const QString &command : {QStringLiteral("days"), QStringLiteral("cal")}) {
            const Run r = solnea(
                {command, QStringLiteral("2020"), QStringLiteral("9")}, {QStringLiteral("LD_DEBUG=files")});
            QCOMPARE(r.code, 0);
            // Proves that the loader's report was really written; without it the two checks for
            // absence below would pass on empty output.
            QVERIFY2(r.err.contains(QStringLiteral("solnea-events.so")), qPrintable(r.err.left(2000)));
            QVERIFY(!r.err.contains(QStringLiteral("libcurl")));
            QVERIFY(!r.err.contains(QStringLiteral("solnea-http.so")));
        }
    }
};

// Uses QCoreApplication, so the test needs no display; the wallpaper runs ask for the offscreen
// platform in their own environment.
QTEST_GUILESS_MAIN(TestSubscriptions)
#include "tst_subscriptions.moc"
