// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace solnea::testing {

// tests/support/davreplayserver.py on a free port of 127.0.0.1: recorded multistatus answers by
// method, path, Depth and a word of the request (see the script), changed between a test's steps
// by setRoutes(). Stopped with the object.
class DavReplayServer
{
public:
    DavReplayServer() = default;
    ~DavReplayServer();
    DavReplayServer(const DavReplayServer &) = delete;
    DavReplayServer &operator=(const DavReplayServer &) = delete;

    // Empty when it runs, else why not.
    QString start();
    // The answers' files copied from folder, then the routes ("METHOD PATH DEPTH WORD ANSWER").
    bool addFiles(const QString &folder);
    bool addFile(const QString &name, const QByteArray &contents);
    bool setRoutes(const QStringList &routes);

    QString url(const QString &path) const;
    // "PROPFIND /remote.php/dav/ 0 207" for each request so far.
    QStringList log() const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace solnea::testing
