// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandhelp.h"

#include "app/helptable.h"

#include <utility>
#include <vector>

namespace solnea {

namespace {

struct Command {
    std::string_view name;
    CommandPart part;
    std::string_view arguments;
    std::string_view summary;
    std::string_view details; // lines after the summary, may be empty
    std::vector<std::pair<std::string_view, std::string_view>> options;
};

constexpr std::pair<std::string_view, std::string_view> kRules
    = {"--rules law|classic", "祝日の規則: law は各年の法律どおり（既定）、classic は固定の表"};
constexpr std::string_view kRulesWords = "[--rules law|classic] ";
constexpr std::pair<std::string_view, std::string_view> kYear = {"年", "西暦の年（32ビットの整数）"};
constexpr std::pair<std::string_view, std::string_view> kMonth = {"月", "1から12"};
constexpr std::pair<std::string_view, std::string_view> kLayout
    = {"--layout month|year", "1か月の配置（month）か12か月の配置（year）"};
constexpr std::pair<std::string_view, std::string_view> kEra
    = {"--era", "年に和暦を添える（2019年（令和元年）5月）"};
constexpr std::pair<std::string_view, std::string_view> kStyle = {"--style classic|legible|wall",
    "カレンダーの見た目（既定 classic、legible は読みやすさ優先、wall は写真の下に白い紙の月）"};
constexpr std::pair<std::string_view, std::string_view> kToday
    = {"--today YYYY-MM-DD|none", "印を付ける今日（既定は今日、none で付けない）"};
constexpr std::pair<std::string_view, std::string_view> kKoyomi
    = {"--koyomi", "1か月の配置の各日に六曜を添える"};
constexpr std::pair<std::string_view, std::string_view> kPosition = {"--position 位置",
    "legible のカレンダーの位置: auto（写真の静かな所）、top-left、top-right、bottom-left、"
    "bottom-right、bottom"};
constexpr std::pair<std::string_view, std::string_view> kHelp = {"-h, --help", "この説明"};
constexpr std::pair<std::string_view, std::string_view> kCellNotes = {"--notes 種類,…",
    "1か月の各日に添える覚え（classic 以外）: zassetsu（雑節）、gyoji（行事）、events（予定）"};
constexpr std::pair<std::string_view, std::string_view> kNotes
    = {"--notes 種類,…", "日に添える覚え: zassetsu（雑節）、gyoji（行事）、events（予定）、none"};

const std::vector<Command> &commands()
{
    static const std::vector<Command> list = {
        {"cal", CommandPart::Text, "[--rules law|classic] [--era] [--notes 種類,…] [年 [月]]",
            "その月（月がなければ12か月、年もなければ今月）のカレンダー",
            "祝日と休日を「月日 名前」で1行ずつ続け、そのあとに予定（--notes で選んだ覚え）を続けます。\n"
            "予定のある日には印を付けます（端末では下線、ほかでは日の後の *）。端末では今日を反転します。\n"
            "色は端末に出すときだけ付けます（NO_COLOR があれば付けません）。",
            {kRules, kEra, {"--notes 種類,…", "下に並べる覚え（既定 events）: zassetsu、gyoji、events、none"},
                kYear, kMonth, kHelp}},
        {"holidays", CommandPart::Text, "[--rules law|classic] [--display-names] 年",
            "その年の祝日と休日（日付<TAB>名前）",
            "1行に1つ「YYYY-MM-DD<TAB>名前」で日付の順に表示します。振替休日と国民の休日は法律の"
            "とおり「休日」です。",
            {kRules, {"--display-names", "カレンダーと同じ名前（振替休日、国民の休日）で表示する"}, kYear,
                kHelp}},
        {"table", CommandPart::Text, "[--rules law|classic] 年 月", "月表: 日数、続いて各日の「日 列 種別」",
            "列は 1（日曜日）から 7（土曜日）、種別は 0 平日、1 土曜日、2 日曜日、3 祝日です。",
            {kRules, kYear, {"月", "月の番号（12を超える番号も数えます）"}, kHelp}},
        {"days", CommandPart::Text, "[--rules law|classic] [--notes 種類,…] 年 [月]",
            "1日1行の暦（和暦・旧暦・六曜・二十四節気・雑節・行事・予定）",
            "見出し行に続けて、日付、曜日、種別、祝日、和暦、旧暦、六曜、節気、雑節、行事、予定をタブ区切りで"
            "\n"
            "表示します。同じ日に複数あれば「・」でつなぎます。--notes で選ばなかった種類は空欄です。",
            {kRules, kNotes, kYear, kMonth, kHelp}},
        {"events", CommandPart::Text, "import|add|list|remove …",
            "自分の予定（誕生日、記念日、旅行など）を iCalendar のファイルで扱う",
            "  solnea events import ファイル.ics\n"
            "  solnea events add 日付 名前 [--yearly|--monthly|--weekly] [--end 日付]\n"
            "  solnea events list [年 [月]]\n"
            "  solnea events remove UID\n"
            "予定は $XDG_DATA_HOME/solnea/events.ics（なければ "
            "~/.local/share/solnea/events.ics）に入ります。\n"
            "ほかのカレンダーのプログラムでも開ける標準の形式で、いつも丸ごと置き換えて書きます。\n"
            "時刻のある予定は、このコンピューターのタイムゾーン（TZ）での日付に載ります。",
            {{"import ファイル.ics", "ほかのプログラムが書き出した予定を合わせる（同じ UID は置き換え）"},
                {"add 日付 名前", "日付（YYYY-MM-DD）に終日の予定を足し、その UID を表示する"},
                {"--yearly, --monthly, --weekly", "毎年、毎月、毎週くり返す"},
                {"--end 日付", "何日も続く予定の最後の日"},
                {"list [年 [月]]", "予定の一覧。年があれば、その年（月）の日ごとに「日付<TAB>名前<TAB>UID」"},
                {"remove UID", "その予定を消す"}, kHelp}},
        {"render", CommandPart::Drawing,
            "--layout month|year --year 年 [--month 月] [--screen 幅x高さ] [--style classic|legible|wall] "
            "[--era] [--koyomi] [--notes 種類,…] [--position 位置] [--today 日付|none] 画像 出力",
            "プレビューの内側を画面なしで画像に描く",
            "出力の形式は名前で決まります: .png、.jpg/.jpeg、.webp。- なら PNG を標準出力に書きます。\n"
            "書き込みは一時ファイルを経由するので、失敗しても元のファイルは残ります。",
            {kLayout, {"--year 年", "カレンダーの年"}, {"--month 月", "1か月の配置の月（1から12）"},
                {"--screen 幅x高さ", "想定する画面の大きさ（既定 1024x768）"}, kStyle, kEra, kKoyomi,
                kCellNotes, kPosition, kToday, {"画像", "重ねる写真"},
                {"出力", "書き出すファイル（.png、.jpg、.jpeg、.webp、または -）"}, kHelp}},
        {"print", CommandPart::Drawing,
            "--layout month|year|twelve --year 年 [--month 月] [オプション] 画像... [--pdf 出力.pdf]",
            "既定のプリンター（または PDF）に印刷",
            "month と year は1ページ、twelve は12か月を1か月1ページで印刷します（見た目の既定は wall: "
            "写真を上に、"
            "月を白い紙に）。\n"
            "--calendar "
            "で、12か月のウィンドウが保存したカレンダー（.solnea-calendar）をそのまま印刷します。\n"
            "PDF は一時ファイルを経由するので、失敗しても元のファイルは残ります。",
            {{"--layout month|year|twelve", "1か月、12か月の配置の1ページ、または12ページのカレンダー"},
                {"--year 年", "カレンダーの年"}, {"--month 月", "1か月の配置の月（1から12）"},
                {"--start-month 月", "twelve の最初の月（既定 1）"},
                {"--style classic|legible|wall", "見た目（twelve の既定 wall、ほかは classic）"}, kEra,
                kKoyomi, kCellNotes, kPosition, kToday,
                {"--cover", "twelve の前に表紙を付ける（wall では写真全体と年・元号）"},
                {"--paper A4|A3|B4|B5|Letter|Tabloid", "twelve の用紙（PDF の既定 A4）"},
                {"--orientation portrait|landscape", "wall の全ページの向き（既定 portrait）"},
                {"--week-start sunday|monday", "wall の週の始まり（既定 sunday）"},
                {"--overview first|last|none", "wall の12か月一覧のページ（既定 last: 裏表紙）"},
                {"--bleed MM", "印刷所向けの塗り足し（ふつう 3）。トンボと TrimBox・BleedBox を付ける"},
                {"--hanging", "上にひも・リング綴じの余白を残す"},
                {"--calendar ファイル",
                    "保存したカレンダー（.solnea-calendar）を印刷する（ほかは --pdf だけ）"},
                {"--pdf 出力.pdf", "プリンターを使わず PDF に書く"},
                {"画像...", "重ねる写真（twelve では全部の月に1つか、各月に1つずつ12）"}, kHelp}},
        {"wallpaper", CommandPart::Drawing,
            "--layout month|year [--year 年] [--month 月] [--era] [--koyomi] "
            "[--notes 種類,…] [--today 日付|none] "
            "[--position 位置] [--week-start sunday|monday] [--screen 幅x高さ] [画像]",
            "カレンダーを重ねた写真をデスクトップの壁紙にする",
            "「壁紙に設定」と同じく、画面の画素数ちょうどで描いた絵を temp.bmp に書いて壁紙にします。\n"
            "見た目は画面用の1つだけです（--style は受け付けますが、壁紙は変わりません）。\n"
            "モニターごとに壁紙を持てるデスクトップ（Xfce、KDE "
            "Plasma）では、各モニターにその大きさの絵を描きます。",
            {kLayout, {"--year 年", "カレンダーの年（既定は今年）"}, {"--month 月", "月（既定は今月）"}, kEra,
                kKoyomi,
                {"--notes 種類,…",
                    "1か月の各日に添える覚え: zassetsu（雑節）、gyoji（行事）、events（予定）、none"
                    "（既定は「予定…」で選んだもの）"},
                kToday,
                {"--position 位置",
                    "カレンダーの位置: auto（写真の静かな所）、top-left、top-right、bottom-left、"
                    "bottom-right、bottom"},
                {"--week-start sunday|monday", "週の始まり（既定は日曜）"},
                {"--screen 幅x高さ", "画面がないときに描く大きさ"},
                {"画像", "重ねる写真（省くと前に使った画像）"}, kHelp}},
    };
    return list;
}

const Command *find(std::string_view name)
{
    for (const Command &c : commands()) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

} // namespace

std::optional<CommandPart> commandPart(std::string_view command)
{
    const Command *c = find(command);
    return c ? std::optional(c->part) : std::nullopt;
}

std::string programHelpText()
{
    HelpTable table;
    table.addRow("solnea [Qt のオプション] [画像]", "ウィンドウを開きます（画像があれば、それを選んで）");
    for (const Command &c : commands()) {
        // One short row each: the command's own --help lists all its words.
        std::string_view arguments = c.part == CommandPart::Text ? c.arguments : "…";
        if (arguments.starts_with(kRulesWords))
            arguments.remove_prefix(kRulesWords.size());
        table.addRow(std::string("solnea ") + std::string(c.name) + " " + std::string(arguments),
            std::string(c.summary));
    }
    table.addRow("solnea [コマンド] --help", "使い方（コマンドがあれば、その説明）");
    table.addRow("solnea --version", "版を表示します");
    table.addRow("", "");
    // Not a global option: only the calendar commands take it.
    table.addRow(std::string(kRules.first), "cal・holidays・table・days の" + std::string(kRules.second));
    return "使い方: solnea [コマンド] [引数]\n"
           "写真に日本のカレンダーを重ねるプログラムです。引数がなければウィンドウを開きます。\n\n"
        + table.text()
        + "\nQt のオプション（-style 名前、-platform 名前 など）はウィンドウに渡ります。\n"
          "終了ステータス: 0 成功、1 実行時の失敗、2 使い方の誤り。\n";
}

std::optional<std::string> commandHelpText(std::string_view command)
{
    const Command *c = find(command);
    if (!c)
        return std::nullopt;
    HelpTable table;
    for (const auto &[first, second] : c->options)
        table.addRow(std::string(first), std::string(second));
    std::string text = "使い方: solnea " + std::string(c->name) + " " + std::string(c->arguments) + "\n"
        + std::string(c->summary) + "。\n";
    if (!c->details.empty())
        text += std::string(c->details) + "\n";
    return text + "\n" + table.text();
}

} // namespace solnea
