// SPDX-License-Identifier: GPL-3.0-or-later
// The one writer every output goes through: who may read what it writes, and what it leaves
// behind when the program is cut short.
#include "platform/atomicfile.h"
#include "platform/atomicwriter.h"
#include "platform/leftovers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace solnea;

namespace {

int modeOf(const QString &path)
{
    struct stat info {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

void makeFile(const QString &path, int ageSeconds)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("left");
    file.close();
    const timeval then[2] = {{::time(nullptr) - ageSeconds, 0}, {::time(nullptr) - ageSeconds, 0}};
    QVERIFY(::utimes(QFile::encodeName(path).constData(), then) == 0);
}

QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

} // namespace

class TstAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    // Signals end the process by their default action, as in the program, not by QtTest's
    // crash report (which would run in each child the signal tests fork).
    void initTestCase()
    {
        for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGABRT})
            std::signal(signalNumber, SIG_DFL);
    }

    void mode_data()
    {
        QTest::addColumn<int>("access");
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("before"); // the old file's mode, or -1 for none
        QTest::addColumn<int>("after");
        QTest::newRow("a PNG the user asked for") << int(FileAccess::Shared) << 022 << -1 << 0644;
        QTest::newRow("under a strict umask") << int(FileAccess::Shared) << 077 << -1 << 0600;
        QTest::newRow("replacing a file kept from others") << int(FileAccess::Shared) << 022 << 0640 << 0640;
        QTest::newRow("settings") << int(FileAccess::Private) << 022 << -1 << 0600;
        QTest::newRow("settings once readable to all") << int(FileAccess::Private) << 0 << 0666 << 0600;
    }

    void mode()
    {
        QFETCH(int, access);
        QFETCH(int, umask);
        QFETCH(int, before);
        QFETCH(int, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("out.png");
        if (before >= 0) {
            QVERIFY(AtomicFile(path).write("old"));
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(before)) == 0);
        }
        const mode_t old = ::umask(mode_t(umask));
        const bool written = AtomicFile(path, FileAccess(access)).write("new");
        ::umask(old);
        QVERIFY(written);
        QCOMPARE(modeOf(path), after);
        QCOMPARE(entries(dir.path()), QStringList {"out.png"});
    }

    // A link at the name is replaced by the file; its target is never written.
    void linkAtTheNameIsReplaced()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("target");
        QVERIFY(AtomicFile(target).write("keep"));
        QVERIFY(QFile::link(target, dir.filePath("out.pdf")));
        QVERIFY(AtomicFile(dir.filePath("out.pdf")).write("new"));
        QCOMPARE(QFileInfo(dir.filePath("out.pdf")).isSymLink(), false);
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep"));
    }

    // A FIFO nobody reads is refused at once instead of waiting for a reader.
    void fifoWithoutReaderDoesNotHang()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("out.png");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        AtomicFile file(fifo);
        QVERIFY(!file.write("bytes"));
        QCOMPARE(file.errorCode(), ENXIO);
        QVERIFY(file.problem().contains(fifo));
        QCOMPARE(entries(dir.path()), QStringList {"out.png"});
    }

    // The next write into a folder removes at once what writers killed with -9 left there: real
    // writer processes, one killed and one still writing. Only the writer's exact names, of
    // processes that no longer run (or whose number another process has by now, after an hour),
    // go; a user's own file of a similar name, a link and a FIFO stay.
    void nextWriteSweepsWhatKilledWritersLeft()
    {
        QTemporaryDir dir;
        const auto writer = [&](const char *name, int *pid) {
            int ready[2];
            QVERIFY(::pipe(ready) == 0);
            const pid_t child = ::fork();
            if (child == 0) {
                AtomicWriter file(QFile::encodeName(dir.filePath(name)).toStdString());
                const std::string half(1 << 20, 'x');
                const bool opened = file.open() && file.append(half.data(), half.size());
                if (::write(ready[1], opened ? "1" : "0", 1) != 1)
                    ::_exit(1);
                ::pause();
                ::_exit(0);
            }
            ::close(ready[1]);
            char said = 0;
            QCOMPARE(::read(ready[0], &said, 1), ssize_t(1));
            QCOMPARE(said, '1');
            *pid = child;
            ::close(ready[0]);
        };
        int killed = 0;
        int running = 0;
        writer("killed.pdf", &killed);
        writer("running.pdf", &running);
        QCOMPARE(::kill(killed, SIGKILL), 0);
        QCOMPARE(::waitpid(killed, nullptr, 0), killed);
        const QStringList written = entries(dir.path());
        QCOMPARE(written.size(), 2);
        for (const QString &name : written)
            QVERIFY2(Leftovers::isTemporaryName(QFile::encodeName(name).toStdString()), qPrintable(name));

        const QString live = QString::number(::getppid()); // runs, and holds no lock on these
        makeFile(dir.filePath(".old.png.solnea-" + live + "-Ab3xY9"), 2 * 3600);
        makeFile(dir.filePath(".young.png.solnea-" + live + "-Qw12er"), 60);
        makeFile(dir.filePath(".settings.ini.solnea-backup"), 5 * 3600);
        makeFile(dir.filePath(".out.png.solnea-Ab3xY9"), 5 * 3600);
        makeFile(dir.filePath(".x.solnea-" + QString::number(killed) + "-toolong"), 5 * 3600);
        makeFile(dir.filePath(".notes.txt.swp"), 5 * 3600);
        const QString dead = QString::number(killed);
        QVERIFY(QFile::link(dir.filePath("other.txt"), dir.filePath(".link.png.solnea-" + dead + "-LnkLnk")));
        QVERIFY(::mkfifo(
                    QFile::encodeName(dir.filePath(".fifo.png.solnea-" + dead + "-FifoFi")).constData(), 0600)
            == 0);
        QVERIFY(AtomicFile(dir.filePath("other.png")).write("new"));

        QStringList left = entries(dir.path());
        QStringList runningWriter = left.filter(".running.pdf.solnea-" + QString::number(running) + "-");
        QCOMPARE(runningWriter.size(), 1);
        QVERIFY(left.filter(".killed.pdf.").isEmpty());
        QVERIFY(!left.contains(".old.png.solnea-" + live + "-Ab3xY9"));
        for (const QString &kept :
            {".young.png.solnea-" + live + "-Qw12er", QStringLiteral(".settings.ini.solnea-backup"),
                QStringLiteral(".out.png.solnea-Ab3xY9"), ".x.solnea-" + dead + "-toolong",
                QStringLiteral(".notes.txt.swp"), ".link.png.solnea-" + dead + "-LnkLnk",
                ".fifo.png.solnea-" + dead + "-FifoFi", QStringLiteral("other.png")})
            QVERIFY2(left.contains(kept), qPrintable(kept));
        ::kill(running, SIGKILL);
        ::waitpid(running, nullptr, 0);
    }

    // Only names the writer makes: the mark, the process number (no leading zero) and six letters.
    void temporaryNamesAreExact_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("ours");
        QTest::newRow("ours") << QByteArray(".c.png.solnea-4242-Ab3xY9") << true;
        QTest::newRow("a base with the mark") << QByteArray(".a.solnea-1-x.png.solnea-7-000000") << true;
        QTest::newRow("the user's backup") << QByteArray(".settings.ini.solnea-backup") << false;
        QTest::newRow("no process number") << QByteArray(".c.png.solnea-Ab3xY9") << false;
        QTest::newRow("a leading zero") << QByteArray(".c.png.solnea-042-Ab3xY9") << false;
        QTest::newRow("process 0") << QByteArray(".c.png.solnea-0-Ab3xY9") << false;
        QTest::newRow("seven letters") << QByteArray(".c.png.solnea-42-Ab3xY9z") << false;
        QTest::newRow("a sign") << QByteArray(".c.png.solnea-42-Ab3x.9") << false;
        QTest::newRow("no name") << QByteArray("..solnea-42-Ab3xY9") << false;
        QTest::newRow("not hidden") << QByteArray("c.png.solnea-42-Ab3xY9") << false;
        QTest::newRow("eleven digits") << QByteArray(".c.solnea-12345678901-Ab3xY9") << false;
    }

    void temporaryNamesAreExact()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, ours);
        QCOMPARE(Leftovers::isTemporaryName(name.toStdString()), ours);
        if (ours)
            QVERIFY(Leftovers::isTemporaryName(Leftovers::temporaryName("c.png", "Ab3xY9")));
    }

    void signalsLeaveNothing_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("Ctrl+C") << SIGINT;
        QTest::newRow("kill") << SIGTERM;
        QTest::newRow("a closed pipe") << SIGPIPE;
        QTest::newRow("an abort") << SIGABRT;
    }

    // The process ends by the signal as it would have (status and all), without its temporary file.
    void signalsLeaveNothing()
    {
        QFETCH(int, signalNumber);
        QTemporaryDir dir;
        const QString path = dir.filePath("out.pdf");
        QVERIFY(AtomicFile(path).write("old"));
        const pid_t child = ::fork();
        if (child == 0) {
            AtomicFile file(path);
            file.setBeforeRename([signalNumber] { ::raise(signalNumber); });
            file.write("new");
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), signalNumber);
        QCOMPARE(entries(dir.path()), QStringList {"out.pdf"});
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old"));
    }
};

QTEST_GUILESS_MAIN(TstAtomicFile)
#include "tst_atomicfile.moc"
