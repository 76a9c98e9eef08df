#pragma once

#include <QByteArray>

class QImage;

namespace solnea {

// A PNG of an opaque image (8-bit RGB), its rows compressed in bands on every core at zlib's
// fastest level: a screen-sized picture in tens of milliseconds, where one thread takes half a
// second. The bands are joined into one zlib stream the way parallel gzip joins its blocks.
QByteArray encodePng(const QImage &image);

} // namespace solnea
