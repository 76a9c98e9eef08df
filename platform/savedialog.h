// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

namespace solnea {

// Where the user wants a file saved: a modal file dialog opened in folder (the home folder when
// empty). Empty when the user cancels.
class SaveDialog
{
public:
    virtual ~SaveDialog() = default;
    virtual QString askPdfPath(QWidget *parent, const QString &suggestedName, const QString &folder = {}) = 0;
    // A .solnea-calendar to save into (save) or to open; empty: cancelled, or no dialog.
    virtual QString askCalendarPath(QWidget *parent, const QString &suggestedPath, bool save)
    {
        Q_UNUSED(parent);
        Q_UNUSED(suggestedPath);
        Q_UNUSED(save);
        return QString();
    }
    // A folder of photos to show, starting in start; empty: cancelled, or no dialog.
    virtual QString askFolder(QWidget *parent, const QString &start)
    {
        Q_UNUSED(parent);
        Q_UNUSED(start);
        return QString();
    }
};

class FileSaveDialog final : public SaveDialog
{
public:
    QString askPdfPath(QWidget *parent, const QString &suggestedName, const QString &folder = {}) override;
    QString askCalendarPath(QWidget *parent, const QString &suggestedPath, bool save) override;
    QString askFolder(QWidget *parent, const QString &start) override;
};

} // namespace solnea
