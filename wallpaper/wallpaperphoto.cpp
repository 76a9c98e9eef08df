// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpaperphoto.h"

#include "atomicfile.h"
#include "basefolders.h"
#include "bmpinplace.h"
#include "detailmap.h"
#include "largeimage.h"
#include "pagelayout.h"
#include "pagerenderer.h"
#include "picturedecoder.h"
#include "safefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <thread>
#include <vector>

namespace solnea {

namespace {

// What the cached picture was made from: a changed file or another screen makes it anew.
QByteArray keyOf(const QString &path, QSize size)
{
    const QFileInfo info(path);
    return QFile::encodeName(info.absoluteFilePath()) + '\n' + QByteArray::number(info.size()) + '\n'
        + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '\n'
        + QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height()) + '\n';
}

QByteArray readAll(const QString &path)
{
    const SafeFile file = SafeFile::open(path, {.maxBytes = 4096, .links = SafeFile::Links::Refuse});
    return file.isOpen() ? file.device()->readAll() : QByteArray();
}

} // namespace

WallpaperPhoto::WallpaperPhoto(const PictureDecoder &decoder, QString cacheFolder)
    : m_decoder(decoder)
    , m_folder(std::move(cacheFolder))
{ }

QString WallpaperPhoto::defaultCacheFolder()
{
    const QString base = BaseFolders::cacheHome();
    return base.isEmpty() ? QString() : base + QStringLiteral("/solnea");
}

QImage WallpaperPhoto::forScreen(const QString &path, QSize size) const
{
    const QString stem = m_folder + QStringLiteral("/wallpaper-%1x%2").arg(size.width()).arg(size.height());
    const QByteArray key = keyOf(path, size);
    if (!QFileInfo(path).exists())
        return QImage();
    if (!m_folder.isEmpty() && readAll(stem + QStringLiteral(".key")) == key) {
        // Read as what it is: a FIFO or a link put in the cache's place is never followed.
        const SafeFile file = SafeFile::open(stem + QStringLiteral(".bmp"),
            {.maxBytes = 54 + qint64(size.width() * 3 + 3) / 4 * 4 * size.height(),
                .links = SafeFile::Links::Refuse});
        QImageReader reader(file.device(), "BMP");
        if (file.isOpen() && reader.size() == size) {
            QImage cached = reader.read();
            if (cached.size() == size)
                return cached.format() == QImage::Format_RGB32 ? cached
                                                               : cached.convertToFormat(QImage::Format_RGB32);
        }
    }
    QImage photo = prepare(path, size);
    if (photo.isNull() || m_folder.isEmpty()) // no home: nothing kept on disk
        return photo;
    // The key after the picture: a half-written pair never passes for a whole one.
    QDir().mkpath(m_folder);
    if (AtomicFile(stem + QStringLiteral(".bmp")).write(BmpInPlace(photo).bytes()))
        AtomicFile(stem + QStringLiteral(".key")).write(key);
    return photo;
}

QImage WallpaperPhoto::prepare(const QString &path, QSize size) const
{
    QSize ownSize;
    const QImage picture = m_decoder.covering(path, size, &ownSize);
    if (picture.isNull())
        return picture;
    const QRectF crop = DetailMap::of(picture).coveringCrop(picture.size(), size);
    QImage photo = allocateLargeImage(size, QImage::Format_RGB32);
    if (photo.isNull())
        return photo;
    photo.fill(Qt::black);
    PageLayout layout;
    layout.size = size;
    layout.paper = QColor();
    layout.photos.push_back({picture, crop, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(), true});
    // Scaling a photo to a large screen is the costliest step: bands of rows are drawn side by
    // side on plain threads, each through the same transform, so the joins do not show.
    const int bands = std::clamp(size.height() / 128, 1, std::max(1, QThread::idealThreadCount()));
    uchar *const bits = photo.bits();
    const qsizetype stride = photo.bytesPerLine();
    const auto drawBand = [&](int i) {
        const int top = size.height() * i / bands;
        const int bottom = size.height() * (i + 1) / bands;
        QImage band(bits + top * stride, size.width(), bottom - top, stride, QImage::Format_RGB32);
        QPainter painter(&band);
        painter.translate(0, -top);
        renderPage(painter, layout, QRectF(QPointF(0, 0), QSizeF(size)));
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < bands; ++i)
        helpers.emplace_back(drawBand, i);
    drawBand(0);
    for (std::thread &t : helpers)
        t.join();
    return photo;
}

} // namespace solnea
