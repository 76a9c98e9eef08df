// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/jpegscaler.h"
#include "platform/picturefacts.h"

#include <QImage>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QImageReader;
class QSize;

namespace solnea {

// Decodes JPEG, BMP and GIF files (and what other image plugins read). Every call may run on any
// thread at once; a null image means the file could not be decoded (missing, not a regular file,
// damaged, not a picture, or beyond the size limits). Exactly the named file is read: nothing is
// guessed from its suffix or tried under other names.
class PictureDecoder
{
public:
    virtual ~PictureDecoder() = default;
    // The picture scaled to fit inside size with its proportions kept, decoded at the smallest size
    // the format allows. Refuses pictures whose decoding would hold more than the thumbnail cap.
    // facts receives what the file is; once cancelled turns true, a running decode gives up.
    virtual QImage thumbnail(const QString &path, const QSize &size, PictureFacts *facts = nullptr,
        const std::atomic<bool> *cancelled = nullptr) const = 0;
    // The whole picture at its own size.
    virtual QImage full(const QString &path) const = 0;
    // The picture decoded at the smallest size the format allows that still covers minimum in both
    // directions; *ownSize receives the picture's own size. For callers that only show it smaller.
    virtual QImage covering(const QString &path, const QSize &minimum, QSize *ownSize) const = 0;
    // The same for a print: a JPEG at any eighth (5/8, 7/8 …) that covers minimum, so a page
    // holds no more of a photo than its detail needs.
    virtual QImage coveringForPrint(const QString &path, const QSize &minimum, QSize *ownSize) const
    {
        return covering(path, minimum, ownSize);
    }
    // The small picture a camera keeps in a JPEG's EXIF data, turned as the EXIF orientation says,
    // when its proportions are the picture's own; null when there is none.
    virtual QImage embeddedThumbnail(const QString &path, PictureFacts *facts = nullptr) const = 0;
    // What a grid cell shows: the camera's small picture when it covers cell, else the picture
    // fitted into stored x stored as thumbnail() gives it.
    virtual QImage cellThumbnail(const QString &path, const QSize &cell, int stored,
        PictureFacts *facts = nullptr, const std::atomic<bool> *cancelled = nullptr) const;
};

class QtPictureDecoder final : public PictureDecoder
{
public:
    // A declared size above maxPixels is refused before anything is allocated. budgetBytes bounds
    // the memory that decodes running at the same time may hold together; a thumbnail whose
    // decoding alone would hold more than thumbnailCapBytes is refused.
    explicit QtPictureDecoder(qint64 maxPixels = kDefaultMaxPixels, qint64 budgetBytes = kDefaultBudgetBytes,
        qint64 thumbnailCapBytes = kDefaultThumbnailCapBytes);
    ~QtPictureDecoder() override;

    QImage thumbnail(const QString &path, const QSize &size, PictureFacts *facts = nullptr,
        const std::atomic<bool> *cancelled = nullptr) const override;
    QImage full(const QString &path) const override;
    QImage covering(const QString &path, const QSize &minimum, QSize *ownSize) const override;
    QImage coveringForPrint(const QString &path, const QSize &minimum, QSize *ownSize) const override;
    QImage embeddedThumbnail(const QString &path, PictureFacts *facts = nullptr) const override;
    // A JPEG in one opening of the file, without Qt's image readers (whose plugin lookup holds a
    // lock every thread waits on): the EXIF facts from the head already read, the picture by
    // libjpeg at the eighth that covers stored.
    QImage cellThumbnail(const QString &path, const QSize &cell, int stored, PictureFacts *facts = nullptr,
        const std::atomic<bool> *cancelled = nullptr) const override;

    // Why the file cannot be read as a picture, in Japanese, for messages after a null image.
    static QString unreadableReason(const QString &path);

    // The size a JPEG is shown at (its EXIF turn applied), from its header alone; invalid for
    // anything else, whose header may not tell the size decoding gives.
    static QSize shownJpegSize(const QString &path);
    // The size of any picture as shown (turned as the camera asks), from its header; invalid
    // when it is no picture or not a regular file.
    static QSize shownSize(const QString &path, bool jpegOnly = false);

    static constexpr qint64 kDefaultMaxPixels = 250'000'000;
    static constexpr qint64 kDefaultBudgetBytes = 192ll << 20;
    static constexpr qint64 kDefaultThumbnailCapBytes = 128ll << 20;
    // No picture file is read past this size: a sparse file that starts like a JPEG would
    // otherwise be read for many seconds.
    static constexpr qint64 kMaxFileBytes = 1ll << 30;

private:
    class Budget;
    // One reader for the whole decode: scaleFor picks the size to decode at from what it declares
    // (invalid: the picture's own); *declared receives the declared size. byEighths: a JPEG is
    // decoded by JpegScaler at exactly that size, which must be one of its steps.
    QImage decode(const QString &path, const std::function<QSize(const QImageReader &)> &scaleFor, qint64 cap,
        QSize *declared = nullptr, PictureFacts *facts = nullptr,
        const std::atomic<bool> *cancelled = nullptr, bool byEighths = false,
        JpegScaler::Steps steps = JpegScaler::Steps::Halvings) const;
    QImage coveringBy(
        const QString &path, const QSize &minimum, QSize *ownSize, JpegScaler::Steps steps) const;

    qint64 m_maxPixels;
    qint64 m_thumbnailCap;
    std::unique_ptr<Budget> m_budget;
};

} // namespace solnea
