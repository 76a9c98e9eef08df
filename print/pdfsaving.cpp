// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/pdfsaving.h"

#include "platform/qtprinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QTemporaryFile>

#include <cstdio>

namespace solnea {

namespace {

// Qt's PDF writer does not report a failed write: a whole PDF ends with its end-of-file mark.
bool endsLikeAPdf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16 || !file.seek(file.size() - 16))
        return false;
    return file.read(16).trimmed().endsWith("%%EOF");
}

} // namespace

bool saveAsPdf(const QString &path, const std::function<bool(PrinterSurface &)> &print, QString *problem)
{
    const QFileInfo target(path);
    QTemporaryFile temporary(target.dir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!temporary.open()) {
        *problem
            = QStringLiteral("%1 に書き込めません（フォルダーがないか、書き込めない場所です）。").arg(path);
        return false;
    }
    temporary.close();
    bool printed = false;
    {
        QtPrinterSurface pdf(temporary.fileName());
        try {
            pdf.setPaper(QPageSize(QPageSize::A4));
        } catch (const PrinterFailure &) { }
        printed = print(pdf);
    }
    if (!printed || !endsLikeAPdf(temporary.fileName())) {
        *problem
            = QStringLiteral("PDF を書き込めませんでした（ディスクがいっぱいか、書き込めない場所です）。\n%1")
                  .arg(path);
        return false;
    }
    // rename replaces the old file in one step, so no moment is left without either file.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData())
        != 0) {
        *problem = QStringLiteral("%1 を置き換えられませんでした。").arg(path);
        return false;
    }
    temporary.setAutoRemove(false);
    return true;
}

} // namespace solnea
