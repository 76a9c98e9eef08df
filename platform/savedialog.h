#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace solnea {

// Where the user wants a file saved: a modal file dialog. Empty when the user cancels.
class SaveDialog
{
public:
    virtual ~SaveDialog() = default;
    virtual QString askPdfPath(QWidget *parent, const QString &suggestedName) = 0;
};

class FileSaveDialog final : public SaveDialog
{
public:
    QString askPdfPath(QWidget *parent, const QString &suggestedName) override;
};

} // namespace solnea
