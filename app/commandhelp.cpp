// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandhelp.h"

#include "app/helptable.h"
#include "version.h"

namespace solnea {

namespace {

using Row = std::pair<std::string_view, std::string_view>;
// Holds the command line vocabulary of the program as constant tables and makes the help and
// version texts from them. Shared options are defined once, gathered into one list per command,
// and tied to name, summary and operands in kCommands. findCommand and findOption look words up in
// these tables, and programHelpText and commandHelpText lay the same entries out through HelpTable
// and wrapText, so the words that can be looked up and the words explained come from one place.
// The lookups return pointers into the tables, which last as long as the program.
constexpr auto kNone = OptionValue::None;
constexpr auto kWord = OptionValue::Word;
constexpr auto kChoice = OptionValue::Choice;

// commandHelpText finds this entry by its name "--help" and prints it as the last row, so a list
// may hold it at any position.
constexpr OptionEntry kHelp {"--help", "-h", kNone, {}, "この説明"};
// Also printed by programHelpText, which puts the names of the commands that take it in front of
// this text.
constexpr OptionEntry kRules {
    "--rules", {}, kChoice, "law|classic", "祝日の規則: law は各年の法律どおり（既定）、classic は固定の表"};
constexpr OptionEntry kEra {"--era", {}, kNone, {}, "年に和暦を添える（2019年（令和元年）5月）"};
constexpr OptionEntry kKoyomi {"--koyomi", {}, kNone, {}, "1か月の配置の各日に六曜を添える"};
constexpr OptionEntry kYear {"--year", {}, kWord, "年", "カレンダーの年"};
constexpr OptionEntry kMonth {"--month", {}, kWord, "月", "1か月の配置の月（1から12）"};
constexpr OptionEntry kLayout {
    "--layout", {}, kChoice, "month|year", "1か月の配置（month）か12か月の配置（year）"};
constexpr OptionEntry kStyle {"--style", {}, kChoice, "classic|legible|wall",
    "カレンダーの見た目（既定 classic、legible は読みやすさ優先、wall は写真の下に白い紙の月）"};
constexpr OptionEntry kToday {
    "--today", {}, kWord, "日付|none", "印を付ける今日（YYYY-MM-DD、既定は今日、none で付けない）"};
// The value is shown as 位置 to keep the row short, so the words to choose from are given in a
// separate last member. The wallpaper table refers to that member too.
constexpr OptionEntry kPosition {"--position", {}, kChoice, "位置",
    "legible のカレンダーの位置: auto（写真の静かな所）、top-left、top-right、bottom-left、bottom-right、"
    "bottom",
    "auto|top-left|top-right|bottom-left|bottom-right|bottom"};
constexpr OptionEntry kFocus {"--focus", {}, kWord, "X,Y",
    "写真の切り取りで必ず残す点（写真の幅と高さに対する 0 から 1 の割合。顔と細部より優先）"};
// Shared by render and print. cal, days and wallpaper write their own --notes entries, because
// their groups or defaults differ.
constexpr OptionEntry kCellNotes {"--notes", {}, kWord, "種類,…",
    "1か月の各日に添える覚え（classic 以外）: zassetsu（雑節）、gyoji（行事）、events（予定）、"
    "kichijitsu（吉日: 一粒万倍日・天赦日）"};
constexpr OptionEntry kWeekStart {"--week-start", {}, kChoice, "sunday|monday", "週の始まり（既定 sunday）"};
constexpr OptionEntry kScreen {"--screen", {}, kWord, "幅x高さ", "想定する画面の大きさ（既定 1024x768）"};
// The doubled backslash makes the help show the two characters that the user types; a single one
// would break the line inside the help.
constexpr OptionEntry kImprint {"--imprint", {}, kWord, "文字",
    "wall の名入れ: 全ページの下の帯に載せる行（会社名、住所、電話。\\n で区切るか、くり返す）"};
constexpr OptionEntry kImprintLogo {"--imprint-logo", {}, kWord, "画像", "名入れの帯のロゴ（SVG か PNG）"};
constexpr OptionEntry kAbroad {"--no-koyomi-holidays", {}, kNone, {},
    "wall の海外向け: 六曜・旧暦・節気・雑節・吉日を載せず、祝日は色だけで名前を書かない"};
// Shared operand rows for the help. The names that appear in parse errors are passed separately by
// the calendar commands, so a new wording is needed in both places.
constexpr Row kYearOperand = {"年", "西暦の年（32ビットの整数）"};
constexpr Row kMonthOperand = {"月", "1から12"};

// The tables stand in the executable as they are: a text command builds nothing on the heap.
constexpr OptionEntry kCalOptions[] = {kRules, kEra,
    {"--notes", {}, kWord, "種類,…",
        "下に並べる覚え（既定 events）: zassetsu、gyoji、events、kichijitsu（吉日）、none"},
    {"-1", {}, kNone, {}, "その月だけ（年と月があるときの既定）"},
    {"-3", {}, kNone, {}, "前の月、その月、次の月"}, {"-y", {}, kNone, {}, "その年の12か月"},
    {"-m", {}, kNone, {}, "月曜日から始める"}, {"-s", {}, kNone, {}, "日曜日から始める（既定）"}, kHelp};
constexpr Row kCalOperands[] = {kYearOperand, kMonthOperand};
constexpr OptionEntry kHolidaysOptions[] = {kRules,
    {"--display-names", {}, kNone, {}, "カレンダーと同じ名前（振替休日、国民の休日）で表示する"}, kHelp};
constexpr Row kHolidaysOperands[] = {kYearOperand};
constexpr OptionEntry kTableOptions[] = {kRules, kHelp};
// table has its own month row, as it accepts month numbers past 12 and the shared row promises 1
// to 12.
constexpr Row kTableOperands[] = {kYearOperand, {"月", "月の番号（12を超える番号も数えます）"}};
// kichijitsu is left out of this text because runDaysCommand refuses it.
constexpr OptionEntry kDaysOptions[] = {kRules,
    {"--notes", {}, kWord, "種類,…", "日に添える覚え: zassetsu（雑節）、gyoji（行事）、events（予定）、none"},
    kHelp};
constexpr Row kDaysOperands[] = {kYearOperand, kMonthOperand};
// One list serves all the subcommands of events, so each text begins with the subcommand it
// belongs to.
constexpr OptionEntry kEventsOptions[] = {{"--yearly", {}, kNone, {}, "add: 毎年くり返す"},
    {"--monthly", {}, kNone, {}, "add: 毎月くり返す"}, {"--weekly", {}, kNone, {}, "add: 毎週くり返す"},
    {"--end", {}, kWord, "日付", "add: 何日も続く予定の最後の日"},
    {"--birthday", {}, kNone, {}, "add: 誕生日（毎年くり返し、その日から数えた年齢を名前に添える）"},
    {"--name", {}, kWord, "名前", "subscribe、subscription: 購読の名前（既定はカレンダー自身の名前）"},
    {"--color", {}, kWord, "色", "subscribe、subscription: 購読の予定の色（#rrggbb、blue、orange、red …）"},
    {"--caldav", {}, kWord, "アドレス", "subscribe: CalDAV サーバーのユーザーのカレンダーを探して購読する"},
    {"--user", {}, kWord, "名前", "subscribe --caldav: サーバーのユーザー名"},
    {"--calendar", {}, kWord, "名前", "subscribe --caldav: 購読するカレンダー（くり返して複数）"},
    {"--password-stdin", {}, kNone, {}, "subscribe --caldav、refresh: パスワードを標準入力の1行目から"},
    {"--on", {}, kNone, {}, "subscription: 購読の予定を載せる"},
    {"--off", {}, kNone, {}, "subscription: 購読の予定を載せない（購読は残す）"}, kHelp};
// The first member is a whole usage form and not a single operand. These rows come before the
// options in the help, through the last member of the events entry.
constexpr Row kEventsOperands[]
    = {{"import ファイル.ics", "ほかのプログラムが書き出した予定を合わせる（同じ UID は置き換え）"},
        {"add 日付 名前", "日付（YYYY-MM-DD）に終日の予定を足し、その UID を表示する"},
        {"list [年 [月]]", "予定の一覧。年があれば、その年（月）の日ごとに「日付<TAB>名前<TAB>UID」"},
        {"remove UID", "その予定を消す"},
        {"subscribe アドレス", "https://、http://、webcal:// の iCalendar のカレンダーを購読し、取得する"},
        {"subscriptions", "購読の一覧: 名前、色、オン/オフ、最後に取得した時、最後の問題、アドレス（一部）"},
        {"subscription 名前", "購読のオン/オフ、色、名前を変える"}, {"unsubscribe 名前", "購読を取り消す"},
        {"refresh [名前]", "購読を今すぐ取得し直す（名前がなければすべて）"}};
// The entries are copied from the shared constants, so a change to one of those reaches every
// command that lists it. The order here is the order in the help.
constexpr OptionEntry kRenderOptions[] = {kLayout, kYear, kMonth, kScreen, kStyle, kEra, kKoyomi, kCellNotes,
    kPosition, kFocus, kToday, kImprint, kImprintLogo, kAbroad, kHelp};
constexpr Row kRenderOperands[]
    = {{"画像", "重ねる写真"}, {"出力", "書き出すファイル（.png、.jpg、.jpeg、.webp、または -）"}};
// Options whose choices or defaults differ for print, such as --layout with twelve and desk, are
// written out here in place of the shared ones. The texts name the layout or style an option
// applies to, as one list covers them all.
constexpr OptionEntry kPrintOptions[] = {
    {"--layout", {}, kChoice, "month|year|twelve|desk",
        "1か月、12か月の配置の1ページ、12ページの壁掛け、または卓上カレンダー"},
    kYear, kMonth, {"--start-month", {}, kWord, "月", "twelve の最初の月（既定 1）"},
    {"--fiscal-year", {}, kNone, {}, "twelve を年度で: 4月から翌年3月まで、表紙と一覧の題は「2027年度」"},
    {"--style", {}, kChoice, "classic|legible|wall", "見た目（twelve の既定 wall、ほかは classic）"}, kEra,
    kKoyomi, kCellNotes, kPosition, kFocus, kToday,
    {"--cover", {}, kNone, {}, "twelve の前に表紙を付ける（wall では写真全体と題）"},
    {"--cover-photo", {}, kWord, "画像", "wall の表紙の写真（既定は最初の月の写真。表紙を付ける）"},
    {"--title", {}, kWord, "題", "wall の表紙の題（既定「2027年 カレンダー」。表紙を付ける）"},
    {"--paper", {}, kWord, "用紙",
        "twelve の用紙: A4（PDF の既定）、A3、B4、B5、Letter、Tabloid。desk のカード: "
        "hagaki（148x100、既定）、"
        "cd（126x110）、a5（210x148）、b6（182x128）か 幅x高さmm"},
    {"--months-per-card", {}, kChoice, "1|2", "desk の1枚のカードの月（2: 2か月を横に並べる）"},
    {"--imposition", {}, kChoice, "A4|A3|Letter",
        "desk のカードを家庭のプリンターの用紙に載るだけ並べ、切るためのトンボを付ける"},
    {"--orientation", {}, kChoice, "portrait|landscape", "wall の全ページの向き（既定 portrait）"},
    {"--week-start", {}, kChoice, "sunday|monday", "wall の週の始まり（既定 sunday）"},
    {"--overview", {}, kChoice, "first|last|none", "wall の12か月一覧のページ（既定 last: 裏表紙）"},
    {"--bleed", {}, kWord, "MM", "印刷所向けの塗り足し（ふつう 3）。トンボと TrimBox・BleedBox を付ける"},
    {"--hanging", {}, kNone, {}, "上にひも・リング綴じの余白を残す"},
    {"--rows", {}, kChoice, "5|6", "wall の週の行（既定 5: 6週目は 23/30・24/31 のように5行目と分け合う）"},
    {"--marks", {}, kChoice, "western|japanese",
        "塗り足しのトンボ: western（角だけ、既定）か japanese（二重の角トンボとセンタートンボ）"},
    kImprint, kImprintLogo,
    {"--imprint-csv", {}, kWord, "ファイル.csv",
        "twelve の名入れを顧客ごとに: 1行に1つの PDF を --pdf のフォルダーへ（見出し行の列 "
        "name、address、tel、logo、file。file が PDF の名前）"},
    kAbroad,
    {"--print-shop", {}, kNone, {},
        "印刷所にそのまま渡せる PDF/X-4（出力インテント付き、黒と灰色は K 版だけ、"
        "塗り足しの既定 3）。300 ppi に足りない写真はその月を知らせる"},
    {"--calendar", {}, kWord, "ファイル",
        "保存したカレンダー（.solnea-calendar）を印刷する（ほかは --pdf だけ）"},
    {"--pdf", {}, kWord, "出力.pdf", "プリンターを使わず PDF に書く"}, kHelp};
constexpr Row kPrintOperands[] = {{"画像...", "重ねる写真（twelve では全部の月に1つか、各月に1つずつ12）"}};
// These options may be left out, unlike --layout and --year in the synopsis of render, so the
// texts state what is used instead. The choices of --position are taken from kPosition, which
// keeps both commands to the same words; the help sentence is separate and has to be edited by
// hand.
constexpr OptionEntry kWallpaperOptions[]
    = {{"--layout", {}, kChoice, "month|year", "1か月か12か月の配置（既定は前に使った配置）"},
        {"--year", {}, kWord, "年", "カレンダーの年（既定は今年）"},
        {"--month", {}, kWord, "月", "月（既定は今月）"},
        {"--style", {}, kChoice, "classic|legible|wall",
            "カレンダーの見た目（既定は画面用の板、classic はプレビューと同じカレンダー）"},
        kEra, kKoyomi,
        {"--notes", {}, kWord, "種類,…",
            "1か月の各日に添える覚え: zassetsu（雑節）、gyoji（行事）、events（予定）、"
            "kichijitsu（吉日）、none（既定は「予定…」で選んだもの）"},
        kToday,
        {"--position", {}, kChoice, "位置",
            "カレンダーの位置: "
            "auto（写真の静かな所）、top-left、top-right、bottom-left、bottom-right、"
            "bottom",
            kPosition.choices},
        kFocus, {"--week-start", {}, kChoice, "sunday|monday", "週の始まり（既定は日曜）"},
        {"--screen", {}, kWord, "幅x高さ", "画面がないときに描く大きさ"}, kHelp};
constexpr Row kWallpaperOperands[] = {{"画像", "重ねる写真（省くと前に使った画像）"}};
// commandHelpText prints no page for the window, so these entries serve lookups by findOption, and
// programHelpText writes its own rows for both words.
constexpr OptionEntry kWindowOptions[] = {kHelp, {"--version", {}, kNone, {}, "版と使用許諾を表示する"}};
constexpr Row kWindowOperands[] = {{"画像", "選んだ状態で開く画像"}};

// The members are name, part, synopsis, summary, details, options, operands and, for events, the
// flag that puts operands first. The order of entries is the order in the program help. Names must
// differ, since the first match wins, and the entry with the empty name stands for the window and
// has to stay, because programHelpText relies on finding it.
constexpr CommandEntry kCommands[] = {
    {"cal", CommandPart::Text, "[オプション]... [年 [月]]",
        "その月（月がなければ12か月、年もなければ今月）のカレンダー",
        "祝日と休日を「月日 名前」で1行ずつ続け、そのあとに予定（--notes で選んだ覚え）を続けます。\n"
        "予定のある日には印を付けます（端末では下線、ほかでは日の後の *）。端末では今日を反転します。\n"
        "色は端末に出すときだけ付けます（NO_COLOR があれば付けません）。\n"
        "0以下の年は -- の後に書きます（solnea cal -- -660）。",
        kCalOptions, kCalOperands},
    {"holidays", CommandPart::Text, "[オプション]... 年", "その年の祝日と休日（日付<TAB>名前）",
        "1行に1つ「YYYY-MM-DD<TAB>名前」で日付の順に表示します。振替休日と国民の休日は法律のとおり"
        "「休日」です。",
        kHolidaysOptions, kHolidaysOperands},
    {"table", CommandPart::Text, "[--rules law|classic] 年 月", "月表: 日数、続いて各日の「日 列 種別」",
        "列は 1（日曜日）から 7（土曜日）、種別は 0 平日、1 土曜日、2 日曜日、3 祝日です。", kTableOptions,
        kTableOperands},
    {"days", CommandPart::Text, "[オプション]... 年 [月]",
        "1日1行の暦（和暦・旧暦・六曜・二十四節気・雑節・行事・予定）",
        "見出し行に続けて、日付、曜日、種別、祝日、和暦、旧暦、六曜、節気、雑節、行事、予定をタブ区切りで"
        "表示します。同じ日に複数あれば「・」でつなぎます。--notes で選ばなかった種類は空欄です。",
        kDaysOptions, kDaysOperands},
    {"events", CommandPart::Text, "import|add|list|remove|subscribe|subscriptions|refresh …",
        "自分の予定（誕生日、記念日、旅行など）を iCalendar のファイルで扱う",
        "  solnea events import ファイル.ics\n"
        "  solnea events add 日付 名前 [--yearly|--monthly|--weekly] [--end 日付] [--birthday]\n"
        "  solnea events list [年 [月]]\n"
        "  solnea events remove UID\n"
        "  solnea events subscribe アドレス [--name 名前] [--color 色]\n"
        "  solnea events subscribe --caldav アドレス --user 名前 [--calendar 名前]...\n"
        "                          [--password-stdin]\n"
        "  solnea events subscriptions\n"
        "  solnea events subscription 名前 [--on|--off] [--color 色] [--name 新しい名前]\n"
        "  solnea events unsubscribe 名前\n"
        "  solnea events refresh [名前] [--password-stdin]\n"
        "予定は $XDG_DATA_HOME/solnea/events.ics（なければ ~/.local/share/solnea/events.ics）に入ります。"
        "ほかのカレンダーのプログラムでも開ける標準の形式で、いつも丸ごと置き換えて書きます。"
        "時刻のある予定は、このコンピューターのタイムゾーン（TZ）での日付に載ります。"
        "購読したカレンダーは subscriptions/ に1つずつ写しを置き、自分の予定と並べてその色で載せます。"
        "写しは1日に1度（壁紙の毎日の描き直しとウィンドウの起動で）取得し直し、取得できない時は前の写しを"
        "使います。購読のアドレスは秘密として扱い、本人だけが読める一覧にだけ書き、表示では伏せます。"
        "CalDAV のパスワードはデスクトップの鍵の保管庫（Secret Service）に入れ、ファイルには書きません。",
        kEventsOptions, kEventsOperands, true},
    {"render", CommandPart::Drawing, "--layout month|year --year 年 [オプション]... 画像 出力",
        "プレビューの内側を画面なしで画像に描く",
        "出力の形式は名前で決まります: .png、.jpg/.jpeg、.webp。- なら PNG を標準出力に書きます。"
        "書き込みは一時ファイルを経由するので、失敗しても元のファイルは残ります。",
        kRenderOptions, kRenderOperands},
    {"print", CommandPart::Drawing, "--layout month|year|twelve|desk --year 年 [オプション]... 画像...",
        "既定のプリンター（または PDF）に印刷",
        "month と year は1ページ、twelve は12か月を1か月1ページで印刷します（見た目の既定は wall: "
        "写真を上に、月を白い紙に）。desk は卓上カレンダーで、1か月（または2か月）を1枚のカードに、"
        "表紙、1月…12月の順に印刷します。"
        "--calendar で、12か月のウィンドウが保存したカレンダー（.solnea-calendar）をそのまま印刷します。"
        "PDF は一時ファイルを経由するので、失敗しても元のファイルは残ります。",
        kPrintOptions, kPrintOperands},
    {"wallpaper", CommandPart::Drawing, "[--layout month|year] [オプション]... [画像]",
        "カレンダーを重ねた写真をデスクトップの壁紙にする",
        "「壁紙に設定」と同じく、画面の画素数ちょうどで描いた絵を temp.bmp に書いて壁紙にします。"
        "見た目は画面用のもの（写真の静かな所に置いた板のカレンダー、今日の印）で、--style classic "
        "ならプレビューと"
        "同じカレンダーです。"
        "モニターごとに壁紙を持てるデスクトップ（Xfce、KDE Plasma）では、各モニターにその大きさの絵を"
        "描きます。",
        kWallpaperOptions, kWallpaperOperands},
    {{}, CommandPart::Window, "[画像]", "ウィンドウを開く（画像があれば、それを選んで）",
        "Qt のオプション（-style 名前、-platform 名前 など）はウィンドウに渡ります。", kWindowOptions,
        kWindowOperands},
};

// A string_view does not turn into a std::string by itself, so the joins and table rows below ask
// for the copy by this short name.
std::string text(std::string_view s)
{
    return std::string(s);
}

// "-h, --help", "--layout month|year": the option as the help shows it.
std::string optionWords(const OptionEntry &o)
{
    // The short form comes first when there is one; an entry without it starts directly with the
    // long name.
    std::string words = o.shortName.empty() ? text(o.name) : text(o.shortName) + ", " + text(o.name);
    if (o.value != OptionValue::None)
        words += " " + text(o.valueName);
    return words;
}

} // namespace

// The span refers to the constant array, so neither it nor pointers to its entries expire.
std::span<const CommandEntry> commandTable()
{
    return kCommands;
}

// Compares the whole name, with no abbreviations. An empty name finds the window entry, and a word
// that is no command gives null.
const CommandEntry *findCommand(std::string_view name)
{
    for (const CommandEntry &c : commandTable()) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

// Matches the long or the short form within one command, so "-m" is found for cal but not for
// days. word has to be the bare option: a form such as --opt=value does not match.
const OptionEntry *findOption(const CommandEntry &command, std::string_view word)
{
    for (const OptionEntry &o : command.options) {
        // Many entries have an empty short name. Without the emptiness test an empty word would
        // match the first of them.
        if (o.name == word || (!o.shortName.empty() && o.shortName == word))
            return &o;
    }
    return nullptr;
}

std::optional<CommandPart> commandPart(std::string_view command)
{
    // An empty command is caught before the lookup, which would return the window entry for it. No
    // command and an unknown command thus both give nullopt.
    const CommandEntry *c = command.empty() ? nullptr : findCommand(command);
    return c ? std::optional(c->part) : std::nullopt;
}

// Builds the page for the whole program: usage line, introduction, one row per command, the common
// options, then the details of the window and the exit codes.
std::string programHelpText()
{
    // Dereferenced without a test, which holds as long as kCommands has its entry with the empty
    // name.
    const CommandEntry &window = *findCommand({});
    HelpTable table(2, 24);
    table.addRow("solnea " + text(window.synopsis), text(window.summary));
    for (const CommandEntry &c : commandTable()) {
        // The window has already been given the first row.
        if (c.part == CommandPart::Window)
            continue;
        // One short row each, the operands of the calendar commands: the command's own --help
        // lists all its words.
        std::string_view operands = c.synopsis;
        // Cuts the leading option part so that the operands remain: "[オプション]... 年 [月]" becomes "年
        // [月]". The trailing space belongs to the pattern, and a synopsis that starts differently
        // is left whole.
        for (std::string_view options : {"[オプション]... ", "[--rules law|classic] "}) {
            if (operands.starts_with(options))
                operands.remove_prefix(options.size());
        }
        // size counts bytes, and each of these characters takes 3 in UTF-8. The longest calendar
        // form, "[年 [月]]", has 11 and is kept, while the subcommand list of events is far over 12
        // and becomes an ellipsis. Drawing commands get the ellipsis whatever their length.
        if (c.part != CommandPart::Text || operands.size() > 12)
            operands = "…";
        table.addRow("solnea " + text(c.name) + " " + text(operands), text(c.summary));
    }
    table.addRow("solnea [コマンド] --help", "使い方（コマンドがあれば、その説明）");
    table.addRow("solnea --version", "版と使用許諾を表示する");
    table.addRow("", "");
    // The four command names are written by hand, so they must be extended if another command
    // takes kRules.
    table.addRow(optionWords(kRules), "cal・holidays・table・days の" + text(kRules.help));
    table.addRow("--", "以降の語はすべて引数（solnea cal -- -660）");
    return "使い方: solnea [コマンド] [引数]\n"
        + wrapText(
            "写真に日本のカレンダーを重ねるプログラムです。引数がなければウィンドウを開きます。", kHelpWidth)
        + "\n" + table.text() + "\n" + wrapText(window.details, kHelpWidth)
        + wrapText("--opt 値 と --opt=値 はどのコマンドでも同じです。"
                   "終了ステータス: 0 成功、1 実行時の失敗、2 使い方の誤り。",
            kHelpWidth);
}

// Gives the page of one command, or nullopt for an unknown name and for the window, so the caller
// has to test the result.
std::optional<std::string> commandHelpText(std::string_view command)
{
    const CommandEntry *c = findCommand(command);
    if (!c || c->part == CommandPart::Window)
        return std::nullopt;
    HelpTable table;
    // Called exactly once per page, before or after the options depending on operandsFirst, so the
    // operand rows appear one time in either layout.
    const auto addOperands = [&] {
        for (const auto &[first, second] : c->operands)
            table.addRow(text(first), text(second));
    };
    if (c->operandsFirst)
        addOperands();
    for (const OptionEntry &o : c->options) {
        // Left out here and added after everything else, so --help closes the list for each
        // command.
        if (o.name != "--help")
            table.addRow(optionWords(o), text(o.help));
    }
    if (!c->operandsFirst)
        addOperands();
    table.addRow(optionWords(kHelp), text(kHelp.help));
    const std::string usage = "使い方: solnea " + text(c->name) + " ";
    // The synopsis and summary come first, then the details if there are any, and the table after
    // an empty line. The full stop is added here, so summaries in kCommands are written without
    // one.
    return wrapText(usage + text(c->synopsis), kHelpWidth, 8, Breaks::Words)
        + wrapText(text(c->summary) + "。", kHelpWidth)
        + (c->details.empty() ? "" : wrapText(c->details, kHelpWidth)) + "\n" + table.text();
}

// SOLNEA_VERSION has to be a string literal, because it is joined to its neighbours as adjacent
// literals during compilation. A number or a variable would not compile here.
std::string versionText()
{
    return "solnea " SOLNEA_VERSION "\n"
           "Copyright (C) 2026-2027 ソルネアの開発者（Solnea developers）\n"
           "使用許諾 GPLv3+: GNU GPL バージョン3以降 <https://gnu.org/licenses/gpl.html>\n"
           "これはフリーソフトウェアです。自由に変更し、再配布できます。\n"
           "法律の許す限り、何の保証もありません。\n";
}

} // namespace solnea
