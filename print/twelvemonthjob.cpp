// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/twelvemonthjob.h"

#include "drawing/walllayout.h"
#include "events/eventfilelocation.h"
#include "events/eventsource.h"
#include "platform/facefinder.h"
#include "platform/nativefiles.h"
#include "platform/pdffinishing.h"
#include "platform/picturedecoder.h"
#include "platform/printersurface.h"
#include "print/pictureprefetch.h"

#include <QFile>
#include <QImageReader>
#include <QPageSize>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace solnea {

namespace {

// The size a picture file says it has, without decoding it; invalid when it cannot be read,
// and why in reason when the file itself was refused.
QSize pictureFileSize(const QString &path, QString &reason)
{
    const std::unique_ptr<QFile> device = openForReading(path, &reason);
    if (!device)
        return QSize();
    QImageReader reader(device.get());
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return QSize();
    const QSize size = reader.size();
    // A picture turned by its EXIF orientation prints turned.
    return reader.transformation() & QImageIOHandler::TransformationRotate90 ? size.transposed() : size;
}

JobResult refused(const QString &problem)
{
    return {JobOutcome::failed(JobOutcome::State::Unfinished, problem), problem};
}

} // namespace

JobResult printTwelveMonths(const TwelveMonthRequest &request, PrintTarget &target,
    const PictureDecoder &decoder, const std::function<void(JobNote, const QString &)> &note)
{
    TwelveMonthPlan plan = request.plan;
    // A print shop takes a PDF, with a bleed (3 mm unless one was given); a printer prints as ever.
    plan.printShop = plan.printShop && target.isPdf();
    if (plan.printShop && plan.bleedMm <= 0)
        plan.bleedMm = 3;
    if (!planFits(plan))
        return refused(QStringLiteral("この年のカレンダーは作れません。年を指定し直してください。"));
    const bool wall = plan.look.style == CalendarStyle::Wall;

    QStringList paths; // each distinct picture once, in the order of its first page
    std::array<int, 12> sourceOf {};
    std::vector<QSize> sizes;
    int coverSource = -1;
    if (!request.coverPicture.isEmpty() || !plan.coverTitle.isEmpty()) {
        // Only the wall look has a cover of its own; elsewhere the choice would be lost unseen.
        if (!wall)
            return refused(QStringLiteral("表紙の写真と題は wall の見た目でだけ使えます"));
    }
    if (!request.coverPicture.isEmpty()) {
        QString reason;
        const QSize size = pictureFileSize(request.coverPicture, reason);
        if (!size.isValid()) {
            if (!request.fromDocument)
                return refused(QStringLiteral("表紙の画像を読み込めません: %1%2")
                                   .arg(request.coverPicture,
                                       reason.isEmpty() ? QString() : QStringLiteral("（%1）").arg(reason)));
            note(JobNote::NoPicture,
                QStringLiteral("表紙の画像が見つからないか読み込めません（1月の写真で印刷します）: %1")
                    .arg(request.coverPicture));
        } else if (plan.cover) {
            coverSource = 0;
            paths << request.coverPicture;
            sizes.push_back(size);
            const double ppi = printedPpi(size, wallCoverFrame(wallSheetOf(plan)), true);
            if (ppi < kLowPrintPpi)
                note(JobNote::CoarsePicture,
                    QStringLiteral("画像の解像度が印刷には足りません（約%1 ppi、150 ppi 以上を勧めます）: %2")
                        .arg(std::lround(ppi))
                        .arg(request.coverPicture));
        }
    }
    for (std::size_t i = 0; i < 12; ++i) {
        const PlannedMonth month = plannedMonth(plan, static_cast<int>(i));
        const QString monthName = QStringLiteral("%1年%2月").arg(month.year).arg(month.month);
        const QString &picture = request.pictures[i];
        if (picture.isEmpty()) {
            if (!request.fromDocument)
                return refused(QStringLiteral("画像のない月があります: %1").arg(monthName));
            note(JobNote::NoPicture,
                QStringLiteral("%1の画像がありません（写真なしで印刷します）").arg(monthName));
            sourceOf[i] = -1;
            continue;
        }
        const qsizetype known = paths.indexOf(picture, coverSource + 1);
        if (known >= 0) {
            sourceOf[i] = static_cast<int>(known);
            continue;
        }
        QString reason;
        const QSize size = pictureFileSize(picture, reason);
        if (!size.isValid()) {
            if (!request.fromDocument || !wall)
                return refused(
                    QStringLiteral("画像を読み込めません: %1%2")
                        .arg(picture, reason.isEmpty() ? QString() : QStringLiteral("（%1）").arg(reason)));
            note(JobNote::NoPicture,
                QStringLiteral("画像が見つからないか読み込めません（%1は写真なしで印刷します）: %2")
                    .arg(monthName, picture));
            sourceOf[i] = -1;
            continue;
        }
        sourceOf[i] = static_cast<int>(paths.size());
        paths << picture;
        sizes.push_back(size);
    }
    if (!wall && paths.size() != 12 && paths.size() != 1) {
        // The classic and legible looks take one picture for all, or one for each month.
        paths.clear();
        for (const QString &p : request.pictures)
            paths << p;
        for (std::size_t i = 0; i < 12; ++i)
            sourceOf[i] = static_cast<int>(i);
    }
    if (wall && plan.printShop) {
        // A print shop prints every month: each one short of its detail is named.
        for (int i = 0; i < 12; ++i) {
            const int source = sourceOf[static_cast<std::size_t>(i)];
            if (source < 0)
                continue;
            const double ppi = monthPicturePpi(plan, i, sizes[static_cast<std::size_t>(source)]);
            const PlannedMonth month = plannedMonth(plan, i);
            if (ppi < kPrintShopPpi)
                note(JobNote::CoarsePicture,
                    QStringLiteral(
                        "%1年%2月の画像の解像度が印刷所には足りません（約%3 ppi、%4 ppi 以上が要ります）: %5")
                        .arg(month.year)
                        .arg(month.month)
                        .arg(std::lround(ppi))
                        .arg(kPrintShopPpi)
                        .arg(request.pictures[static_cast<std::size_t>(i)]));
        }
    } else if (wall) {
        std::vector<bool> warned(static_cast<std::size_t>(paths.size()), false);
        if (coverSource >= 0)
            warned[static_cast<std::size_t>(coverSource)] = true;
        for (int i = 0; i < 12; ++i) {
            const int source = sourceOf[static_cast<std::size_t>(i)];
            if (source < 0 || warned[static_cast<std::size_t>(source)])
                continue;
            const double ppi = monthPicturePpi(plan, i, sizes[static_cast<std::size_t>(source)]);
            if (ppi < kLowPrintPpi) {
                warned[static_cast<std::size_t>(source)] = true;
                note(JobNote::CoarsePicture,
                    QStringLiteral("画像の解像度が印刷には足りません（約%1 ppi、150 ppi 以上を勧めます）: %2")
                        .arg(std::lround(ppi))
                        .arg(request.pictures[static_cast<std::size_t>(i)]));
            }
        }
    }

    // The user's own events, as cal shows them, when the notes name them and there is a file.
    EventSource events(eventsFilePath());
    bool haveEvents = false;
    if (wall && plan.notes.events && eventsFileExists(events.path())) {
        // As cal: damaged contents cost the dates a note, a file that is no file costs the print.
        if (!events.refusal().empty())
            return refused(QString::fromStdString(events.refusal()));
        for (const std::string &w : events.warnings())
            note(JobNote::EventsUnread, QString::fromStdString(w));
        haveEvents = true;
    }

    QString problem;
    const std::unique_ptr<PrinterSurface> printer = target.open(&problem);
    if (!printer)
        return {JobOutcome::failed(JobOutcome::State::NoServer), problem};
    if (!wall && (request.paperGiven || target.isPdf())) {
        try {
            printer->setPaper(
                QPageSize(plan.paperMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
        } catch (const PrinterFailure &) {
            printer->cancel();
            return refused(QStringLiteral("プリンターがこの用紙を使えません"));
        }
    }
    if (wall && target.isPdf() && plan.bleedMm > 0) {
        // Points from the sheet's bottom left: the trim inside the marks' margin, the bleed around it.
        const double slug = (plan.bleedMm + 7) * 72 / 25.4;
        const double bleed = plan.bleedMm * 72 / 25.4;
        const QSizeF trim = wallSheetOf(plan).trim / kWallUnitsPerMm * 72 / 25.4;
        const QRectF trimBox(slug, slug, trim.width(), trim.height());
        PdfPageBoxes boxes {trimBox, trimBox.adjusted(-bleed, -bleed, bleed, bleed)};
        if (plan.printShop)
            boxes.printShop = PdfPrintShop();
        printer->setPageBoxes(boxes);
    }

    // Each picture decoded just large enough for its place at print detail: the wall's photo frame
    // at 300 ppi or more (the smallest eighth that covers it, else the whole photo; the page takes
    // at most 300 ppi of it), the other looks the page's short side.
    const QSizeF sheet = plan.paperMm / 25.4;
    const int side = qRound(std::min(sheet.width(), sheet.height()) * 240);
    const QRectF frame = monthPhotoFrame(plan);
    const double framePixels = kMaxPrintPpi / 25.4 / kWallUnitsPerMm; // a print shop's as well
    const QSize minimum = wall
        ? QSize(qRound(frame.width() * framePixels), qRound(frame.height() * framePixels))
        : QSize(side, side);
    PicturePrefetch prefetch(decoder, paths, minimum);
    QImage shared;
    const bool one = paths.size() == 1;
    const auto pictureOf = [&](int index) {
        if (wall || !one)
            return prefetch.take(index);
        if (shared.isNull())
            shared = prefetch.take(0);
        return shared;
    };
    TwelveMonthCommand command(*printer, plan);
    command.setSources(sourceOf);
    command.setCoverSource(coverSource);
    command.setPageRange(request.firstPage, request.lastPage);
    command.setProgress(request.progress);
    if (haveEvents)
        command.setEvents(&events);
    // The faces of every picture at once, each on a small decode of its own (a JPEG's eighth),
    // before the first page: then no page waits for its picture's.
    std::vector<std::vector<QRectF>> faces(std::size_t(paths.size()));
    if (wall && request.faces && request.faces->finds()) {
        std::vector<int> all(faces.size());
        std::iota(all.begin(), all.end(), 0);
        const FaceFinder &finder = *request.faces;
        // A few at a time: each holds a detector of its own, and OpenCV spreads each over the cores.
        QThreadPool pool;
        pool.setMaxThreadCount(4);
        QtConcurrent::blockingMap(&pool, all, [&](int i) {
            constexpr int side = FaceFinder::kDetectSide;
            const QImage small = decoder.cellThumbnail(paths[i], QSize(side, side), side);
            faces[std::size_t(i)] = finder.facesOf(small);
        });
    }
    command.setFaces(std::move(faces));
    const JobOutcome outcome = command.run(pictureOf);
    for (const std::string &w : command.eventsCut())
        note(JobNote::EventsUnread, QString::fromStdString(w));
    return target.finish(outcome);
}

} // namespace solnea
