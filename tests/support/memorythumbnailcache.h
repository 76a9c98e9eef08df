// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/thumbnailcache.h"

#include <QHash>
#include <QMutex>

namespace solnea {

// Keeps the entries in memory for one run; counts what was asked and stored.
class MemoryThumbnailCache final : public ThumbnailCache
{
public:
    Lookup find(const QString &path, qint64 modified, int minimumSide, QImage *thumbnail) const override;
    void store(
        const QString &path, qint64 modified, const QImage &thumbnail, const PictureFacts &facts) override;
    void storeUnreadable(const QString &path, qint64 modified) override;

    int stored() const;

private:
    struct Entry {
        qint64 modified = 0;
        QImage thumbnail; // null for an unreadable file
    };
    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
    int m_stored = 0;
};

} // namespace solnea
