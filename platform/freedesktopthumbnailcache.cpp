// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/freedesktopthumbnailcache.h"

#include "platform/basefolders.h"
#include "platform/filename.h"
#include "platform/leftovers.h"
#include "platform/safefile.h"
#include "version.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRandomGenerator>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <libdeflate.h>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace solnea {

namespace {

const QByteArray kUriKey = QByteArrayLiteral("Thumb::URI");
const QByteArray kModifiedKey = QByteArrayLiteral("Thumb::MTime");
const QByteArray kSoftware = QByteArrayLiteral("solnea");

// An entry of 256 x 256 pixels is under 300 KB even stored without compression.
constexpr qint64 kEntryMaxBytes = 1 << 20;

// A folder of the cache, opened and checked on its own descriptor.
class Folder
{
public:
    Folder() = default;
    explicit Folder(int fd)
        : m_fd(fd)
    { }
    Folder(Folder &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    { }
    Folder &operator=(Folder &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~Folder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

enum class FolderState { Usable, Missing, Unsafe };

// name inside parent (a descriptor or AT_FDCWD), never through a symbolic link, and only when it
// is the user's own and nobody else may write in it. create makes a missing one for the owner only.
Folder openFolder(int parent, const QByteArray &name, bool create, FolderState *state)
{
    int fd = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && create) {
        if (::mkdirat(parent, name.constData(), 0700) != 0 && errno != EEXIST) {
            *state = FolderState::Missing;
            return {};
        }
        fd = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
        *state = errno == ENOENT ? FolderState::Missing
                                 : FolderState::Unsafe; // ELOOP, ENOTDIR: a link or a file
        return {};
    }
    Folder folder(fd);
    struct stat info {
    };
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH))) {
        *state = FolderState::Unsafe;
        return {};
    }
    *state = FolderState::Usable;
    return folder;
}

// Creates the folders above the cache that are missing, each for the owner only; existing ones
// keep their mode.
bool makeParents(const QString &folder)
{
    if (QFileInfo::exists(folder))
        return true;
    const QString parent = QFileInfo(folder).path();
    if (parent != folder && !makeParents(parent))
        return false;
    return ::mkdir(encodeFileName(folder).constData(), 0700) == 0 || errno == EEXIST;
}

// The head of a PNG up to its pixels: the size and the text chunks, however they are stored.
struct PngHead {
    bool valid = false;
    QSize size;
    QHash<QByteArray, QByteArray> text;
};

QByteArray inflated(const QByteArray &deflated)
{
    QByteArray out;
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(deflated.constData()));
    stream.avail_in = uInt(deflated.size());
    char buffer[4096];
    int result = Z_OK;
    while (result == Z_OK && out.size() < 65536) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

PngHead readPngHead(QIODevice *device)
{
    PngHead head;
    if (device->read(8) != QByteArray("\x89PNG\r\n\x1a\n", 8))
        return head;
    for (int chunks = 0; chunks < 64; ++chunks) {
        const QByteArray chunkHead = device->read(8);
        if (chunkHead.size() < 8)
            return head;
        const quint32 length = qFromBigEndian<quint32>(chunkHead.constData());
        const QByteArray type = chunkHead.mid(4);
        if (type == "IDAT" || type == "IEND") {
            head.valid = head.size.isValid();
            return head;
        }
        if (length > 65536)
            return head;
        const QByteArray data = device->read(length);
        if (data.size() != qsizetype(length) || !device->seek(device->pos() + 4)) // and the CRC
            return head;
        if (type == "IHDR" && length >= 8) {
            const quint32 w = qFromBigEndian<quint32>(data.constData());
            const quint32 h = qFromBigEndian<quint32>(data.constData() + 4);
            if (w == 0 || h == 0 || w > 65535 || h > 65535)
                return head;
            head.size = QSize(int(w), int(h));
            continue;
        }
        const qsizetype zero = data.indexOf('\0');
        if (zero <= 0)
            continue;
        const QByteArray key = data.left(zero);
        if (type == "tEXt") {
            head.text.insert(key, data.mid(zero + 1));
        } else if (type == "zTXt" && data.size() > zero + 2) {
            head.text.insert(key, inflated(data.mid(zero + 2)));
        } else if (type == "iTXt" && data.size() > zero + 3) {
            // Compression flag and method, then a language and a translated key, each ended by zero.
            const bool compressed = data[zero + 1] != 0;
            const qsizetype language = data.indexOf('\0', zero + 3);
            const qsizetype translated = language < 0 ? -1 : data.indexOf('\0', language + 1);
            if (translated < 0)
                continue;
            const QByteArray value = data.mid(translated + 1);
            head.text.insert(key, compressed ? inflated(value) : value);
        }
    }
    return head;
}

// Thumb::MTime counts whole seconds; some thumbnailers add a fraction, which only says the same.
bool sameSecond(const QByteArray &value, qint64 modified)
{
    const qsizetype dot = value.indexOf('.');
    bool ok = false;
    const qint64 seconds = (dot < 0 ? value : value.left(dot)).toLongLong(&ok);
    return ok && seconds == modified;
}

struct Entry {
    SafeFile file;
    PngHead head;
};

// The entry at name in folder, with its head read, when it is a current entry for uri at
// modified that fits within side.
std::optional<Entry> currentEntry(
    int folder, const QByteArray &name, const QByteArray &uri, qint64 modified, int side)
{
    Entry entry {SafeFile::openAt(folder, name, {kEntryMaxBytes, SafeFile::Links::Refuse}), {}};
    if (!entry.file.isOpen())
        return std::nullopt;
    entry.head = readPngHead(entry.file.device());
    const PngHead &head = entry.head;
    if (!head.valid || head.text.value(kUriKey) != uri || !sameSecond(head.text.value(kModifiedKey), modified)
        || qMax(head.size.width(), head.size.height()) > side)
        return std::nullopt;
    return entry;
}

void appendChunk(QByteArray &out, const char type[4], const char *data, std::size_t length)
{
    char head[8];
    qToBigEndian<quint32>(quint32(length), head);
    std::memcpy(head + 4, type, 4);
    out.append(head, 8);
    out.append(data, qsizetype(length));
    std::uint32_t crc = libdeflate_crc32(0, type, 4);
    crc = libdeflate_crc32(crc, data, length);
    char tail[4];
    qToBigEndian<quint32>(crc, tail);
    out.append(tail, 4);
}

// The PNG of an entry, written quickly: every row with the Sub filter (instead of a trial of all
// five), the whole image compressed at once by libdeflate at kCompressionLevel, the texts
// uncompressed as other thumbnailers write them.
QByteArray encodePng(const QImage &source, const QList<std::pair<QByteArray, QByteArray>> &texts)
{
    const bool alpha = source.hasAlphaChannel();
    const QImage image = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (image.isNull())
        return {};
    const int channels = alpha ? 4 : 3;
    const std::size_t rowBytes = std::size_t(image.width()) * std::size_t(channels);
    std::vector<unsigned char> filtered((rowBytes + 1) * std::size_t(image.height()));
    unsigned char *to = filtered.data();
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        *to++ = 1; // Sub: each byte less the same channel of the pixel before
        for (std::size_t i = 0; i < rowBytes; ++i)
            *to++ = static_cast<unsigned char>(row[i] - (i >= std::size_t(channels) ? row[i - channels] : 0));
    }
    const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor *)> compressor(
        libdeflate_alloc_compressor(FreedesktopThumbnailCache::kCompressionLevel),
        libdeflate_free_compressor);
    if (!compressor)
        return {};
    std::vector<char> deflated(libdeflate_zlib_compress_bound(compressor.get(), filtered.size()));
    const std::size_t deflatedBytes = libdeflate_zlib_compress(
        compressor.get(), filtered.data(), filtered.size(), deflated.data(), deflated.size());
    if (deflatedBytes == 0)
        return {};

    QByteArray out;
    out.reserve(qsizetype(deflatedBytes) + 512);
    out.append("\x89PNG\r\n\x1a\n", 8);
    char header[13];
    qToBigEndian<quint32>(quint32(image.width()), header);
    qToBigEndian<quint32>(quint32(image.height()), header + 4);
    header[8] = 8; // bits per channel
    header[9] = alpha ? 6 : 2; // RGBA or RGB
    header[10] = header[11] = header[12] = 0; // deflate, adaptive filtering, no interlacing
    appendChunk(out, "IHDR", header, sizeof header);
    for (const auto &[key, value] : texts) {
        const QByteArray text = key + '\0' + value;
        appendChunk(out, "tEXt", text.constData(), std::size_t(text.size()));
    }
    appendChunk(out, "IDAT", deflated.data(), deflatedBytes);
    appendChunk(out, "IEND", "", 0);
    return out;
}

// bytes under name in folder: a new file of our own beside it (O_EXCL, named by the shared
// temporary pattern so the sweep knows it), renamed over the name. A link planted at the name is
// replaced itself; its target is never opened. Entries are made again when lost, so they skip
// the sync to disk. Not AtomicFile: it sweeps the folder on every write, which in a folder of
// 50,000 entries costs more than making them.
bool writeInto(int folder, const QByteArray &name, const QByteArray &bytes)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        QByteArray random(6, 'x');
        for (char &c : random)
            c = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        temporary
            = QByteArray::fromStdString(Leftovers::temporaryName(name.toStdString(), random.toStdString()));
        fd = ::openat(
            folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // Held until the rename, as AtomicWriter does: another run's sweep leaves it alone.
    const int lock = Leftovers::hold(fd) ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    const bool closed = ::close(fd) == 0;
    const bool renamed = written == bytes.size() && closed
        && ::renameat(folder, temporary.constData(), folder, name.constData()) == 0;
    if (!renamed)
        ::unlinkat(folder, temporary.constData(), 0);
    if (lock >= 0)
        ::close(lock);
    return renamed;
}

QByteArray entryName(const QByteArray &uri)
{
    return QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() + ".png";
}

} // namespace

FreedesktopThumbnailCache::FreedesktopThumbnailCache(const QString &root)
    : m_root(root.isEmpty() ? QString() : QDir::cleanPath(root))
    , m_held(std::make_unique<HeldFolders>())
{
    m_writers.setMaxThreadCount(kWriterThreads);
}

FreedesktopThumbnailCache::~FreedesktopThumbnailCache()
{
    waitForWrites();
}

void FreedesktopThumbnailCache::waitForWrites()
{
    m_writers.waitForDone();
}

QString FreedesktopThumbnailCache::defaultRoot()
{
    // The base directory rules (a relative XDG_CACHE_HOME or HOME is ignored) are BaseFolders'.
    const QString cache = BaseFolders::cacheHome();
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/thumbnails");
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

void FreedesktopThumbnailCache::warnUnsafe(const QString &folder) const
{
    if (!m_warned.exchange(true))
        qWarning("%s",
            qPrintable(QStringLiteral("サムネイルのフォルダー %1 はシンボリックリンクか、他のユーザーのもの"
                                      "か、他の人も書き込めるため、使いません。")
                           .arg(folder)));
}

namespace {

// The folder below root, each step checked; state tells why there is none.
Folder openCacheFolder(const QString &root, const QString &folder, bool create, FolderState *state)
{
    *state = FolderState::Missing;
    if (root.isEmpty() || (create && !makeParents(QFileInfo(root).path())))
        return {};
    Folder current = openFolder(AT_FDCWD, encodeFileName(root), create, state);
    for (const QString &step : folder.split(u'/')) {
        if (!current.isOpen())
            return {};
        current = openFolder(current.fd(), encodeFileName(step), create, state);
    }
    return current;
}

// The names in a folder, read once: a lookup of an entry that is not there then costs no open.
QSet<QByteArray> entryNames(const Folder &folder)
{
    QSet<QByteArray> names;
    const int fd = ::dup(folder.fd());
    DIR *list = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!list) {
        if (fd >= 0)
            ::close(fd);
        return names;
    }
    while (const dirent *entry = ::readdir(list)) {
        if (entry->d_name[0] != '.')
            names.insert(QByteArray(entry->d_name));
    }
    ::closedir(list);
    return names;
}

} // namespace

// Each folder of the cache opened and checked once a run, with the names it held then and those
// written since: looking up an entry that is not there costs no open. Another program's entry
// made meanwhile is only missed, and made again.
struct FreedesktopThumbnailCache::HeldFolders {
    struct Held {
        Folder folder;
        FolderState state = FolderState::Missing;
        bool tried = false;
        QSet<QByteArray> names;
    };
    QMutex mutex;
    std::map<QString, Held> byName;
};

FreedesktopThumbnailCache::FolderLookup FreedesktopThumbnailCache::lookUpFolder(
    const QString &folderName, const QByteArray &entry, bool create) const
{
    const QMutexLocker lock(&m_held->mutex);
    HeldFolders::Held &held = m_held->byName[folderName];
    if (!held.folder.isOpen() && held.state != FolderState::Unsafe && (create || !held.tried)) {
        held.folder = openCacheFolder(m_root, folderName, create, &held.state);
        held.tried = true;
        if (held.folder.isOpen())
            held.names = entryNames(held.folder);
    }
    if (held.state == FolderState::Unsafe)
        warnUnsafe(m_root + u'/' + folderName);
    return {held.folder.fd(), held.names.contains(entry)};
}

void FreedesktopThumbnailCache::noteWritten(const QString &folderName, const QByteArray &entry) const
{
    const QMutexLocker lock(&m_held->mutex);
    m_held->byName[folderName].names.insert(entry);
}

ThumbnailCache::Lookup FreedesktopThumbnailCache::find(
    const QString &path, qint64 modified, int minimumSide, QImage *thumbnail) const
{
    const QByteArray uri = uriOf(path);
    const QByteArray name = entryName(uri);
    for (const auto &[folderName, side] :
        {std::pair {QStringLiteral("normal"), normalSide}, std::pair {QStringLiteral("large"), largeSide},
            std::pair {QStringLiteral("x-large"), xLargeSide}}) {
        if (side < minimumSide)
            continue;
        const FolderLookup folder = lookUpFolder(folderName, name, false);
        std::optional<Entry> entry
            = folder.holdsEntry ? currentEntry(folder.fd, name, uri, modified, side) : std::nullopt;
        // A file manager may keep a small picture at its own size; it only counts when large enough.
        if (!entry || qMax(entry->head.size.width(), entry->head.size.height()) < qMin(minimumSide, side))
            continue;
        QIODevice *device = entry->file.device();
        if (!device->seek(0))
            continue;
        QImageReader reader(device, "png");
        QImage image = reader.read();
        if (image.isNull())
            continue;
        *thumbnail = std::move(image);
        return Lookup::Found;
    }
    const FolderLookup fail = lookUpFolder(failFolder(), name, false);
    if (fail.holdsEntry && currentEntry(fail.fd, name, uri, modified, largeSide))
        return Lookup::Unreadable;
    return Lookup::Missing;
}

bool FreedesktopThumbnailCache::writeEntry(const QString &folderName, const QString &path, qint64 modified,
    const QImage &image, const PictureFacts &facts) const
{
    // Thumbnails of the cache's own files would only feed on themselves.
    if (m_root.isEmpty() || QFileInfo(path).absoluteFilePath().startsWith(m_root + u'/'))
        return false;
    const QByteArray uri = uriOf(path);
    const QByteArray name = entryName(uri);
    const FolderLookup folder = lookUpFolder(folderName, name, true);
    if (folder.fd < 0)
        return false;
    {
        const QMutexLocker lock(&m_sweepMutex);
        if (!m_swept.contains(folderName)) {
            m_swept.insert(folderName);
            Leftovers::sweep(folder.fd); // what a killed run left, once per folder
        }
    }
    // Another thumbnailer's valid entry is theirs to keep; rewriting it would only start a race.
    const int side = folderName == QStringLiteral("normal") ? normalSide
        : folderName == QStringLiteral("large")             ? largeSide
                                                            : xLargeSide;
    if (folder.holdsEntry && currentEntry(folder.fd, name, uri, modified, side))
        return true;
    QList<std::pair<QByteArray, QByteArray>> texts {
        {kUriKey, uri}, {kModifiedKey, QByteArray::number(modified)}, {"Software", kSoftware}};
    if (facts.bytes >= 0)
        texts.append({"Thumb::Size", QByteArray::number(facts.bytes)});
    if (facts.size.isValid()) {
        texts.append({"Thumb::Image::Width", QByteArray::number(facts.size.width())});
        texts.append({"Thumb::Image::Height", QByteArray::number(facts.size.height())});
    }
    if (!facts.mimeType.isEmpty())
        texts.append({"Thumb::Mimetype", facts.mimeType});
    const QByteArray png = encodePng(image, texts);
    if (png.isEmpty() || !writeInto(folder.fd, name, png))
        return false;
    noteWritten(folderName, name);
    return true;
}

void FreedesktopThumbnailCache::store(
    const QString &path, qint64 modified, const QImage &thumbnail, const PictureFacts &facts)
{
    const auto fitted = [&thumbnail](int side) {
        return qMax(thumbnail.width(), thumbnail.height()) > side
            ? thumbnail.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : thumbnail;
    };
    // A large entry smaller than the large size would only be right for a picture that small.
    const int longer = qMax(thumbnail.width(), thumbnail.height());
    const bool whole = facts.size.isValid() && qMax(facts.size.width(), facts.size.height()) <= longer;
    const auto kept = [&](int below, int side) { return longer > below && (longer >= side || whole); };
    const QImage normal = fitted(normalSide);
    const QImage large = kept(normalSide, largeSide) ? fitted(largeSide) : QImage();
    const QImage xLarge = kept(largeSide, xLargeSide) ? fitted(xLargeSide) : QImage();
    // At most kPendingWrites wait, so that entries never pile up in memory faster than they are written.
    m_pending.acquire();
    m_writers.start([this, path, modified, normal, large, xLarge, facts] {
        writeEntry(QStringLiteral("normal"), path, modified, normal, facts);
        if (!large.isNull())
            writeEntry(QStringLiteral("large"), path, modified, large, facts);
        if (!xLarge.isNull())
            writeEntry(QStringLiteral("x-large"), path, modified, xLarge, facts);
        m_pending.release();
    });
}

void FreedesktopThumbnailCache::storeUnreadable(const QString &path, qint64 modified)
{
    m_pending.acquire();
    m_writers.start([this, path, modified] {
        QImage mark(1, 1, QImage::Format_ARGB32);
        mark.fill(Qt::transparent);
        writeEntry(failFolder(), path, modified, mark, {});
        m_pending.release();
    });
}

} // namespace solnea
