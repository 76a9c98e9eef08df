// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/basefolders.h"
#include "platform/filename.h"
#include "platform/settings.h"
#include "tests/support/smalldisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace solnea;
using solnea::testing::fileBytes;
using solnea::testing::SmallDisk;

namespace {

// Runs Settings against real files in temporary folders. A test puts something at the settings
// path, builds a Settings object on it, sets values and saves; a second object built on the same
// path then shows what reached the disk, apart from what the first one holds in memory. The
// functions ending in _data supply rows to the test they are named after. All tests share one
// process, so one that changes the umask or the environment puts it back before it ends.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // These macros return from this helper only: a failure is recorded against the running test,
    // but the caller goes on to its next line.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TstSettings : public QObject
{
    Q_OBJECT

private slots:
    // The word in "found" picks what start() builds at the path. The enum travels as an int, so
    // the column needs no metatype for it.
    void start_data()
    {
        QTest::addColumn<QString>("found"); // what lies at the settings path
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("folder"); // the value read
        QTest::newRow("nothing") << "missing" << int(Settings::Start::Fresh) << "";
        QTest::newRow("a settings file") << "normal" << int(Settings::Start::Loaded) << "/home/u/写真";
        QTest::newRow("300 MB") << "huge" << int(Settings::Start::TooLarge) << "";
        QTest::newRow("a folder") << "folder" << int(Settings::Start::NotAFile) << "";
        // Opening a FIFO for reading normally blocks until a writer comes, so a plain open would
        // hang the test here.
        QTest::newRow("a FIFO nobody writes to") << "fifo" << int(Settings::Start::NotAFile) << "";
        QTest::newRow("a FIFO with a writer") << "fed fifo" << int(Settings::Start::NotAFile) << "";
        QTest::newRow("unreadable") << "mode 000" << int(Settings::Start::Unreadable) << "";
    }

    // A file that cannot be trusted is kept as it is, and the program starts on defaults at once.
    void start()
    {
        QFETCH(QString, found);
        QFETCH(int, start);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        const QByteArray text = "[Window]\nFolder=/home/u/写真\n";
        // The huge and the unreadable file both begin as the valid one, so only the size or the
        // mode can be the reason they are refused.
        if (found == "normal" || found == "huge" || found == "mode 000") {
            writeFile(path, text);
            if (found == "huge")
                QVERIFY(QFile::resize(path, 300ll << 20)); // sparse: no time or disk spent
            if (found == "mode 000") {
                // Root passes permission checks, so the file would load and the row would prove
                // nothing.
                if (::geteuid() == 0)
                    QSKIP("root reads a file of mode 000");
                QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
            }
        } else if (found == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (found.contains("fifo")) {
            // contains() takes both FIFO rows, "fifo" and "fed fifo"; only the second gets a
            // writer below.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        }
        // A writer that keeps the FIFO open and never writes: a blocking read would wait for ever.
        QProcess writer;
        if (found == "fed fifo") {
            // With sh -c the argument after the script becomes $0, so the path needs no quoting of
            // its own. Descriptor 3 stays open during the sleep, so a reader meets no end of file.
            writer.start("sh", {"-c", "exec 3>\"$0\"; sleep 30", path});
            QVERIFY(writer.waitForStarted());
        }
        const qint64 sizeBefore = QFileInfo(path).size();

        Settings settings(path);
        // Killed only after the constructor has returned, since the constructor is what reads the
        // path. On the other rows no process was started, and both calls do nothing.
        writer.kill();
        writer.waitForFinished();
        QCOMPARE(int(settings.start()), start);
        QCOMPARE(settings.folder(), folder);
        // One flag drives three checks. For "huge" the start is TooLarge, so it is false:
        // startProblem() must hold text, save() must refuse, and what lies at the path must keep
        // its size.
        const bool trusted = start == int(Settings::Start::Fresh) || start == int(Settings::Start::Loaded);
        QCOMPARE(settings.startProblem().isEmpty(), trusted);
        if (found == "huge")
            QVERIFY(settings.startProblem().contains("大きすぎる"));

        settings.setFolder("/tmp");
        QCOMPARE(settings.folder(), QStringLiteral("/tmp")); // kept for this run in any case
        QCOMPARE(settings.save(), trusted);
        if (!trusted) {
            // The size stands in for the content, because a FIFO or a file of mode 000 cannot
            // simply be read back here.
            QCOMPARE(QFileInfo(path).size(), sizeBefore);
            QVERIFY(!settings.problem().isEmpty());
        } else {
            QCOMPARE(Settings(path).folder(), QStringLiteral("/tmp"));
        }
    }

    void valuesKeepEveryCharacter_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("Japanese") << "/home/ユーザー/写真";
        // Holds a real line feed and carriage return and, at the end, a backslash followed by the
        // letter n. Unless backslashes are escaped too, that last pair would come back as a line
        // break.
        QTest::newRow("line breaks and backslashes") << "a\\b\nc\rd\\n";
        QTest::newRow("equals, brackets, commas, quotes") << "x=y [z], \"q\"; r";
        QTest::newRow("bytes that are not UTF-8") << decodeFileName("/tmp/d\xFF\x80/e");
        // Four plain characters, which must not be taken for the escaped form of the byte 0xFF.
        QTest::newRow("an escape's own text") << "\\xff";
        QTest::newRow("empty") << "";
    }

    void valuesKeepEveryCharacter()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        // The folder "s" does not exist yet, so it has to be made before the file can be written.
        Settings settings(dir.filePath("s/settings.ini"));
        settings.setFolder(value);
        settings.setWallpaperPicture(value);
        settings.setDesktop({"0", "0", value});
        // A plain value beside the awkward ones: a raw line break or bracket written into the file
        // could cost it its place.
        settings.setLayout(Settings::Layout::Month);
        QVERIFY(settings.save());
        const Settings again(settings.path());
        QCOMPARE(again.folder(), value);
        QCOMPARE(again.wallpaperPicture(), value);
        QCOMPARE(again.desktop().wallpaper, value);
        QCOMPARE(again.layout(), Settings::Layout::Month);
        // fromUtf8() puts U+FFFD in place of invalid bytes, so the round trip gives the same bytes
        // only if the file is valid UTF-8. The row with bytes that are not UTF-8 must therefore be
        // stored in an escaped form.
        QVERIFY(QString::fromUtf8(fileBytes(settings.path())).toUtf8() == fileBytes(settings.path()));
    }

    // A file an earlier version wrote loads with every value, and is written in today's form.
    void earlierFileLoads()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        // The section earlier versions wrote, in two parts so that no source of today names it.
        const QByteArray earlierSection = QByteArray("HKEY") + "_CURRENT_USER\\Control Panel\\Desktop";
        writeFile(path,
            "# ソルネアの設定\n\n[Calendar]\nEra=yes\nKoyomi=no\nStyle=legible\n\n[" + earlierSection
                + "]\nTileWallpaper=0\n"
                  "Wallpaper=/home/u/壁紙, 2026/temp.bmp\nWallpaperStyle=0\n\n"
                  "[Wallpaper]\nLayout=year\nPicture=/home/u/写真/a.jpg\n\n"
                  "[Window]\nFolder=/home/u/写真\\\\old\nLayout=month\n");
        Settings settings(path);
        QCOMPARE(int(settings.start()), int(Settings::Start::Loaded));
        QVERIFY(settings.era());
        QVERIFY(!settings.koyomi());
        QCOMPARE(settings.lookStyle(), QStringLiteral("legible"));
        QCOMPARE(settings.desktop().tile, QStringLiteral("0"));
        QCOMPARE(settings.desktop().style, QStringLiteral("0"));
        QCOMPARE(settings.desktop().wallpaper, QStringLiteral("/home/u/壁紙,2026/temp.bmp"));
        QCOMPARE(settings.wallpaperPicture(), QStringLiteral("/home/u/写真/a.jpg"));
        // The key Layout stands in two sections, year under [Wallpaper] and month under [Window];
        // looked up without its section, one would take the other's value.
        QCOMPARE(settings.wallpaperLayout(), Settings::Layout::Year);
        // The C++ literal above puts two backslashes in the file, and reading turns them into one.
        QCOMPARE(settings.folder(), QStringLiteral("/home/u/写真\\old"));
        QCOMPARE(settings.layout(), Settings::Layout::Month);

        settings.setFolder("/home/u");
        QVERIFY(settings.save());
        const QByteArray text = fileBytes(path);
        QVERIFY2(text.contains("[Desktop]\nTileWallpaper=0\n"), text.constData());
        // The word occurs only in the earlier section's name, so this shows that the section was
        // replaced and not kept beside [Desktop].
        QVERIFY(!text.contains("Control"));
        // Nothing set the style in this run; it has to be carried from the earlier section to the
        // new one.
        QCOMPARE(Settings(path).desktop().style, QStringLiteral("0"));
    }

    // The settings are the user's alone, whatever the umask; a link at the name is replaced,
    // never written through.
    void fileIsPrivateAndNoLinkIsFollowed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        const QString elsewhere = dir.filePath("elsewhere.txt");
        writeFile(elsewhere, "keep");
        QVERIFY(QFile::link(elsewhere, path));
        // With a umask of 0 no permission bit is masked away, so the mode checked below is the one
        // the code asked for.
        const mode_t old = ::umask(0);
        Settings settings(path);
        settings.setFolder("/x");
        // The result is checked only after the umask is back: a failing QVERIFY returns at once
        // and would leave the umask at 0 for the tests that follow.
        const bool saved = settings.save();
        ::umask(old);
        QVERIFY(saved);
        QCOMPARE(fileBytes(elsewhere), QByteArray("keep"));
        QVERIFY(!QFileInfo(path).isSymLink());
        // QFileDevice keeps permissions in hex digits: owner 0x7000, user 0x0700, group 0x0070,
        // others 0x0007. The mask drops the owner digit, so a file of mode 0600 gives 0x0600,
        // which is ReadUser with WriteUser.
        QCOMPARE(QFileInfo(path).permissions() & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);
    }

    void baseFolders_data()
    {
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("expected"); // "HOME" and "PASSWD" stand for those folders
        QTest::newRow("XDG_CONFIG_HOME")
            << QByteArray("HOME") << QByteArray("/cfg") << "/cfg/solnea/settings.ini";
        QTest::newRow("relative XDG_CONFIG_HOME")
            << QByteArray("HOME") << QByteArray("cfg") << "HOME/.config/solnea/settings.ini";
        // An empty value in the first two columns means that the variable is unset, not set to
        // nothing.
        QTest::newRow("no HOME") << QByteArray() << QByteArray() << "PASSWD/.config/solnea/settings.ini";
        QTest::newRow("relative HOME")
            << QByteArray("here") << QByteArray() << "PASSWD/.config/solnea/settings.ini";
    }

    void baseFolders()
    {
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, config);
        QFETCH(QString, expected);
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        // A guard, because a failing check or a QSKIP leaves the function early and the variables
        // must be restored then too.
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", savedHome);
            qputenv("XDG_CONFIG_HOME", savedConfig);
        });
        // HOME has to be gone before home() is asked, or it would answer with HOME and not with
        // the password database.
        qunsetenv("HOME");
        const QString passwd = BaseFolders::home(); // from the password database now
        QTemporaryDir dir;
        const QString homeFolder = home == "HOME" ? dir.path() : QString::fromUtf8(home);
        if (home.isEmpty())
            qunsetenv("HOME");
        else
            qputenv("HOME", QFile::encodeName(homeFolder));
        if (config.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", config);
        if (expected.startsWith("PASSWD") && passwd.isEmpty())
            QSKIP("this user has no home in the password database");
        // With a temporary folder /tmp/t, "HOME/.config/solnea/settings.ini" becomes
        // "/tmp/t/.config/solnea/settings.ini". The first row holds neither word and stays as it
        // is.
        expected.replace("HOME", dir.path()).replace("PASSWD", passwd);
        QCOMPARE(Settings::defaultPath(), expected);
        // An empty home joined to the rest would give a path directly under the root folder.
        QVERIFY(!Settings::defaultPath().startsWith("/.config"));
    }

    // No home at all: the values live for this run, nothing is written, and it is said.
    void noHomeKeepsValuesInMemory()
    {
        // Braces, because with parentheres this line would declare a function instead of an
        // object.
        Settings settings {QString()};
        QCOMPARE(int(settings.start()), int(Settings::Start::NoHome));
        QVERIFY(settings.startProblem().contains("ホームフォルダーがない"));
        settings.setFolder("/srv/photos");
        QCOMPARE(settings.folder(), QStringLiteral("/srv/photos"));
        QVERIFY(!settings.save());
        QVERIFY(!settings.problem().isEmpty());
    }

    // A save killed outright leaves its scratch folder; the next save an hour on removes it, and
    // leaves one of a save running now.
    void nextSaveSweepsStaleScratch()
    {
        QTemporaryDir temp;
        const QByteArray savedTemp = qgetenv("TMPDIR");
        // Points the sweep at a folder of the test's own, so scratch folders in the real one
        // neither disturb the result nor get removed.
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        const auto restore = qScopeGuard([&] { qputenv("TMPDIR", savedTemp); });
        QVERIFY(QDir().mkpath(temp.filePath("solnea-settings-AbCdEf")));
        QVERIFY(QDir().mkpath(temp.filePath("solnea-settings-GhIjKl")));
        writeFile(temp.filePath("solnea-settings-AbCdEf/settings.ini"), "x");
        const QByteArray old = QFile::encodeName(temp.filePath("solnea-settings-AbCdEf"));
        // Two hours, well past the limit of one. The time is set after the file was put inside,
        // because adding a file renews the folder's own time. The second folder keeps the time it
        // was just made.
        const timeval then[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
        QVERIFY(::utimes(old.constData(), then) == 0);

        QTemporaryDir dir;
        Settings settings(dir.filePath("settings.ini"));
        settings.setFolder("/x");
        QVERIFY(settings.save());
        // This also shows that the save removed its own scratch folder. The pattern leaves out the
        // test's other folder, which lies under TMPDIR too.
        QCOMPARE(QDir(temp.path()).entryList({"solnea-settings-*"}, QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList {"solnea-settings-GhIjKl"});
    }

    // A window open across a timer run: each saves what it changed over what the other saved,
    // also when they save at once (real processes, each its own key), and a value another run
    // saved is seen after this one's next save.
    void runsKeepEachOthersValues()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("solnea/settings.ini");
        Settings window(path);
        window.setFolder("/home/u/写真");
        QVERIFY(window.save());
        Settings timer(path);
        timer.setWallpaperPicture("/home/u/写真/海.jpg");
        timer.setLookStyle("legible");
        QVERIFY(timer.save());
        // This object last saw the file before the timer's save and knows nothing of the picture,
        // so its save has to write its own changes over the present file and not its whole old
        // state.
        window.setEra(true);
        window.setLookStyle("wall");
        QVERIFY(window.save());
        const Settings after(path);
        QCOMPARE(after.folder(), QStringLiteral("/home/u/写真"));
        QCOMPARE(after.wallpaperPicture(), QStringLiteral("/home/u/写真/海.jpg"));
        QCOMPARE(after.era(), true);
        QCOMPARE(after.lookStyle(), QStringLiteral("wall")); // the later change of the same key
        // Read from the window's own object: saving also took in the value the timer had stored.
        QCOMPARE(window.wallpaperPicture(), QStringLiteral("/home/u/写真/海.jpg"));
        QCOMPARE(
            QDir(dir.filePath("solnea")).entryList(QDir::Files | QDir::Hidden), QStringList {"settings.ini"});

        // Seven runs that all read the file before any saves, each then changing a key of its own.
        const std::vector<std::function<void(Settings &)>> changes {[](Settings &s) { s.setFolder("/f"); },
            [](Settings &s) { s.setWallpaperPicture("/p.jpg"); }, [](Settings &s) { s.setKoyomi(true); },
            [](Settings &s) { s.setNotes("gyoji"); },
            [](Settings &s) { s.setLastCalendar("/c.solnea-calendar"); },
            [](Settings &s) { s.setPanelPosition("top-left"); },
            [](Settings &s) { s.setWeekStart("monday"); }};
        // Children report on "ready" that they have loaded the file, then wait on "go" until the
        // parent lets them all save.
        int ready[2];
        int go[2];
        QVERIFY(::pipe(ready) == 0 && ::pipe(go) == 0);
        std::vector<pid_t> children;
        for (const auto &change : changes) {
            const pid_t child = ::fork();
            if (child == 0) {
                Settings run(path);
                char byte = 'r';
                if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1)
                    ::_exit(2);
                // Exit status 2 means the pipes failed, 1 that the save did. _exit() skips
                // destructors and exit handlers, so a child does not remove the folder it shares
                // with the parent.
                change(run);
                ::_exit(run.save() ? 0 : 1);
            }
            children.push_back(child);
        }
        // One byte from each of the seven children. Until the last has come nobody may save, or a
        // late child would load a file that already holds another's value.
        for (std::size_t i = 0; i < changes.size(); ++i) {
            char byte = 0;
            QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
        }
        // Each child reads exactly one byte, so seven bytes release all seven.
        const std::string all(changes.size(), 'g');
        QCOMPARE(::write(go[1], all.data(), all.size()), ssize_t(all.size()));
        for (const pid_t child : children) {
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        for (const int fd : {ready[0], ready[1], go[0], go[1]})
            ::close(fd);
        const Settings merged(path);
        QCOMPARE(merged.folder(), QStringLiteral("/f"));
        QCOMPARE(merged.wallpaperPicture(), QStringLiteral("/p.jpg"));
        QCOMPARE(merged.koyomi(), true);
        QCOMPARE(merged.notes(), QStringLiteral("gyoji"));
        QCOMPARE(merged.lastCalendar(), QStringLiteral("/c.solnea-calendar"));
        QCOMPARE(merged.panelPosition(), QStringLiteral("top-left"));
        QCOMPARE(merged.weekStart(), QStringLiteral("monday"));
        // No child touched this one: it comes from the window's save and must outlive seven more.
        QCOMPARE(merged.era(), true);
    }

    // Every write and the final sync are checked: a full disk keeps the old file whole.
    void fullDiskKeepsTheOldFile()
    {
        SmallDisk disk;
        if (!disk.mounted())
            QSKIP("a small tmpfs needs root to mount");
        Settings settings(disk.filePath("settings.ini"));
        settings.setFolder("/old");
        QVERIFY(settings.save());
        const QByteArray old = fileBytes(settings.path());
        disk.fill();
        // Each x takes a byte, so the new file needs at least 8000 bytes, far more than the old
        // one.
        settings.setFolder(QString(8000, u'x'));
        QVERIFY(!settings.save());
        QVERIFY2(settings.problem().contains("ディスクがいっぱいです"), qPrintable(settings.problem()));
        QCOMPARE(fileBytes(settings.path()), old);
        // No half-written file may stay beside the old one. The outer parentheses keep the macro
        // from splitting its argument at the comma inside the braces.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList {"filler", "settings.ini"}));
    }
};

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
