// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/memorythumbnailcache.h"

namespace solnea {

// Looks up the one entry kept per path, under the mutex that also guards storing and counting. An
// entry counts only if its modification time matches exactly, and the image is written out only
// for Found.
ThumbnailCache::Lookup MemoryThumbnailCache::find(
    const QString &path, qint64 modified, int minimumSide, QImage *thumbnail) const
{
    const QMutexLocker lock(&m_mutex);
    const auto it = m_entries.constFind(path);
    if (it == m_entries.cend() || it->modified != modified)
        return Lookup::Missing;
    // Tested before the size, since a null image measures 0 and would pass for Missing.
    if (it->thumbnail.isNull())
        return Lookup::Unreadable;
    // The longer side decides: 200 x 150 is Missing for a minimum of 160 only if both sides fall
    // short, so here it is Found.
    if (qMax(it->thumbnail.width(), it->thumbnail.height()) < minimumSide)
        return Lookup::Missing;
    *thumbnail = it->thumbnail;
    return Lookup::Found;
}

void MemoryThumbnailCache::store(
    const QString &path, qint64 modified, const QImage &thumbnail, const PictureFacts &)
{
    const QMutexLocker lock(&m_mutex);
    m_entries.insert(path, {modified, thumbnail});
    ++m_stored;
}

void MemoryThumbnailCache::storeUnreadable(const QString &path, qint64 modified)
{
    const QMutexLocker lock(&m_mutex);
    // The null image is the mark that find() reports as Unreadable.
    m_entries.insert(path, {modified, QImage()});
    ++m_stored;
}

int MemoryThumbnailCache::stored() const
{
    const QMutexLocker lock(&m_mutex);
    return m_stored;
}

} // namespace solnea
