// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/picturetrouble.h"

#include <QFileInfo>
#include <QString>

namespace solnea {

// Finds why a picture failed by asking the file system in order (missing, folder, no permission,
// empty) and returns the first message that fits. The contents are never looked at here.
QString pictureTrouble(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("ファイルが見つかりません（移動したか、削除されたようです）: %1\n"
                              "フォルダーを確かめて、別の画像を選んでください。")
            .arg(path);
    if (file.isDir())
        return QStringLiteral("画像ではなくフォルダーです: %1\n画像のファイルを選んでください。").arg(path);
    if (!file.isReadable())
        return QStringLiteral("このファイルを読む権限がありません: %1\n"
                              "ファイルの権限を確かめるか、別の画像を選んでください。")
            .arg(path);
    if (file.size() == 0)
        return QStringLiteral("ファイルが空です（0 バイト）: %1\n別の画像を選んでください。").arg(path);
    // Only an existing, readable file with bytes in it gets this far, which leaves its data or
    // format as the cause.
    return QStringLiteral("画像のデータが壊れているか、対応していない形式です: %1\n"
                          "ほかのソフトで開けるか確かめるか、別の画像を選んでください。")
        .arg(path);
}

} // namespace solnea
