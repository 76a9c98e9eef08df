// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace solnea {

// tests/support/httptestserver.py on a free port of 127.0.0.1, serving the files of its own
// folder (put them with addFile()); with tls, over a certificate for 127.0.0.1 made here with
// openssl, which certificateFile() names for SSL_CERT_FILE. Stopped with the object, or earlier
// by stop() (for "the server is gone").
class HttpTestServer
{
public:
    explicit HttpTestServer(bool tls = false);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer &) = delete;
    HttpTestServer &operator=(const HttpTestServer &) = delete;

    // Empty when it runs, else why not.
    QString start();
    void stop();

    // The file served as /files/NAME (and /gzip/NAME …), replaced as a whole.
    bool addFile(const QString &name, const QByteArray &contents);
    bool copyFile(const QString &name, const QString &from);

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:PORT" + path, https with tls.
    QString url(const QString &path) const;
    QString certificateFile() const { return m_folder.filePath(QStringLiteral("certificate.pem")); }

    // "GET /files/a.ics 200" for each answer so far.
    QStringList log() const;

private:
    bool m_tls;
    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace solnea
