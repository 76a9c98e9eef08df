// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

namespace solnea {

class PictureDecoder;
class ThumbnailCache;
class ThumbnailLoader;
class ThumbnailMaker;

// The first folder's listing and thumbnails, begun as soon as the program runs: the pictures are
// decoded while the window is still being made. The grid takes them over when it shows that
// folder at the same cell size; otherwise they are dropped unread.
class EarlyThumbnails
{
public:
    EarlyThumbnails(
        const PictureDecoder &decoder, ThumbnailCache &cache, const QString &folder, const QSize &deviceCell);
    ~EarlyThumbnails();

    const QString &folder() const { return m_folder; }
    const QStringList &files() const { return m_files; }
    const QSize &deviceCell() const { return m_deviceCell; }
    // The maker and the loader already at work on files(), given up to the grid.
    std::unique_ptr<ThumbnailMaker> takeMaker();
    std::unique_ptr<ThumbnailLoader> takeLoader();

private:
    QString m_folder;
    QStringList m_files;
    QSize m_deviceCell;
    std::unique_ptr<ThumbnailMaker> m_maker;
    std::unique_ptr<ThumbnailLoader> m_loader; // after the maker: it ends first
};

} // namespace solnea
