// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace solnea::testing {

// A Secret Service of the test's own: a session bus from dbus-daemon with a private
// configuration (its socket in a folder of its own) and gnome-keyring-daemon on it, its login
// keyring under the given home unlocked with a known test password. Both end with this object.
class KeyringSession
{
public:
    KeyringSession() = default;
    ~KeyringSession();
    KeyringSession(const KeyringSession &) = delete;
    KeyringSession &operator=(const KeyringSession &) = delete;

    static bool installed();
    // False, with the reason on stderr, when the bus or the keyring did not come up.
    bool start(const QString &home);
    // DBUS_SESSION_BUS_ADDRESS for the programs that should find it.
    QString busAddress() const { return m_address; }
    // The keyring's own environment (HOME and XDG folders), for the test's programs too.
    QProcessEnvironment environment() const { return m_environment; }

private:
    bool serviceOnBus();

    QTemporaryDir m_runtime;
    QProcess m_bus, m_keyring;
    QString m_address;
    QProcessEnvironment m_environment;
};

} // namespace solnea::testing
