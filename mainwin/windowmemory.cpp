#include "windowmemory.h"

#include "settingsfile.h"

namespace solnea {

namespace {
const QString kSection = QStringLiteral("Window");
const QString kFolder = QStringLiteral("Folder");
const QString kLayout = QStringLiteral("Layout");
} // namespace

WindowMemory::WindowMemory(SettingsFile *settings)
    : m_settings(settings)
{ }

QString WindowMemory::folder() const
{
    return m_settings ? m_settings->value(kSection, kFolder) : QString();
}

std::optional<WindowMemory::Layout> WindowMemory::layout() const
{
    const QString text = m_settings ? m_settings->value(kSection, kLayout) : QString();
    if (text == QLatin1String("year"))
        return Layout::Year;
    if (text == QLatin1String("month"))
        return Layout::Month;
    return std::nullopt;
}

QString WindowMemory::rememberFolder(const QString &folder)
{
    return store(kFolder, folder);
}

QString WindowMemory::rememberLayout(Layout layout)
{
    return store(kLayout, layout == Layout::Year ? QStringLiteral("year") : QStringLiteral("month"));
}

QString WindowMemory::store(const QString &name, const QString &value)
{
    if (!m_settings || !m_settings->writable())
        return QString(); // a file set aside at start was told about then
    m_settings->setValue(kSection, name, value);
    return m_settings->saveTellingOnce();
}

} // namespace solnea
