// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace solnea {

class PictureDecoder;
class ThumbnailCache;
class ThumbnailLoader;
class ThumbnailMaker;

// The first folder's listing and thumbnails, begun as soon as the program runs: the folder is
// chosen and listed and its pictures decoded on the loader's threads while the window is still
// being made. The grid takes them over when it shows that folder at the same cell size;
// otherwise they are dropped unread.
class EarlyThumbnails
{
public:
    // folder: called on a loader thread; it may look at the disk and the image plugins.
    EarlyThumbnails(const PictureDecoder &decoder, ThumbnailCache &cache, std::function<QString()> folder,
        const QSize &deviceCell);
    ~EarlyThumbnails();

    // Both wait until the folder is listed.
    QString folder();
    QStringList files();
    const QSize &deviceCell() const { return m_deviceCell; }
    // The maker and the loader already at work on files(), given up to the grid.
    std::unique_ptr<ThumbnailMaker> takeMaker();
    std::unique_ptr<ThumbnailLoader> takeLoader();

private:
    std::shared_ptr<QString> m_folder; // written by the listing, read once it has ended
    QStringList m_files;
    bool m_listed = false;
    QSize m_deviceCell;
    std::unique_ptr<ThumbnailMaker> m_maker;
    std::unique_ptr<ThumbnailLoader> m_loader; // after the maker: it ends first
};

} // namespace solnea
