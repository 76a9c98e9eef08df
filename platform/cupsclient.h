// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/joboutcome.h"

#include <QByteArray>
#include <QMarginsF>
#include <QPageSize>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

namespace solnea {

// A print queue as the print server describes it: its name and the sheet it prints on by default.
struct PrintQueue {
    QString name;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QMarginsF minimumMargins; // in points: what the printer cannot print on
};

// Why a queue was not found.
enum class QueueLookup : std::uint8_t {
    Found,
    NoServer, // nothing listens where the server should be: CUPS is not running
    NotAnswering, // the server took the connection but gave no answer in time
    NoQueue, // the server answered, but has no such queue (or no default one)
};

// Talks to the CUPS server of the environment (CUPS_SERVER, client.conf) directly through libcups,
// with a time limit on every exchange, so a server that accepts connections but never answers
// costs at most that time. Each call opens its own connection: calls may run on any thread.
class CupsClient
{
public:
    // The default queue (LPDEST, PRINTER, lpoptions or the server's default); nullopt when there is
    // no server, no default or no answer within the limit.
    static std::optional<PrintQueue> defaultQueue(std::chrono::milliseconds limit);
    // The same, saying which of those it was: *notAnswering is set when the server took the
    // connection but gave no answer in time.
    static std::optional<PrintQueue> defaultQueue(std::chrono::milliseconds limit, bool *notAnswering);
    // The queue of that name, or the default one when name is empty; *status says why not.
    static std::optional<PrintQueue> findQueue(
        const QString &name, std::chrono::milliseconds limit, QueueLookup *status);

    // Sends a PDF document as one job and reports the server's answer, then follows the job until
    // it is printed, held or the queue tells of trouble (a device that is not there is told only
    // after the filters, some seconds on), at most watchLimit within limit; a job still going
    // quietly then counts as printing.
    static JobOutcome printPdf(const QString &queue, const QByteArray &pdf, const QString &title,
        const QString &mediaName, std::chrono::milliseconds limit,
        std::chrono::milliseconds watchLimit = std::chrono::seconds(8), int copies = 1);
};

} // namespace solnea
