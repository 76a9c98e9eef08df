// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/imprintlogo.h"

#include "platform/nativefiles.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <memory>

namespace solnea {

namespace {

// A band's logo is at most about 60 mm long: 1600 pixels give it 600 ppi and more.
constexpr int kLogoPixels = 1600;
// A logo file larger than this is no logo.
constexpr qint64 kMostBytes = 16 * 1024 * 1024;

// Draws the SVG with its longer side at kLogoPixels, enlarging small drawings too: a 300 x 100
// view box gives 1600 x 533. Returns a null image when the data is no valid SVG or has no size.
QImage drawSvg(const QByteArray &data)
{
    QSvgRenderer svg(data);
    if (!svg.isValid())
        return QImage();
    const QSizeF own = svg.viewBoxF().isEmpty() ? QSizeF(svg.defaultSize()) : svg.viewBoxF().size();
    if (own.isEmpty())
        return QImage();
    const QSize size = own.scaled(QSizeF(kLogoPixels, kLogoPixels), Qt::KeepAspectRatio).toSize();
    // A very thin drawing can round to nothing: 10000 x 1 scales to a height of 0.16. At least one
    // pixel is kept, as an empty image cannot be painted on.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(image.rect()));
    return image;
}

bool showsNothing(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return false;
    // Converted so that each row can be read as QRgb values, whatever format the picture came in.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) > 0)
                return false;
        }
    }
    return true;
}

} // namespace

QImage readImprintLogo(const QString &path, QString *problem)
{
    const auto fail = [&](const QString &why) {
        // The caller may pass null when it does not want the reason.
        if (problem)
            *problem = QStringLiteral("ロゴの画像を読み込めません: %1（%2）").arg(path, why);
        return QImage();
    };
    QString reason;
    const std::unique_ptr<QFile> file = openForReading(path, &reason);
    if (!file)
        return fail(reason.isEmpty() ? QStringLiteral("ファイルを開けません") : reason);
    // Checked before readAll(), so an oversized file is not loaded into memory.
    if (file->size() > kMostBytes)
        return fail(QStringLiteral("16 MiB を超えています"));
    const QByteArray data = file->readAll();
    QImage logo;
    // The content counts as well as the name, so an SVG saved under another suffix is still drawn
    // as one. Once taken for an SVG, a file that fails is not tried as a picture.
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) || data.contains("<svg")) {
        logo = drawSvg(data);
        if (logo.isNull())
            return fail(QStringLiteral("SVG として読めません"));
    } else {
        QImage read;
        if (!read.loadFromData(data))
            return fail(QStringLiteral("SVG か PNG の画像を指定してください"));
        // A camera's photo is no logo, and would weigh down every page.
        logo = read.width() > kLogoPixels || read.height() > kLogoPixels
            ? read.scaled(kLogoPixels, kLogoPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : read;
    }
    if (showsNothing(logo))
        return fail(QStringLiteral("何も描かれていません"));
    return logo;
}

} // namespace solnea
