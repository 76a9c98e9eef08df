// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/messagesink.h"

#include <QList>

namespace solnea {

// Keeps the messages instead of showing them.
class RecordingMessageSink final : public MessageSink
{
public:
    struct Message {
        MessageIcon icon;
        QString text;
        QString title;
        QString reason; // why, and what to do next
    };
    void show(QWidget *, MessageIcon icon, const QString &text, const QString &title) override
    {
        messages.append({icon, text, title, {}});
    }
    void explain(QWidget *, MessageIcon icon, const QString &text, const QString &reason,
        const QString &title) override
    {
        messages.append({icon, text, title, reason});
    }
    QList<Message> messages;
};

} // namespace solnea
