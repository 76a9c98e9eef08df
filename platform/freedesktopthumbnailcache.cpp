#include "freedesktopthumbnailcache.h"

#include "filename.h"
#include "version.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>

namespace solnea {

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFolder
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

const QString kUriKey = QStringLiteral("Thumb::URI");
const QString kModifiedKey = QStringLiteral("Thumb::MTime");

// Creates folder and any missing parents, each new one for the owner only; existing folders keep
// their mode.
bool makeFolder(const QString &folder)
{
    const QDir dir(folder);
    if (dir.exists())
        return true;
    const QString parent = QFileInfo(QDir::cleanPath(folder)).path();
    if (parent != folder && !makeFolder(parent))
        return false;
    return QDir().mkdir(folder, kOwnerOnlyFolder) || dir.exists();
}

} // namespace

FreedesktopThumbnailCache::FreedesktopThumbnailCache(const QString &root)
    : m_root(QDir::cleanPath(root))
{ }

QString FreedesktopThumbnailCache::defaultRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/thumbnails");
}

QString FreedesktopThumbnailCache::failFolder()
{
    return QStringLiteral("fail/solnea-" SOLNEA_VERSION);
}

QByteArray FreedesktopThumbnailCache::uriOf(const QString &path)
{
    // The name's own bytes, escaped as file managers escape them; reserved characters that may
    // stand in a path stay.
    const QString absolute
        = QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : QFileInfo(path).absoluteFilePath();
    return QByteArrayLiteral("file://") + encodeFileName(absolute).toPercentEncoding("/!$&'()*+,;=:@");
}

QString FreedesktopThumbnailCache::entryPath(const QString &folder, const QString &path) const
{
    const QByteArray md5 = QCryptographicHash::hash(uriOf(path), QCryptographicHash::Md5).toHex();
    return m_root + u'/' + folder + u'/' + QString::fromLatin1(md5) + QStringLiteral(".png");
}

ThumbnailCache::Lookup FreedesktopThumbnailCache::find(
    const QString &path, qint64 modified, int minimumSide, QImage *thumbnail) const
{
    const QString uri = QString::fromLatin1(uriOf(path));
    // The reader's text() splits keys at the colon, so the keys are read from the decoded image.
    const auto current = [&](const QImage &image) {
        return !image.isNull() && image.text(kUriKey) == uri
            && image.text(kModifiedKey) == QString::number(modified);
    };
    for (const auto &[folder, side] :
        {std::pair {QStringLiteral("normal"), normalSide}, std::pair {QStringLiteral("large"), largeSide}}) {
        if (side < minimumSide)
            continue;
        QImage image = QImageReader(entryPath(folder, path), "png").read();
        if (!current(image))
            continue;
        // A file manager may keep a small picture at its own size; it only counts when large enough.
        if (qMax(image.width(), image.height()) >= qMin(minimumSide, side)) {
            *thumbnail = std::move(image);
            return Lookup::Found;
        }
    }
    if (current(QImageReader(entryPath(failFolder(), path), "png").read()))
        return Lookup::Unreadable;
    return Lookup::Missing;
}

bool FreedesktopThumbnailCache::writeEntry(
    const QString &folder, const QString &path, qint64 modified, const QImage &image) const
{
    // Thumbnails of the cache's own files would only feed on themselves.
    if (QFileInfo(path).absoluteFilePath().startsWith(m_root + u'/'))
        return false;
    const QString target = entryPath(folder, path);
    if (!makeFolder(QFileInfo(target).path()))
        return false;
    QImage tagged = image;
    tagged.setText(kUriKey, QString::fromLatin1(uriOf(path)));
    tagged.setText(kModifiedKey, QString::number(modified));
    tagged.setText(QStringLiteral("Software"), QStringLiteral("solnea"));
    // Written beside the entry and renamed over it, so readers never see half a PNG.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(kOwnerOnlyFile);
    QImageWriter writer(&file, "png");
    if (!writer.write(tagged)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void FreedesktopThumbnailCache::store(const QString &path, qint64 modified, const QImage &thumbnail)
{
    QImage normal = thumbnail;
    if (qMax(normal.width(), normal.height()) > normalSide)
        normal = normal.scaled(normalSide, normalSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    writeEntry(QStringLiteral("normal"), path, modified, normal);
}

void FreedesktopThumbnailCache::storeUnreadable(const QString &path, qint64 modified)
{
    QImage mark(1, 1, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    writeEntry(failFolder(), path, modified, mark);
}

} // namespace solnea
