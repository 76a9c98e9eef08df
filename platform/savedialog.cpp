// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/savedialog.h"

#include <QDir>
#include <QFileDialog>

namespace solnea {

// Shows Qt's file dialogs and passes on the chosen path, adding the program's suffix to a save
// name that lacks it and leaving a cancelled, empty answer empty.
QString FileSaveDialog::askPdfPath(QWidget *parent, const QString &suggestedName, const QString &folder)
{
    // The empty test is needed because QDir of an empty path means the current directory, which
    // would pass exists().
    const QDir start = folder.isEmpty() || !QDir(folder).exists() ? QDir::home() : QDir(folder);
    QString path = QFileDialog::getSaveFileName(
        parent, QStringLiteral("PDFに保存"), start.filePath(suggestedName), QStringLiteral("PDF (*.pdf)"));
    // "plan" becomes "plan.pdf", while "plan.PDF" stays as typed.
    if (!path.isEmpty() && !path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    return path;
}

QString FileSaveDialog::askCalendarPath(QWidget *parent, const QString &suggestedPath, bool save)
{
    const QString filter = QStringLiteral("ソルネアのカレンダー (*.solnea-calendar)");
    if (!save)
        return QFileDialog::getOpenFileName(
            parent, QStringLiteral("カレンダーを開く"), suggestedPath, filter);
    QString path
        = QFileDialog::getSaveFileName(parent, QStringLiteral("カレンダーを保存"), suggestedPath, filter);
    // Unlike the PDF test, this one is case-sensitive.
    if (!path.isEmpty() && !path.endsWith(QLatin1String(".solnea-calendar")))
        path += QLatin1String(".solnea-calendar");
    return path;
}

QString FileSaveDialog::askFolder(QWidget *parent, const QString &start)
{
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("写真のフォルダーを選ぶ"), start);
}

} // namespace solnea
