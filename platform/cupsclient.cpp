#include "cupsclient.h"

#include <cups/cups.h>

#include <QDeadlineTimer>
#include <QSizeF>

#include <memory>

namespace solnea {

namespace {

// Every wait for the server checks the one deadline of the exchange; past it libcups gives up.
int keepWaiting(http_t *, void *deadline)
{
    return static_cast<QDeadlineTimer *>(deadline)->hasExpired() ? 0 : 1;
}

struct ConnectionCloser {
    void operator()(http_t *http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, ConnectionCloser>;

Connection connectWithin(QDeadlineTimer &deadline)
{
    cupsSetServer(nullptr); // libcups keeps the server per thread: read CUPS_SERVER and client.conf afresh
    const int msec = static_cast<int>(qBound<qint64>(qint64(1), deadline.remainingTime(), qint64(60000)));
    Connection http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, msec, nullptr));
    if (http)
        httpSetTimeout(http.get(), 0.25, keepWaiting, &deadline);
    return http;
}

struct DestinationsFree {
    void operator()(cups_dest_t *dest) const { cupsFreeDests(1, dest); }
};

constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;
constexpr std::chrono::seconds kCancelLimit(2);

// Create-Job on this connection alone: libcups's own cupsCreateJob first looks the queue up on a
// connection of its own, which waits a minute for a silent server.
int createJob(http_t *http, const QByteArray &queue, const QByteArray &title, const QByteArray &media)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(),
        "/printers/%s", queue.constData());
    ipp_t *request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    if (!media.isEmpty()) {
        cups_option_t *options = nullptr;
        const int count = cupsAddOption(CUPS_MEDIA, media.constData(), 0, &options);
        cupsEncodeOptions2(request, count, options, IPP_TAG_JOB);
        cupsFreeOptions(count, options);
    }
    ipp_t *response = cupsDoRequest(http, request, ("/printers/" + queue).constData()); // frees request
    int id = 0;
    if (response && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (ipp_attribute_t *attribute = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
            id = ippGetInteger(attribute, 0);
    }
    ippDelete(response);
    return id;
}

} // namespace

std::optional<PrintQueue> CupsClient::defaultQueue(std::chrono::milliseconds limit)
{
    QDeadlineTimer deadline(limit);
    const Connection http = connectWithin(deadline);
    if (!http)
        return std::nullopt;
    const std::unique_ptr<cups_dest_t, DestinationsFree> dest(cupsGetNamedDest(http.get(), nullptr, nullptr));
    if (!dest || !dest->name || deadline.hasExpired())
        return std::nullopt;

    PrintQueue queue;
    queue.name = QString::fromUtf8(dest->name);
    cups_dinfo_t *info = cupsCopyDestInfo(http.get(), dest.get());
    cups_size_t size {};
    // The queue's own choice (lpoptions), else the printer's media-default; libcups's own default
    // look-up falls back to US Letter before it asks the printer.
    const char *media = cupsGetOption(CUPS_MEDIA, dest->num_options, dest->options);
    ipp_attribute_t *printerDefault
        = info ? cupsFindDestDefault(http.get(), dest.get(), info, CUPS_MEDIA) : nullptr;
    if (!media && printerDefault)
        media = ippGetString(printerDefault, 0, nullptr);
    const bool found = info
        && ((media && cupsGetDestMediaByName(http.get(), dest.get(), info, media, 0, &size))
            || cupsGetDestMediaDefault(http.get(), dest.get(), info, 0, &size));
    if (found && size.width > 0 && size.length > 0) {
        const QSizeF points(size.width * kPointsPerHundredthMm, size.length * kPointsPerHundredthMm);
        QPageSize known(QPageSize::id(points, QPageSize::Point, QPageSize::FuzzyMatch));
        queue.pageSize = known.isValid() && known.id() != QPageSize::Custom
            ? known
            : QPageSize(points, QPageSize::Point, QString::fromUtf8(size.media));
        queue.minimumMargins = QMarginsF(size.left * kPointsPerHundredthMm, size.top * kPointsPerHundredthMm,
            size.right * kPointsPerHundredthMm, size.bottom * kPointsPerHundredthMm);
    }
    cupsFreeDestInfo(info);
    if (deadline.hasExpired())
        return std::nullopt;
    return queue;
}

JobOutcome CupsClient::printPdf(const QString &queue, const QByteArray &pdf, const QString &title,
    const QString &mediaName, std::chrono::milliseconds limit)
{
    JobOutcome outcome;
    QDeadlineTimer deadline(limit);
    const Connection http = connectWithin(deadline);
    if (!http) {
        outcome.reason = QString::fromUtf8(cupsLastErrorString());
        return outcome;
    }
    const QByteArray name = queue.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    const QByteArray media = mediaName.toUtf8();
    outcome.jobId = createJob(http.get(), name, jobTitle, media);

    const auto failed = [&] {
        outcome.accepted = false;
        outcome.reason = deadline.hasExpired() ? QStringLiteral("印刷サーバーが時間内に応答しませんでした")
                                               : QString::fromUtf8(cupsLastErrorString());
        if (outcome.jobId > 0) {
            // A job without its document would wait in the queue: take it back, on a connection
            // of its own, as the first may be mid-request.
            QDeadlineTimer cancelDeadline(kCancelLimit);
            if (const Connection again = connectWithin(cancelDeadline))
                cupsCancelJob2(again.get(), name.constData(), outcome.jobId, 0);
        }
        return outcome;
    };
    if (outcome.jobId <= 0)
        return failed();
    if (cupsStartDocument(
            http.get(), name.constData(), outcome.jobId, jobTitle.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE)
        return failed();
    if (cupsWriteRequestData(http.get(), pdf.constData(), static_cast<size_t>(pdf.size()))
        != HTTP_STATUS_CONTINUE) {
        cupsFinishDocument(http.get(), name.constData());
        return failed();
    }
    if (cupsFinishDocument(http.get(), name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return failed();
    outcome.accepted = true;
    return outcome;
}

} // namespace solnea
