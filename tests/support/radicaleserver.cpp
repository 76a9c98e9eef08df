// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/radicaleserver.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

namespace solnea::testing {

namespace {

// Runs a private CalDAV server for tests and talks to it over HTTP. The first start picks a port
// and writes the user and configuration files into the temporary folder, then launches the process
// and polls the port until it connects. The calendar helpers build on request, which blocks until
// the reply is finished, so start must have succeeded before them. Port and folder outlive stop,
// which lets a later start find the same collections.
const QString kRadicale = QStringLiteral("radicale");

// Port 0 makes the system pick an unused port; the probe closes on return, which leaves the port
// for the server to bind. A result of 0 means that listening failed.
quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

RadicaleServer::RadicaleServer(QString user, QString password)
    : m_user(std::move(user))
    , m_password(std::move(password))
{ }

RadicaleServer::~RadicaleServer()
{
    stop();
}

bool RadicaleServer::installed()
{
    return !QStandardPaths::findExecutable(kRadicale).isEmpty();
}

// path must begin with a slash, as it follows the port directly: port 40123 and "/alice/" end the
// address in ":40123/alice/".
QUrl RadicaleServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

bool RadicaleServer::start()
{
    if (!m_folder.isValid())
        return false;
    // Skipped on a restart, which keeps the port and the files of the first run.
    if (m_port == 0) {
        m_port = freePort();
        // Both files are flushed when they go out of scope at the end of this block, before the
        // process reads them.
        QFile users(m_folder.filePath(QStringLiteral("users")));
        QFile config(m_folder.filePath(QStringLiteral("config")));
        if (m_port == 0 || !users.open(QIODevice::WriteOnly) || !config.open(QIODevice::WriteOnly))
            return false;
        users.write((m_user + u':' + m_password + u'\n').toUtf8());
        // The two paths go in with one arg call, so a percent sign in the first is not taken for a
        // place marker.
        config.write(
            QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n"
                           "[auth]\ntype = htpasswd\nhtpasswd_filename = %2\nhtpasswd_encryption = plain\n"
                           "[rights]\ntype = owner_only\n"
                           "[storage]\nfilesystem_folder = %3\n"
                           "[logging]\nlevel = error\n")
                .arg(m_port)
                .arg(users.fileName(), m_folder.filePath(QStringLiteral("collections")))
                .toUtf8());
    }
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStandardPaths::findExecutable(kRadicale),
        {QStringLiteral("--config"), m_folder.filePath(QStringLiteral("config"))});
    if (!m_process.waitForStarted()) {
        std::fprintf(stderr, "radicale did not start\n");
        return false;
    }
    // Ready once it takes connections; python starts in a fraction of a second, a loaded machine
    // may take longer.
    const QDeadlineTimer deadline(30000);
    // Stops early when the process exits, so a bad start does not cost the full 30 seconds.
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(500))
            return true;
        // Pauses between tries and, with no event loop running here, lets QProcess notice an exit.
        m_process.waitForFinished(50);
    }
    std::fprintf(stderr, "radicale did not answer on port %u\n", unsigned(m_port));
    return false;
}

void RadicaleServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

int RadicaleServer::request(const QByteArray &method, const QString &path, const QByteArray &data,
    const QByteArray &contentType, QByteArray *body, const QByteArray &depth)
{
    QNetworkAccessManager network;
    QNetworkRequest r(url(path));
    r.setRawHeader("Authorization", "Basic " + (m_user + u':' + m_password).toUtf8().toBase64());
    if (!contentType.isEmpty())
        r.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (!depth.isEmpty())
        r.setRawHeader("Depth", depth);
    r.setTransferTimeout(30000);
    QNetworkReply *reply = network.sendCustomRequest(r, method, data);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // finished also comes after an error or the timeout, so the wait ends without an answer too.
    loop.exec();
    // With no HTTP answer the attribute is an invalid QVariant, which toInt turns into 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (body)
        *body = reply->readAll();
    reply->deleteLater();
    return status;
}

int RadicaleServer::makeCalendar(const QString &path, const QString &name, const QString &color)
{
    // Escaped for the XML: "A & B" is sent as "A &amp; B".
    QByteArray props = "<D:displayname>" + name.toHtmlEscaped().toUtf8() + "</D:displayname>";
    if (!color.isEmpty())
        props += "<I:calendar-color>" + color.toUtf8() + "</I:calendar-color>";
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                           "<C:mkcalendar xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\""
                           " xmlns:I=\"http://apple.com/ns/ical/\"><D:set><D:prop>"
        + props + "</D:prop></D:set></C:mkcalendar>";
    return request("MKCALENDAR", path, xml, "application/xml; charset=utf-8");
}

int RadicaleServer::put(const QString &path, const QByteArray &ics)
{
    return request("PUT", path, ics, "text/calendar; charset=utf-8");
}

int RadicaleServer::remove(const QString &path)
{
    return request("DELETE", path);
}

} // namespace solnea::testing
