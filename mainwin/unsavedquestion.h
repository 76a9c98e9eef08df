// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;
class QWidget;

namespace solnea {

enum class UnsavedAnswer { Save, Discard, Cancel };

// Asked before a calendar with changes not saved is closed, replaced or left by quitting.
class UnsavedQuestion
{
public:
    virtual ~UnsavedQuestion() = default;
    virtual UnsavedAnswer ask(QWidget *parent, const QString &documentName) = 0;
};

// 保存 / 破棄 / キャンセル in a modal message box.
class MessageBoxUnsavedQuestion final : public UnsavedQuestion
{
public:
    UnsavedAnswer ask(QWidget *parent, const QString &documentName) override;
};

} // namespace solnea
