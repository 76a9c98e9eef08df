// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace solnea {

// The reason an operating system call failed, in Japanese, for an errno value ("ディスクがいっぱいです"
// for ENOSPC); a code without a text of its own still gets a sentence with its number. Without Qt,
// so that the light text commands can use it too.
std::string japaneseReason(int errorNumber);

} // namespace solnea
