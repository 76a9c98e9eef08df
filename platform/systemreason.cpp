// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/systemreason.h"

#include <cerrno>

namespace solnea {

// Maps an errno value to a fixed Japanese sentence with one switch; codes that need the same words
// share a return, and every path yields a text that isn't empty.
std::string japaneseReason(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return "ディスクがいっぱいです";
    case EDQUOT:
        return "ディスクの使用量の上限（クォータ）を超えました";
    case EFBIG:
        return "ファイルが大きすぎます";
    // One text covers both refusals and names writing as well as opening, because the number alone
    // doesn't tell which was tried.
    case EACCES:
    case EPERM:
        return "書き込む（または開く）権限がありません";
    case EROFS:
        return "読み込み専用のディスクです";
    case ENOENT:
        return "ファイルまたはフォルダーがありません";
    case ENOTDIR:
        return "途中の名前がフォルダーではありません";
    case EISDIR:
        return "同じ名前のフォルダーがあります";
    case ENAMETOOLONG:
        return "名前が長すぎます";
    case EIO:
        return "ディスクの読み書きに失敗しました（入出力エラー）";
    case EPIPE:
        return "読み手が閉じています";
    case EBADF:
        return "出力が閉じています";
    case EMFILE:
    case ENFILE:
        return "開いているファイルが多すぎます";
    case ENOMEM:
        return "メモリーが足りません";
    case ELOOP:
        return "シンボリックリンクが循環しています";
    case EXDEV:
        return "別のディスクへは名前を変えられません";
    case EBUSY:
    case ETXTBSY:
        return "ファイルが使用中です";
    case ENXIO:
    case ENODEV:
        return "装置がありません";
    case EEXIST:
        return "同じ名前のものがすでにあります";
    case EINVAL:
        return "この場所では使えない名前か操作です";
    case 0:
        return "原因不明のエラーです";
    // The number stays in the text so that the cause can still be looked up: 110 ends in "（番号
    // 110）".
    default:
        return "システムのエラーです（番号 " + std::to_string(errorNumber) + "）";
    }
}

} // namespace solnea
