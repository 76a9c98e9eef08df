#pragma once

#include <string>

namespace solnea {

// The reason an operating system call failed, in Japanese, for an errno value.
std::string japaneseReason(int errorNumber);

} // namespace solnea
