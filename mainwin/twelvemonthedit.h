// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/twelvemonthcommand.h"

#include <QPointF>
#include <QString>
#include <QUndoCommand>

#include <array>
#include <functional>
#include <optional>

namespace solnea {

// A twelve-month calendar as the window edits it: each month's picture and crop, and the sheet
// its controls set.
struct TwelveMonthState {
    std::array<QString, 12> pictures;
    int cursor = 0; // where the user is, not part of the calendar
    std::array<std::optional<QPointF>, 12> crops {}; // nullopt: where the faces and detail are
    TwelveMonthPlan sheet;
    QString coverPicture; // empty: the first month's

    bool sameCalendar(const TwelveMonthState &other) const;
};

// One change the user can take back and make again. The window has already made it when it is
// pushed; undo and redo give the window the state before or after.
class TwelveMonthEdit final : public QUndoCommand
{
public:
    // Edits with the same mergeKey (>= 0) one after another are one step: a crop dragged about.
    TwelveMonthEdit(const TwelveMonthState &before, const TwelveMonthState &after, const QString &text,
        int mergeKey, std::function<void(const TwelveMonthState &)> apply);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeKey; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    TwelveMonthState m_before;
    TwelveMonthState m_after;
    int m_mergeKey;
    std::function<void(const TwelveMonthState &)> m_apply;
    bool m_made = true; // pushed after the window made it
};

} // namespace solnea
