// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace solnea {

// What became of a document once it ended, as far as it is known when the program stops asking:
// for a printer what its server made of the job, for a PDF whether the file is whole.
struct JobOutcome {
    enum class State {
        Printing, // accepted, and the queue is printing it (or has)
        Written, // a PDF file, whole
        Waiting, // accepted, but held: the queue is paused or stopped, or its device is not there
        Failed, // accepted, then cancelled or aborted
        Refused, // the server said no
        NotAnswering, // the server took the connection but did not answer within the limit
        NoServer, // no server to talk to
        Unfinished, // the document itself could not be made; reason says why, in Japanese
    };
    State state = State::NoServer;
    int jobId = 0;
    bool accepted = false; // Printing and Written: nothing less counts as done
    QString reason; // the server's or the queue's own words (state reasons, status message)
    QString printer; // the queue the job went to; empty for a PDF
    int pages = 0; // the pages the document had

    static JobOutcome done(State state)
    {
        JobOutcome outcome;
        outcome.state = state;
        outcome.accepted = true;
        return outcome;
    }
    static JobOutcome failed(State state, QString reason = QString())
    {
        JobOutcome outcome;
        outcome.state = state;
        outcome.reason = std::move(reason);
        return outcome;
    }
};

} // namespace solnea
