// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/caldavsubscribe.h"

#include "events/commandanswer.h"
#include "events/subscriptionlist.h"
#include "events/subscriptionrefresh.h"

#include <algorithm>
#include <ctime>
#include <istream>
#include <ostream>
#include <sstream>
#include <termios.h>
#include <unistd.h>

namespace solnea {

namespace {

using events::failure;
using events::kBadUsage;
using events::kFailure;
using events::kSuccess;
using events::usage;

// One line of input, without its line end.
bool readLine(std::istream &in, std::string &line)
{
    // A last line without a line end still counts; false comes only when the input ends or fails
    // before giving any character.
    if (!std::getline(in, line))
        return false;
    // getline removes only the '\n', so a line ending in CR LF would otherwise leave '\r' at the
    // end of a password or a number.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// The password typed on a terminal, not shown while it is typed.
bool readHidden(CalDavPrompt &prompt, std::ostream &err, const std::string &question, std::string &line)
{
    // Echo off before the question shows: what is typed after it is never shown.
    termios was {};
    // Fails when inputFd is not a terminal; the line is then read without touching any terminal
    // settings.
    const bool quiet = ::tcgetattr(prompt.inputFd, &was) == 0;
    if (quiet) {
        // Only the copy is changed, so that was can put back exactly the settings found. TCSAFLUSH
        // also drops input typed before the switch.
        termios hidden = was;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(prompt.inputFd, TCSAFLUSH, &hidden);
    }
    err << question << std::flush;
    const bool ok = readLine(prompt.in, line);
    // Restored before the result is looked at, so the shell gets its echo back even when the read
    // failed.
    if (quiet)
        ::tcsetattr(prompt.inputFd, TCSAFLUSH, &was);
    // The Enter key was not echoed either, so without this the next message would continue on the
    // question's line.
    err << '\n';
    return ok;
}

// Cuts at spaces, commas and tabs. Runs of them give no empty words: "1, 3" becomes "1" and "3", a
// blank line an empty list.
std::vector<std::string> split(const std::string &text)
{
    std::vector<std::string> words;
    std::string word;
    // The added space ends the last word, which would otherwise never be pushed.
    for (char c : text + " ") {
        if (c == ' ' || c == ',' || c == '\t') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

// The last path part of a calendar's address, which --calendar accepts beside its name. Trailing
// slashes go first: "/cal/work/" gives "work". Without any slash rfind gives npos, npos + 1 wraps
// to 0, and the whole text comes back.
std::string lastSegment(const std::string &url)
{
    std::string path = url;
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path.substr(path.rfind('/') + 1);
}

std::string namesOf(const std::vector<CalDavCalendar> &calendars)
{
    std::string names;
    for (const CalDavCalendar &c : calendars)
        names += (names.empty() ? "" : "、") + c.name;
    return names;
}

// The calendars chosen by --calendar, by the numbers typed on a terminal, or the only one there
// is; empty after a message.
std::optional<std::vector<CalDavCalendar>> choose(const std::vector<CalDavCalendar> &calendars,
    const CalDavSubscribeWords &words, std::ostream &out, std::ostream &err, CalDavPrompt &prompt,
    int &status)
{
    std::vector<CalDavCalendar> chosen;
    // --calendar wins over asking, even on a terminal. One unknown name gives up the whole choice,
    // so nothing is subscribed by halves.
    if (!words.calendars.empty()) {
        for (const std::string &name : words.calendars) {
            const auto found = std::find_if(calendars.begin(), calendars.end(),
                [&](const CalDavCalendar &c) { return c.name == name || lastSegment(c.url) == name; });
            if (found == calendars.end()) {
                status = failure(err,
                    "そのカレンダーはサーバーにありません: " + name + "（あるのは " + namesOf(calendars)
                        + "）");
                return std::nullopt;
            }
            // Compared by address, since one calendar can be given twice, once by its name and
            // once by its last path part.
            if (std::none_of(chosen.begin(), chosen.end(),
                    [&](const CalDavCalendar &c) { return c.url == found->url; }))
                chosen.push_back(*found);
        }
        return chosen;
    }
    if (calendars.size() == 1)
        return calendars;
    // Without a terminal nobody can answer, so this ends as bad usage with the names to choose
    // from.
    if (!prompt.terminal) {
        status = usage(err,
            "カレンダーが " + std::to_string(calendars.size())
                + " つあります。--calendar 名前 で選んでください（" + namesOf(calendars) + "）");
        return std::nullopt;
    }
    for (std::size_t i = 0; i < calendars.size(); ++i)
        out << "  " << (i + 1) << ") " << calendars[i].name << '\n';
    out << "購読するカレンダーの番号（いくつでも、空白で区切って）: " << std::flush;
    std::string line;
    if (!readLine(prompt.in, line)) {
        status = failure(err, "カレンダーが選ばれませんでした。何も購読していません");
        return std::nullopt;
    }
    for (const std::string &word : split(line)) {
        std::size_t n = 0;
        // At most five digits, so stoul can neither throw nor overflow; signs and letters are
        // refused here too.
        const bool number = !word.empty() && word.size() < 6
            && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (number)
            n = std::stoul(word);
        // The range check must come before calendars[n - 1]: a 0 would wrap the index. With 3
        // calendars, 1 to 3 pass.
        if (!number || n < 1 || n > calendars.size()) {
            status = usage(
                err, "1 から " + std::to_string(calendars.size()) + " の番号で選んでください: " + word);
            return std::nullopt;
        }
        if (std::none_of(chosen.begin(), chosen.end(),
                [&](const CalDavCalendar &c) { return c.url == calendars[n - 1].url; }))
            chosen.push_back(calendars[n - 1]);
    }
    // A line of nothing but separators gives no words and so reaches this point without an error
    // from the loop.
    if (chosen.empty()) {
        status = failure(err, "カレンダーが選ばれませんでした。何も購読していません");
        return std::nullopt;
    }
    return chosen;
}

} // namespace

// Runs in a fixed order: check the words, get the password, find and choose calendars, keep the
// password, save the list, fetch. The checks that need no server come first, and nothing is
// written to the list until a choice is made. A failed first fetch leaves its subscription in
// place but still makes the result kFailure.
int subscribeCalDav(const CalDavSubscribeWords &words, std::ostream &out, std::ostream &err,
    const std::string &folder, HttpClient &http, CalDavServices services, CalDavPrompt prompt,
    std::int64_t now)
{
    std::string user = words.user;
    bool hadPassword = false;
    std::string inAddress;
    // From here on only the address without its user part is used, for messages as well as for
    // requests.
    const std::string url = withoutUserPart(words.url, &inAddress, &hadPassword);
    if (hadPassword)
        return usage(err,
            "アドレスにパスワードを書かないでください（保存も表示もしません）。--password-stdin で渡せます");
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
        return usage(err, "CalDAV のアドレスは https:// か http:// で始めてください: " + maskedAddress(url));
    // --user comes before a user name written in the address.
    if (user.empty())
        user = inAddress;
    if (user.empty())
        return usage(err, "--user で CalDAV のユーザー名を指定してください");
    // One name cannot tell several subscriptions apart.
    if (words.name && words.calendars.size() > 1)
        return usage(err, "--name はカレンダーを1つ選んだ時だけ使えます");

    // The password: given on standard input, else the keyring's, else typed on the terminal.
    const SecretKey key {calDavServer(url), user};
    std::unique_ptr<SecretStore> keyring;
    std::string keyringProblem;
    if (services.secrets) {
        // What the keyring code reports is caught here and not printed at once: it matters only if
        // the password cannot be had or kept, and then becomes part of that message.
        std::ostringstream said;
        keyring = services.secrets(said);
        keyringProblem = said.str();
    }
    std::string password, error;
    bool fromKeyring = false;
    if (words.passwordStdin) {
        if (!readLine(prompt.in, password) || password.empty())
            return failure(err, "--password-stdin なのに標準入力にパスワードの行がありません");
    } else if (keyring) {
        // NotFound is no problem to report; it just leaves the password empty, so the steps below
        // ask for it.
        const SecretStore::Outcome found = keyring->lookup(key, password, error);
        fromKeyring = found == SecretStore::Outcome::Done;
        if (found == SecretStore::Outcome::Unavailable || found == SecretStore::Outcome::Failed)
            keyringProblem = error;
    }
    // Reached with nothing from the keyring. --password-stdin never falls through to the question,
    // as its empty line was refused above.
    if (password.empty() && !words.passwordStdin) {
        if (!prompt.terminal) {
            if (!keyringProblem.empty())
                return failure(err,
                    keyringProblem
                        + "。パスワードは --password-stdin で、この実行の間だけ渡せます（保存はしません）");
            return failure(err, "パスワードを --password-stdin で渡してください（標準入力の1行目）");
        }
        if (!readHidden(prompt, err, "CalDAV のパスワード: ", password) || password.empty())
            return failure(err, "パスワードがありません。何も購読していません");
    }
    // The refresher gets the password through services, tied to this server and user.
    // calDavPassword looks there first, so the first fetch works even when the keyring cannot keep
    // the password.
    services.password = password;
    services.passwordFor = key;

    const int thisYear = calDavYear(now);
    std::unique_ptr<CalDavClient> client
        = services.client ? services.client(http, user, password, thisYear) : nullptr;
    if (!client) {
        forgetSecret(password);
        forgetSecret(*services.password);
        return failure(err, "CalDAV で取得する部分がありません");
    }
    std::vector<CalDavCalendar> found;
    const CalDavClient::Outcome o = client->discover(url, found, error);
    // Discovery is done; the client is not held while the user is choosing.
    client.reset();
    int status = kSuccess;
    // Every return from here on goes through end, which wipes both copies of the password. The
    // message is built before the wipe, as it is the argument.
    const auto end = [&](int code) {
        forgetSecret(password);
        forgetSecret(*services.password);
        return code;
    };
    if (o == CalDavClient::Outcome::Unauthorized)
        return end(failure(err,
            "サーバーがユーザー名かパスワードを受け付けませんでした（" + maskedAddress(url)
                + "）。何も購読していません"
                + (fromKeyring ? "（鍵の保管庫のパスワードが古ければ、--password-stdin "
                                 "で新しいものを渡してください）"
                               : "")));
    if (o != CalDavClient::Outcome::Done)
        return end(failure(err, "カレンダーを探せませんでした（" + error + "）。何も購読していません"));
    // Calendars without events are dropped before the choice, so the numbers shown, the names
    // listed and the "only one" case count usable ones alone.
    found.erase(std::remove_if(found.begin(), found.end(), [](const CalDavCalendar &c) { return !c.events; }),
        found.end());
    if (found.empty())
        return end(failure(
            err, "このユーザーには予定（VEVENT）のカレンダーがありません（" + maskedAddress(url) + "）"));
    const auto chosen = choose(found, words, out, err, prompt, status);
    if (!chosen)
        return end(status);

    // In the keyring before the first fetch: the refresh finds it there as every later one will.
    if (!fromKeyring) {
        // Failing to keep the password is only a warning: this run goes on with the copy in
        // services. Without a keyring, keyringProblem holds the reason instead of error.
        const SecretStore::Outcome kept = keyring
            ? keyring->store(key, "ソルネア: " + user + " (" + key.server + ")", password, error)
            : SecretStore::Outcome::Unavailable;
        if (kept != SecretStore::Outcome::Done)
            err << "solnea: 注意: " << (keyring ? error : keyringProblem)
                << "。パスワードは保存せず、この実行の間だけ使います（次の更新には solnea events refresh "
                   "--password-stdin で渡してください）\n";
    }

    std::vector<std::string> ids;
    {
        // The inner block ends the list's life before the refresher starts working on the same
        // folder.
        SubscriptionList list(folder);
        if (folder.empty())
            return end(failure(err, "購読を置く場所が分かりません（HOME も XDG_DATA_HOME もありません）"));
        // Locked before loading, so that the list saved below is based on what was read under the
        // same lock.
        if (!list.lock(error) || !list.load(error))
            return end(failure(err, error));
        for (const CalDavCalendar &c : *chosen) {
            // The same address under another user is a subscription of its own; only address and
            // user together make a duplicate, which is reported and skipped.
            const auto same
                = std::find_if(list.items().begin(), list.items().end(), [&](const Subscription &s) {
                      return s.kind == "caldav" && s.address == c.url && s.value("user") == user;
                  });
            if (same != list.items().end()) {
                err << "solnea: そのカレンダーはもう「" << same->name << "」として購読しています\n";
                continue;
            }
            // The colour asked for wins, then the server's if parseColour can read it, else an
            // empty one.
            const std::optional<std::string> colour = words.colour ? words.colour : parseColour(c.colour);
            Subscription &added = list.add(c.url, words.name.value_or(c.name), colour.value_or(""));
            added.kind = "caldav";
            added.setValue("user", user);
            // Ids are kept rather than references or names, since the list is gone by the time of
            // the fetch.
            ids.push_back(added.id);
            out << "購読を加えました: " << added.name << "（CalDAV、" << maskedAddress(c.url) << "）\n";
        }
        // Saved once for all chosen calendars; if that fails, none is fetched.
        if (!list.save(error))
            return end(failure(err, error + "（購読の一覧は元のままです）"));
    }
    // Every chosen calendar was subscribed already, so nothing was added and the result is a
    // failure.
    if (ids.empty())
        return end(kFailure);
    SubscriptionRefresher refresher(folder, http);
    // A pointer to this function's own services, so the password must stay there until the last
    // refresh; end wipes it afterwards.
    refresher.setCalDav(&services);
    bool missing = false;
    // One failed fetch does not stop the others. With two calendars and one failure, both stay
    // subscribed and the result is kFailure.
    for (const std::string &id : ids) {
        const RefreshReport report = refresher.refresh(id, now);
        for (const std::string &warning : report.warnings)
            err << "solnea: 注意: 購読「" << report.name << "」: " << warning << '\n';
        if (report.result == RefreshResult::Failed) {
            missing = true;
            err << "solnea: " << report.text() << '\n'
                << "solnea: 購読は残しました。solnea events refresh " << report.name << " でもう一度取得し、"
                << "solnea events unsubscribe " << report.name << " で取り消せます\n";
        } else {
            out << report.text() << '\n';
        }
    }
    return end(missing ? kFailure : kSuccess);
}

} // namespace solnea
