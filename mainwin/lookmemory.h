// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"

#include <QString>

namespace solnea {

class Settings;

// The calendar look chosen in the main window, kept in the program's settings file between runs.
class LookMemory
{
public:
    explicit LookMemory(Settings *settings);

    CalendarLook look() const; // the classic look where nothing (or nothing usable) is kept
    // Stores at once; a failure is told once (the returned Japanese text) until a store works again.
    QString remember(const CalendarLook &look);

private:
    Settings *m_settings;
};

} // namespace solnea
