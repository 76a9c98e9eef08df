// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

namespace solnea::testing {

// Debian's Radicale on 127.0.0.1 at a free port, with a storage folder and an htpasswd file of
// its own (one user, a plain password), never the system's configuration. Seeded through its own
// HTTP interface, as a calendar program would. Stopped with this object.
class RadicaleServer
{
public:
    RadicaleServer(QString user, QString password);
    ~RadicaleServer();
    RadicaleServer(const RadicaleServer &) = delete;
    RadicaleServer &operator=(const RadicaleServer &) = delete;

    static bool installed();
    // False, with the reason on stderr, when it does not answer in time. Again after stop(): on
    // the same port, with what it stored.
    bool start();
    void stop();

    quint16 port() const { return m_port; }
    QUrl url(const QString &path = QStringLiteral("/")) const;

    // path relative to the server, like "/alice/family/". Each returns the HTTP status, 0 when
    // the server did not answer.
    int makeCalendar(const QString &path, const QString &name, const QString &color = {});
    int put(const QString &path, const QByteArray &ics);
    int remove(const QString &path);
    // Any request, for what the others do not cover; the answer's body into body.
    int request(const QByteArray &method, const QString &path, const QByteArray &data = {},
        const QByteArray &contentType = {}, QByteArray *body = nullptr, const QByteArray &depth = {});

private:
    QString m_user, m_password;
    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace solnea::testing
