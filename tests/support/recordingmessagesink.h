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
    };
    void show(QWidget *, MessageIcon icon, const QString &text, const QString &title) override
    {
        messages.append({icon, text, title});
    }
    QList<Message> messages;
};

} // namespace solnea
