// SPDX-License-Identifier: GPL-3.0-or-later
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
    // text, and below it why and what to do next.
    virtual void explain(
        QWidget *parent, MessageIcon icon, const QString &text, const QString &reason, const QString &title)
    {
        show(parent, icon, reason.isEmpty() ? text : text + u'\n' + reason, title);
    }
};

class MessageBoxSink final : public MessageSink
{
public:
    void show(QWidget *parent, MessageIcon icon, const QString &text, const QString &title) override;
    // The reason as the box's informative text.
    void explain(QWidget *parent, MessageIcon icon, const QString &text, const QString &reason,
        const QString &title) override;
};

// For commands without a window: they say what went wrong through their own result.
class SilentMessageSink final : public MessageSink
{
public:
    void show(QWidget *, MessageIcon, const QString &, const QString &) override { }
    void explain(QWidget *, MessageIcon, const QString &, const QString &, const QString &) override { }
};

} // namespace solnea
