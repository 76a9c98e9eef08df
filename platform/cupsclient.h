#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QPageSize>
#include <QString>

#include <chrono>
#include <optional>

namespace solnea {

// A print queue as the print server describes it: its name and the sheet it prints on by default.
struct PrintQueue {
    QString name;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QMarginsF minimumMargins; // in points: what the printer cannot print on
};

// What the server made of a job: its number when it took it, else why not.
struct JobOutcome {
    int jobId = 0;
    bool accepted = false;
    QString reason; // the server's own words when it refused, or that it did not answer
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

    // Sends a PDF document as one job and reports the server's answer.
    static JobOutcome printPdf(const QString &queue, const QByteArray &pdf, const QString &title,
        const QString &mediaName, std::chrono::milliseconds limit);
};

} // namespace solnea
