// SPDX-License-Identifier: GPL-3.0-or-later
// solnea wallpaper as a user runs it: a copy of the program in its own folder, GNOME's settings in
// gsettings' keyfile, every folder of the user's a fresh one.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    int status = -1;
    QString out;
    QString err;
};

} // namespace

class TstWallpaperCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_program = m_dir.filePath("bin");
        QVERIFY(QDir().mkpath(m_program));
        for (const char *file : {SOLNEA_EXECUTABLE, SOLNEA_QT_PART})
            QVERIFY(QFile::copy(file, m_program + "/" + QFileInfo(file).fileName()));
        QFile::setPermissions(m_program + "/solnea", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (QStandardPaths::findExecutable("gsettings").isEmpty())
            QSKIP("gsettings is not installed");
    }

    void setsTheWallpaperAndRemembersThePicture()
    {
        const Run first = run({"--layout", "month", "--year", "2026", "--month", "5", "--screen", "640x480",
            SOLNEA_SAMPLES_DIR "/sample-landscape.jpg"});
        QCOMPARE(first.status, 0);
        QCOMPARE(first.err, QString());
        const QString bmp = m_program + "/temp.bmp";
        QVERIFY(first.out.startsWith(bmp + ": "));
        const QImage written(bmp);
        QVERIFY(!written.isNull());
        QVERIFY(written.width() <= 640 && written.height() < 480);
        QCOMPARE(gsettings("picture-uri"), "'" + QUrl::fromLocalFile(bmp).toString(QUrl::FullyEncoded) + "'");
        const QString settings = QString::fromUtf8(readAll(m_dir.filePath("config/solnea/settings.ini")));
        QVERIFY(settings.contains("Picture=" SOLNEA_SAMPLES_DIR "/sample-landscape.jpg\n"));
        QVERIFY(settings.contains("Wallpaper=" + bmp + "\n"));

        // As the monthly timer runs it: no picture, today's month.
        QFile::remove(bmp);
        const Run again = run({"--layout", "month", "--screen", "640x480"});
        QCOMPARE(again.status, 0);
        QVERIFY(QFile::exists(bmp));
        // Look words with values are no picture's name.
        QFile::remove(bmp);
        const Run legible = run({"--layout", "month", "--style", "legible", "--screen", "640x480"});
        QCOMPARE(legible.status, 0);
        QVERIFY2(legible.err.isEmpty(), qPrintable(legible.err));
        QVERIFY(QFile::exists(bmp));
    }

    void mistakes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no layout") << QStringList {SOLNEA_SAMPLES_DIR "/sample-landscape.jpg"} << 2
                                   << "--layout";
        QTest::newRow("two pictures") << QStringList {"--layout", "year", "a.jpg", "b.jpg"} << 2 << "1つ";
        QTest::newRow("not a picture")
            << QStringList {"--layout", "year", SOLNEA_EXECUTABLE} << 1 << "画像を読み込めません";
    }

    void mistakes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        const Run r = run(arguments);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(r.err.count(u'\n'), 1);
    }

private:
    Run run(const QStringList &arguments)
    {
        QProcessEnvironment env;
        env.insert("PATH", qEnvironmentVariable("PATH"));
        env.insert("HOME", m_dir.filePath("home"));
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        env.insert("XDG_DATA_HOME", m_dir.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", qEnvironmentVariable("XDG_RUNTIME_DIR"));
        env.insert("XDG_CURRENT_DESKTOP", "GNOME");
        env.insert("GSETTINGS_BACKEND", "keyfile");
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(m_program + "/solnea", QStringList {"wallpaper"} + arguments);
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
    }

    QString gsettings(const QString &key)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        env.insert("GSETTINGS_BACKEND", "keyfile");
        process.setProcessEnvironment(env);
        process.start("gsettings", {"get", "org.gnome.desktop.background", key});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QString m_program;
};

QTEST_GUILESS_MAIN(TstWallpaperCommandLine)
#include "tst_wallpapercommandline.moc"
