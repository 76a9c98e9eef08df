/*
 * Turns an errno value into a short Japanese phrase for use inside a message, or into its bare
 * number when the switch has no phrase for it.
 */
#include "systemreason.h"

#include <cerrno>

namespace solnea {

std::string japaneseReason(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return "ディスクがいっぱいです";
    case EACCES:
    case EPERM:
        return "書き込む権限がありません";
    case EROFS:
        return "読み取り専用のファイルシステムです";
    // Worded for writing: creating a file fails this way when its folder is missing.
    case ENOENT:
        return "フォルダーがありません";
    case ENOTDIR:
        return "途中の名前がフォルダーではありません";
    case EISDIR:
        return "フォルダーです";
    case EPIPE:
        return "読み手が閉じています";
    case EFBIG:
        return "ファイルが大きすぎます";
    case ENAMETOOLONG:
        return "名前が長すぎます";
    case EIO:
        return "入出力エラーです";
    case EBADF:
        return "出力が閉じています";
    default:
        return "エラー番号 " + std::to_string(errorNumber);
    }
}

} // namespace solnea
