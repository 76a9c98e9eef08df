#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace solnea {

enum class MessageIcon { Stop, Warning, Information };

// Modal message boxes with one OK button.
class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual void show(QWidget *parent, MessageIcon icon, const QString &text, const QString &title) = 0;
};

class MessageBoxSink final : public MessageSink
{
public:
    void show(QWidget *parent, MessageIcon icon, const QString &text, const QString &title) override;
};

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
