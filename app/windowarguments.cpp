#include "windowarguments.h"

#include "exitstatus.h"

#include <QCommandLineParser>

#include <cstring>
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

int checkWindowArguments(const QStringList &arguments, std::ostream &err)
{
    QCommandLineParser parser;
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
    if (parser.positionalArguments().size() > 1) {
        err << "solnea: ウィンドウで開ける画像は1つです（solnea --help で使い方を表示）\n";
        return ExitBadUsage;
    }
    return ExitSuccess;
}

} // namespace solnea
