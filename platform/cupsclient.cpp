// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cupsclient.h"

#include <cups/cups.h>

#include <QDeadlineTimer>
#include <QSizeF>
#include <QStringList>
#include <QThread>

#include <algorithm>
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

// Opens the connection within the time left. libcups keeps the address of deadline for its timeout
// callback, so the deadline must outlive the connection; callers declare it first, as locals are
// destroyed in reverse order.
Connection connectWithin(QDeadlineTimer &deadline)
{
    cupsSetServer(nullptr); // libcups keeps the server per thread: read CUPS_SERVER and client.conf afresh
    // Keeps the connect timeout between 1 ms and a minute: 250 ms left stays 250, 90 s becomes
    // 60000, and a deadline already past still gives 1.
    const int msec = static_cast<int>(qBound<qint64>(qint64(1), deadline.remainingTime(), qint64(60000)));
    Connection http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, msec, nullptr));
    // While a transfer is stalled, keepWaiting() is asked about every quarter of a second, so an
    // exchange can overrun its limit by roughly that much.
    if (http)
        httpSetTimeout(http.get(), 0.25, keepWaiting, &deadline);
    return http;
}

struct DestinationsFree {
    void operator()(cups_dest_t *dest) const { cupsFreeDests(1, dest); }
};

// CUPS gives media sizes in hundredths of a millimetre, 2540 to the inch, and a point is 1/72
// inch. A width of 21000 becomes about 595.3 points.
constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;

// The assembling call percent-encodes characters in the queue name that a URI cannot hold, which
// plain joining of strings would not do.
QByteArray printerUri(const QByteArray &queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(),
        "/printers/%s", queue.constData());
    return uri;
}

// known turns true only after both the printer and the job have been read. The starting states,
// idle and pending, count as neither held nor over.
struct QueueState {
    bool known = false;
    int printerState = IPP_PSTATE_IDLE;
    int jobState = IPP_JSTATE_PENDING;
    QStringList reasons; // the printer's and the job's state reasons that say something is wrong
    QString message; // the printer's state message
};

// Reasons that tell something is wrong or held; "none" and mere reports say nothing.
void collectReasons(ipp_t *response, const char *name, QStringList *reasons)
{
    // A missing response or attribute adds nothing, as the loop then does not run.
    ipp_attribute_t *attribute = response ? ippFindAttribute(response, name, IPP_TAG_KEYWORD) : nullptr;
    for (int i = 0; attribute && i < ippGetCount(attribute); ++i) {
        const QString reason = QString::fromUtf8(ippGetString(attribute, i, nullptr));
        if (reason.isEmpty() || reason == QLatin1String("none") || reason.endsWith(QLatin1String("-report"))
            || reason == QLatin1String("job-printing") || reason == QLatin1String("job-incoming")
            || reason == QLatin1String("job-queued") || reason == QLatin1String("processing-to-stop-point")
            || reason == QLatin1String("job-completed-successfully")
            || reason == QLatin1String("cups-waiting-for-job-completed"))
            continue;
        // Printer and job reasons share one list, so the same word from both is kept once, in the
        // order first met.
        if (!reasons->contains(reason))
            reasons->append(reason);
    }
}

// Asks for the printer's state and then the job's, in two requests on one connection. If either
// fails, known stays false, though the printer's fields may already be filled, so callers must
// look at known first.
QueueState askState(http_t *http, const QByteArray &queue, int jobId)
{
    QueueState state;
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(
        request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).constData());
    static const char *const printerWanted[]
        = {"printer-state", "printer-state-reasons", "printer-state-message"};
    ippAddStrings(
        request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, printerWanted);
    ipp_t *printer = cupsDoRequest(http, request, "/");
    // Status codes up to this one are IPP's successes; errors have higher values. cupsDoRequest()
    // has already freed the request, so only the response is left to delete, and ippDelete()
    // accepts null.
    if (!printer || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        ippDelete(printer);
        return state;
    }
    if (ipp_attribute_t *a = ippFindAttribute(printer, "printer-state", IPP_TAG_ENUM))
        state.printerState = ippGetInteger(a, 0);
    if (ipp_attribute_t *a = ippFindAttribute(printer, "printer-state-message", IPP_TAG_TEXT))
        state.message = QString::fromUtf8(ippGetString(a, 0, nullptr));
    collectReasons(printer, "printer-state-reasons", &state.reasons);
    ippDelete(printer);

    request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(
        request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).constData());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    static const char *const jobWanted[] = {"job-state", "job-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, jobWanted);
    ipp_t *job = cupsDoRequest(http, request, "/");
    if (!job || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        ippDelete(job);
        return state;
    }
    if (ipp_attribute_t *a = ippFindAttribute(job, "job-state", IPP_TAG_ENUM))
        state.jobState = ippGetInteger(a, 0);
    // Job reasons are gathered only for a held or stopped job. isHeld() treats any entry in the
    // list as a problem, so a reason on a job that is moving along would otherwise end the watch.
    if (state.jobState == IPP_JSTATE_HELD || state.jobState == IPP_JSTATE_STOPPED)
        collectReasons(job, "job-state-reasons", &state.reasons);
    ippDelete(job);
    state.known = true;
    return state;
}

// A single reason left by collectReasons() is enough here, even with the printer idle and the job
// pending.
bool isHeld(const QueueState &s)
{
    return s.printerState == IPP_PSTATE_STOPPED || s.jobState == IPP_JSTATE_HELD
        || s.jobState == IPP_JSTATE_STOPPED || !s.reasons.isEmpty();
}

bool isOver(const QueueState &s)
{
    // IPP numbers the final job states last: cancelled 7, aborted 8, completed 9. Pending, held,
    // processing and stopped are 3 to 6.
    return s.jobState >= IPP_JSTATE_CANCELED;
}
// Taking a job back has its own time limit, because the caller's may be what ran out.
constexpr std::chrono::seconds kCancelLimit(2);

// Create-Job on this connection alone: libcups's own cupsCreateJob first looks the queue up on a
// connection of its own, which waits a minute for a silent server.
int createJob(
    http_t *http, const QByteArray &queue, const QByteArray &title, const QByteArray &media, int copies)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(),
        "/printers/%s", queue.constData());
    ipp_t *request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    cups_option_t *options = nullptr;
    int count = 0;
    // An empty name sends no media option, which leaves the choice to the queue.
    if (!media.isEmpty())
        count = cupsAddOption(CUPS_MEDIA, media.constData(), count, &options);
    // A single copy is the default, so the option is sent only from 2 upwards.
    if (copies > 1)
        count = cupsAddOption(CUPS_COPIES, QByteArray::number(copies).constData(), count, &options);
    // The options are encoded into the request's job group, so the list can be freed before the
    // request is sent.
    if (count > 0)
        cupsEncodeOptions2(request, count, options, IPP_TAG_JOB);
    cupsFreeOptions(count, options);
    ipp_t *response = cupsDoRequest(http, request, ("/printers/" + queue).constData()); // frees request
    // Stays 0 when the request fails or the answer has no job-id; printPdf() takes that as a
    // failure.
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
    bool notAnswering = false;
    return defaultQueue(limit, &notAnswering);
}

// An empty result with notAnswering false covers both no server and no default queue; findQueue()
// tells the two apart.
std::optional<PrintQueue> CupsClient::defaultQueue(std::chrono::milliseconds limit, bool *notAnswering)
{
    QueueLookup status = QueueLookup::Found;
    std::optional<PrintQueue> queue = findQueue(QString(), limit, &status);
    *notAnswering = status == QueueLookup::NotAnswering;
    return queue;
}

// Looks up a queue, or the default one for an empty name, with its paper size and margins. Every
// return sets status. A queue whose size cannot be learnt is still Found, with pageSize and
// minimumMargins left as PrintQueue starts them.
std::optional<PrintQueue> CupsClient::findQueue(
    const QString &name, std::chrono::milliseconds limit, QueueLookup *status)
{
    QDeadlineTimer deadline(limit);
    const Connection http = connectWithin(deadline);
    if (!http) {
        *status = deadline.hasExpired() ? QueueLookup::NotAnswering : QueueLookup::NoServer;
        return std::nullopt;
    }
    const QByteArray wanted = name.toUtf8();
    const std::unique_ptr<cups_dest_t, DestinationsFree> dest(
        cupsGetNamedDest(http.get(), wanted.isEmpty() ? nullptr : wanted.constData(), nullptr));
    // Tested before dest, because a lookup cut short by the deadline also comes back empty and
    // would pass for a missing queue.
    if (deadline.hasExpired()) {
        *status = QueueLookup::NotAnswering;
        return std::nullopt;
    }
    if (!dest || !dest->name) {
        // A socket that nobody listens on connects on some systems and fails only at the request.
        const ipp_status_t error = cupsLastError();
        *status = error == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || error == IPP_STATUS_ERROR_INTERNAL
            ? QueueLookup::NoServer
            : QueueLookup::NoQueue;
        return std::nullopt;
    }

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
    // The named medium is tried first; libcups's own default is used if there is no name or the
    // printer does not know it.
    const bool found = info
        && ((media && cupsGetDestMediaByName(http.get(), dest.get(), info, media, 0, &size))
            || cupsGetDestMediaDefault(http.get(), dest.get(), info, 0, &size));
    if (found && size.width > 0 && size.length > 0) {
        const QSizeF points(size.width * kPointsPerHundredthMm, size.length * kPointsPerHundredthMm);
        // The fuzzy match allows for rounding: 21000 by 29700 gives 595.3 by 841.9 points, which
        // is still A4 at 595 by 842. A size without a standard match keeps its exact measures and
        // the name CUPS gave it.
        QPageSize known(QPageSize::id(points, QPageSize::Point, QPageSize::FuzzyMatch));
        queue.pageSize = known.isValid() && known.id() != QPageSize::Custom
            ? known
            : QPageSize(points, QPageSize::Point, QString::fromUtf8(size.media));
        queue.minimumMargins = QMarginsF(size.left * kPointsPerHundredthMm, size.top * kPointsPerHundredthMm,
            size.right * kPointsPerHundredthMm, size.bottom * kPointsPerHundredthMm);
    }
    // Freed only here, since media may point into the attributes that info holds.
    cupsFreeDestInfo(info);
    // The media questions above may have been cut short as well, so a queue that took too long is
    // dropped instead of being returned with a guessed or missing size.
    if (deadline.hasExpired()) {
        *status = QueueLookup::NotAnswering;
        return std::nullopt;
    }
    *status = QueueLookup::Found;
    return queue;
}

// Creates the job, sends the PDF as its one document and then watches the queue for a while. limit
// covers the whole exchange, and watchLimit can only shorten the watching. accepted is set to true
// only together with Printing.
JobOutcome CupsClient::printPdf(const QString &queue, const QByteArray &pdf, const QString &title,
    const QString &mediaName, std::chrono::milliseconds limit, std::chrono::milliseconds watchLimit,
    int copies)
{
    JobOutcome outcome;
    QDeadlineTimer deadline(limit);
    const Connection http = connectWithin(deadline);
    if (!http) {
        outcome.state = deadline.hasExpired() ? JobOutcome::State::NotAnswering : JobOutcome::State::NoServer;
        outcome.reason = QString::fromUtf8(cupsLastErrorString());
        return outcome;
    }
    const QByteArray name = queue.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    const QByteArray media = mediaName.toUtf8();
    outcome.jobId = createJob(http.get(), name, jobTitle, media, copies);

    // Shared ending for each failure before the document is taken. Both the state and the reason
    // depend on whether the deadline has passed; a timeout carries no reason text.
    const auto failed = [&] {
        outcome.accepted = false;
        outcome.state = deadline.hasExpired() ? JobOutcome::State::NotAnswering : JobOutcome::State::Refused;
        // Read before the cancel request below, which would replace libcups's last error with its
        // own.
        outcome.reason = deadline.hasExpired() ? QString() : QString::fromUtf8(cupsLastErrorString());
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
    // The final 1 marks this as the job's last document, so the server need not wait for more.
    // CONTINUE is the server's go-ahead for the data; any other status means it will not take the
    // document.
    if (cupsStartDocument(
            http.get(), name.constData(), outcome.jobId, jobTitle.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE)
        return failed();
    if (cupsWriteRequestData(http.get(), pdf.constData(), static_cast<size_t>(pdf.size()))
        != HTTP_STATUS_CONTINUE) {
        cupsFinishDocument(http.get(), name.constData());
        return failed();
    }
    // The server's verdict on the document comes with this call, so data written without error can
    // still be refused here.
    if (cupsFinishDocument(http.get(), name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return failed();

    // Taken; whether it prints is the queue's to say. A paused queue, a stopped one or one whose
    // device is missing keeps the job: that is no success, and the queue's reasons say why.
    QDeadlineTimer watch(
        std::min(watchLimit, std::chrono::milliseconds(qMax<qint64>(0, deadline.remainingTime()))));
    // Asked once before the watch is looked at, so a watchLimit of 0 still yields one reading.
    QueueState state = askState(http.get(), name, outcome.jobId);
    // Stops at the first thing worth telling: a final state, a hold or reason, a message from the
    // printer, a failed query or the end of the watch.
    while (
        state.known && !isOver(state) && !isHeld(state) && state.message.isEmpty() && !watch.hasExpired()) {
        QThread::msleep(50); // the server has no way to be waited on over IPP without subscriptions
        state = askState(http.get(), name, outcome.jobId);
    }
    // The document was taken but its state could not be read. The job is left in the queue, not
    // cancelled, and the outcome carries no reason.
    if (!state.known) {
        outcome.state = deadline.hasExpired() ? JobOutcome::State::NotAnswering : JobOutcome::State::Waiting;
        return outcome;
    }
    // The printer's message goes first, followed by the reason keywords, all joined with commas.
    QStringList said = state.reasons;
    if (!state.message.isEmpty())
        said.prepend(state.message);
    outcome.reason = said.join(QStringLiteral(", "));
    // Checked before isHeld(): a printer that also reports a reason would otherwise turn a
    // cancelled or aborted job into a waiting one.
    if (state.jobState == IPP_JSTATE_CANCELED || state.jobState == IPP_JSTATE_ABORTED) {
        outcome.state = JobOutcome::State::Failed;
    } else if (isHeld(state) || (state.jobState != IPP_JSTATE_COMPLETED && !state.message.isEmpty())) {
        // Still not printed after the watch, and the queue says why (a device that is not there
        // is only told in its message): held, whatever the queue's state.
        outcome.state = JobOutcome::State::Waiting;
    } else {
        // Also reached when the watch ends with the job still pending or processing and nothing
        // reported against it, so Printing does not mean the paper is out.
        outcome.state = JobOutcome::State::Printing;
        outcome.accepted = true;
    }
    return outcome;
}

} // namespace solnea
