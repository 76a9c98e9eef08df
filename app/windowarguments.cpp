#include "windowarguments.h"

#include "commandhelp.h"
#include "exitstatus.h"
#include "textcommands.h"
#include "version.h"

#include <QCommandLineParser>

#include <cstring>
#include <optional>
#include <ostream>

namespace solnea {

bool windowPlatformAvailable(int argc, char **argv)
{
    for (const char *variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    }
    for (int i = 1; i < argc; ++i) {
        const char *word = argv[i];
        if (std::strcmp(word, "-platform") == 0 || std::strcmp(word, "--platform") == 0
            || std::strncmp(word, "-platform=", 10) == 0 || std::strncmp(word, "--platform=", 11) == 0)
            return true;
    }
    return false;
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
