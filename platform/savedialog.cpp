#include "savedialog.h"

#include <QDir>
#include <QFileDialog>

namespace solnea {

QString FileSaveDialog::askPdfPath(QWidget *parent, const QString &suggestedName)
{
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("PDFに保存"),
        QDir::home().filePath(suggestedName), QStringLiteral("PDF (*.pdf)"));
    if (!path.isEmpty() && !path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    return path;
}

} // namespace solnea
