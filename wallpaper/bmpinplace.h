// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

namespace solnea {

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

} // namespace solnea
