// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwin/twelvemonthassignment.h"

#include <QList>
#include <QMetaType>
#include <QString>

namespace solnea::testing {

// One step a user takes on a twelve-month calendar's pictures, for tables of cases.
struct AssignmentStep {
    enum Kind { Assign, AssignAll, Undo, Cursor };
    Kind kind;
    QString value; // the picture, or the page for Cursor
};

// The assignment the steps leave, taken from an empty one.
TwelveMonthAssignment assignmentAfter(const QList<AssignmentStep> &steps);

} // namespace solnea::testing

Q_DECLARE_METATYPE(solnea::testing::AssignmentStep)
