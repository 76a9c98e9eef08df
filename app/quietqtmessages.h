// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace solnea {

// While it lives, Qt's own warnings about conditions the commands report themselves (a damaged
// picture, a painter that could not start on an unwritable file) stay off standard error; every
// other message goes where it went before.
class QuietQtMessages
{
public:
    QuietQtMessages();
    ~QuietQtMessages();
    QuietQtMessages(const QuietQtMessages &) = delete;
    QuietQtMessages &operator=(const QuietQtMessages &) = delete;

    static bool isReportedByTheProgram(const char *category, const QString &message);

private:
    QtMessageHandler m_previous = nullptr;
};

} // namespace solnea
