// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/joboutcome.h"

namespace solnea {

QString JobOutcome::words() const
{
    // Brackets and reason go in together or not at all, so a sentence without a reason has no
    // empty pair. The reason is shown as given, not translated.
    const QString why = reason.isEmpty() ? QString() : QStringLiteral("（%1）").arg(reason);
    switch (state) {
    case State::Printing:
        return QStringLiteral("印刷しました");
    case State::Written:
        return QStringLiteral("PDF に保存しました");
    // The job number goes in before the reason, so a percent sign within the reason is not taken
    // for a place marker.
    case State::Waiting:
        return QStringLiteral("印刷ジョブ %1 を送りましたが、プリンターが印刷せずに待っています%2。"
                              "プリンターの状態を確かめてください。")
            .arg(jobId)
            .arg(why);
    case State::Failed:
        return QStringLiteral("印刷ジョブ %1 は中止されました%2。").arg(jobId).arg(why);
    case State::Refused:
        return QStringLiteral("プリンターが印刷を受け付けませんでした%1。").arg(why);
    case State::NotAnswering:
        return QStringLiteral("印刷サーバーが応答しません。しばらくしてからもう一度印刷してください。");
    case State::NoServer:
        return QStringLiteral("印刷サーバーにつながりません%1。").arg(why);
    case State::Unfinished:
        return reason.isEmpty() ? QStringLiteral("印刷する文書を作れませんでした。") : reason;
    }
    // Without a default in the switch, a compiler can warn when a State is added.
    return QString();
}

} // namespace solnea
