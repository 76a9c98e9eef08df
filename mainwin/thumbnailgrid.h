// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSize>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

template<typename T> class QFutureWatcher;

namespace solnea {

class EarlyThumbnails;
class MemoryRelease;
class PictureDecoder;
class PictureListModel;
class ThumbnailCache;
class ThumbnailLoader;
class ThumbnailMaker;
class ThumbnailView;

// Fills the grid of a folder: lists and sorts it off the window's thread, then gives every
// picture its row at once and its thumbnail as the loader makes it, the rows in view first.
// Once all are read, only the thumbnails near the view stay in memory; the others come back
// from the cache when scrolled to.
class ThumbnailGrid : public QObject
{
    Q_OBJECT

public:
    // early: the first folder's thumbnails, begun before the window was made; taken over here.
    ThumbnailGrid(const PictureDecoder &decoder, ThumbnailCache &cache, MemoryRelease &memory,
        ThumbnailView &view, const QSize &cell, EarlyThumbnails *early = nullptr, QObject *parent = nullptr);
    ~ThumbnailGrid() override;

    PictureListModel &model() { return *m_model; }
    const PictureListModel &model() const { return *m_model; }
    void show(const QString &folder);
    // Thumbnails of another size: the folder's are read again at it, the rows in view first;
    // those shown stay, drawn larger, until theirs come.
    void setCell(const QSize &cell);
    const QSize &cell() const { return m_cell; }
    // Listing, or reading thumbnails (the first time, or again after being dropped).
    bool loading() const;
    void cancel();

signals:
    // "読み込み中 n / m" while the folder's thumbnails are read; empty once done.
    void progressChanged(const QString &text);
    void listed(); // the folder's rows stand, in their order
    void finished(); // every thumbnail of the folder was read

private:
    struct Listing {
        QString folder;
        QStringList files;
    };
    // started: the loader already works on these files, begun early.
    void fill(const QStringList &files, bool started = false);
    void take();
    void finish();
    void preferVisible();
    void dropFar();
    void refillVisible();
    void onViewMoved();
    void showProgress();
    QSize devicePixelCell() const;

    MemoryRelease &m_memory;
    ThumbnailView &m_view;
    QSize m_cell;
    PictureListModel *m_model;
    std::unique_ptr<ThumbnailMaker> m_maker;
    std::unique_ptr<ThumbnailLoader> m_loader; // after the maker: it ends first
    QFutureWatcher<Listing> *m_listing;
    QString m_folder;
    QStringList m_files; // the listing the rows were made from
    bool m_listingWanted = false;
    std::optional<Listing> m_early; // the folder whose files the loader began before the window
    QSize m_earlyCell;
    std::vector<int> m_refillFiles; // listing indices of the files a refill reads again
    bool m_refilling = false;
    bool m_quiet = false; // read again at another size: no progress to tell, the status line keeps its words
};

} // namespace solnea
