// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/earlythumbnails.h"

#include "mainwin/picturefiles.h"
#include "mainwin/thumbnailloader.h"
#include "mainwin/thumbnailmaker.h"

#include <QDir>
#include <QFileInfo>

namespace solnea {

EarlyThumbnails::EarlyThumbnails(
    const PictureDecoder &decoder, ThumbnailCache &cache, const QString &folder, const QSize &deviceCell)
    : m_folder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())) // as the folder list names it
    , m_deviceCell(deviceCell)
    , m_maker(std::make_unique<ThumbnailMaker>(decoder, cache))
    , m_loader(std::make_unique<ThumbnailLoader>(*m_maker))
{
    // Listed here, not on another thread: no window waits yet, and the decodes start at once.
    bool listed = false;
    m_files = listPictureFiles(m_folder, &listed);
    m_loader->start(m_files, deviceCell);
}

EarlyThumbnails::~EarlyThumbnails() = default;

std::unique_ptr<ThumbnailMaker> EarlyThumbnails::takeMaker()
{
    return std::move(m_maker);
}

std::unique_ptr<ThumbnailLoader> EarlyThumbnails::takeLoader()
{
    return std::move(m_loader);
}

} // namespace solnea
