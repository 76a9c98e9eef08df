// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filename.h"

#include <QFile>

namespace solnea {

namespace {

constexpr char16_t kEscapeBase = 0xDC00; // U+DC80..U+DCFF carry the bytes 0x80..0xFF

// Length of the valid UTF-8 sequence at p (1..4), or 0 when the byte there starts none.
// Overlong forms, surrogates and values past U+10FFFF are not valid.
int validSequence(const unsigned char *p, qsizetype left)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    int length = 0;
    char32_t min = 0;
    char32_t value = 0;
    if ((c & 0xE0) == 0xC0) {
        length = 2, min = 0x80, value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3, min = 0x800, value = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, value = c & 0x07;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

// A low surrogate in that range stands for a byte only when no high surrogate comes before it:
// after one, it is the second half of a character past U+FFFF.
bool isEscapeAt(const QString &name, qsizetype i)
{
    const char16_t c = name[i].unicode();
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF && (i == 0 || !name[i - 1].isHighSurrogate());
}

} // namespace

QString decodeFileName(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype valid = 0;
    while (valid < size) {
        const int length = validSequence(p + valid, size - valid);
        if (length == 0)
            break;
        valid += length;
    }
    if (valid == size)
        return QString::fromUtf8(bytes); // the usual case, in one go
    QString out = QString::fromUtf8(bytes.constData(), valid);
    qsizetype i = valid;
    while (i < size) {
        const int length = validSequence(p + i, size - i);
        if (length == 0) {
            out += QChar(char16_t(kEscapeBase + p[i]));
            ++i;
            continue;
        }
        out += QString::fromUtf8(bytes.constData() + i, length);
        i += length;
    }
    return out;
}

QByteArray encodeFileName(const QString &name)
{
    if (!hasRawBytes(name))
        return QFile::encodeName(name);
    QByteArray out;
    out.reserve(name.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !isEscapeAt(name, i))
            continue;
        out += QStringView(name).mid(start, i - start).toUtf8();
        if (i < name.size())
            out += char(name[i].unicode() - kEscapeBase);
        start = i + 1;
    }
    return out;
}

bool hasRawBytes(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isEscapeAt(name, i))
            return true;
    }
    return false;
}

} // namespace solnea
