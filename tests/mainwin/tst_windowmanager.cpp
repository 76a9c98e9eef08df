// SPDX-License-Identifier: GPL-3.0-or-later
// The program under a real window manager (openbox on its own X server): what the window manager
// shows as titles, whether it can resize the main window, and the frames of the previews.
#include "mainwin/mainwindow.h"
#include "mainwin/picturelistmodel.h"
#include "preview/previewwindow.h"
#include "preview/previewwindowslot.h"
#include "tests/support/mainwindowharness.h"
#include "tests/support/xvfbserver.h"
#include "version.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <cstdio>

namespace {

// Looks at the program's windows from outside, as a window manager shows them: run starts a
// command-line tool and hands back its output, which the helpers parse. main starts a private X
// server, then openbox, and only then the tests, since a window shown earlier would have no frame.
// The tests that start the program find a window's id by its title, polling until it appears, and
// pass that id to the size and frame queries. The last test drives a main window in this process
// instead.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    // A tool that fails to start or takes over 5 seconds is not reported here: the caller gets
    // empty or partial text, and its pattern then finds nothing.
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every top-level window the window manager manages, with the title it shows (_NET_WM_NAME).
QMap<QString, QString> managedWindows()
{
    QMap<QString, QString> titles;
    const QString list = run("xprop", {"-root", "_NET_CLIENT_LIST"});
    static const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
    for (auto it = id.globalMatch(list.section('#', 1)); it.hasNext();) {
        const QString window = it.next().captured();
        const QString name = run("xprop", {"-id", window, "-notype", "_NET_WM_NAME"});
        // The title lies between the first and the last quote: in _NET_WM_NAME = "abc" they stand
        // at 15 and 19, so 3 characters are taken from 16. A window without the property, or
        // closed since the list was read, prints no quote and is left out.
        const qsizetype quote = name.indexOf('"');
        if (quote >= 0)
            titles.insert(window, name.mid(quote + 1, name.lastIndexOf('"') - quote - 1));
    }
    return titles;
}

// The window of that title; with prefix, of a title that starts with it.
QString windowTitled(const QString &title, bool prefix)
{
    const auto windows = managedWindows();
    for (auto it = windows.begin(); it != windows.end(); ++it) {
        if (prefix ? it.value().startsWith(title) : it.value() == title)
            return it.key();
    }
    return {};
}

QSize clientSize(const QString &window)
{
    // xdotool is given the id in decimal: 0x1400003 becomes 20971523. Without a match the size
    // returned is invalid and equals no expected size, so a polling caller tries again.
    const QString info
        = run("xdotool", {"getwindowgeometry", QString::number(window.toULongLong(nullptr, 16))});
    static const QRegularExpression geometry(QStringLiteral("Geometry: (\\d+)x(\\d+)"));
    const auto m = geometry.match(info);
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

// The window's frame, decorations included: its client area and the frame's extents.
QRect frameOf(const QString &window)
{
    const QString info = run("xwininfo", {"-id", window});
    static const QRegularExpression x(QStringLiteral("Absolute upper-left X: +(-?\\d+)"));
    static const QRegularExpression y(QStringLiteral("Absolute upper-left Y: +(-?\\d+)"));
    const auto left = x.match(info);
    const auto top = y.match(info);
    const QString extents = run("xprop", {"-id", window, "_NET_FRAME_EXTENTS"});
    static const QRegularExpression four(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
    const auto e = four.match(extents);
    if (!left.hasMatch() || !top.hasMatch() || !e.hasMatch())
        return {};
    // The extents come in the order left, right, top, bottom. A 668 x 424 client at (10, 30) with
    // extents 1, 1, 20, 5 gives a frame at (9, 10) of 670 x 449.
    const QRect client(QPoint(left.captured(1).toInt(), top.captured(1).toInt()), clientSize(window));
    return client.adjusted(
        -e.captured(1).toInt(), -e.captured(3).toInt(), e.captured(2).toInt(), e.captured(4).toInt());
}

// The program itself, with settings of its own, opened on a picture.
class Program
{
public:
    explicit Program(const QString &picture)
    {
        // The environment must be complete before start. Settings, cache and data lie in a new
        // temporary folder, so nothing kept by an earlier run is read from them.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("XDG_CACHE_HOME", m_home.filePath("cache"));
        env.insert("XDG_DATA_HOME", m_home.filePath("data"));
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(SOLNEA_EXECUTABLE), {picture});
    }
    ~Program()
    {
        // The program must be gone before m_home, declared first and so destroyed last, removes
        // the folders it may be writing to.
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

QString waitForWindow(const QString &title, bool prefix = false)
{
    QString window;
    for (int i = 0; i < 100 && window.isEmpty(); ++i) {
        QTest::qWait(100);
        window = windowTitled(title, prefix);
    }
    return window;
}

const QString kMainTitle = QStringLiteral("ソルネア (Ver" SOLNEA_VERSION ")");

} // namespace

class TstWindowManager : public QObject
{
    Q_OBJECT

private slots:
    // The titles are the program's own texts, with nothing added after them.
    void titlesAsWritten()
    {
        {
            // This program ends with the block; were it still running, the search below could
            // return its main window instead of the second program's.
            Program program(QStringLiteral(SOLNEA_SAMPLES_DIR "/sample-damaged.jpg"));
            QVERIFY(!waitForWindow(QStringLiteral("表示できない画像！")).isEmpty());
            QVERIFY(!waitForWindow(kMainTitle).isEmpty());
            const QStringList titles = managedWindows().values();
            for (const QString &title : titles)
                QVERIFY2(
                    title == kMainTitle || title == QStringLiteral("表示できない画像！"), qPrintable(title));
        }
        Program program(QStringLiteral(SOLNEA_SAMPLES_DIR "/sample-landscape.jpg"));
        const QString main = waitForWindow(kMainTitle);
        QVERIFY(!main.isEmpty());
        QTest::qWait(300);
        // プレビュー, at its place in the window.
        run("xdotool",
            {"mousemove", "--window", QString::number(main.toULongLong(nullptr, 16)), "608", "112", "click",
                "1"});
        QVERIFY(!waitForWindow(QStringLiteral("印刷イメージ")).isEmpty());
        for (const QString &title : managedWindows().values())
            QVERIFY2(!title.contains(QStringLiteral(" — ")), qPrintable(title));
    }

    // The first placement centres the frame the window manager put round the window.
    void firstPlacementCentresTheFrame()
    {
        Program program(QStringLiteral(SOLNEA_SAMPLES_DIR "/sample-landscape.jpg"));
        const QString main = waitForWindow(kMainTitle, true);
        QVERIFY(!main.isEmpty());
        QTRY_VERIFY(frameOf(main).isValid() && frameOf(main).height() > 424); // decorated
        const auto centred = [&] {
            // Half of 1024 x 768 is (512, 384). One pixel of play allows for rounding: a frame 449
            // high placed at y = 159 has its centre at 383.5.
            const QPointF centre = QRectF(frameOf(main)).center();
            return qAbs(centre.x() - 512) <= 1 && qAbs(centre.y() - 384) <= 1;
        };
        QTRY_VERIFY2(
            centred(), qPrintable(QStringLiteral("frame %1").arg(QVariant(frameOf(main)).toString())));
    }

    // What the main window asks of the window manager (its Motif hints, which openbox and the
    // others read): resize, move, minimize and close, a minimize box and no maximize box.
    void noMaximizeBox()
    {
        Program program(QStringLiteral(SOLNEA_SAMPLES_DIR "/sample-landscape.jpg"));
        const QString main = waitForWindow(kMainTitle, true);
        QVERIFY(!main.isEmpty());
        QStringList hints;
        QTRY_VERIFY(
            (hints = run("xprop", {"-id", main, "_MOTIF_WM_HINTS"}).section('=', 1).split(',')).size() == 5);
        bool ok = false;
        const uint flags = hints[0].trimmed().toUInt(&ok, 16);
        const uint functions = hints[1].trimmed().toUInt(&ok, 16);
        const uint decorations = hints[2].trimmed().toUInt(&ok, 16);
        constexpr uint kFunctions = 1, kDecorations = 2;
        constexpr uint kResize = 2, kMove = 4, kMinimize = 8, kMaximize = 0x10, kClose = 0x20;
        constexpr uint kMinimizeBox = 0x20, kMaximizeBox = 0x40;
        QCOMPARE(flags & (kFunctions | kDecorations), kFunctions | kDecorations);
        QCOMPARE(functions, kResize | kMove | kMinimize | kClose);
        QCOMPARE(decorations & (kMinimizeBox | kMaximizeBox), kMinimizeBox);
        QVERIFY(!(functions & kMaximize));
    }

    // The border resizes the main window, but never below its designed size.
    void mainWindowResizesDownToItsDesignedSize()
    {
        Program program(QStringLiteral(SOLNEA_SAMPLES_DIR "/sample-landscape.jpg"));
        const QString main = waitForWindow(kMainTitle, true);
        QVERIFY(!main.isEmpty());
        QTRY_COMPARE(clientSize(main), QSize(668, 424));
        const QString id = QString::number(main.toULongLong(nullptr, 16));
        // Asking for 300 x 200 must leave 668 x 424, while 900 x 700 must be granted exactly:
        // together they show a lower limit and not a fixed size.
        for (const auto &[asked, got] :
            {std::pair {QSize(300, 200), QSize(668, 424)}, std::pair {QSize(900, 700), QSize(900, 700)}}) {
            run("xdotool",
                {"windowsize", id, QString::number(asked.width()), QString::number(asked.height())});
            QTRY_COMPARE(clientSize(main), got);
        }
    }

    // The first preview after start-up has the frame of every later one: the whole screen width
    // and 400 twips less than its height, decorations included.
    void firstPreviewLikeTheLater()
    {
        using namespace solnea;
        testing::MainWindowHarness h(QStringLiteral(SOLNEA_SAMPLES_DIR), {QDate(2026, 1, 15), {}, true});
        h.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.form));
        QTRY_VERIFY(h.form.frameGeometry() != h.form.geometry()); // the window manager's frame is known
        // The landscape sample; the damaged one before it is greyed and cannot be chosen.
        h.form.chooseThumbnail(
            h.form.pictures().rowOfPath(QDir(h.form.folder()).filePath("sample-landscape.jpg")),
            MainWindow::ClickOrigin::User);
        h.settle();
        testing::control<QRadioButton>(h.form, "monthLayoutOption")->click();

        QList<QRect> frames;
        for (int i = 0; i < 2; ++i) {
            QTimer::singleShot(0, this, [&] {
                PreviewWindow *w = h.preview.existing();
                QVERIFY(QTest::qWaitForWindowExposed(w));
                QTRY_VERIFY(w->frameGeometry() != w->geometry());
                QTest::qWait(200);
                frames << w->frameGeometry();
                w->close();
            });
            testing::control<QPushButton>(h.form, "previewButton")->click();
        }
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames[0], QRect(0, 0, 1024, 768 - 27));
        QCOMPARE(frames[1], frames[0]);
    }
};

int main(int argc, char **argv)
{
    for (const char *tool : {"Xvfb", "openbox", "xprop", "xdotool", "xwininfo"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            std::fprintf(stderr, "SKIP: %s is not installed\n", tool);
            return 77;
        }
    }
    solnea::testing::XvfbServer server;
    if (!server.start(QSize(1024, 768)))
        return 1;

    QProcess windowManager;
    windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windowManager.start("openbox", {"--sm-disable"});
    // Openbox sets this root property when it has taken over; until then xprop's answer lacks the
    // words looked for. After 100 pauses of 50 ms, 5 seconds besides the tool's own time, the
    // tests run regardless.
    for (int i = 0; i < 100 && !run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
         ++i)
        QThread::msleep(50);

    // The result is kept so that openbox can be stopped while its X server still runs: server is
    // declared first and destroyed last.
    const int result = solnea::testing::runTests<QApplication, TstWindowManager>(argc, argv);
    windowManager.terminate();
    windowManager.waitForFinished(3000);
    return result;
}

#include "tst_windowmanager.moc"
