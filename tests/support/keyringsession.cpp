// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/keyringsession.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>

namespace solnea::testing {

namespace {

// Asks a process to end and kills it if it is still there after five seconds. KeyringSession below
// uses this for its two daemons: start() writes a bus configuration, launches dbus-daemon, reads
// its address, launches the keyring daemon with that address in its environment, and polls until
// the secrets service has its name on the bus. The destructor goes the other way, ending the
// keyring before the bus it is connected to.
void end(QProcess &p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

} // namespace

KeyringSession::~KeyringSession()
{
    end(m_keyring);
    end(m_bus);
    QDBusConnection::disconnectFromBus(QStringLiteral("solnea-test-keyring"));
}

bool KeyringSession::installed()
{
    // Looks both programs up in PATH without starting them.
    return !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty();
}

bool KeyringSession::start(const QString &home)
{
    if (!m_runtime.isValid())
        return false;
    QFile config(m_runtime.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write(
        QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                       "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
            .arg(m_runtime.path())
            .toUtf8());
    // Closing flushes the text to disk before the daemon reads it.
    config.close();
    // With --nofork the daemon stays the child that m_bus can end; --print-address=1 sends its
    // address to stdout, read below.
    m_bus.start(QStringLiteral("dbus-daemon"),
        {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
            QStringLiteral("--print-address=1")});
    QByteArray address;
    while (!address.contains('\n') && m_bus.waitForReadyRead(30000))
        address += m_bus.readAllStandardOutput();
    m_address = QString::fromUtf8(address.trimmed());
    if (m_address.isEmpty()) {
        std::fprintf(stderr, "dbus-daemon gave no address\n");
        return false;
    }
    m_environment = QProcessEnvironment::systemEnvironment();
    // HOME and the XDG folders move together, so the keyring's files go under home and not into
    // the user's own folders.
    m_environment.insert(QStringLiteral("HOME"), home);
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    // Without these two variables the daemon inherits no display to show a prompt on.
    m_environment.remove(QStringLiteral("DISPLAY"));
    m_environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_keyring.setProcessEnvironment(m_environment);
    m_keyring.setStandardOutputFile(QProcess::nullDevice());
    m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
        {QStringLiteral("--foreground"), QStringLiteral("--components=secrets"), QStringLiteral("--unlock")});
    if (!m_keyring.waitForStarted())
        return false;
    // --unlock takes the password from stdin. Closing the channel marks its end, and no newline is
    // sent that could count as part of it.
    m_keyring.write("solnea-keyring-test");
    m_keyring.closeWriteChannel();
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && m_keyring.state() == QProcess::Running) {
        if (serviceOnBus())
            return true;
        // Serves as the pause between polls, and returns early if the daemon exits, which also
        // ends the loop.
        m_keyring.waitForFinished(50);
    }
    std::fprintf(stderr, "gnome-keyring-daemon did not take org.freedesktop.secrets\n");
    return false;
}

bool KeyringSession::serviceOnBus()
{
    // The connection is named so that the destructor can close it by that name.
    const QDBusConnection bus
        = QDBusConnection::connectToBus(m_address, QStringLiteral("solnea-test-keyring"));
    // Being connected is tested first, because interface() is null on a closed connection.
    return bus.isConnected()
        && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
}

} // namespace solnea::testing
