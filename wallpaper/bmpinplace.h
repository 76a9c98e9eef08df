// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

namespace solnea {

class AtomicFile;

// A picture turned into the bytes of a 24-bit BMP file inside its own memory: a screen-sized
// wallpaper needs no second buffer of its size (a 4K picture would take 25 MB more). The picture
// is used up; the bytes live as long as this object.
class BmpInPlace
{
public:
    explicit BmpInPlace(QImage picture);
    // Empty when the picture was null.
    QByteArray bytes() const;

private:
    QImage m_memory;
    QByteArray m_owned; // a picture too narrow to turn in place
    qsizetype m_size = 0;
};

// The same file written into file (opened and committed here) a few rows at a time from a picture
// that stays whole: for a picture still needed after, without a second one of its size. False when
// the picture is null or the write failed (file tells why).
bool writeBmp(AtomicFile &file, const QImage &picture);

} // namespace solnea
