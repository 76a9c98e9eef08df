// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/assignmentsteps.h"

namespace solnea::testing {

// Replays the steps in list order on one fresh assignment, so an Undo acts on what the earlier
// steps left; an empty list returns the default state.
TwelveMonthAssignment assignmentAfter(const QList<AssignmentStep> &steps)
{
    TwelveMonthAssignment a;
    for (const AssignmentStep &step : steps) {
        switch (step.kind) {
        case AssignmentStep::Assign:
            a.assign(step.value);
            break;
        case AssignmentStep::AssignAll:
            a.assignToAll(step.value);
            break;
        case AssignmentStep::Undo:
            a.undo();
            break;
        case AssignmentStep::Cursor:
            // toInt() yields 0 for a value that is not a number, so such a step still calls
            // moveCursor(0).
            a.moveCursor(step.value.toInt());
            break;
        }
    }
    return a;
}

} // namespace solnea::testing
