// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/thumbnailcache.h"

#include <QMutex>
#include <QSemaphore>
#include <QSet>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace solnea {

// The thumbnail folders shared with file managers: normal/ (128 px) and large/ (256 px) PNGs
// named by the MD5 of the file's URI, carrying Thumb::URI and Thumb::MTime, and fail/ entries for
// files that cannot be read.
//
// The folders are shared with every program of the user, so they are trusted only as the
// thumbnail standard says: a folder that is a symbolic link, belongs to someone else or that
// others may write to is not used at all, and entries are written through a new file of our own
// in the folder itself, renamed over the name, never through a link planted there.
class FreedesktopThumbnailCache final : public ThumbnailCache
{
public:
    // root is the thumbnails folder itself; defaultRoot() gives $XDG_CACHE_HOME/thumbnails.
    explicit FreedesktopThumbnailCache(const QString &root = defaultRoot());
    ~FreedesktopThumbnailCache() override;

    Lookup find(const QString &path, qint64 modified, int minimumSide, QImage *thumbnail) const override;
    // Entries are encoded and written on a thread of the cache's own, so that the callers'
    // decoding goes on meanwhile; waitForWrites() returns once all are on disk.
    void store(
        const QString &path, qint64 modified, const QImage &thumbnail, const PictureFacts &facts) override;
    void storeUnreadable(const QString &path, qint64 modified) override;
    void waitForWrites();

    // Null when no base folder is known: XDG_CACHE_HOME counts only when absolute, else HOME's .cache.
    static QString defaultRoot();
    static QByteArray uriOf(const QString &path);
    static QString failFolder();

    // libdeflate's level for the entries; the standard sets none. With the Sub filter alone, zlib's
    // level 1 took 0.4 ms for a 128 x 96 entry, libdeflate's 0.17 ms at about the same size;
    // zlib's default level with every filter tried, 5.3 ms for 15 % less.
    static constexpr int kCompressionLevel = 1;

private:
    struct HeldFolders;
    struct FolderLookup {
        int fd = -1; // valid while the cache lives; -1 when there is none or it is not to be used
        bool holdsEntry = false;
    };
    FolderLookup lookUpFolder(const QString &folderName, const QByteArray &entry, bool create) const;
    void noteWritten(const QString &folderName, const QByteArray &entry) const;
    bool writeEntry(const QString &folder, const QString &path, qint64 modified, const QImage &image,
        const PictureFacts &facts) const;
    void warnUnsafe(const QString &folder) const;

    QString m_root;
    std::unique_ptr<HeldFolders> m_held;
    // With two, one store in ten waited for a place in the queue at 10,000 HD photos; with four,
    // none did.
    static constexpr int kWriterThreads = 4;
    static constexpr int kPendingWrites = 64;
    QThreadPool m_writers;
    QSemaphore m_pending {kPendingWrites};
    mutable std::atomic<bool> m_warned = false;
    // Folders already cleared of temporary entries a killed run left behind.
    mutable QMutex m_sweepMutex;
    mutable QSet<QString> m_swept;
};

} // namespace solnea
