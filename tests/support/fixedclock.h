// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/clock.h"

namespace solnea {

// Answers with the date given at construction on every call, so the day never changes during a
// test.
class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDate date)
        : m_date(date)
    { }
    QDate today() const override { return m_date; }

private:
    QDate m_date;
};

} // namespace solnea
