// SPDX-License-Identifier: GPL-3.0-or-later
#include "xvfbserver.h"

#include <QSize>
#include <QStandardPaths>

#include <cstdio>

namespace solnea::testing {

XvfbServer::~XvfbServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool XvfbServer::start(const QSize &screen, const QStringList &moreArguments)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    m_process.start(xvfb,
        QStringList {"-displayfd", "1", "-screen", "0",
            QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), "-nolisten", "tcp"}
            + moreArguments);
    if (!m_process.waitForStarted()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return false;
    }
    // The number comes once the server accepts clients; a loaded machine may take a while.
    QByteArray named;
    while (!named.contains('\n') && m_process.waitForReadyRead(30000))
        named += m_process.readAllStandardOutput();
    bool number = false;
    const int display = named.trimmed().toInt(&number);
    if (!named.contains('\n') || !number) {
        std::fprintf(stderr, "Xvfb named no display\n");
        return false;
    }
    m_display = QStringLiteral(":%1").arg(display);
    qputenv("DISPLAY", m_display.toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

} // namespace solnea::testing
