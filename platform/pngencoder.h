// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class QImage;

namespace solnea {

// A PNG of an opaque image (8-bit RGB), written by libpng, its rows compressed in bands on every
// core at zlib's fastest level: a screen-sized picture in tens of milliseconds, where libpng's own
// compression takes a quarter to half a second on one thread. The bands are joined into one zlib
// stream the way parallel gzip joins its blocks, one IDAT chunk each.
QByteArray encodePng(const QImage &image);

} // namespace solnea
