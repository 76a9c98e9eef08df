// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <vector>

class QSize;

namespace solnea::testing {

// One monitor of a server's screen, as RandR 1.5 (xrandr --setmonitor) makes it.
struct XvfbMonitor {
    QString name;
    QRect geometry;
    bool primary = false;
};

// An X server of a test program's own. Xvfb takes the first free display itself and names it
// (-displayfd), so test programs run side by side never pick the same one. Once started, DISPLAY
// and the xcb platform point at it; it ends with this object.
class XvfbServer
{
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    // False, with the reason on stderr, when the server did not come up ready for clients.
    bool start(const QSize &screen, const QStringList &moreArguments = {});
    // A screen as large as the monitors' bounding box, split into them: Qt's xcb platform reports
    // each as a screen of its own. False, with the reason on stderr, without xrandr or when the
    // server does not list them.
    bool startWithMonitors(const std::vector<XvfbMonitor> &monitors);
    QString display() const { return m_display; } // ":N"

private:
    QProcess m_process;
    QString m_display;
};

// Runs a test object's slots under an application of the given type, made after the server is up.
template<class Application, class Test> int runTests(int argc, char **argv)
{
    Application app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace solnea::testing
