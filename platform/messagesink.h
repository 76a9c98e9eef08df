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
};

class MessageBoxSink final : public MessageSink
{
public:
    void show(QWidget *parent, MessageIcon icon, const QString &text, const QString &title) override;
};

// For commands without a window: they say what went wrong through their own result.
class SilentMessageSink final : public MessageSink
{
public:
    void show(QWidget *, MessageIcon, const QString &, const QString &) override { }
};

} // namespace solnea
