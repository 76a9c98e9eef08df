// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/joboutcomemessage.h"

#include "platform/cupsclient.h"
#include "platform/joboutcome.h"

#include <QStringList>

#include <utility>

namespace solnea {

namespace {

// The queue's keywords a user can act on, in their words; others are shown as the server gave them.
const std::pair<const char *, const char *> kReasons[] = {
    {"paused", "一時停止中"},
    {"media-empty", "用紙切れ"},
    {"media-needed", "用紙切れ"},
    {"media-jam", "紙詰まり"},
    {"toner-empty", "トナー切れ"},
    {"marker-supply-empty", "インク切れ"},
    {"door-open", "カバーが開いている"},
    {"offline", "オフライン"},
    {"connecting-to-device", "プリンターに接続中"},
    {"job-hold-until-specified", "保留中"},
    {"cups-missing-filter", "この形式を印刷するフィルターがない"},
};

// Turns a reason list joined by ", " into one for the user, each wording said once:
// "media-empty-warning, media-needed" gives 用紙切れ for both parts, so a single 用紙切れ comes out.
QString plainReason(const QString &reason)
{
    QStringList said;
    for (QString part : reason.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        for (const auto &[keyword, words] : kReasons) {
            // A keyword counts alone or followed by a hyphen and more, as in "offline-report", but
            // not as the start of a longer word. Once replaced, the Japanese words match no later
            // keyword, so the loop may run on.
            if (part == QLatin1String(keyword) || part.startsWith(QLatin1String(keyword) + u'-'))
                part = QString::fromUtf8(words);
        }
        if (!said.contains(part))
            said << part;
    }
    return said.join(QStringLiteral("、"));
}

// Empty text stays empty, so the place marker in the sentence vanishes without leaving brackets.
QString inBrackets(const QString &text)
{
    return text.isEmpty() ? QString() : QStringLiteral("（%1）").arg(text);
}

QString printerName(const JobOutcome &outcome)
{
    return outcome.printer.isEmpty() ? QStringLiteral("プリンター")
                                     : QStringLiteral("プリンター %1").arg(outcome.printer);
}

} // namespace

// The raw reason is tested for its keywords here and goes through plainReason only where it is
// shown.
QString jobOutcomeMessage(const JobOutcome &outcome)
{
    using State = JobOutcome::State;
    const QString printer = printerName(outcome);
    switch (outcome.state) {
    // JobOutcome::done() fills in neither printer nor pages; unless the caller sets both, only the
    // short sentence can be said.
    case State::Printing:
        if (outcome.printer.isEmpty() || outcome.pages <= 0)
            return QStringLiteral("印刷しました");
        // For queue Office, 3 pages and job 12: プリンター Office に 3 ページを送りました（ジョブ 12）.
        return QStringLiteral("%1 に %2 ページを送りました（ジョブ %3）")
            .arg(printer)
            .arg(outcome.pages)
            .arg(outcome.jobId);
    case State::Written:
        return QStringLiteral("PDF に保存しました");
    case State::Waiting: {
        // Whole entries are compared, so "moving-to-paused" does not count as paused and gets the
        // general sentence below.
        const bool paused = outcome.reason.split(QStringLiteral(", ")).contains(QStringLiteral("paused"));
        if (paused)
            return QStringLiteral("%1 にジョブ %2 を送りましたが、プリンターが一時停止しているため、キューで"
                                  "待っています。プリンターを再開すると印刷されます。もう一度印刷しないで"
                                  "ください。")
                .arg(printer)
                .arg(outcome.jobId);
        return QStringLiteral("%1 にジョブ %2 を送りましたが、印刷されずにキューで待っています%3。プリンター"
                              "の状態を確かめてください。使えるようになると印刷されるので、もう一度印刷"
                              "しないでください。")
            .arg(printer)
            .arg(outcome.jobId)
            .arg(inBrackets(plainReason(outcome.reason)));
    }
    // Unlike a waiting job, this one will not print by itself, so the user is told to print again.
    case State::Failed:
        return QStringLiteral("%1 でジョブ %2 が中止されました%3。プリンターの状態を確かめてから、もう一度"
                              "印刷してください。")
            .arg(printer)
            .arg(outcome.jobId)
            .arg(inBrackets(plainReason(outcome.reason)));
    case State::Refused:
        // Both texts go in with one arg() call, so a "%2" inside the reason is not replaced by the
        // printer's name.
        return QStringLiteral("プリンターが印刷を受け付けませんでした%1。%2 がジョブを受け付ける状態か、"
                              "プリンターの設定を確かめてください。")
            .arg(inBrackets(plainReason(outcome.reason)), printer);
    case State::NotAnswering:
        return QStringLiteral("印刷サーバーが応答しません。しばらくしてからもう一度印刷してください。");
    // The reason is left out here: the text names the one step to take, starting CUPS.
    case State::NoServer:
        return QStringLiteral("印刷サーバー（CUPS）が動いていません。CUPS を起動してから、もう一度印刷して"
                              "ください（例: sudo systemctl start cups）。");
    case State::Unfinished:
        return outcome.reason.isEmpty() ? QStringLiteral("印刷する文書を作れませんでした。") : outcome.reason;
    }
    return QString();
}

// Found gives an empty string, as there is nothing to tell. The two server cases borrow
// jobOutcomeMessage(), so the wording is the same whether the server fails before or after a job
// is sent.
QString queueLookupMessage(QueueLookup status, const QString &name)
{
    switch (status) {
    case QueueLookup::Found:
        return QString();
    case QueueLookup::NoServer:
        return jobOutcomeMessage(JobOutcome::failed(JobOutcome::State::NoServer));
    case QueueLookup::NotAnswering:
        return jobOutcomeMessage(JobOutcome::failed(JobOutcome::State::NotAnswering));
    case QueueLookup::NoQueue:
        break;
    }
    // A named printer that is missing calls for another choice; an empty name means that no
    // default printer was found.
    if (!name.isEmpty())
        return QStringLiteral("プリンター %1 が見つかりません。印刷の画面で別のプリンターを選んでください。")
            .arg(name);
    return QStringLiteral("プリンターが設定されていません。既定のプリンターを設定してから印刷してください。");
}

} // namespace solnea
