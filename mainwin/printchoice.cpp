// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/printchoice.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace solnea {

// Runs Qt's print dialog with an extra tab for the calendar's own pages and turns the outcome into
// a PrintChoices. The offered values preset the printer and the two check boxes. Each toggle calls
// recount, which asks pages for the new total and carries it to the label, the title and the page
// range. After acceptance the choices are read back from the boxes and the printer; a cancel
// returns nothing.
std::optional<PrintChoices> PrintDialogChoice::ask(
    QWidget *parent, const PrintChoices &offered, bool overviewOffered, const PageCount &pages)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!offered.printer.isEmpty())
        printer.setPrinterName(offered.printer);
    printer.setCopyCount(qMax(1, offered.copies));
    printer.setDocName(QStringLiteral("ソルネア"));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("12か月のカレンダーを印刷"));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile
        | QAbstractPrintDialog::PrintShowPageSize);

    auto *calendar = new QWidget;
    calendar->setWindowTitle(QStringLiteral("カレンダー"));
    calendar->setObjectName(QStringLiteral("calendarPrintPage"));
    auto *column = new QVBoxLayout(calendar);
    auto *cover = new QCheckBox(QStringLiteral("表紙を付ける(&K)"), calendar);
    cover->setObjectName(QStringLiteral("printCoverBox"));
    cover->setChecked(offered.cover);
    auto *overview = new QCheckBox(QStringLiteral("12か月の一覧ページを最後に付ける(&I)"), calendar);
    overview->setObjectName(QStringLiteral("printOverviewBox"));
    // An overview wanted earlier is unticked when the look has none, so both the count and the
    // result leave it out.
    overview->setChecked(offered.overview && overviewOffered);
    overview->setEnabled(overviewOffered);
    auto *count = new QLabel(calendar);
    count->setObjectName(QStringLiteral("printPageCount"));
    column->addWidget(cover);
    column->addWidget(overview);
    column->addWidget(count);
    column->addStretch();
    // Holds references to locals of ask(), which is enough because the boxes are toggled only
    // while exec() runs below. If pages returns 13, the label and title say 13 and the range
    // becomes 1 to 13.
    const auto recount = [&] {
        const int n = pages(cover->isChecked(), overview->isChecked());
        count->setText(QStringLiteral("送るページ: %1 ページ（ページ指定はこの順の番号です）").arg(n));
        dialog.setWindowTitle(QStringLiteral("12か月のカレンダーを印刷（%1ページ）").arg(n));
        dialog.setMinMax(1, n);
    };
    recount();
    printer.setFromTo(1, pages(cover->isChecked(), overview->isChecked()));
    QObject::connect(cover, &QCheckBox::toggled, &dialog, recount);
    QObject::connect(overview, &QCheckBox::toggled, &dialog, recount);
    dialog.setOptionTabs({calendar});
    // The dialog opens with its options folded away: opened, so the calendar's page is in sight.
    QTimer::singleShot(0, &dialog, [&dialog, calendar] {
        // The zero timer fires from the event loop of exec(), once the dialog is on screen;
        // earlier, isVisible() would be false and no button would be clicked.
        for (QDialogButtonBox *box : dialog.findChildren<QDialogButtonBox *>()) {
            for (QAbstractButton *b : box->buttons()) {
                if (box->buttonRole(b) == QDialogButtonBox::ResetRole && b->isVisible())
                    b->click();
            }
        }
        for (QTabWidget *tabs : dialog.findChildren<QTabWidget *>()) {
            if (tabs->indexOf(calendar) >= 0)
                tabs->setCurrentWidget(calendar);
        }
    });

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrintChoices chosen;
    chosen.cover = cover->isChecked();
    chosen.overview = overview->isChecked();
    chosen.copies = qMax(1, printer.copyCount());
    // Either pdfPath or printer is filled, never both.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        chosen.pdfPath = printer.outputFileName();
    else
        chosen.printer = printer.printerName();
    // Without a page range the defaults stay: first page 1 and last page 0, which means to the
    // end.
    if (printer.printRange() == QPrinter::PageRange) {
        chosen.firstPage = printer.fromPage();
        chosen.lastPage = printer.toPage();
    }
    return chosen;
}

} // namespace solnea
