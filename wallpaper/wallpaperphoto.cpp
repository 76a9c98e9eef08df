// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpaper/wallpaperphoto.h"

#include "drawing/bandedpainting.h"
#include "drawing/detailmap.h"
#include "drawing/pagelayout.h"
#include "drawing/pagerenderer.h"
#include "platform/atomicfile.h"
#include "platform/basefolders.h"
#include "platform/facefinder.h"
#include "platform/largeimage.h"
#include "platform/picturedecoder.h"
#include "platform/safefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace solnea {

namespace {

// What the cached picture was made from: a changed file, another screen, the faces found or not
// and another focus make it anew.
QByteArray keyOf(const QString &path, QSize size, bool faces, std::optional<QPointF> focus)
{
    const QFileInfo info(path);
    QByteArray key = QFile::encodeName(info.absoluteFilePath()) + '\n' + QByteArray::number(info.size())
        + '\n' + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '\n'
        + QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height()) + '\n';
    if (faces)
        key += "faces\n";
    if (focus)
        key += "focus " + QByteArray::number(focus->x()) + ',' + QByteArray::number(focus->y()) + '\n';
    return key;
}

QByteArray readAll(const QString &path)
{
    const SafeFile file = SafeFile::open(path, {.maxBytes = 4096, .links = SafeFile::Links::Refuse});
    // A key file that cannot be opened reads as empty, which never equals a real key since keyOf
    // always puts its separators in.
    return file.isOpen() ? file.device()->readAll() : QByteArray();
}

// The cached picture is its own 32-bit pixels, row after row: read straight into the picture and
// written straight from it, with no conversion to or from a picture file's 24 bits.
qint64 pixelBytes(QSize size)
{
    return qint64(size.width()) * size.height() * 4;
}

QImage readPixels(const QString &path, QSize size)
{
    // Read as what it is: a FIFO or a link put in the cache's place is never followed.
    const qint64 bytes = pixelBytes(size);
    const SafeFile file = SafeFile::open(path, {.maxBytes = bytes, .links = SafeFile::Links::Refuse});
    if (!file.isOpen() || file.size() != bytes)
        return QImage();
    QImage picture = allocateLargeImage(size, QImage::Format_RGB32);
    if (picture.isNull() || picture.sizeInBytes() != bytes)
        return QImage();
    char *into = reinterpret_cast<char *>(picture.bits());
    for (qint64 done = 0; done < bytes;) {
        const qint64 n = file.device()->read(into + done, bytes - done);
        if (n <= 0)
            return QImage();
        done += n;
    }
    return picture;
}

bool writePixels(const QString &path, const QImage &picture)
{
    AtomicFile file(path);
    return picture.format() == QImage::Format_RGB32 && picture.sizeInBytes() == pixelBytes(picture.size())
        && file.open()
        && file.append(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes())
        && file.commit();
}

} // namespace

WallpaperPhoto::WallpaperPhoto(const PictureDecoder &decoder, QString cacheFolder, const FaceFinder *faces)
    : m_decoder(decoder)
    , m_folder(std::move(cacheFolder))
    , m_faces(faces)
{ }

QString WallpaperPhoto::defaultCacheFolder()
{
    const QString base = BaseFolders::cacheHome();
    return base.isEmpty() ? QString() : base + QStringLiteral("/solnea");
}

QImage WallpaperPhoto::forScreen(const QString &path, QSize size, std::optional<QPointF> focus) const
{
    const QString stem = m_folder + QStringLiteral("/wallpaper-%1x%2").arg(size.width()).arg(size.height());
    const QByteArray key = keyOf(path, size, m_faces && m_faces->finds(), focus);
    if (!QFileInfo(path).exists())
        return QImage();
    if (!m_folder.isEmpty() && readAll(stem + QStringLiteral(".key")) == key) {
        QImage cached = readPixels(stem + QStringLiteral(".pixels"), size);
        if (!cached.isNull())
            return cached;
    }
    QImage photo = prepare(path, size, focus);
    if (photo.isNull() || m_folder.isEmpty()) // no home: nothing kept on disk
        return photo;
    // The key after the picture: a half-written pair never passes for a whole one.
    QDir().mkpath(m_folder);
    if (writePixels(stem + QStringLiteral(".pixels"), photo)) {
        AtomicFile(stem + QStringLiteral(".key")).write(key);
        QFile::remove(stem + QStringLiteral(".bmp")); // what earlier versions kept
    }
    return photo;
}

QImage WallpaperPhoto::prepare(const QString &path, QSize size, std::optional<QPointF> focus) const
{
    QSize ownSize;
    const QImage picture = m_decoder.covering(path, size, &ownSize);
    if (picture.isNull())
        return picture;
    const QRectF crop = DetailMap::of(picture, m_faces, focus).coveringCrop(picture.size(), size);
    QImage photo = allocateLargeImage(size, QImage::Format_RGB32);
    if (photo.isNull())
        return photo;
    PageLayout layout;
    layout.size = size;
    layout.paper = QColor();
    layout.photos.push_back({picture, crop, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(), true});
    // Black under the photo by each band's own thread: the first touch of a fresh screenful of
    // memory, which the kernel clears page by page, is shared out too.
    paintInBands(photo, [&](QPainter &painter) {
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
        renderPage(painter, layout, QRectF(QPointF(0, 0), QSizeF(size)));
    });
    return photo;
}

} // namespace solnea
