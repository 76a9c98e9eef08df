// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPointF>
#include <QString>

#include <optional>

namespace solnea {

class FaceFinder;
class PictureDecoder;

// The photo of a wallpaper cut to one screen's proportions where its detail is and scaled to its
// pixels, kept in the user's cache: the daily redraw then reads a picture of the screen's size
// instead of decoding a camera's 24 megapixels again, which alone would take longer and more
// memory than the whole redraw may.
class WallpaperPhoto
{
public:
    // faces: the people the cut keeps whole (none without); not owned.
    WallpaperPhoto(const PictureDecoder &decoder, QString cacheFolder, const FaceFinder *faces = nullptr);

    // $XDG_CACHE_HOME/solnea, else ~/.cache/solnea; empty without a home (nothing is kept).
    static QString defaultCacheFolder();

    // The photo at path for a screen of size, RGB32; null when it cannot be read. A cache that
    // cannot be written is only slower.
    // focus: the point of the photo the cut keeps, before faces and detail.
    QImage forScreen(const QString &path, QSize size, std::optional<QPointF> focus = {}) const;

private:
    QImage prepare(const QString &path, QSize size, std::optional<QPointF> focus) const;

    const PictureDecoder &m_decoder;
    QString m_folder;
    const FaceFinder *m_faces;
};

} // namespace solnea
