// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/pictureprefetch.h"

#include "platform/picturedecoder.h"

#include <QtConcurrent/QtConcurrentRun>

namespace solnea {

// Starts the first m_ahead decodes at construction; each take(i) then queues picture i + m_ahead
// before blocking on picture i, so the window moves along with the reader. A slot with a valid
// future is not started again, but take empties its slot, so a second take of one index decodes it
// anew. The decoder is held by reference and must outlive this object.
PicturePrefetch::PicturePrefetch(const PictureDecoder &decoder, QStringList paths, QSize minimum, int ahead)
    : m_decoder(decoder)
    , m_paths(std::move(paths))
    , m_minimum(minimum)
    , m_ahead(std::max(1, ahead))
    , m_pending(static_cast<std::size_t>(m_paths.size()))
{
    for (int i = 0; i < m_ahead && i < m_paths.size(); ++i)
        start(i);
}

PicturePrefetch::~PicturePrefetch()
{
    // A running decode still uses the caller's decoder, so the object waits here before that
    // reference can go stale.
    for (QFuture<QImage> &f : m_pending)
        f.waitForFinished();
}

void PicturePrefetch::start(int i)
{
    if (i < 0 || i >= m_paths.size() || m_pending[static_cast<std::size_t>(i)].isValid())
        return;
    const PictureDecoder &decoder = m_decoder;
    const QString path = m_paths[i];
    const QSize minimum = m_minimum;
    m_pending[static_cast<std::size_t>(i)] = QtConcurrent::run(&m_pool, [&decoder, path, minimum] {
        QSize ownSize;
        return decoder.coveringForPrint(path, minimum, &ownSize);
    });
}

QImage PicturePrefetch::take(int i)
{
    if (i < 0 || i >= m_paths.size())
        return {};
    start(i);
    start(i + m_ahead);
    QFuture<QImage> &f = m_pending[static_cast<std::size_t>(i)];
    const QImage picture = f.result();
    f = QFuture<QImage>(); // the page has it now
    return picture;
}

} // namespace solnea
