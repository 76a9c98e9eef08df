#pragma once

#include <QImage>
#include <QString>

#include <memory>

class QSize;

namespace solnea {

// Decodes JPEG, BMP and GIF files. Both calls may run on any thread at once; a null image means
// the file could not be decoded (missing, damaged, not a picture, or beyond the size limit).
class PictureDecoder
{
public:
    virtual ~PictureDecoder() = default;
    // The picture scaled to size (proportions not kept), decoded at the smallest size the format allows.
    virtual QImage thumbnail(const QString &path, const QSize &size) const = 0;
    // The whole picture at its own size.
    virtual QImage full(const QString &path) const = 0;
    // The picture decoded at the smallest size the format allows that still covers minimum in both
    // directions; *ownSize receives the picture's own size. For callers that only show it smaller.
    virtual QImage covering(const QString &path, const QSize &minimum, QSize *ownSize) const = 0;
};

class QtPictureDecoder final : public PictureDecoder
{
public:
    // A declared size above maxPixels is refused before anything is allocated. budgetBytes bounds
    // the memory that decodes running at the same time may take together.
    explicit QtPictureDecoder(qint64 maxPixels = kDefaultMaxPixels, qint64 budgetBytes = kDefaultBudgetBytes);
    ~QtPictureDecoder() override;

    QImage thumbnail(const QString &path, const QSize &size) const override;
    QImage full(const QString &path) const override;
    QImage covering(const QString &path, const QSize &minimum, QSize *ownSize) const override;

    static constexpr qint64 kDefaultMaxPixels = 250'000'000;
    static constexpr qint64 kDefaultBudgetBytes = 96ll << 20;

private:
    class Budget;
    qint64 m_maxPixels;
    std::unique_ptr<Budget> m_budget;
};

} // namespace solnea
