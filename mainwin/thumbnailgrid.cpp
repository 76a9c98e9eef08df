// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/thumbnailgrid.h"

#include "mainwin/earlythumbnails.h"
#include "mainwin/picturefiles.h"
#include "mainwin/picturelistmodel.h"
#include "mainwin/picturetrouble.h"
#include "mainwin/thumbnailloader.h"
#include "mainwin/thumbnailmaker.h"
#include "mainwin/thumbnailview.h"
#include "platform/memoryrelease.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace solnea {

namespace {

// Thumbnails this many cells before and after the view stay in memory, while the grid is read
// and after: a few screens either way, whatever the folder's size.
constexpr int kKeptAround = 600;

} // namespace

ThumbnailGrid::ThumbnailGrid(const PictureDecoder &decoder, ThumbnailCache &cache, MemoryRelease &memory,
    ThumbnailView &view, const QSize &cell, EarlyThumbnails *early, QObject *parent)
    : QObject(parent)
    , m_memory(memory)
    , m_view(view)
    , m_cell(cell)
    , m_model(new PictureListModel(this))
    , m_maker(early ? early->takeMaker() : std::make_unique<ThumbnailMaker>(decoder, cache))
    , m_loader(early ? early->takeLoader() : std::make_unique<ThumbnailLoader>(*m_maker))
    , m_listing(new QFutureWatcher<Listing>(this))
{
    if (early) {
        m_early = Listing {early->folder(), early->files()};
        m_earlyCell = early->deviceCell();
    }
    m_view.setModel(m_model);
    connect(m_loader.get(), &ThumbnailLoader::resultsReady, this, &ThumbnailGrid::take);
    connect(m_loader.get(), &ThumbnailLoader::finished, this, &ThumbnailGrid::finish);
    connect(m_listing, &QFutureWatcher<Listing>::finished, this, [this] {
        // Only the folder asked for last: a listing left running for another is dropped.
        const Listing listing = m_listing->result();
        if (m_listingWanted && listing.folder == m_folder) {
            m_listingWanted = false;
            fill(listing.files);
        }
    });
    connect(&m_view, &ThumbnailView::viewMoved, this, &ThumbnailGrid::onViewMoved);
}

ThumbnailGrid::~ThumbnailGrid()
{
    m_loader->cancel();
    m_listing->waitForFinished();
}

bool ThumbnailGrid::loading() const
{
    return m_listingWanted || m_loader->isRunning();
}

void ThumbnailGrid::cancel()
{
    m_listingWanted = false;
    m_loader->cancel();
    m_refilling = false;
    m_quiet = false;
}

QSize ThumbnailGrid::devicePixelCell() const
{
    const qreal ratio = m_view.devicePixelRatioF();
    return QSize(qRound(m_cell.width() * ratio), qRound(m_cell.height() * ratio));
}

void ThumbnailGrid::show(const QString &folder)
{
    // Taken over only while the early decodes still run: results they finished with went unseen.
    const std::optional<Listing> early = std::exchange(m_early, std::nullopt);
    if (early && early->folder == folder && m_earlyCell == devicePixelCell() && m_loader->isRunning()) {
        m_listingWanted = false;
        m_refilling = false;
        m_folder = folder;
        m_view.holdPosition();
        fill(early->files, true);
        return;
    }
    cancel();
    m_folder = folder;
    // The last folder's rows go at once; the new ones come when the folder is listed and sorted,
    // which for tens of thousands of names takes longer than a window should wait. The scroll
    // position stays as far as the new rows reach.
    m_view.holdPosition();
    m_model->setFiles({});
    m_listingWanted = true;
    // A listing still running for the last folder is left to end on its own; its result is not taken.
    m_listing->setFuture(QtConcurrent::run([folder] {
        bool listed = false;
        return Listing {folder, listPictureFiles(folder, &listed)};
    }));
    emit progressChanged(QStringLiteral("読み込み中"));
}

void ThumbnailGrid::setCell(const QSize &cell)
{
    if (cell == m_cell)
        return;
    m_cell = cell;
    // A listing still to come is read at the new size anyway.
    if (m_listingWanted || m_model->rowCount() == 0)
        return;
    m_refilling = false;
    m_refillFiles.clear();
    m_loader->start(m_files, devicePixelCell());
    m_quiet = true;
    dropFar();
    preferVisible();
    showProgress();
}

void ThumbnailGrid::fill(const QStringList &files, bool started)
{
    m_files = files;
    m_quiet = false;
    m_model->setFiles(files);
    m_view.releasePosition();
    m_refillFiles.clear();
    m_refilling = false;
    emit listed();
    if (files.isEmpty()) {
        emit progressChanged(QString());
        emit finished();
        return;
    }
    dropFar();
    if (!started)
        m_loader->start(files, devicePixelCell());
    preferVisible();
    showProgress();
}

void ThumbnailGrid::take()
{
    const qreal ratio = m_view.devicePixelRatioF();
    for (ThumbnailLoader::Result &r : m_loader->takeResults()) {
        const int file = m_refilling ? m_refillFiles[std::size_t(r.file)] : r.file;
        const int row = m_model->rowOfFile(file);
        if (row < 0)
            continue;
        if (r.picture.isNull()) {
            // Unreadable: it keeps its place, greyed, with the reason as its tooltip.
            m_model->setUnreadable(row, pictureTrouble(m_model->path(row)));
            continue;
        }
        // A copy made here lives in this thread's heap: the decoding threads' heaps then hold
        // nothing once the grid is read, and can be handed back whole.
        QImage kept = r.picture.copy();
        kept.setDevicePixelRatio(ratio);
        m_model->setThumbnail(row, kept);
    }
    showProgress();
}

void ThumbnailGrid::finish()
{
    take();
    if (m_refilling) {
        m_refilling = false;
        refillVisible(); // the view may have moved on meanwhile
        return;
    }
    if (!std::exchange(m_quiet, false))
        emit progressChanged(QString());
    dropFar();
    refillVisible(); // rows let go while the list was read, if the view is on them
    // Thousands of decodes on many threads leave freed memory in the allocator's pools.
    m_memory.releaseFreedMemory();
    emit finished();
}

void ThumbnailGrid::onViewMoved()
{
    if (m_loader->isRunning() && !m_refilling) {
        dropFar();
        preferVisible();
        return;
    }
    if (m_listingWanted)
        return;
    dropFar();
    refillVisible();
}

void ThumbnailGrid::preferVisible()
{
    if (!m_loader->isRunning() || m_refilling || m_model->rowCount() == 0)
        return;
    const auto [first, last] = m_view.visibleRows();
    // Rows in view that were let go while far away are read again with the others in view.
    std::vector<int> again;
    for (int k = first; k <= last; ++k) {
        if (m_model->state(k) == PictureListModel::ThumbnailState::Dropped)
            again.push_back(m_model->file(k));
    }
    if (!again.empty())
        m_loader->again(again);
    m_loader->prefer(m_model->file(first), m_model->file(last));
}

void ThumbnailGrid::dropFar()
{
    const auto [first, last] = m_view.visibleRows();
    m_model->setKeptRows(first - kKeptAround, last + kKeptAround);
}

void ThumbnailGrid::refillVisible()
{
    if (m_model->rowCount() == 0 || m_loader->isRunning())
        return;
    const auto [first, last] = m_view.visibleRows();
    QStringList paths;
    std::vector<int> files;
    for (int k = qMax(0, first - 10); k <= qMin(m_model->rowCount() - 1, last + 10); ++k) {
        if (m_model->state(k) == PictureListModel::ThumbnailState::Dropped) {
            paths << m_model->path(k);
            files.push_back(m_model->file(k));
        }
    }
    if (paths.isEmpty())
        return;
    m_refillFiles = std::move(files);
    m_refilling = true;
    m_loader->start(paths, devicePixelCell());
}

void ThumbnailGrid::showProgress()
{
    if (!m_loader->isRunning() || m_refilling || m_quiet)
        return;
    emit progressChanged(
        QStringLiteral("読み込み中 %1 / %2").arg(m_loader->doneCount()).arg(m_loader->fileCount()));
}

} // namespace solnea
