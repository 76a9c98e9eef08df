// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quietqtmessages.h"

#include <QString>

#include <array>
#include <cstring>

namespace solnea {

namespace {

// Qt keeps one handler for the process; the one that was there before is restored afterwards.
QtMessageHandler previousHandler = nullptr;

constexpr std::array<const char *, 6> kReportedTexts = {
    "Corrupt JPEG data", // libjpeg on a damaged file: the command says it cannot read it
    "Premature end of JPEG file",
    "QPainter::", // begin() on a file that cannot be written, and every call after it
    "libpng ",
    "QPdfWriter",
    "QImage::",
};

void filteringHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg && QuietQtMessages::isReportedByTheProgram(context.category, message))
        return;
    // Qt hands out its default handler when none was installed, so there always is one.
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

bool QuietQtMessages::isReportedByTheProgram(const char *category, const QString &message)
{
    if (category && std::strncmp(category, "qt.gui.imageio", 14) == 0)
        return true;
    for (const char *text : kReportedTexts) {
        if (message.startsWith(QLatin1String(text)))
            return true;
    }
    return false;
}

QuietQtMessages::QuietQtMessages()
{
    m_previous = qInstallMessageHandler(filteringHandler);
    previousHandler = m_previous;
}

QuietQtMessages::~QuietQtMessages()
{
    qInstallMessageHandler(m_previous);
    previousHandler = nullptr;
}

} // namespace solnea
