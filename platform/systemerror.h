// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDevice>
#include <QString>

namespace solnea {

// The reason for a failed system call in Japanese, from its errno ("ディスクがいっぱいです" for
// ENOSPC). A code without a text of its own still gets a Japanese sentence with the number.
QString japaneseSystemReason(int errnoValue);

// The same for a Qt file whose call failed. Qt keeps only a broad error code, so errno (taken
// right after the failing call) decides when it is set.
QString japaneseFileReason(QFileDevice::FileError error, int errnoValue);

} // namespace solnea
