/*
 * Sets up the preview window with a white background and turns its closing into the closed()
 * signal, on which the owner discards it.
 */
#include "form2.h"

#include <QCloseEvent>

namespace solnea {

Form2::Form2(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(QStringLiteral("印刷イメージ"));
    // Closing the preview must not count as closing the last window, which would end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
}

void Form2::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit closed();
}

} // namespace solnea
