// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/systemerror.h"

#include "platform/systemreason.h"

namespace solnea {

// Turns an errno value into Japanese text by passing it to japaneseReason and converting the
// result to a QString.
QString japaneseSystemReason(int errnoValue)
{
    return QString::fromStdString(japaneseReason(errnoValue));
}

} // namespace solnea
