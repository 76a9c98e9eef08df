// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the desktop portal and Plasma's shell on a private session bus: writes down what
// it is asked, one line each, and answers as a real one would.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QTimer>

#include <unistd.h>

namespace {

// Takes D-Bus calls under the names of the portal and of Plasma's shell, and appends what they
// carried to the file named by the first argument. The file is opened and closed for each line, so
// another process can read the lines while this one runs; if it cannot be opened, the line is
// dropped. A portal call is answered twice, by a reply with a request path and later by a signal
// on that path, while a shell script is recorded and not run.
void record(const QString &line)
{
    QFile file(QCoreApplication::arguments().at(1));
    if (file.open(QIODevice::Append))
        file.write(line.toUtf8() + '\n');
}

// QDBusContext gives the slot the message being handled, which is where the caller's bus name
// comes from.
class Portal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Wallpaper")

public:
    // Sent as the response code of each request; main() sets it from the second argument before
    // the object is on the bus.
    uint answer = 0;

public slots:
    QDBusObjectPath SetWallpaperFile(
        const QString &, const QDBusUnixFileDescriptor &fd, const QVariantMap &options)
    {
        QFile file;
        QByteArray contents;
        // The descriptor belongs to the D-Bus argument, which closes it itself. QFile gets a
        // duplicate to close, so neither closes the other's. If it cannot be opened, the record
        // shows size 0.
        if (file.open(::dup(fd.fileDescriptor()), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            contents = file.readAll();
        // The last three values go in with one arg() call, so a percent sign in an option's text
        // is not taken for a placeholder.
        record(
            QStringLiteral("portal %1 %2 set-on=%3 show-preview=%4")
                .arg(contents.size())
                .arg(QString::fromLatin1(QCryptographicHash::hash(contents, QCryptographicHash::Md5).toHex()),
                    options.value("set-on").toString(), options.value("show-preview").toString()));
        // The request path is built from the caller's unique name, so that the caller can know it
        // in advance: ":1.42" becomes "1_42", followed by its handle_token.
        const QString sender = message().service().mid(1).replace(u'.', u'_');
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(sender, options.value("handle_token").toString());
        // The answer comes after the reply, as from a portal that asks the user first.
        QTimer::singleShot(20, this, [this, path] {
            // Sent from the event loop, after the slot has returned. The path is captured by value
            // because the slot's locals are gone by then.
            QDBusMessage response
                = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
            response << answer << QVariantMap();
            QDBusConnection::sessionBus().send(response);
        });
        return QDBusObjectPath(path);
    }
};

class PlasmaShell : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.PlasmaShell")

public slots:
    void evaluateScript(const QString &script) { record(QStringLiteral("plasma ") + script); }
};

} // namespace

// fakedesktopbus RECORD-FILE PORTAL-ANSWER
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QDBusConnection bus = QDBusConnection::sessionBus();
    Portal portal;
    // Text that is not a number gives 0.
    portal.answer = QByteArray(argv[2]).toUInt();
    PlasmaShell shell;
    // The objects come before the names, so whoever sees a name on the bus can already call its
    // object. The portal's name is taken last: once it appears, the shell is there too. The first
    // registration that fails ends the program with 1.
    if (!bus.registerObject("/org/freedesktop/portal/desktop", &portal, QDBusConnection::ExportAllSlots)
        || !bus.registerObject("/PlasmaShell", &shell, QDBusConnection::ExportAllSlots)
        || !bus.registerService("org.kde.plasmashell")
        || !bus.registerService("org.freedesktop.portal.Desktop"))
        return 1;
    return app.exec();
}

#include "fakedesktopbus.moc"
