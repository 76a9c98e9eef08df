// SPDX-License-Identifier: GPL-3.0-or-later
// solnea wallpaper on GNOME's own settings backend, dconf, on a private session bus, watched as
// the shell watches it: each change reaches the bus as its own notification, and what the program
// set is stored once it has ended.
#include "tests/support/programcopy.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The keys named by each of dconf's notifications, one entry per notification.
class DconfWatcher : public QObject
{
    Q_OBJECT

public:
    QStringList changes;

public slots:
    void notify(const QString &prefix, const QStringList &names, const QString &)
    {
        QStringList keys;
        for (const QString &name : names)
            keys << prefix + name;
        changes << keys.join(u' ');
    }
};

} // namespace

class TstWallpaperDconf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("SOLNEA_PRIVATE_BUS"))
            QSKIP("runs only on a private bus, under dbus-run-session");
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        if (!QDBusConnection::sessionBus().interface()->activatableServiceNames().value().contains(
                "ca.desrt.dconf"))
            QSKIP("dconf is not installed");
        if (!query({"list-schemas"}).split(u'\n').contains("org.gnome.desktop.background"))
            QSKIP("GNOME's schemas are not installed");
        QVERIFY(m_dir.isValid());
        m_program = m_dir.filePath("bin");
        QVERIFY(solnea::testing::copyProgram(m_program, {SOLNEA_EXECUTABLE, SOLNEA_QT_PART}));
    }

    // The same temp.bmp again, as the daily timer sets it: the reset must reach the shell apart
    // from the new value, or the shell keeps the picture it has loaded.
    void samePictureAgainIsSeenAfresh()
    {
        DconfWatcher watcher;
        QVERIFY(QDBusConnection::sessionBus().connect(QString(), QString(), "ca.desrt.dconf.Writer", "Notify",
            &watcher, SLOT(notify(QString, QStringList, QString))));
        const QString uri = "'" + QUrl::fromLocalFile(m_program + "/temp.bmp").toString() + "'";
        QCOMPARE(run({"--screen", "640x480", SOLNEA_SAMPLES_DIR "/sample-landscape.jpg"}), 0);
        QCOMPARE(query({"get", "org.gnome.desktop.background", "picture-uri"}), uri);
        QTRY_VERIFY(watcher.changes.contains("/org/gnome/desktop/background/picture-uri-dark"));

        watcher.changes.clear();
        QCOMPARE(run({"--screen", "640x480"}), 0);
        const QString key = "/org/gnome/desktop/background/";
        QTRY_COMPARE(watcher.changes.count(key + "picture-uri-dark"), 2);
        QCOMPARE(watcher.changes.count(key + "picture-uri"), 2);
        QCOMPARE(query({"get", "org.gnome.desktop.background", "picture-uri"}), uri);
        QCOMPARE(
            query({"get", "org.gnome.desktop.background", "picture-options"}), QStringLiteral("'stretched'"));
    }

    // A value GIO took but nothing stored is no wallpaper set: GIO's memory backend, dconf
    // without a session bus (cron, ssh), and a dconf database the service cannot write. Each run
    // fails, says why, and the key keeps the picture it had.
    void notStoredIsNotSet_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("bus");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("said");
        QTest::newRow("memory backend") << "memory" << QString() << false << "保存する先がありません";
        QTest::newRow("dconf without a session bus")
            << "dconf"
            << "unix:path=/nonexistent/bus" << false << "保存されませんでした";
        QTest::newRow("dconf database not writable")
            << "dconf" << QString() << true << "保存されませんでした";
    }

    void notStoredIsNotSet()
    {
        QFETCH(QString, backend);
        QFETCH(QString, bus);
        QFETCH(bool, readOnly);
        QFETCH(QString, said);
        const QString before = "'file:///old/picture.png'";
        QVERIFY(QProcess::execute("gsettings", {"set", "org.gnome.desktop.background", "picture-uri", before})
            == 0);
        QCOMPARE(query({"get", "org.gnome.desktop.background", "picture-uri"}), before);
        // The service writes its database below the folder the bus was started with.
        const QString database = qEnvironmentVariable("XDG_CONFIG_HOME") + "/dconf";
        if (readOnly) {
            QVERIFY(QFile::rename(database, database + ".kept"));
            QFile blocker(database);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QProcessEnvironment env;
        env.insert("GSETTINGS_BACKEND", backend);
        if (!bus.isEmpty())
            env.insert("DBUS_SESSION_BUS_ADDRESS", bus);
        QString errors;
        const int status
            = run({"--screen", "640x480", SOLNEA_SAMPLES_DIR "/sample-landscape.jpg"}, env, &errors);
        if (readOnly) {
            QVERIFY(QFile::remove(database));
            QVERIFY(QFile::rename(database + ".kept", database));
        }
        QCOMPARE(status, 1);
        QVERIFY2(errors.contains(said), qPrintable(errors));
        QVERIFY2(errors.contains("設定できませんでした"), qPrintable(errors));
        QCOMPARE(query({"get", "org.gnome.desktop.background", "picture-uri"}), before);
    }

private:
    int run(const QStringList &arguments, const QProcessEnvironment &extra = {}, QString *errors = nullptr)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CURRENT_DESKTOP", "GNOME");
        env.remove("GSETTINGS_BACKEND");
        env.insert(extra);
        process.setProcessEnvironment(env);
        process.start(m_program + "/solnea", QStringList {"wallpaper", "--layout", "month"} + arguments);
        if (!process.waitForFinished(60000))
            return -1;
        const QString stderrText = QString::fromUtf8(process.readAllStandardError());
        if (errors)
            *errors = stderrText;
        else if (process.exitCode() != 0)
            qWarning("%s", qPrintable(stderrText));
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    static QString query(const QStringList &arguments)
    {
        QProcess process;
        process.start("gsettings", arguments);
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    QTemporaryDir m_dir;
    QString m_program;
};

QTEST_GUILESS_MAIN(TstWallpaperDconf)
#include "tst_wallpaperdconf.moc"
