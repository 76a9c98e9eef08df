// SPDX-License-Identifier: GPL-3.0-or-later
// Command-line conventions over every command, the platform the window opens on, and the program
// under a headless Wayland compositor (weston), as a Wayland desktop runs it.
#include "app/commandhelp.h"
#include "app/platformchoice.h"
#include "app/qttranslations.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>

#include <map>
#include <set>

using namespace solnea;

namespace {

// What runSolnea hands back: exit status and standard error. Standard output is not kept, so the
// tests judge a run by its code and its messages alone.
struct ProgramResult {
    int code = -1;
    QString err;
};

// A fresh home and no display at all; extra variables on top.
QProcessEnvironment cleanEnvironment(const QTemporaryDir &home, const std::map<QString, QString> &extra = {})
{
    // Starts from the caller's environment, so PATH and XDG_RUNTIME_DIR are still inherited; a
    // test that needs other values passes them in extra.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without this, a run on a developer's desktop would find that desktop's display or session
    // bus, and the results would depend on the machine.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
             "XDG_CURRENT_DESKTOP", "DBUS_SESSION_BUS_ADDRESS"})
        env.remove(QString::fromLatin1(name));
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    // Last, so that extra wins over both the removals and the home folders: QT_QPA_PLATFORM is
    // dropped above and comes back here as offscreen when a test asks for it.
    for (const auto &[name, value] : extra)
        env.insert(name, value);
    return env;
}

ProgramResult runSolnea(const QStringList &args, const QProcessEnvironment &env,
    const QString &program = QStringLiteral(SOLNEA_EXECUTABLE))
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(60000);
    // A crash, such as Qt's abort, becomes 128. The tests expect only 0, 1 or 2, so a crash cannot
    // pass for a refused command. The messages are partly Japanese, hence the UTF-8 decoding.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 128,
        QString::fromUtf8(p.readAllStandardError())};
}

// Joined by literal concatenation, so the build must define SOLNEA_SAMPLE_FOLDER as a quoted
// string.
const QString kPicture = QStringLiteral(SOLNEA_SAMPLE_FOLDER "/sample-landscape.jpg");

} // namespace

// Every command: bad usage is exit 2 with the reason and the hint, whether a display exists (offscreen stands
// for one) or not; -- ends the options; extra words are errors.
TEST(Conventions, EveryCommandAlike)
{
    // One home serves all the cases in both passes, so files and events left by one run may be
    // there for the next; the expected codes must hold regardless.
    QTemporaryDir home;
    const QString png = home.filePath("out.png");
    const QString pdf = home.filePath("out.pdf");
    // Spliced in between the command and its remaining words: render + month + {picture, png,
    // "extra"} becomes ten words, of which only the last is one too many.
    const QStringList month = {"--layout", "month", "--year", "2026", "--month", "5"};
    struct Case {
        QStringList args;
        int code;
    };
    // Each row is a full command line and its exit code, 0 or 2. Many rows come in pairs that
    // differ by one word or by the place of --, so that the code can be put down to that
    // difference. A new command or option belongs here in both forms, accepted and refused.
    const std::vector<Case> cases = {
        {{"--version", "extra"}, 2},
        {{"--help", "extra"}, 2},
        {{"help", "cal", "extra"}, 2},
        {{"cal", "--help", "extra"}, 2},
        {{"cal", "2026", "-h", "5"}, 2},
        {{"cal", "2026", "--help"}, 0}, // help may end a half-written command
        {{"holidays", "--help", "2026"}, 2},
        {{"table", "-h", "--help"}, 2},
        {{"days", "--help", "--", "2026"}, 2},
        {{"events", "--help", "extra"}, 2},
        {{"events", "add", "--", "2026-05-02", "--help"}, 0}, // an event's name after --
        {{"render", "--help", "extra"}, 2},
        {{"print", "--help", "extra"}, 2},
        {{"print", "--layout", "twelve", "--help"}, 0},
        {{"wallpaper", "-h", "extra"}, 2},
        {{"--bogus"}, 2},
        {{"a.jpg", "b.jpg"}, 2},
        {{"cal", "--bogus", "2026"}, 2},
        {{"cal", "2026", "5", "extra"}, 2},
        {{"cal", "--", "2026"}, 0},
        {{"cal", "--", "-660", "1"}, 0},
        {{"cal", "--", "--rules"}, 2}, // a year, not an option, after --
        {{"holidays", "2026", "extra"}, 2},
        {{"holidays", "--", "2026"}, 0},
        {{"table", "2026", "5", "1"}, 2},
        {{"table", "--", "2026", "5"}, 0},
        {{"days", "2026", "5", "1"}, 2},
        {{"days", "--rules", "classic", "--", "2026", "5"}, 0},
        {{"events"}, 2},
        {{"events", "--bogus"}, 2},
        {{"events", "list", "2026", "5", "extra"}, 2},
        {{"events", "list", "--", "2026"}, 0},
        {{"events", "add", "2026-05-01", "name", "extra"}, 2},
        {{"events", "add", "--", "2026-05-01", "-a-name-"}, 0},
        {{"events", "add", "2026-05-01", "trip", "--end=2026-05-03", "--yearly"}, 0},
        {{"events", "list", "--weekly", "2026"}, 2}, // the repeats belong to add
        {{"events", "remove", "a", "b"}, 2},
        {QStringList {"render"} + month + QStringList {kPicture, png, "extra"}, 2},
        {QStringList {"render"} + month + QStringList {"--bogus", kPicture, png}, 2},
        {QStringList {"render"} + month + QStringList {"--", kPicture, png}, 0},
        {QStringList {"print"} + month + QStringList {kPicture, "extra", "--pdf", pdf}, 2},
        {QStringList {"print"} + month + QStringList {"--pdf", pdf, "--", kPicture}, 0},
        {{"print", "--layout", "twelve", "--year", "2026", "--bogus", kPicture, "--pdf", pdf}, 2},
        {QStringList {"wallpaper"} + month + QStringList {"--screen", "320x240", kPicture, "extra"}, 2},
        {{"wallpaper", "--layout", "month", "--bogus"}, 2},
        {{"wallpaper", "--bogus"}, 2},
        {QStringList {
             "render", "--layout=month", "--year=2026", "--month=5", "--screen=320x240", kPicture, png},
            0},
        {{"print", "--layout=twelve", "--year=2026", "--cover", kPicture, "--pdf=" + pdf}, 0},
        {{"-platform", "offscreen", "--", "a.jpg", "b.jpg"}, 2},
    };
    // The same table runs with no display and then with offscreen; a command whose usage check
    // came after opening a display would differ between the two passes.
    for (const bool display : {false, true}) {
        const QProcessEnvironment env = cleanEnvironment(home,
            display ? std::map<QString, QString> {{"QT_QPA_PLATFORM", "offscreen"}}
                    : std::map<QString, QString> {});
        for (const Case &c : cases) {
            const ProgramResult r = runSolnea(c.args, env);
            const std::string what = c.args.join(' ').toStdString() + (display ? " (display)" : " (none)");
            EXPECT_EQ(r.code, c.code) << what << "\n" << r.err.toStdString();
            if (c.code == 2) {
                // first() must not be called on an empty list, so a row without arguments would
                // count as an empty word.
                const std::string first = c.args.isEmpty() ? std::string() : c.args.first().toStdString();
                // Only the first word decides the name: {"cal", "--bogus", "2026"} must be
                // answered as "solnea cal", and "help cal extra" is judged by "help", not by
                // "cal". If commandPart does not know the word, the plain program name is
                // expected.
                const QString who = QString::fromStdString(commandPart(first) ? "solnea " + first : "solnea");
                EXPECT_TRUE(r.err.startsWith(who + ": ")) << what << r.err.toStdString();
                // The ending checked next holds two newlines itself, so a count of exactly two
                // means that the reason is a single line and that no other output, such as a Qt
                // warning, came along.
                EXPECT_EQ(r.err.count(u'\n'), 2) << what << r.err.toStdString();
                EXPECT_TRUE(r.err.endsWith("\n詳しくは " + who + " --help\n")) << what << r.err.toStdString();
            }
        }
    }
}

// Which Qt platform the window asks for, before QApplication could abort.
TEST(PlatformChoice, OnlyAPluginThatExistsAndAnswers)
{
    // One set of facts and the expected choice. For problem and note only their presence is
    // compared, so their wording can change without touching the table.
    struct Case {
        const char *name;
        PlatformFacts facts;
        std::set<QByteArray> plugins;
        QByteArray platforms; // empty: none, see problem
        bool problem;
        bool note;
    };
    // Sets all the Wayland facts together and both X11 facts together, as on a working desktop.
    // States where they disagree, such as a display that is set but not reachable, have to be
    // built by hand below.
    const auto facts = [](QByteArray requested, bool wayland, bool x11, bool gnome = false) {
        PlatformFacts f;
        f.requested = requested;
        f.waylandSet = f.waylandSession = f.waylandReachable = wayland;
        f.displaySet = f.x11Reachable = x11;
        f.gnome = gnome;
        return f;
    };
    const std::set<QByteArray> all = {"wayland", "xcb", "offscreen"};
    const std::set<QByteArray> noWayland = {"xcb", "offscreen"};
    // The order in platforms matters, since Qt tries the names from left to right: "wayland;xcb"
    // prefers Wayland and falls back to X11, and the GNOME row expects the reverse. A note goes
    // with a usable choice, a problem with an empty one. The vector is not const because rows are
    // appended and hasPlugin is filled in later.
    std::vector<Case> cases = {
        {"Wayland session", facts("", true, true), all, "wayland;xcb", false, false},
        {"GNOME on Wayland keeps Qt's choice of XWayland", facts("", true, true, true), all, "xcb;wayland",
            false, false},
        {"X11 only", facts("", false, true), all, "xcb", false, false},
        {"Wayland only", facts("", true, false), all, "wayland", false, false},
        {"no Wayland plugin, XWayland", facts("", true, true), noWayland, "xcb", false, true},
        {"asked for Wayland, no plugin, XWayland", facts("wayland", true, true), noWayland, "xcb", false,
            true},
        {"no Wayland plugin, no XWayland", facts("", true, false), noWayland, "", true, false},
        {"nothing at all", facts("", false, false), all, "", true, false},
        {"offscreen asked for", facts("offscreen", false, false), all, "offscreen", false, false},
        {"a plugin that does not exist", facts("vnc", false, false), all, "", true, false},
    };
    Case unreachable {"a display that does not answer", facts("", false, false), all, "", true, false};
    // DISPLAY is set while x11Reachable stays false, so the variable alone must not lead to "xcb".
    unreachable.facts.displaySet = true;
    cases.push_back(unreachable);
    PlatformFacts argument = facts("", false, false);
    // The facts are otherwise those of "nothing at all", which is a problem; with the argument
    // given, platforms is empty and no problem is reported.
    argument.platformArgument = true;
    cases.push_back({"-platform on the command line is Qt's", argument, all, "", false, false});
    for (Case &c : cases) {
        const std::set<QByteArray> plugins = c.plugins;
        // Answers from the row's own set, whatever plugins the machine has installed. The lambda
        // keeps a copy of the set, so it does not refer back to the row it is stored in.
        c.facts.hasPlugin = [plugins](const QByteArray &name) { return plugins.count(name) > 0; };
        const PlatformChoice choice = choosePlatform(c.facts);
        EXPECT_EQ(choice.platforms, c.platforms) << c.name;
        EXPECT_EQ(!choice.problem.isEmpty(), c.problem) << c.name;
        EXPECT_EQ(!choice.note.isEmpty(), c.note) << c.name;
        if (c.problem) {
            EXPECT_TRUE(choice.problem.startsWith("solnea: ")) << c.name;
        }
    }
}

// Qt's own buttons and dialogs in Japanese under a Japanese locale.
TEST(QtTranslations, JapaneseUnderAJapaneseLocale)
{
    // A default-constructed QLocale is the current default, kept here to be put back.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QTranslator translator;
    const bool loaded = loadQtTranslations(translator);
    // Restored before the ASSERT, which returns from the test on failure and would otherwise leave
    // the Japanese default to the tests that follow.
    QLocale::setDefault(before);
    ASSERT_TRUE(loaded) << "qtbase_ja.qm (qt6-translations-l10n)";
    EXPECT_EQ(translator.translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    // QTranslator returns an empty string for a text it does not have, so this shows that an entry
    // exists without fixing its wording.
    EXPECT_FALSE(translator.translate("QFileDialog", "File &name:").isEmpty());
}

namespace {

// weston with its headless backend on a socket of its own, in a runtime folder of its own.
class HeadlessWeston
{
public:
    // Starts weston and waits for its socket. If it is not installed or does not come up, m_ready
    // stays false and the tests skip instead of failing.
    HeadlessWeston()
    {
        const QString weston = QStandardPaths::findExecutable("weston");
        if (weston.isEmpty() || !m_runtime.isValid())
            return;
        // The XDG base directory specification wants the runtime folder to be accessible to its
        // owner only.
        QFile::setPermissions(
            m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The socket is created inside this folder, so the fixed name solnea-test cannot clash
        // with another compositor or a parallel run.
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(weston,
            {"--backend=headless-backend.so", "--socket=solnea-test", "--idle-time=0", "--width=800",
                "--height=600"});
        m_process.waitForStarted();
        QDeadlineTimer deadline(15000);
        // A started process is not yet listening; the socket file is the sign that clients can
        // connect. The wait ends when the file appears, when weston exits or after 15 seconds, and
        // each pass sleeps at most 100 ms.
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running
            && !QFile::exists(m_runtime.filePath("solnea-test")))
            m_process.waitForReadyRead(100);
        // Looked up again because the loop may also have ended by timeout or by weston's exit.
        m_ready = QFile::exists(m_runtime.filePath("solnea-test"));
    }
    ~HeadlessWeston()
    {
        // Asks politely first and kills after five seconds. The last wait makes sure that weston
        // is gone before its runtime folder is removed.
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }
    bool ready() const { return m_ready; }
    // The display name is relative and is looked up in XDG_RUNTIME_DIR, so the two must be passed
    // on together.
    std::map<QString, QString> session() const
    {
        return {{"WAYLAND_DISPLAY", "solnea-test"}, {"XDG_RUNTIME_DIR", m_runtime.path()},
            {"XDG_SESSION_TYPE", "wayland"}};
    }

private:
    // Declared before m_process and therefore destroyed after it: the folder outlives the process
    // that uses it.
    QTemporaryDir m_runtime;
    QProcess m_process;
    bool m_ready = false;
};

} // namespace

// On a Wayland session the window is a Wayland toplevel of the program's own app id.
TEST(Wayland, TheWindowOpensOnTheCompositor)
{
    HeadlessWeston weston;
    if (!weston.ready())
        GTEST_SKIP() << "weston (tools/test-packages.txt) did not start";
    QTemporaryDir home;
    auto extra = weston.session();
    extra["WAYLAND_DEBUG"] = "client"; // the protocol requests on standard error
    QProcess solnea;
    solnea.setProcessEnvironment(cleanEnvironment(home, extra));
    solnea.start(QStringLiteral(SOLNEA_EXECUTABLE), QStringList {});
    solnea.waitForStarted();
    QByteArray err;
    QDeadlineTimer deadline(30000);
    // Output is gathered in err and the whole is searched each time, since a read may end in the
    // middle of a request. The loop stops as soon as the app id is seen, so the 30 seconds are
    // spent only on a failure.
    while (!deadline.hasExpired() && solnea.state() == QProcess::Running
        && !err.contains("set_app_id(\"io.github.solnea.Solnea\")")) {
        solnea.waitForReadyRead(200);
        err += solnea.readAllStandardError();
    }
    EXPECT_TRUE(err.contains("xdg_toplevel")) << err.right(2000).toStdString();
    EXPECT_TRUE(err.contains("set_app_id(\"io.github.solnea.Solnea\")"));
    // The window would stay open by itself, and its exit code is of no interest here.
    solnea.kill();
    solnea.waitForFinished();
}

// A compositor socket that does not answer and no X display: a Japanese message and status 1,
// not Qt's fatal abort.
TEST(Wayland, NoCompositorIsOneLineAndStatus1)
{
    QTemporaryDir home;
    // The runtime folder is the empty home, so there is no socket of that name to connect to, and
    // cleanEnvironment has removed DISPLAY, which leaves no X11 to fall back on.
    const ProgramResult r = runSolnea({},
        cleanEnvironment(
            home, {{"WAYLAND_DISPLAY", "no-such-compositor"}, {"XDG_RUNTIME_DIR", home.path()}}));
    // An abort would show up as 128 from runSolnea.
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("solnea: ")) << r.err.toStdString();
    // qt.qpa is the logging category of Qt's own platform messages.
    EXPECT_FALSE(r.err.contains("qt.qpa")) << r.err.toStdString();
}

// Under a Wayland compositor with XWayland's DISPLAY beside it and no portal, feh would paint
// XWayland's root window, which nobody sees: the wallpaper is reported as not set, feh never runs.
TEST(Wayland, NoFalseSuccessForTheWallpaper)
{
    HeadlessWeston weston;
    if (!weston.ready())
        GTEST_SKIP() << "weston (tools/test-packages.txt) did not start";
    QTemporaryDir home;
    const QString bin = home.filePath("bin");
    QDir().mkpath(bin);
    const QString marker = home.filePath("feh-ran");
    for (const char *tool : {"feh", "hsetroot"}) {
        QFile fake(bin + u'/' + QString::fromLatin1(tool));
        ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
        fake.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
        fake.close();
        // Without the execute bit the search through PATH would pass over the script, and the
        // marker would prove nothing.
        fake.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // A copy of the program, so that the capture it may write beside itself stays in this test's folder.
    for (const QString &file :
        {QStringLiteral(SOLNEA_EXECUTABLE), QStringLiteral(SOLNEA_SAMPLE_FOLDER "/solnea-qt.so")})
        ASSERT_TRUE(QFile::copy(file, bin + u'/' + QFileInfo(file).fileName()));
    // This path and the run below rely on the built executable being named solnea.
    QFile::setPermissions(
        bin + "/solnea", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    auto extra = weston.session();
    extra["DISPLAY"] = ":97"; // XWayland's, as a Wayland session has it
    // bin comes first so that the scripts hide any installed feh or hsetroot; the system folders
    // stay for the touch they call.
    extra["PATH"] = bin + ":/usr/bin:/bin";
    // An address where nothing listens, so no portal can answer. Were the variable merely unset,
    // the D-Bus library could look for a session bus on its own.
    extra["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + home.filePath("no-bus");
    const ProgramResult r
        = runSolnea({"wallpaper", "--layout", "month", "--year", "2026", "--month", "5", kPicture},
            cleanEnvironment(home, extra), bin + "/solnea");
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    // The exit code alone would not show this: a tool could have run and the command still have
    // reported failure.
    EXPECT_FALSE(QFile::exists(marker)) << "an X11 root-window tool ran under Wayland";
}
