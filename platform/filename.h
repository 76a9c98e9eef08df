// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace solnea {

// File names are bytes on Linux; Qt decodes them as UTF-8 and skips or mangles names that are
// not. These two keep every name: a byte that is not part of valid UTF-8 becomes the lone
// surrogate U+DC80 + (byte − 0x80) and turns back into that byte, so decode then encode gives
// the same bytes for any name. Valid UTF-8 round-trips as QFile::encodeName/decodeName do.
QString decodeFileName(const QByteArray &bytes);
QByteArray encodeFileName(const QString &name);

// True when the name holds a byte that is not valid UTF-8 (Qt's own file calls would miss it).
bool hasRawBytes(const QString &name);

} // namespace solnea
