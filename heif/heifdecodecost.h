// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace solnea {

// What decoding a HEIF file's primary picture (and its alpha) costs, from its boxes alone, before libheif
// decodes anything: a grid (or an overlay) decodes every one of its tiles whole, also those that lie outside
// the picture it declares, and holds each decoded tile while pasting it.
struct HeifDecodeCost {
    qint64 tilePixels = 0; // the pixels of every coded picture decoded, summed
    qint64 largestTile = 0; // the pixels of the largest one
    int tiles = 0; // coded pictures decoded

    // nullopt when the boxes cannot be read (libheif then refuses the file itself).
    static std::optional<HeifDecodeCost> of(const QByteArray &file);
};

} // namespace solnea
