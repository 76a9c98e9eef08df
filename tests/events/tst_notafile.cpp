// SPDX-License-Identifier: GPL-3.0-or-later
// The real solnea executable with a FIFO where it reads a file: the events file, an .ics to
// import, a saved calendar, a picture. Opening a FIFO without a writer waits for ever unless the
// program opens it as what it is; each command must fail at once, say so, and leave the FIFO.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestNotAFile : public QObject
{
    Q_OBJECT

private slots:
    void aFifoIsRefusedNotWaitedOn_data()
    {
        QTest::addColumn<QStringList>("args"); // FIFO stands for the FIFO's path, OUT for an output
        QTest::addColumn<QString>("fifo"); // relative to the home
        const QString events = QStringLiteral("data/solnea/events.ics");
        const QString sample = QStringLiteral(SOLNEA_SAMPLE_PICTURE);
        QTest::newRow("cal") << QStringList {"cal", "2027", "1"} << events;
        QTest::newRow("days") << QStringList {"days", "2027", "1"} << events;
        QTest::newRow("events list") << QStringList {"events", "list"} << events;
        QTest::newRow("events add") << QStringList {"events", "add", "2027-01-02", "書き込まない"} << events;
        QTest::newRow("events import")
            << QStringList {"events", "import", "FIFO"} << QStringLiteral("fifo.ics");
        QTest::newRow("print --calendar") << QStringList {"print", "--calendar", "FIFO", "--pdf", "OUT"}
                                          << QStringLiteral("f.solnea-calendar");
        QTest::newRow("twelve-month print") << QStringList {"print", "--layout", "twelve", "--year", "2027",
            sample, "--pdf", "OUT"} << events;
        QTest::newRow("twelve-month picture") << QStringList {"print", "--layout", "twelve", "--year", "2027",
            "FIFO", "--pdf", "OUT"} << QStringLiteral("fifo.jpg");
    }

    void aFifoIsRefusedNotWaitedOn()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, fifo);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString fifoPath = home.filePath(fifo);
        const QString output = home.filePath(QStringLiteral("out.pdf"));
        QVERIFY(QDir().mkpath(QFileInfo(fifoPath).path()));
        QCOMPARE(::mkfifo(QFile::encodeName(fifoPath).constData(), 0600), 0);
        args.replaceInStrings(QRegularExpression(QStringLiteral("^FIFO$")), fifoPath);
        args.replaceInStrings(QRegularExpression(QStringLiteral("^OUT$")), output);

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(SOLNEA_EXECUTABLE), args);
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            QFAIL("still waiting on the FIFO");
        }
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 1, qPrintable(QString::number(p.exitCode()) + QLatin1Char(' ') + err));
        QVERIFY2(err.contains(QFileInfo(fifo).fileName()) && err.contains(QStringLiteral("名前付きパイプ")),
            qPrintable(err));

        struct stat info {
        };
        QCOMPARE(::lstat(QFile::encodeName(fifoPath).constData(), &info), 0);
        QVERIFY2(S_ISFIFO(info.st_mode), "the FIFO was replaced");
        QVERIFY(!QFile::exists(output));
    }
};

QTEST_GUILESS_MAIN(TestNotAFile)
#include "tst_notafile.moc"
