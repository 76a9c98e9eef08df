// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace solnea {

// Terminal columns a UTF-8 text takes: two for East Asian wide and full-width characters (kanji,
// kana, full-width punctuation), none for combining marks and zero-width characters, one for the
// rest. A byte that is not valid UTF-8 counts as one column.
int displayWidth(std::string_view utf8);

} // namespace solnea
