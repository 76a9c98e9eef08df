// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/davreplayserver.h"

#include <QDir>
#include <QFile>

namespace solnea::testing {

// Runs a Python replay server as a child process and steers it through files in a temporary
// folder: answers and routes go in, the request log comes out. The child names its port on stdout,
// and url() builds addresses from it. start() writes an empty routes file, so routes set earlier
// are lost; call setRoutes() after it. The destructor closes the child's stdin and kills it only
// after five seconds.
DavReplayServer::~DavReplayServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString DavReplayServer::start()
{
    if (!m_folder.isValid() || !setRoutes({}))
        return QStringLiteral("no folder for the server");
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("python3"),
        {QStringLiteral(SOLNEA_TESTS_SUPPORT_DIR "/davreplayserver.py"), m_folder.path()});
    QByteArray line;
    // Output may come in pieces, so it is gathered up to the newline; a silence of 30 seconds or
    // the child's end leaves the loop too.
    while (!line.contains('\n') && m_process.waitForReadyRead(30000))
        line += m_process.readAllStandardOutput();
    bool number = false;
    m_port = static_cast<quint16>(line.trimmed().toUInt(&number));
    return number && m_port ? QString() : QStringLiteral("davreplayserver.py named no port");
}

bool DavReplayServer::addFiles(const QString &folder)
{
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        // QFile::copy does not overwrite, so a name already in the folder makes this false, with
        // the earlier files left copied.
        if (!QFile::copy(folder + u'/' + name, m_folder.filePath(name)))
            return false;
    }
    return true;
}

bool DavReplayServer::addFile(const QString &name, const QByteArray &contents)
{
    QFile f(m_folder.filePath(name));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contents) == contents.size();
}

bool DavReplayServer::setRoutes(const QStringList &routes)
{
    return addFile(QStringLiteral("routes"), (routes.join(u'\n') + u'\n').toUtf8());
}

QString DavReplayServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

QStringList DavReplayServer::log() const
{
    QFile f(m_folder.filePath(QStringLiteral("log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace solnea::testing
