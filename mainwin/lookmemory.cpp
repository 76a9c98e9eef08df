// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/lookmemory.h"

#include "mainwin/eventsdialog.h"
#include "platform/settings.h"

namespace solnea {

// Carries the calendar look between the settings and the main window. look() builds it from the
// stored values, with a fallback for a style or position name that is not recognised, and
// remember() writes the choices back. Without settings, look() gives a default look and remember()
// reports no problem.
LookMemory::LookMemory(Settings *settings)
    : m_settings(settings)
{ }

CalendarLook LookMemory::look() const
{
    CalendarLook look;
    if (!m_settings)
        return look;
    const auto style = calendarStyleFromName(m_settings->lookStyle().toStdString());
    look.style = style.value_or(CalendarStyle::Classic);
    look.era = m_settings->era();
    look.koyomi = m_settings->koyomi();
    look.notes = EventsDialog::noteGroups(m_settings);
    look.position
        = panelPositionFromName(m_settings->panelPosition().toStdString()).value_or(PanelPosition::Auto);
    return look;
}

QString LookMemory::remember(const CalendarLook &look)
{
    if (!m_settings)
        return QString();
    // The note groups are not written here: they are chosen in EventsDialog, and look() reads them
    // through its noteGroups().
    m_settings->setLookStyle(
        look.style == CalendarStyle::Legible ? QStringLiteral("legible") : QStringLiteral("classic"));
    m_settings->setEra(look.era);
    m_settings->setKoyomi(look.koyomi);
    // A string_view need not end in a null character, so its length is passed along.
    const std::string_view position = panelPositionName(look.position);
    m_settings->setPanelPosition(QString::fromLatin1(position.data(), qsizetype(position.size())));
    // Kept in memory only when the file was set aside or there is no home: told about at start.
    return m_settings->writable() ? m_settings->saveTellingOnce() : QString();
}

} // namespace solnea
