// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/freedesktopthumbnailcache.h"
#include "version.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

using namespace solnea;

namespace {

// Checks the thumbnail cache from both sides: entries it writes are examined on disk for name,
// size, texts and mode, and entries built by hand, as other programs would leave them, are offered
// to its lookup. The helpers make plain coloured images, work out entry names and assemble PNG
// files, without help from the class under test. A test gets a temporary folder of its own,
// stores, waits for the writes to end and only then looks at the files. Colours tell whose entry
// came back: green for a planted one, red or blue for one the cache stored.
QImage filled(int w, int h, Qt::GlobalColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The permission bits as the file system holds them.
int mode(const QString &path)
{
    struct stat info {
    };
    // The mask keeps the permission, set-ID and sticky bits and drops the file type. stat()
    // follows links. A missing file gives -1, which equals no mode.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QString md5Name(const QString &path)
{
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    return QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + ".png";
}

// A PNG of image with the given chunks put right after its header, as other programs write
// their texts (tEXt, zTXt or iTXt).
QByteArray pngWithChunks(const QImage &image, const QList<std::pair<QByteArray, QByteArray>> &chunks)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    QByteArray inserted;
    for (const auto &[type, data] : chunks) {
        QByteArray chunk(4, Qt::Uninitialized);
        // A chunk is length, type, data and checksum. The length counts the data alone:
        // "Software", a zero byte and "Tumbler" make 8 + 1 + 7 = 16, while the whole chunk takes 4
        // + 4 + 16 + 4 = 28 bytes.
        qToBigEndian<quint32>(quint32(data.size()), chunk.data());
        const QByteArray body = type + data;
        chunk += body;
        QByteArray crc(4, Qt::Uninitialized);
        // The checksum covers type and data but not the length. A decoder may reject or skip a
        // chunk whose checksum is off.
        qToBigEndian<quint32>(
            quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
            crc.data());
        inserted += chunk + crc;
    }
    // IHDR must be the first chunk. It takes 4 + 4 + 13 + 4 = 25 bytes after the 8 of the
    // signature, so the new chunks start at offset 33.
    png.insert(8 + 25, inserted); // the signature and IHDR
    return png;
}

QByteArray textChunk(const QByteArray &type, const QByteArray &key, const QByteArray &value)
{
    // The value has no terminator; it runs to the end of the chunk.
    if (type == "tEXt")
        return key + '\0' + value;
    if (type == "zTXt") {
        const QByteArray packed = qCompress(value).mid(4); // Qt's length first, then zlib's stream
        // The first zero ends the key, the second is the compression method, where 0 means
        // deflate.
        return key + '\0' + '\0' + packed;
    }
    // The five zeros are the end of the key, the compression flag, the compression method, and the
    // ends of an empty language tag and an empty translated key.
    return key + '\0' + '\0' + '\0' + '\0' + '\0' + value; // iTXt, uncompressed, no language
}

// Empty for a file that cannot be opened as well as for one without content, so a comparison with
// known bytes fails in both cases.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// lstat() looks at the name itself, where stat() would report on what the link leads to.
bool isLink(const QString &path)
{
    struct stat info {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

} // namespace

class TstThumbnailCache : public QObject
{
    Q_OBJECT

private slots:
    void entriesFollowTheStandard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "photo.jpg";
        QTest::newRow("space and non-ASCII") << "夏 の 海.jpg";
    }

    void entriesFollowTheStandard()
    {
        QFETCH(QString, name);
        QTemporaryDir home;
        const QString root = home.filePath("cache/thumbnails");
        const QString picture = home.filePath(name);
        FreedesktopThumbnailCache cache(root);
        // The picture is never created: the cache works from the path, time and details it is
        // given. The image here is 400 by 300, while the size in the details is that of the
        // original.
        cache.store(picture, 1700000000, filled(400, 300, Qt::red), {12345, QSize(4000, 3000), "image/jpeg"});
        cache.waitForWrites();

        const QString entry = root + "/normal/" + md5Name(picture);
        QVERIFY2(QFileInfo::exists(entry), qPrintable(entry));
        QImageReader reader(entry);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage stored = reader.read();
        QCOMPARE(stored.text("Thumb::URI"), QString::fromLatin1(QUrl::fromLocalFile(picture).toEncoded()));
        QVERIFY(stored.text("Thumb::URI").startsWith("file:///"));
        QCOMPARE(stored.text("Thumb::MTime"), QStringLiteral("1700000000"));
        // The optional fields other readers use.
        QCOMPARE(stored.text("Thumb::Size"), QStringLiteral("12345"));
        QCOMPARE(stored.text("Thumb::Image::Width"), QStringLiteral("4000"));
        QCOMPARE(stored.text("Thumb::Image::Height"), QStringLiteral("3000"));
        QCOMPARE(stored.text("Thumb::Mimetype"), QStringLiteral("image/jpeg"));
        // 400 by 300 brought to 128 on the longer side gives 300 * 128 / 400 = 96 on the other.
        QCOMPARE(stored.size(), QSize(128, 96)); // normal: 128 on the longer side
        QCOMPARE(mode(entry), 0600);
        QCOMPARE(mode(root), 0700);
        QCOMPARE(mode(root + "/normal"), 0700);
        // Hidden files are listed too, so a temporary file left by the write would show up here.
        QCOMPARE(
            QDir(root + "/normal").entryList(QDir::Files | QDir::Hidden), QStringList {md5Name(picture)});

        QImage back;
        // A side of 50 is asked for and the whole 128 entry comes back: the lookup does not scale
        // down to the request.
        QCOMPARE(cache.find(picture, 1700000000, 50, &back), ThumbnailCache::Lookup::Found);
        QCOMPARE(back.size(), QSize(128, 96));
        QCOMPARE(back.pixelColor(64, 48), QColor(Qt::red));
        // 400 px given: the large entry is kept too, at 256.
        QCOMPARE(cache.find(picture, 1700000000, 200, &back), ThumbnailCache::Lookup::Found);
        QCOMPARE(back.size(), QSize(256, 192));
        // The largest entry made from this image is 256, less than 300. An entry that is too small
        // counts as missing and is not offered as a substitute.
        QCOMPARE(cache.find(picture, 1700000000, 300, &back), ThumbnailCache::Lookup::Missing);
    }

    // The grid's largest cells on a screen of two device pixels to one: an x-large entry, 512 on
    // its longer side, kept beside the others and found for them; a thumbnail no larger than the
    // large size gives none.
    void xLargeEntryForTheLargestCells_data()
    {
        QTest::addColumn<QSize>("given");
        QTest::addColumn<bool>("xLarge");
        QTest::newRow("1024 given") << QSize(1024, 768) << true;
        QTest::newRow("400 given") << QSize(400, 300) << false;
    }

    void xLargeEntryForTheLargestCells()
    {
        QFETCH(QSize, given);
        QFETCH(bool, xLarge);
        QTemporaryDir home;
        const QString picture = home.filePath("p.jpg");
        FreedesktopThumbnailCache cache(home.filePath("thumbnails"));
        // The -1 and the empty type stand where a caller has no byte count and no MIME type to
        // give.
        cache.store(picture, 7, filled(given.width(), given.height(), Qt::red), {-1, QSize(4000, 3000), {}});
        cache.waitForWrites();
        QCOMPARE(QFileInfo::exists(home.filePath("thumbnails/x-large/") + md5Name(picture)), xLarge);
        QImage back;
        QCOMPARE(cache.find(picture, 7, 512, &back),
            xLarge ? ThumbnailCache::Lookup::Found : ThumbnailCache::Lookup::Missing);
        // 1024 by 768 brought to 512 on the longer side gives 768 * 512 / 1024 = 384.
        if (xLarge)
            QCOMPARE(back.size(), QSize(512, 384));
        QCOMPARE(cache.find(picture, 7, 200, &back), ThumbnailCache::Lookup::Found);
        QCOMPARE(back.size(), QSize(256, 192)); // the smallest that is large enough
    }

    // An entry counts only if its recorded time equals the one asked for. Time 101 misses the
    // entry of 100, and once that is replaced, 100 misses the entry of 101; being newer is not
    // enough.
    void staleEntryIsIgnoredAndReplaced()
    {
        QTemporaryDir home;
        const QString picture = home.filePath("p.jpg");
        FreedesktopThumbnailCache cache(home.filePath("thumbnails"));
        cache.store(picture, 100, filled(128, 128, Qt::red), {});
        cache.waitForWrites();
        QImage back;
        QCOMPARE(cache.find(picture, 101, 50, &back), ThumbnailCache::Lookup::Missing);
        cache.store(picture, 101, filled(128, 128, Qt::blue), {});
        cache.waitForWrites();
        QCOMPARE(cache.find(picture, 101, 50, &back), ThumbnailCache::Lookup::Found);
        QCOMPARE(back.pixelColor(5, 5), QColor(Qt::blue));
        QCOMPARE(cache.find(picture, 100, 50, &back), ThumbnailCache::Lookup::Missing);
    }

    void unreadableFilesAreRemembered()
    {
        QTemporaryDir home;
        const QString picture = home.filePath("broken.jpg");
        FreedesktopThumbnailCache cache(home.filePath("thumbnails"));
        cache.storeUnreadable(picture, 42);
        cache.waitForWrites();
        const QString entry
            = home.filePath("thumbnails/") + FreedesktopThumbnailCache::failFolder() + "/" + md5Name(picture);
        QVERIFY(QFileInfo::exists(entry));
        QImage back;
        // Unreadable and Missing are different answers: the first tells the caller that this file,
        // at this time, has already been tried in vain.
        QCOMPARE(cache.find(picture, 42, 50, &back), ThumbnailCache::Lookup::Unreadable);
        QCOMPARE(cache.find(picture, 43, 50, &back), ThumbnailCache::Lookup::Missing); // changed since
    }

    void otherProgramsEntriesAreRead_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<int>("side");
        // The test asks for a side of 100, so entries of 128 and 256 will do and one of 32 will
        // not. An empty "uri" means the picture's own.
        QTest::addColumn<bool>("found");
        QTest::newRow("large") << "large"
                               << "" << 256 << true;
        QTest::newRow("normal") << "normal"
                                << "" << 128 << true;
        // The file name fits the picture but the text inside names another file; the text decides.
        QTest::newRow("another file's URI") << "normal"
                                            << "file:///elsewhere.jpg" << 128 << false;
        QTest::newRow("too small to use") << "normal"
                                          << "" << 32 << false;
    }

    void otherProgramsEntriesAreRead()
    {
        QFETCH(QString, folder);
        QFETCH(QString, uri);
        QFETCH(int, side);
        QFETCH(bool, found);
        QTemporaryDir home;
        const QString root = home.filePath("thumbnails");
        const QString picture = home.filePath("shot.jpg");
        QDir().mkpath(root + "/" + folder);
        QImage entry = filled(side, side * 3 / 4, Qt::green);
        entry.setText("Thumb::URI",
            uri.isEmpty() ? QString::fromLatin1(QUrl::fromLocalFile(picture).toEncoded()) : uri);
        entry.setText("Thumb::MTime", "77");
        QVERIFY(entry.save(root + "/" + folder + "/" + md5Name(picture), "PNG"));
        FreedesktopThumbnailCache cache(root);
        QImage back;
        // Only found or not is compared, so a row does not say which of the other answers came.
        QCOMPARE(cache.find(picture, 77, 100, &back) == ThumbnailCache::Lookup::Found, found);
        if (found)
            QCOMPARE(back.width(), side);
    }

    void existingFoldersKeepTheirMode()
    {
        QTemporaryDir home;
        const QString root = home.filePath("thumbnails");
        QVERIFY(QDir().mkpath(root));
        // Set with chmod(), because the mode mkpath() gives depends on the umask.
        QVERIFY(::chmod(QFile::encodeName(root).constData(), 0755) == 0);
        // The cache is a temporary and is destroyed at the end of this statement. The checks below
        // do not call waitForWrites(), so they rely on the destructor having let the write finish.
        FreedesktopThumbnailCache(root).store(home.filePath("x.jpg"), 1, filled(10, 10, Qt::red), {});
        QCOMPARE(mode(root), 0755);
        QCOMPARE(mode(root + "/normal"), 0700);
    }

    // What another user or program may have planted in the cache: no write reaches anything
    // outside the cache, and a folder others control is not used at all.
    void plantedLinksAndOpenFoldersAreNotFollowed_data()
    {
        QTest::addColumn<QString>("plant");
        // True where only the entry's own name is taken: the folder is still good and the name
        // gets a fresh file. False where the folder itself is a link or open to others, so nothing
        // may be written in it.
        QTest::addColumn<bool>("entryWritten");
        QTest::newRow("link to a file at the entry's name") << "entry link" << true;
        QTest::newRow("dangling link at the entry's name") << "dangling entry link" << true;
        QTest::newRow("FIFO at the entry's name") << "entry fifo" << true;
        QTest::newRow("normal/ a link to another folder") << "folder link" << false;
        QTest::newRow("thumbnails/ a link to another folder") << "root link" << false;
        QTest::newRow("normal/ writable by everybody") << "open folder" << false;
        QTest::newRow("normal/ writable by the group") << "group folder" << false;
    }

    void plantedLinksAndOpenFoldersAreNotFollowed()
    {
        QFETCH(QString, plant);
        QFETCH(bool, entryWritten);
        QTemporaryDir home;
        const QString root = home.filePath("thumbnails");
        const QString elsewhere = home.filePath("elsewhere");
        const QString victim = elsewhere + "/passwd";
        const QString picture = home.filePath("p.jpg");
        QVERIFY(QDir().mkpath(root + "/normal") && QDir().mkpath(elsewhere));
        QFile victimFile(victim);
        QVERIFY(victimFile.open(QIODevice::WriteOnly) && victimFile.write("root:x:0:0") == 10);
        victimFile.close();
        const QString entry = root + "/normal/" + md5Name(picture);
        // An entry that would be valid, kept where a link would lead.
        QImage planted = filled(100, 100, Qt::green);
        // URI and time both fit the picture, so a lookup that went through the linked normal/
        // folder would find this entry. Only the refusal to follow the link makes the answer
        // Missing.
        planted.setText("Thumb::URI", QString::fromLatin1(QUrl::fromLocalFile(picture).toEncoded()));
        planted.setText("Thumb::MTime", "5");
        QVERIFY(planted.save(elsewhere + "/" + md5Name(picture), "PNG"));
        const QByteArray plantedBytes = readAll(elsewhere + "/" + md5Name(picture));
        // The victim is a link's target here; opening the entry's name for writing would empty it.
        if (plant == "entry link")
            QVERIFY(QFile::link(victim, entry));
        else if (plant == "dangling entry link")
            QVERIFY(QFile::link(elsewhere + "/created", entry));
        else if (plant == "entry fifo")
            QVERIFY(::mkfifo(QFile::encodeName(entry).constData(), 0600) == 0);
        else if (plant == "folder link")
            QVERIFY(QDir(root + "/normal").removeRecursively() && QFile::link(elsewhere, root + "/normal"));
        else if (plant == "root link")
            QVERIFY(QDir(root).removeRecursively() && QFile::link(elsewhere, root));
        else
            QVERIFY(
                ::chmod(QFile::encodeName(root + "/normal").constData(), plant == "open folder" ? 0777 : 0770)
                == 0);

        FreedesktopThumbnailCache cache(root);
        QImage back;
        QCOMPARE(cache.find(picture, 5, 50, &back), ThumbnailCache::Lookup::Missing);
        cache.store(picture, 5, filled(128, 128, Qt::red), {});
        // Failure entries go through a folder of their own, so this tries a second way of writing
        // under the same planted root.
        cache.storeUnreadable(picture, 5);
        cache.waitForWrites();

        QCOMPARE(readAll(victim), QByteArray("root:x:0:0"));
        QVERIFY(!QFileInfo::exists(elsewhere + "/created"));
        // Still the victim and the planted entry alone. QDir::System adds broken links, FIFOs and
        // the like to the list.
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
        QCOMPARE(readAll(elsewhere + "/" + md5Name(picture)), plantedBytes);
        // Takes "open folder" and "group folder" but not "folder link", where the entry's path
        // leads to the planted file and so does exist.
        if (plant.endsWith("folder"))
            QVERIFY(!QFileInfo::exists(entry));
        if (entryWritten) {
            // isFile() follows links, so it would accept a link to a regular file; isLink() rules
            // that out. A FIFO left in place would fail the first half.
            QVERIFY(QFileInfo(entry).isFile() && !isLink(entry));
            QCOMPARE(mode(entry), 0600);
            // A failure was stored for the same picture and time, yet the usable image is what the
            // lookup returns.
            QCOMPARE(cache.find(picture, 5, 50, &back), ThumbnailCache::Lookup::Found);
            QCOMPARE(back.pixelColor(5, 5), QColor(Qt::red));
        }
    }

    void folderAndEntriesAreMadeForTheOwnerOnly()
    {
        QTemporaryDir home;
        const QString root = home.filePath("cache/thumbnails");
        // With a umask of 0 nothing is masked away, so the modes found are those the cache asked
        // for, also on the parent folder "cache".
        const mode_t before = ::umask(0);
        FreedesktopThumbnailCache cache(root);
        // At 300 by 300 the image is larger than 256, so it fills both normal and large; the
        // failure stored next makes the fail folders.
        cache.store(home.filePath("x.jpg"), 1, filled(300, 300, Qt::red), {});
        cache.storeUnreadable(home.filePath("y.jpg"), 1);
        // The writes must end before the umask is put back. It belongs to the whole process, and a
        // later write would be made under the old one.
        cache.waitForWrites();
        ::umask(before);
        for (const char *folder :
            {"cache", "cache/thumbnails", "cache/thumbnails/normal", "cache/thumbnails/large",
                "cache/thumbnails/fail", "cache/thumbnails/fail/solnea-" SOLNEA_VERSION})
            QCOMPARE(mode(home.filePath(folder)), 0700);
        QCOMPARE(mode(root + "/normal/" + md5Name(home.filePath("x.jpg"))), 0600);
    }

    // Entries too large for their folder are not decoded, whatever they claim.
    void oversizedEntriesAreNotDecoded_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("found");
        QTest::newRow("normal at 128") << "normal" << 128 << true;
        // One pixel over the folder's limit is already too much.
        QTest::newRow("normal at 129") << "normal" << 129 << false;
        QTest::newRow("large at 256") << "large" << 256 << true;
        QTest::newRow("large at 5000") << "large" << 5000 << false;
    }

    void oversizedEntriesAreNotDecoded()
    {
        QFETCH(QString, folder);
        QFETCH(int, side);
        QFETCH(bool, found);
        QTemporaryDir home;
        const QString root = home.filePath("thumbnails");
        const QString picture = home.filePath("p.jpg");
        QVERIFY(QDir().mkpath(root + "/" + folder));
        QImage entry = filled(side, side, Qt::green);
        entry.setText("Thumb::URI", QString::fromLatin1(QUrl::fromLocalFile(picture).toEncoded()));
        entry.setText("Thumb::MTime", "9");
        QVERIFY(entry.save(root + "/" + folder + "/" + md5Name(picture), "PNG"));
        QImage back;
        // A side of 100 is asked for, which every row's entry exceeds, so only the upper limit can
        // turn one away.
        QCOMPARE(
            FreedesktopThumbnailCache(root).find(picture, 9, 100, &back) == ThumbnailCache::Lookup::Found,
            found);
    }

    // Entries as other thumbnailers write them: the fraction of a second some add, and each way
    // of storing the texts. They are used, and never written over.
    void otherThumbnailersEntriesAreSharedAsTheyAre_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<QByteArray>("mtime");
        QTest::addColumn<bool>("current");
        QTest::newRow("tEXt, fraction of a second")
            << QByteArray("tEXt") << QByteArray("1798141441.103737") << true;
        QTest::newRow("tEXt, whole seconds") << QByteArray("tEXt") << QByteArray("1798141441") << true;
        QTest::newRow("zTXt") << QByteArray("zTXt") << QByteArray("1798141441.5") << true;
        // The fraction is cut off and not rounded: rounding would give 1798141442 and miss.
        QTest::newRow("iTXt") << QByteArray("iTXt") << QByteArray("1798141441.999999") << true;
        QTest::newRow("another second") << QByteArray("tEXt") << QByteArray("1798141442.103737") << false;
        // The digits before the x would match, so the text has to be taken as a whole and not up
        // to the first odd character.
        QTest::newRow("not a number") << QByteArray("tEXt") << QByteArray("1798141441x") << false;
    }

    void otherThumbnailersEntriesAreSharedAsTheyAre()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(QByteArray, mtime);
        QFETCH(bool, current);
        QTemporaryDir home;
        const QString root = home.filePath("thumbnails");
        const QString picture = home.filePath("Pictures/夏 の 海.jpg");
        const QByteArray uri = QUrl::fromLocalFile(picture).toEncoded();
        QVERIFY(QDir().mkpath(root + "/normal"));
        const QString entry = root + "/normal/" + md5Name(picture);
        // The chunk type under test carries both texts the lookup needs; the third is an ordinary
        // tEXt in every row.
        const QByteArray png = pngWithChunks(filled(128, 96, Qt::green),
            {{chunk, textChunk(chunk, "Thumb::URI", uri)}, {chunk, textChunk(chunk, "Thumb::MTime", mtime)},
                {"tEXt", textChunk("tEXt", "Software", "Tumbler")}});
        QFile file(entry);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(png) == png.size());
        file.close();
        // Shows that the assembled PNG decodes, so a failed lookup below comes from its texts and
        // not from a broken file.
        QVERIFY(!QImage(entry).isNull());
        struct stat before {
        };
        QVERIFY(::stat(QFile::encodeName(entry).constData(), &before) == 0);

        FreedesktopThumbnailCache cache(root);
        QImage back;
        const auto lookup = cache.find(picture, 1798141441, 100, &back);
        QCOMPARE(lookup == ThumbnailCache::Lookup::Found, current);
        if (current)
            QCOMPARE(back.pixelColor(5, 5), QColor(Qt::green));
        // Offered with the time the lookup used. Where the entry is current the cache has to leave
        // it and drop the red image; where it is stale the red image takes its place.
        cache.store(picture, 1798141441, filled(128, 96, Qt::red), {});
        cache.waitForWrites();
        struct stat after {
        };
        QVERIFY(::stat(QFile::encodeName(entry).constData(), &after) == 0);
        // A current entry stays byte for byte, the same file; a stale one is replaced.
        QCOMPARE(readAll(entry) == png, current);
        // Equal bytes alone would not show that the entry was left alone. A file written anew and
        // renamed into place has another inode number, so an equal one means the same file.
        QCOMPARE(after.st_ino == before.st_ino, current);
    }

    // The base folder rules: a relative XDG_CACHE_HOME or HOME counts as not set.
    void defaultRootFollowsTheBaseFolderRules_data()
    {
        QTest::addColumn<QByteArray>("cache");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("root");
        QTest::newRow("absolute cache folder") << QByteArray("/c") << QByteArray("/h") << "/c/thumbnails";
        QTest::newRow("relative cache folder")
            << QByteArray("c") << QByteArray("/h") << "/h/.cache/thumbnails";
        QTest::newRow("no cache folder") << QByteArray() << QByteArray("/h") << "/h/.cache/thumbnails";
        QTest::newRow("relative home") << QByteArray() << QByteArray("h") << "";
    }

    void defaultRootFollowsTheBaseFolderRules()
    {
        QFETCH(QByteArray, cache);
        QFETCH(QByteArray, home);
        QFETCH(QString, root);
        const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
        const QByteArray oldHome = qgetenv("HOME");
        // An empty array sets the variable to an empty string and does not remove it, so those
        // rows show that an empty value counts as not set.
        qputenv("XDG_CACHE_HOME", cache);
        qputenv("HOME", home);
        const QString got = FreedesktopThumbnailCache::defaultRoot();
        // Restored before anything is checked, so that a failure cannot leave the changed values
        // to later tests.
        qputenv("XDG_CACHE_HOME", oldCache);
        qputenv("HOME", oldHome);
        // An empty "root" marks the row whose answer depends on the user running the test; only
        // its shape can be checked.
        if (root.isEmpty()) // the password database's home, whatever it is, but never relative
            QVERIFY2(got.isEmpty() || (got.startsWith('/') && got.endsWith("/.cache/thumbnails")),
                qPrintable(got));
        else
            QCOMPARE(got, root);
    }

    // kill -9 during a write leaves our temporary entry behind; the next run clears those more
    // than an hour old, and nothing else.
    void leftoverTemporaryEntriesAreSwept()
    {
        QTemporaryDir home;
        const QString normal = home.filePath("thumbnails/normal");
        QVERIFY(QDir().mkpath(normal));
        // Cutting the last four characters takes off ".png" and leaves the 32 digits, from which
        // the temporary names below are built.
        const QString md5 = md5Name(home.filePath("a.jpg")).chopped(4);
        const auto plant = [&](const QString &name, qint64 ageSeconds) {
            QFile file(normal + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("half a png") > 0);
            file.close();
            // Set after the file is closed, since writing renews its time. The two values are the
            // access and the modification time.
            const timespec times[2] = {{time(nullptr) - ageSeconds, 0}, {time(nullptr) - ageSeconds, 0}};
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(file.fileName()).constData(), times, 0) == 0);
        };
        // A writer that ended (a child that has exited) and one whose number runs (the parent).
        const pid_t ended = ::fork();
        if (ended == 0)
            ::_exit(0);
        // The child has to be waited for: until then it remains as a zombie, and its number would
        // still count as a process.
        QCOMPARE(::waitpid(ended, nullptr, 0), ended);
        const QString gone = "." + md5 + ".png.solnea-" + QString::number(ended) + "-old001";
        const QString running = "." + md5 + ".png.solnea-" + QString::number(::getppid()) + "-new001";
        // Both files are 60 seconds old, so age cannot tell them apart. One goes and the other
        // stays only because of the process number in the name.
        plant(gone, 60);
        plant(running, 60);
        // This and the next are two hours old but do not have the name of a temporary entry: one
        // lacks the program's mark, the other has a word where the process number belongs.
        plant(".someone-elses.png.old002", 7200);
        plant("." + md5 + ".png.solnea-backup", 7200);
        FreedesktopThumbnailCache cache(home.filePath("thumbnails"));
        cache.store(home.filePath("b.jpg"), 1, filled(10, 10, Qt::red), {});
        cache.waitForWrites();
        // The names start with a dot, so without QDir::Hidden they would be missing from the list
        // and the first check below would pass for nothing.
        const QStringList left = QDir(normal).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(!left.contains(gone));
        QVERIFY(left.contains(running));
        QVERIFY(left.contains(".someone-elses.png.old002"));
        QVERIFY(left.contains("." + md5 + ".png.solnea-backup"));
        QVERIFY(left.contains(md5Name(home.filePath("b.jpg"))));
    }
};

// Runs with a QCoreApplication and so needs no display; QImage and its readers work without a GUI
// application.
QTEST_GUILESS_MAIN(TstThumbnailCache)
#include "tst_thumbnailcache.moc"
