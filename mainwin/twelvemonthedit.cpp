// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/twelvemonthedit.h"

#include <utility>

namespace solnea {

// Backs the window's undo stack with whole-state steps: each holds the calendar before and after
// one change, and undo and redo hand one of the two to the window's callback. sameCalendar decides
// whether two states differ enough for a step; the cursor is left out, and of the look only the
// style counts.
bool TwelveMonthState::sameCalendar(const TwelveMonthState &other) const
{
    const TwelveMonthPlan &a = sheet;
    const TwelveMonthPlan &b = other.sheet;
    return pictures == other.pictures && crops == other.crops && a.year == b.year
        && a.startMonth == b.startMonth && a.cover == b.cover && a.look.style == b.look.style
        && a.paperMm == b.paperMm && a.landscape == b.landscape && a.bleedMm == b.bleedMm
        && a.hanging == b.hanging && a.weekStart == b.weekStart && a.coverTitle == b.coverTitle
        && a.fiscalYear == b.fiscalYear && a.overview == b.overview && coverPicture == other.coverPicture;
}

TwelveMonthEdit::TwelveMonthEdit(const TwelveMonthState &before, const TwelveMonthState &after,
    const QString &text, int mergeKey, std::function<void(const TwelveMonthState &)> apply)
    : QUndoCommand(text)
    , m_before(before)
    , m_after(after)
    , m_mergeKey(mergeKey)
    , m_apply(std::move(apply))
{ }

void TwelveMonthEdit::undo()
{
    m_apply(m_before);
}

void TwelveMonthEdit::redo()
{
    // QUndoStack::push calls redo at once; that first call is swallowed.
    if (std::exchange(m_made, false))
        return;
    m_apply(m_after);
}

bool TwelveMonthEdit::mergeWith(const QUndoCommand *other)
{
    if (other->id() != id())
        return false;
    // m_before stays, so A to B followed by B to C becomes A to C.
    m_after = static_cast<const TwelveMonthEdit *>(other)->m_after;
    return true;
}

} // namespace solnea
