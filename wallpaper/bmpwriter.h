// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QImage;

namespace solnea {

class AtomicFile;

// picture as a 24-bit BMP file (the one format every desktop reads), written by Qt's BMP writer
// into file (opened and committed here) a row at a time from the picture's own pixels: a
// screen-sized wallpaper needs no second buffer of its size (a 4K one would take 25 MB more), and
// the picture stays whole for whoever still shows it. False when the picture is null or the write
// failed (file tells why).
bool writeBmp(AtomicFile &file, const QImage &picture);

} // namespace solnea
