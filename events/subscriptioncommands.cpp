// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/subscriptioncommands.h"

#include "events/caldavsubscribe.h"
#include "events/commandanswer.h"
#include "events/eventfilelocation.h"
#include "events/eventstore.h"
#include "events/subscriptionchanges.h"
#include "events/subscriptionlist.h"
#include "events/subscriptionrefresh.h"

#include <algorithm>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <unistd.h>

namespace solnea {

namespace {

using events::failure;
using events::kBadUsage;
using events::kFailure;
using events::kSuccess;
using events::usage;

// Carries out the subcommands that add, show, drop, refresh and change subscriptions. The words
// are parsed once by readWords into a Words; if its error is set the run ends there with a usage
// error, otherwise one Commands method takes over. That method refuses words that do not fit its
// subcommand, works on the list in m_folder, prints results to m_out and trouble to m_err, and
// returns the exit code. No loaded list is shared between methods: whatever another function has
// written to disk is read again through a fresh SubscriptionList.
struct Words {
    std::vector<std::string> positional;
    std::optional<std::string> name, colour;
    std::optional<bool> on;
    std::optional<std::string> caldav, user;
    std::vector<std::string> calendars;
    bool passwordStdin = false;
    std::string error;
};

// options says whether the subcommand takes options at all; without them a longer word starting
// with a dash is an error. Reading stops at the first bad word and leaves the other fields half
// filled, so error has to be looked at before anything else.
Words readWords(const std::vector<std::string> &args, bool options)
{
    Words w;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // Takes both spellings: "--name X" gives X and moves i past it, "--name=X" gives what
        // follows the equals sign. nullopt means the option was the last word. The next word is
        // taken whatever it looks like, so "--name --on" asks for the name "--on".
        const auto value = [&](std::string_view option) -> std::optional<std::string> {
            if (a == option)
                return i + 1 < args.size() ? std::optional(args[++i]) : std::nullopt;
            const std::string prefix = std::string(option) + "=";
            if (a.rfind(prefix, 0) == 0)
                return a.substr(prefix.size());
            return std::nullopt;
        };
        // Everything after this word is an operand, even with a leading dash. It is tested ahead
        // of the options switch, so subcommands without options can still name a subscription such
        // as "-old".
        if (a == "--") {
            w.positional.insert(w.positional.end(), args.begin() + std::ptrdiff_t(i) + 1, args.end());
            break;
        }
        // An empty word and a lone "-" are too short to be options and count as operands.
        if (!options || a.size() < 2 || a[0] != '-') {
            if (a.size() > 1 && a[0] == '-') {
                w.error = "不明なオプションです: " + a;
                return w;
            }
            w.positional.push_back(a);
        } else if (a == "--password-stdin") {
            w.passwordStdin = true;
        } else if (a == "--caldav" || a.rfind("--caldav=", 0) == 0 || a == "--user"
            || a.rfind("--user=", 0) == 0 || a == "--calendar" || a.rfind("--calendar=", 0) == 0) {
            // Cuts "--user=x" down to "--user". Without an equals sign find() gives npos and
            // substr() keeps the whole word.
            const std::string option = a.substr(0, a.find('='));
            const auto given = value(option);
            // "--calendar=" with nothing behind it is refused just like a missing value, so a
            // field that is set is never empty.
            if (!given || given->empty()) {
                w.error = option
                    + (option == "--caldav" ? " の後に CalDAV サーバーのアドレスを指定してください"
                            : option == "--user" ? " の後にユーザー名を指定してください"
                                                 : " の後にカレンダーの名前を指定してください");
                return w;
            }
            // A repeated --caldav or --user replaces the earlier one, while each --calendar is
            // added to the list.
            if (option == "--caldav")
                w.caldav = given;
            else if (option == "--user")
                w.user = given;
            else
                w.calendars.push_back(*given);
        } else if (a == "--on" || a == "--off") {
            // Stays unset when neither word is given, which lets the methods tell "not asked" from
            // "off". The last of several wins.
            w.on = a == "--on";
        } else if (a == "--name" || a.rfind("--name=", 0) == 0) {
            w.name = value("--name");
            if (!w.name || w.name->empty()) {
                w.error = "--name の後に購読の名前を指定してください";
                return w;
            }
        } else if (a == "--color" || a.rfind("--color=", 0) == 0) {
            const auto text = value("--color");
            // A missing word and an unknown colour both end up as nullopt and share the message
            // below, which lists the names the palette knows.
            w.colour = text ? parseColour(*text) : std::nullopt;
            if (!w.colour) {
                w.error = "--color の色は #rrggbb か " + colourNames() + " のどれかで指定してください";
                return w;
            }
        } else {
            w.error = "不明なオプションです: " + a;
            return w;
        }
    }
    return w;
}

// Whole seconds since 1970, the unit in which the list stores its times.
std::int64_t now()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

// What the subcommands share during one run. The streams and the client maker are held by
// reference, so an object must not outlive the arguments it was built from.
class Commands
{
public:
    Commands(std::ostream &out, std::ostream &err, const std::string &eventsPath, const HttpClientMaker &http,
        const CalDavServices &caldav)
        : m_out(out)
        , m_err(err)
        , m_folder(subscriptionFolder(eventsPath))
        , m_http(http)
        , m_caldav(caldav)
    { }

    int subscribe(const Words &w);
    int list(const Words &w);
    int unsubscribe(const Words &w);
    int refresh(const Words &w);
    int change(const Words &w);

private:
    // Makes the network client on first use and keeps it, so subcommands that never fetch do not
    // need one. Returns nullptr when there is no maker or the maker gives none; callers must test
    // for that. The message here covers only the missing maker, and a maker that fails has m_err
    // to write its own reason to.
    HttpClient *client()
    {
        if (!m_client && m_http)
            m_client = m_http(m_err);
        else if (!m_http)
            m_err << "solnea: ネットワークで取得する部分がありません\n";
        return m_client.get();
    }
    // Reads the list from disk each time, as the entry was just written by another function. Gives
    // an empty string when the list cannot be read or the id is gone.
    std::string nameOf(const std::string &id) const
    {
        SubscriptionList list(m_folder);
        std::string error;
        const Subscription *s = list.load(error) ? list.findId(id) : nullptr;
        return s ? s->name : std::string();
    }

    std::ostream &m_out;
    std::ostream &m_err;
    std::string m_folder;
    const HttpClientMaker &m_http;
    // A copy, unlike m_http, so the caller's default argument may be a temporary.
    CalDavServices m_caldav;
    std::unique_ptr<HttpClient> m_client;
};

// Two separate ways: with --caldav everything is handed to subscribeCalDav, otherwise the single
// operand is the address of a calendar file. The second way puts the entry on the list first and
// fetches afterwards, so a server that does not answer still leaves something for a later refresh
// to try.
int Commands::subscribe(const Words &w)
{
    if (w.caldav) {
        if (!w.positional.empty())
            return usage(m_err, "--caldav のアドレスのほかに引数は要りません");
        if (w.on)
            return usage(m_err, "--on と --off は events subscription で使います");
        HttpClient *http = client();
        if (!http)
            return failure(m_err, "何も購読していません");
        // A user that was not given is passed on as an empty string; the name and colour stay
        // optional.
        CalDavSubscribeWords words {
            *w.caldav, w.user.value_or(""), w.calendars, w.name, w.colour, w.passwordStdin};
        return subscribeCalDav(
            words, m_out, m_err, m_folder, *http, m_caldav, {std::cin, ::isatty(0) == 1, 0}, now());
    }
    // Only reached without --caldav. These words would otherwise be dropped without a sign, so
    // they are refused before anything is written.
    if (w.user || !w.calendars.empty())
        return usage(m_err, "--user と --calendar は --caldav と使います");
    if (w.passwordStdin)
        return usage(m_err, "--password-stdin は --caldav の購読と refresh で使います");
    if (w.positional.size() != 1)
        return usage(m_err,
            w.positional.empty() ? "購読するカレンダーのアドレス（https://、webcal:// …）を指定してください"
                                 : "引数が多すぎます");
    if (w.on)
        return usage(m_err, "--on と --off は events subscription で使います");
    const std::string &address = w.positional.front();
    // Checked before the list is touched. The message shows the address masked even here, as a
    // mistyped one can still carry its key.
    if (!fetchedAddress(address))
        return usage(m_err,
            "アドレスは https://、http://、webcal:// のどれかで始めてください: " + maskedAddress(address));
    std::string error;
    const std::optional<std::string> id = addSubscription(m_folder, address, w.name, w.colour, error);
    if (!id)
        return failure(m_err, error);
    // Without --name the entry got its name while being added, so it is read back by id.
    const std::string name = w.name.value_or(nameOf(*id));
    m_out << "購読を加えました: " << name << "（" << maskedAddress(address) << "）\n";
    if (fetchedAddress(address)->starts_with("http://"))
        m_err << "solnea: 注意: http:// のアドレスは暗号化されず、途中で読まれることがあります。"
                 "https:// で使えるなら、そちらを購読してください\n";
    // From here on the subscription is on the list; a return with failure does not take it off
    // again.
    HttpClient *http = client();
    if (!http)
        return failure(m_err, "まだ取得していません（solnea events refresh でもう一度取得します）");
    SubscriptionRefresher refresher(m_folder, *http);
    // Refreshed by id, as the first fetch may rename the entry after the calendar. For the same
    // reason the messages below use report.name and not the name printed above.
    RefreshReport report = refresher.refresh(*id, now());
    for (const std::string &warning : report.warnings)
        m_err << "solnea: 注意: 購読「" << report.name << "」: " << warning << '\n';
    if (report.result == RefreshResult::Failed) {
        m_err << "solnea: " << report.text() << '\n'
              << "solnea: 購読は残しました。solnea events refresh " << report.name << " でもう一度取得し、"
              << "solnea events unsubscribe " << report.name << " で取り消せます\n";
        return kFailure;
    }
    m_out << report.text() << '\n';
    return kSuccess;
}

// One line per subscription with six fields between tabs: name, colour, on or off, time of the
// last good copy, the problem or "-", and the masked address. Scripts may split on the tabs, so
// the order matters.
int Commands::list(const Words &w)
{
    if (!w.positional.empty())
        return usage(m_err, "引数が多すぎます");
    SubscriptionList list(m_folder);
    std::string error;
    if (!list.load(error))
        return failure(m_err, error);
    std::ostringstream text;
    for (const Subscription &s : list.items()) {
        text << oneLine(s.name) << '\t' << s.colour << '\t' << (s.enabled ? "オン" : "オフ") << '\t'
             << localTimeText(s.lastGood) << '\t' << (s.problem.empty() ? "-" : oneLine(s.problem)) << '\t'
             << maskedAddress(s.address) << '\n';
    }
    m_out << text.str();
    return kSuccess;
}

int Commands::unsubscribe(const Words &w)
{
    if (w.positional.size() != 1)
        return usage(m_err,
            w.positional.empty()
                ? "取り消す購読の名前を指定してください（solnea events subscriptions で一覧）"
                : "引数が多すぎます");
    std::string error;
    if (!removeSubscriptionWithPassword(m_folder, w.positional.front(), m_caldav, error, m_err))
        return failure(m_err, error);
    m_out << "購読を取り消しました: " << w.positional.front() << '\n';
    return kSuccess;
}

// Without a name it refreshes the subscriptions that are on; a named one is refreshed even when it
// is off. Having nothing to refresh counts as success.
int Commands::refresh(const Words &w)
{
    if (w.positional.size() > 1)
        return usage(m_err, "引数が多すぎます");
    // readWords accepts the options of all three option-taking subcommands alike, so those that
    // mean nothing here are turned away by hand.
    if (w.on || w.name || w.colour || w.caldav || w.user || !w.calendars.empty())
        return usage(m_err, "refresh に使えるオプションは --password-stdin だけです");
    SubscriptionList list(m_folder);
    std::string error;
    if (!list.load(error))
        return failure(m_err, error);
    std::vector<std::string> ids;
    if (w.positional.empty()) {
        for (const Subscription &s : list.items()) {
            if (s.enabled)
                ids.push_back(s.id);
        }
        if (ids.empty()) {
            m_out << "更新する購読はありません（solnea events subscribe で加えます）\n";
            return kSuccess;
        }
    } else if (const Subscription *s = list.find(w.positional.front())) {
        ids.push_back(s->id);
    } else {
        return failure(m_err, "その名前の購読はありません: " + w.positional.front());
    }
    // A password given now serves this run only, and only the one server and user it is for: it
    // never goes to another server.
    CalDavServices caldav = m_caldav;
    if (w.passwordStdin) {
        // Finds the one server and user the password can belong to. Only CalDAV entries about to
        // be refreshed count: with two on the same server for the same user the key matches and
        // the loop goes on, with two different users the command stops and asks for a name.
        std::optional<SecretKey> key;
        for (const Subscription &s : list.items()) {
            if (s.kind != "caldav" || std::find(ids.begin(), ids.end(), s.id) == ids.end())
                continue;
            const SecretKey k {calDavServer(s.address), s.value("user")};
            if (key && (key->server != k.server || key->user != k.user))
                return usage(m_err,
                    "--password-stdin "
                    "のパスワードは1つのサーバーとユーザーの分です。購読の名前を指定してください");
            key = k;
        }
        if (!key)
            return usage(m_err, "--password-stdin は CalDAV の購読を更新する時に使います");
        caldav.passwordFor = key;
        std::string password;
        // Read only after the checks above, so a usage error appears without waiting for input.
        if (!std::getline(std::cin, password) || password.empty())
            return failure(m_err, "--password-stdin なのに標準入力にパスワードの行がありません");
        // getline removes the line feed but leaves the carriage return of a line ended the CRLF
        // way, which would otherwise become part of the password.
        if (password.back() == '\r')
            password.pop_back();
        caldav.password = std::move(password);
    }
    bool missing = false;
    // Ids and not names are passed on, as a refresh can rename an entry. The local caldav outlives
    // the call, which takes it by pointer.
    for (const RefreshReport &report : refreshSubscriptions(m_folder, ids, m_http, now(), nullptr, &caldav)) {
        for (const std::string &warning : report.warnings)
            m_err << "solnea: 注意: 購読「" << report.name << "」: " << warning << '\n';
        if (report.result == RefreshResult::Updated || report.result == RefreshResult::Unchanged)
            m_out << report.text() << '\n';
        else
            m_err << "solnea: 注意: " << report.text() << '\n';
        // Set only for a subscription with no copy to show. One that kept its old copy gets a
        // notice on m_err, yet the exit code stays 0: three kept and one failed give 1, four kept
        // give 0.
        missing = missing || report.result == RefreshResult::Failed;
    }
    if (missing)
        m_err << "solnea: 予定がまだ1度も取得できていない購読があります\n";
    return missing ? kFailure : kSuccess;
}

// Changes only what was given: on, colour and name go on as optionals, and an unset one means
// leave as it is.
int Commands::change(const Words &w)
{
    if (w.positional.size() != 1)
        return usage(m_err, w.positional.empty() ? "購読の名前を指定してください" : "引数が多すぎます");
    if (!w.on && !w.colour && !w.name)
        return usage(m_err, "--on、--off、--color、--name のどれかを指定してください");
    if (w.caldav || w.user || !w.calendars.empty() || w.passwordStdin)
        return usage(m_err, "--caldav、--user、--calendar、--password-stdin は subscribe で使います");
    std::string error;
    if (!changeSubscription(m_folder, w.positional.front(), {w.on, w.colour, w.name}, error))
        return failure(m_err, error);
    SubscriptionList list(m_folder);
    // Shows the entry as it now stands on disk, looked up under the new name if it was renamed.
    // The change is already made, so a list that cannot be read here only costs the printed line
    // and not the exit code.
    if (list.load(error)) {
        if (const Subscription *s = list.find(w.name.value_or(w.positional.front())))
            m_out << s->name << ": " << (s->enabled ? "オン" : "オフ") << '\t' << s->colour << '\n';
    }
    return kSuccess;
}

} // namespace

// These names must match the branches of runSubscriptionCommand, which has no answer for an
// unknown one and treats it as "subscription".
bool isSubscriptionCommand(const std::string &sub)
{
    return sub == "subscribe" || sub == "subscriptions" || sub == "unsubscribe" || sub == "refresh"
        || sub == "subscription";
}

int runSubscriptionCommand(const std::string &sub, const std::vector<std::string> &args, std::ostream &out,
    std::ostream &err, const std::string &eventsPath, const HttpClientMaker &http,
    const CalDavServices &caldav)
{
    // For "subscriptions" and "unsubscribe" this is false, so readWords refuses any option before
    // a method is called.
    const bool options = sub == "subscribe" || sub == "subscription" || sub == "refresh";
    const Words w = readWords(args, options);
    if (!w.error.empty())
        return usage(err, w.error);
    Commands commands(out, err, eventsPath, http, caldav);
    if (sub == "subscribe")
        return commands.subscribe(w);
    if (sub == "subscriptions")
        return commands.list(w);
    if (sub == "unsubscribe")
        return commands.unsubscribe(w);
    if (sub == "refresh")
        return commands.refresh(w);
    // What is left is "subscription", provided the caller asked isSubscriptionCommand first.
    return commands.change(w);
}

} // namespace solnea
