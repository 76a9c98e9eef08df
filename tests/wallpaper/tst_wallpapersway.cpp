// SPDX-License-Identifier: GPL-3.0-or-later
// solnea wallpaper on sway from folders whose names sway would read as commands or variables: the
// program copied into such a folder, or its data home named so. A stand-in swaymsg takes the
// command as sway does, expanding the picture's path with wordexp(3); nothing it runs may run, and
// the path must still lead to the picture written.
#include "tests/support/programcopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TstWallpaperSway : public QObject
{
    Q_OBJECT

private slots:
    void namesSwayWouldExpand_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("dataHome"); // the folder named so is the data home, not the program's
        QTest::addColumn<bool>("runtime"); // XDG_RUNTIME_DIR and the cache home have plain names
        QTest::newRow("program in $(…)") << "apps$(touch INJECTED)x" << false << true;
        QTest::newRow("program in backticks") << "apps`touch INJECTED`x" << false << true;
        QTest::newRow("program in $VAR") << "apps$HOME" << false << true;
        QTest::newRow("program with a blank and ;") << "my apps;exec touch INJECTED" << false << true;
        QTest::newRow("data home with $(") << "data$(touch INJECTED)" << true << true;
        QTest::newRow("data home with quotes and ~") << "~data'\"*" << true << true;
        QTest::newRow("plain Japanese folder") << "壁紙" << false << false;
        QTest::newRow("no plain folder for the link") << "apps$(touch INJECTED)x" << false << false;
    }

    void namesSwayWouldExpand()
    {
        QFETCH(QString, folder);
        QFETCH(bool, dataHome);
        QFETCH(bool, runtime);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString program = dir.filePath(dataHome ? "bin" : folder);
        QVERIFY(solnea::testing::copyProgram(program, {SOLNEA_EXECUTABLE, SOLNEA_QT_PART}));
        if (dataHome) // others may write into it: temp.bmp goes to the data home
            QVERIFY(::chmod(QFile::encodeName(program).constData(), 0777) == 0);
        const QString fakeBin = dir.filePath("fakebin");
        QVERIFY(QDir().mkpath(fakeBin));
        QVERIFY(QFile::copy(SOLNEA_FAKE_SWAYMSG, fakeBin + "/swaymsg"));
        const QString work = dir.filePath("work"); // where a command sway ran would write
        QVERIFY(QDir().mkpath(work));
        const QString log = dir.filePath("swaymsg.log");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", fakeBin + ":" + env.value("PATH"));
        env.insert("XDG_CURRENT_DESKTOP", "sway");
        env.insert("SWAYSOCK", dir.filePath("sway.sock"));
        env.insert("SOLNEA_SWAYMSG_LOG", log);
        env.insert("HOME", dir.filePath("home"));
        env.insert("XDG_CONFIG_HOME", dir.filePath("home/.config"));
        const QString data = dir.filePath(dataHome ? folder : "data");
        env.insert("XDG_DATA_HOME", data);
        const QString runtimeFolder = dir.filePath(runtime ? "runtime" : "run time");
        QVERIFY(QDir().mkpath(runtimeFolder));
        QVERIFY(::chmod(QFile::encodeName(runtimeFolder).constData(), 0700) == 0);
        env.insert("XDG_RUNTIME_DIR", runtimeFolder);
        env.insert("XDG_CACHE_HOME", dir.filePath(runtime ? "cache" : "ca$(che)"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(work);
        process.start(program + "/solnea",
            {"wallpaper", "--layout", "month", "--screen", "640x480",
                SOLNEA_SAMPLES_DIR "/sample-landscape.jpg"});
        QVERIFY(process.waitForFinished(60000));
        const QString errors = QString::fromUtf8(process.readAllStandardError());

        QVERIFY2(QDir(work).isEmpty(), qPrintable(QDir(work).entryList().join(u' ')));
        QVERIFY(!QFile::exists(dir.filePath("INJECTED")) && !QFile::exists(program + "/INJECTED"));
        const QString bmp = (dataHome ? data + "/solnea" : program) + "/temp.bmp";
        QVERIFY2(QFile::exists(bmp), qPrintable(errors));
        QFile said(log);
        const bool plain = !folder.contains(u'$') && !folder.contains(u'`') && !folder.contains(u' ')
            && !folder.contains(u'~');
        if (!runtime && !plain) {
            // Nowhere to put a plain name: not set, and sway never told.
            QCOMPARE(process.exitCode(), 1);
            QVERIFY2(errors.contains("XDG_RUNTIME_DIR") && errors.contains("sway"), qPrintable(errors));
            QVERIFY(!said.exists());
            return;
        }
        QVERIFY2(process.exitCode() == 0, qPrintable(errors));
        QVERIFY(said.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = said.readAll().split('\n');
        QCOMPARE(lines.size(), 2); // one call, then the end of the last line
        const QString expanded = QString::fromUtf8(lines[0].split('\t').value(1));
        QVERIFY2(!expanded.startsWith("error"), lines[0].constData());
        QCOMPARE(QFileInfo(expanded).canonicalFilePath(), QFileInfo(bmp).canonicalFilePath());
    }
};

QTEST_GUILESS_MAIN(TstWallpaperSway)
#include "tst_wallpapersway.moc"
