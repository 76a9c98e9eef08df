// SPDX-License-Identifier: GPL-3.0-or-later
// The one writer every output goes through: who may read what it writes, and what it leaves
// behind when the program is cut short.
#include "platform/atomicfile.h"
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

    // What a kill -9 left an hour ago goes with the next write into that folder; what is
    // younger (another run writing now) and what is not ours stay.
    void nextWriteSweepsStaleTemporaries()
    {
        QTemporaryDir dir;
        makeFile(dir.filePath(".out.png.solnea-Ab3xY9"), 2 * 3600);
        makeFile(dir.filePath(".temp.bmp.solnea-000000"), 3700);
        makeFile(dir.filePath(".out.png.solnea-Qw12er"), 60);
        makeFile(dir.filePath(".notes.txt.swp"), 5 * 3600);
        makeFile(dir.filePath(".x.solnea-toolongname"), 5 * 3600);
        QVERIFY(AtomicFile(dir.filePath("other.png")).write("new"));
        QCOMPARE(entries(dir.path()),
            (QStringList {".notes.txt.swp", ".out.png.solnea-Qw12er", ".x.solnea-toolongname", "other.png"}));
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
