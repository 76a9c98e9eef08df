#include "commandline.h"

#include "calendarcommands.h"
#include "printcommandline.h"
#include "rendercommand.h"

#include <ostream>
#include <sys/stat.h>

namespace solnea {

namespace {

constexpr const char *kHelp
    = "使い方:\n"
      "  solnea                                      ウィンドウを開きます\n"
      "  solnea cal [--rules law|classic] 年 [月]      その月（月がなければ12か月）のカレンダー\n"
      "  solnea holidays [--rules law|classic] 年     その年の祝日と休日（日付<TAB>名前）\n"
      "  solnea table [--rules law|classic] 年 月      月表: 日数、続いて各日の「日 列 種別」\n"
      "  solnea render --layout month|year --year 年 [--month 月] [--screen 幅x高さ] 画像 出力.png\n"
      "                                              プレビューの内側を画面なしで PNG に描く（画面の既定 "
      "1024x768）\n"
      "  solnea print --layout month|year --year 年 [--month 月] 画像 [--pdf 出力.pdf]\n"
      "                                              既定のプリンター（または PDF）に1ページ印刷\n"
      "  solnea --help                               この説明\n"
      "祝日の規則: law は各年の法律どおり（既定）、classic は年によらない固定の表です。\n";

bool namesAFile(const std::string &word)
{
    struct stat info {
    };
    return !word.empty() && word[0] != '-' && ::stat(word.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::optional<int> runCommandLine(
    const std::vector<std::string> &args, std::ostream &out, std::ostream &err, bool colour)
{
    if (args.empty())
        return std::nullopt;
    const std::string &command = args.front();
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
        out << kHelp;
        return 0;
    }
    if (command == "cal")
        return runCalCommand(rest, out, err, colour);
    if (command == "holidays")
        return runHolidaysCommand(rest, out, err);
    if (command == "table")
        return runTableCommand(rest, out, err);
    if (command == "render")
        return runRenderCommand(rest, out, err);
    if (command == "print")
        return runPrintCommand(rest, out, err);
    if (namesAFile(command) && args.size() == 1)
        return std::nullopt; // "solnea PICTURE": the window program opens on it
    err << "solnea: 不明なコマンドです: " << command << "（solnea --help で使い方を表示）\n";
    return 2;
}

} // namespace solnea
