// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/earlythumbnails.h"

#include "mainwin/picturefiles.h"
#include "mainwin/thumbnailloader.h"
#include "mainwin/thumbnailmaker.h"

#include <QDir>
#include <QFileInfo>

namespace solnea {

// Starts listing a folder on the loader's threads and hands the loader and its maker on later. The
// listing writes the folder's name through a shared string, so folder() first goes through
// files(), which waits for the listing to end, before it reads the name.
EarlyThumbnails::EarlyThumbnails(const PictureDecoder &decoder, ThumbnailCache &cache,
    std::function<QString()> folder, const QSize &deviceCell)
    : m_folder(std::make_shared<QString>())
    , m_deviceCell(deviceCell)
    , m_maker(std::make_unique<ThumbnailMaker>(decoder, cache))
    , m_loader(std::make_unique<ThumbnailLoader>(*m_maker))
{
    m_loader->startListing(
        [chosen = m_folder, folder = std::move(folder)] {
            *chosen = QDir::cleanPath(QFileInfo(folder()).absoluteFilePath()); // as the folder list names it
            bool listed = false;
            return listPictureFiles(*chosen, &listed);
        },
        deviceCell);
}

EarlyThumbnails::~EarlyThumbnails() = default;

QString EarlyThumbnails::folder()
{
    files();
    return *m_folder;
}

QStringList EarlyThumbnails::files()
{
    if (!m_listed && m_loader) {
        // Asked for once and kept, as there is no loader to ask after takeLoader().
        m_files = m_loader->files();
        m_listed = true;
    }
    return m_files;
}

std::unique_ptr<ThumbnailMaker> EarlyThumbnails::takeMaker()
{
    return std::move(m_maker);
}

std::unique_ptr<ThumbnailLoader> EarlyThumbnails::takeLoader()
{
    // Fetches the list before the loader leaves, so files() and folder() still answer afterwards.
    files();
    return std::move(m_loader);
}

} // namespace solnea
