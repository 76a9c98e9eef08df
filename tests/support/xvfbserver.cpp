// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/xvfbserver.h"

#include <QSize>
#include <QStandardPaths>

#include <cstdio>

namespace solnea::testing {

// Runs a virtual X server for tests and points this process at it. start launches Xvfb, reads the
// display number it chose and sets the environment, so it must run before the QGuiApplication is
// created. startWithMonitors sizes the screen, calls start, and then uses xrandr to divide the
// screen into named monitors and check their number. The destructor ends the process but leaves
// the environment as set.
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
    // With -displayfd 1 the server picks a free display and prints its number on standard output,
    // so parallel runs need not agree on one.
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
    // The text may come in pieces, so it is gathered up to the newline. The wait also ends when
    // the process exits or 30 seconds pass without output, which the check below catches.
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

bool XvfbServer::startWithMonitors(const std::vector<XvfbMonitor> &monitors)
{
    const QString xrandr = QStandardPaths::findExecutable(QStringLiteral("xrandr"));
    if (xrandr.isEmpty()) {
        std::fprintf(stderr, "xrandr is not installed\n");
        return false;
    }
    // Starts at the origin, since the screen does. Monitors of 1920x1080 at 0,0 and 1280x1024 at
    // 1920,0 give a box whose right is 3199 and bottom 1079, hence a screen of 3200x1080.
    QRect box(0, 0, 1, 1);
    for (const XvfbMonitor &m : monitors)
        box |= m.geometry;
    // The monitors are the server's state until it resets, which it does when its last client
    // leaves: each xrandr run is such a client.
    if (!start(QSize(box.right() + 1, box.bottom() + 1), {QStringLiteral("-noreset")}))
        return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    const auto run = [&](const QStringList &arguments, QByteArray *output = nullptr) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(xrandr, arguments);
        // waitForFinished is also false when xrandr could not start.
        const bool ok = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
        if (output)
            *output = process.readAllStandardOutput();
        if (!ok)
            std::fprintf(stderr, "xrandr %s failed: %s\n", qPrintable(arguments.join(u' ')),
                process.readAllStandardError().constData());
        return ok;
    };
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const XvfbMonitor &m = monitors[i];
        // Takes 96 pixels to the inch: a 1920x1080 monitor at the origin becomes
        // "1920/508x1080/286+0+0".
        const auto mm = [](int pixels) { return qRound(pixels * 25.4 / 96); };
        const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                     .arg(m.geometry.width())
                                     .arg(mm(m.geometry.width()))
                                     .arg(m.geometry.height())
                                     .arg(mm(m.geometry.height()))
                                     .arg(m.geometry.x())
                                     .arg(m.geometry.y());
        // The server's one output goes to the first monitor, so that its own monitor over the
        // whole screen is not listed beside them.
        if (!run({QStringLiteral("--setmonitor"), (m.primary ? QStringLiteral("*") : QString()) + m.name,
                geometry, i == 0 ? QStringLiteral("screen") : QStringLiteral("none")}))
            return false;
    }
    QByteArray listed;
    if (!run({QStringLiteral("--listmonitors")}, &listed))
        return false;
    // The newline after the count keeps 2 from matching 20.
    if (!listed.startsWith(QStringLiteral("Monitors: %1\n").arg(monitors.size()).toLatin1())) {
        std::fprintf(stderr, "the server lists other monitors:\n%s", listed.constData());
        return false;
    }
    return true;
}

} // namespace solnea::testing
