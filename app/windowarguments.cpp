// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windowarguments.h"

#include "app/commandhelp.h"
#include "app/exitstatus.h"
#include "app/textcommands.h"
#include "version.h"

#include <QCommandLineParser>

#include <optional>
#include <ostream>

namespace solnea {

QStringList withoutQtOptions(int argc, char **argv)
{
    // QGuiApplication's and QApplication's options; Qt takes them with one dash or two.
    static const QStringList withValue = {"platform", "platformpluginpath", "platformtheme", "plugin",
        "qwindowgeometry", "geometry", "qwindowtitle", "title", "qwindowicon", "icon", "session", "display",
        "name", "style", "stylesheet", "qwindowscreen", "qmljsdebugger"};
    static const QStringList flags = {"reverse", "testability", "nograb", "dograb", "sync", "widgetcount"};
    QStringList words;
    for (int i = 0; i < argc; ++i) {
        const QString word = QString::fromLocal8Bit(argv[i]);
        if (i == 0 || !word.startsWith(u'-') || word == u"-" || word == u"--") {
            words << word;
            if (word == u"--") {
                for (++i; i < argc; ++i)
                    words << QString::fromLocal8Bit(argv[i]);
            }
            continue;
        }
        QString name = word.mid(word.startsWith(u"--") ? 2 : 1);
        const qsizetype equals = name.indexOf(u'=');
        const bool joined = equals >= 0;
        if (joined)
            name.truncate(equals);
        if (withValue.contains(name)) {
            if (!joined)
                ++i; // the value follows
            continue;
        }
        if (flags.contains(name) && !joined)
            continue;
        words << word;
    }
    return words;
}

std::optional<int> checkWindowArguments(const QStringList &arguments, std::ostream &out, std::ostream &err)
{
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version(QStringLiteral("version"), QString());
    parser.addOptions({help, version});
    parser.addPositionalArgument(QStringLiteral("画像"), QStringLiteral("選んだ状態で開く画像"));
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        err << "solnea: 不明なオプションです: "
            << (unknown.isEmpty()                    ? parser.errorText()
                       : unknown.first().size() == 1 ? QStringLiteral("-") + unknown.first()
                                                     : QStringLiteral("--") + unknown.first())
                   .toStdString()
            << "（solnea --help で使い方を表示）\n";
        return ExitBadUsage;
    }
    // The same texts as without Qt's options in front.
    if (parser.isSet(help) || parser.isSet(version)) {
        out << (parser.isSet(help) ? programHelpText() : std::string("solnea " SOLNEA_VERSION "\n"));
        return finishOutput(out, err, ExitSuccess);
    }
    if (parser.positionalArguments().size() > 1) {
        err << "solnea: ウィンドウで開ける画像は1つです（solnea --help で使い方を表示）\n";
        return ExitBadUsage;
    }
    return std::nullopt;
}

} // namespace solnea
