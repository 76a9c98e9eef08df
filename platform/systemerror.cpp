// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/systemerror.h"

#include "platform/systemreason.h"

#include <cerrno>

namespace solnea {

QString japaneseSystemReason(int errnoValue)
{
    return QString::fromStdString(japaneseReason(errnoValue));
}

QString japaneseFileReason(QFileDevice::FileError error, int errnoValue)
{
    if (errnoValue != 0)
        return japaneseSystemReason(errnoValue);
    switch (error) {
    case QFileDevice::NoError:
        return QString();
    case QFileDevice::ReadError:
        return QStringLiteral("読み込みに失敗しました");
    case QFileDevice::WriteError:
        return QStringLiteral("書き込みに失敗しました");
    case QFileDevice::OpenError:
        return QStringLiteral("ファイルを開けません");
    case QFileDevice::PermissionsError:
        return QStringLiteral("権限がありません");
    case QFileDevice::ResourceError:
        return QStringLiteral("ディスクの空きかメモリーが足りません");
    case QFileDevice::RenameError:
        return QStringLiteral("ファイルの名前を変えられません");
    case QFileDevice::RemoveError:
        return QStringLiteral("ファイルを消せません");
    case QFileDevice::CopyError:
        return QStringLiteral("ファイルを写せません");
    default:
        return QStringLiteral("ファイルの操作に失敗しました");
    }
}

} // namespace solnea
