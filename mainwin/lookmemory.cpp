#include "lookmemory.h"

#include "settingsfile.h"

namespace solnea {

namespace {
const QString kSection = QStringLiteral("Calendar");
const QString kStyle = QStringLiteral("Style");
const QString kEra = QStringLiteral("Era");
const QString kKoyomi = QStringLiteral("Koyomi");

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}
} // namespace

LookMemory::LookMemory(SettingsFile *settings)
    : m_settings(settings)
{ }

CalendarLook LookMemory::look() const
{
    CalendarLook look;
    if (!m_settings)
        return look;
    const auto style = calendarStyleFromName(m_settings->value(kSection, kStyle).toStdString());
    look.style = style.value_or(CalendarStyle::Classic);
    look.era = m_settings->value(kSection, kEra) == QLatin1String("yes");
    look.koyomi = m_settings->value(kSection, kKoyomi) == QLatin1String("yes");
    return look;
}

QString LookMemory::remember(const CalendarLook &look)
{
    if (!m_settings || !m_settings->writable())
        return QString(); // a file set aside at start was told about then
    m_settings->setValue(kSection, kStyle,
        look.style == CalendarStyle::Legible ? QStringLiteral("legible") : QStringLiteral("classic"));
    m_settings->setValue(kSection, kEra, yesNo(look.era));
    m_settings->setValue(kSection, kKoyomi, yesNo(look.koyomi));
    return m_settings->saveTellingOnce();
}

} // namespace solnea
