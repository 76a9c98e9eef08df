// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace solnea {

// The reason for a failed system call in Japanese, from its errno ("ディスクがいっぱいです" for
// ENOSPC). A code without a text of its own still gets a Japanese sentence with the number.
QString japaneseSystemReason(int errnoValue);

} // namespace solnea
