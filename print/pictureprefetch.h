// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFuture>
#include <QImage>
#include <QSize>
#include <QStringList>
#include <QThreadPool>

#include <vector>

namespace solnea {

class PictureDecoder;

// Decodes the pictures of a long document ahead of their use, on the pool's threads, so
// pages neither wait for each decode nor hold every picture in memory at once.
class PicturePrefetch
{
public:
    // minimum: the size each picture is decoded to cover at least (a page at print detail). One
    // picture ahead is enough: a page takes about as long to write as the next one to decode, and
    // each picture held is a page of pixels at print detail (some 24 MB).
    PicturePrefetch(const PictureDecoder &decoder, QStringList paths, QSize minimum, int ahead = 1);
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch &) = delete;
    PicturePrefetch &operator=(const PicturePrefetch &) = delete;

    // Picture i, once; null when it cannot be decoded.
    QImage take(int i);

private:
    void start(int i);

    const PictureDecoder &m_decoder;
    QStringList m_paths;
    QSize m_minimum;
    int m_ahead;
    QThreadPool m_pool; // its own, so that it lives exactly as long as the decodes it runs
    std::vector<QFuture<QImage>> m_pending;
};

} // namespace solnea
