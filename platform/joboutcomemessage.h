// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

namespace solnea {

struct JobOutcome;
enum class QueueLookup : std::uint8_t;

// What the user is told once a job has ended, in Japanese, by every window and command alike:
// for a printer what was sent where (「プリンター NAME に N ページを送りました（ジョブ M）」), else what
// became of the job and what to do next, so that a held job is not printed twice.
QString jobOutcomeMessage(const JobOutcome &outcome);

// Why no document could be started on the printer asked for (name; empty: the default one).
QString queueLookupMessage(QueueLookup status, const QString &name);

} // namespace solnea
