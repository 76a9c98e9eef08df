#pragma once

#include "thumbnailcache.h"

namespace solnea {

// The thumbnail folders shared with file managers: normal/ (128 px) and large/ (256 px) PNGs
// named by the MD5 of the file's URI, carrying Thumb::URI and Thumb::MTime, and fail/ entries for
// files that cannot be read.
class FreedesktopThumbnailCache final : public ThumbnailCache
{
public:
    // root is the thumbnails folder itself; defaultRoot() gives $XDG_CACHE_HOME/thumbnails.
    explicit FreedesktopThumbnailCache(const QString &root = defaultRoot());

    Lookup find(const QString &path, qint64 modified, int minimumSide, QImage *thumbnail) const override;
    void store(const QString &path, qint64 modified, const QImage &thumbnail) override;
    void storeUnreadable(const QString &path, qint64 modified) override;

    static QString defaultRoot();
    static QByteArray uriOf(const QString &path);
    // The entry's path for a file in one of the size folders ("normal", "large" or the fail folder).
    QString entryPath(const QString &folder, const QString &path) const;
    static QString failFolder();

private:
    bool writeEntry(const QString &folder, const QString &path, qint64 modified, const QImage &image) const;

    QString m_root;
};

} // namespace solnea
