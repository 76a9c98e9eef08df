// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/httptestserver.h"

#include <QDir>
#include <QFile>

namespace solnea {

// Runs a Python web server as a child process over a temporary folder. Served files lie in its
// "files" subfolder, made here so that addFile() works before start(); the log, key and
// certificate lie beside it, outside what is handed over for serving. start() makes the
// certificate if needed, launches the child and reads its port, which url() then uses. After
// stop() the port and the log remain, so url() still names the address where the server was.
HttpTestServer::HttpTestServer(bool tls)
    : m_tls(tls)
{
    QDir().mkpath(m_folder.filePath(QStringLiteral("files")));
}

HttpTestServer::~HttpTestServer()
{
    stop();
}

QString HttpTestServer::start()
{
    // Straight to it, whatever proxy the machine names: for this process and what it starts.
    qputenv("no_proxy", "127.0.0.1");
    // Programs differ in which spelling they read, so both are set.
    qputenv("NO_PROXY", "127.0.0.1");
    if (!m_folder.isValid())
        return QStringLiteral("no temporary folder");
    QStringList args {QStringLiteral(SOLNEA_TEST_SUPPORT_DIR "/httptestserver.py"),
        m_folder.filePath(QStringLiteral("files")), m_folder.filePath(QStringLiteral("log"))};
    if (m_tls) {
        const QString key = m_folder.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        // The key has no passphrase (-nodes), so nothing prompts for one. The address is also
        // given as subjectAltName, where TLS clients look when they check an IP address.
        openssl.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificateFile()});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return QStringLiteral("openssl: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
        args << QStringLiteral("--cert") << certificateFile() << QStringLiteral("--key") << key;
    }
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("python3"), args);
    if (!m_process.waitForStarted(10000))
        return QStringLiteral("python3 does not start");
    // The port on the first line, once it listens.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(30000))
            return QStringLiteral("the server said no port");
    }
    // Text that is no number gives 0, which counts as no port.
    m_port = static_cast<quint16>(m_process.readLine().trimmed().toUInt());
    return m_port ? QString() : QStringLiteral("the server said no port");
}

void HttpTestServer::stop()
{
    // Lets the destructor call this again after an earlier stop().
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The child first sees the end of its stdin; it is killed only if it still runs ten seconds
    // later.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

bool HttpTestServer::addFile(const QString &name, const QByteArray &contents)
{
    QFile file(m_folder.filePath(QStringLiteral("files/") + name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

bool HttpTestServer::copyFile(const QString &name, const QString &from)
{
    // Goes through addFile() so that an existing file is replaced, which QFile::copy would refuse.
    QFile source(from);
    return source.open(QIODevice::ReadOnly) && addFile(name, source.readAll());
}

QString HttpTestServer::url(const QString &path) const
{
    // The path is put in last, so a "%20" in it is not taken for a placeholder.
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port)
        .arg(path);
}

QStringList HttpTestServer::log() const
{
    QFile file(m_folder.filePath(QStringLiteral("log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace solnea
