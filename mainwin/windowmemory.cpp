// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/windowmemory.h"

#include "mainwin/keptgeometry.h"
#include "platform/settings.h"

namespace solnea {

// Passes the main window's folder, layout and geometry to and from a Settings object it does not
// own. A null pointer is allowed: reads then give empty values and stores do nothing. Each store
// sets the value first and saves only if the settings are writable, returning the failure text or
// an empty string.
WindowMemory::WindowMemory(Settings *settings)
    : m_settings(settings)
{ }

QString WindowMemory::folder() const
{
    return m_settings ? m_settings->folder() : QString();
}

std::optional<WindowMemory::Layout> WindowMemory::layout() const
{
    const auto kept = m_settings ? m_settings->layout() : std::nullopt;
    // No kept layout stays distinct from Month, so the caller can choose its own default.
    if (!kept)
        return std::nullopt;
    // Any kept value other than Year reads as Month.
    return *kept == Settings::Layout::Year ? Layout::Year : Layout::Month;
}

QString WindowMemory::geometry() const
{
    return m_settings ? m_settings->windowGeometry() : QString();
}

QString WindowMemory::rememberGeometry(const QRect &geometry)
{
    if (!m_settings)
        return QString();
    m_settings->setWindowGeometry(geometryText(geometry));
    return m_settings->writable() ? m_settings->saveTellingOnce() : QString();
}

QString WindowMemory::rememberFolder(const QString &folder)
{
    if (!m_settings)
        return QString();
    m_settings->setFolder(folder);
    // Kept in memory only when the file was set aside or there is no home: told about at start.
    return m_settings->writable() ? m_settings->saveTellingOnce() : QString();
}

QString WindowMemory::rememberLayout(Layout layout)
{
    if (!m_settings)
        return QString();
    m_settings->setLayout(layout == Layout::Year ? Settings::Layout::Year : Settings::Layout::Month);
    return m_settings->writable() ? m_settings->saveTellingOnce() : QString();
}

} // namespace solnea
