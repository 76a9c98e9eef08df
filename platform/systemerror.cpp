#include "systemerror.h"

#include <cerrno>

namespace solnea {

QString japaneseSystemReason(int errnoValue)
{
    switch (errnoValue) {
    case ENOSPC:
        return QStringLiteral("ディスクがいっぱいです");
    case EDQUOT:
        return QStringLiteral("ディスクの使用量の上限（クォータ）を超えました");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます");
    case EACCES:
    case EPERM:
        return QStringLiteral("書き込む（または開く）権限がありません");
    case EROFS:
        return QStringLiteral("読み込み専用のディスクです");
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダーがありません");
    case ENOTDIR:
        return QStringLiteral("途中の名前がフォルダーではありません");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダーがあります");
    case ENAMETOOLONG:
        return QStringLiteral("名前が長すぎます");
    case EIO:
        return QStringLiteral("ディスクの読み書きに失敗しました（入出力エラー）");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case ENOMEM:
        return QStringLiteral("メモリーが足りません");
    case ELOOP:
        return QStringLiteral("シンボリックリンクが循環しています");
    case EXDEV:
        return QStringLiteral("別のディスクへは名前を変えられません");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("ファイルが使用中です");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("装置がありません");
    case EEXIST:
        return QStringLiteral("同じ名前のものがすでにあります");
    case EINVAL:
        return QStringLiteral("この場所では使えない名前か操作です");
    case 0:
        return QStringLiteral("原因不明のエラーです");
    default:
        return QStringLiteral("システムのエラーです（番号 %1）").arg(errnoValue);
    }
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
