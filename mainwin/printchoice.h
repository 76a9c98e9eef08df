// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace solnea {

// What the user chose to print, before anything is sent.
struct PrintChoices {
    QString printer; // the queue; empty: the default one
    QString pdfPath; // printed into a file instead (the dialog's file output)
    int copies = 1;
    int firstPage = 1; // counted in the calendar's print order
    int lastPage = 0; // 0: to the end
    bool cover = false;
    bool overview = false; // the twelve months on one page, after the months
};

// The question before a twelve-month print: the printer, copies and pages, and the calendar's own
// extra pages, each a visible choice with the number of pages they make.
class PrintChoice
{
public:
    // pages(cover, overview): how many pages the calendar has with those.
    using PageCount = std::function<int(bool cover, bool overview)>;

    virtual ~PrintChoice() = default;
    // overviewOffered: the look has an overview page. None: cancelled.
    virtual std::optional<PrintChoices> ask(
        QWidget *parent, const PrintChoices &offered, bool overviewOffered, const PageCount &pages)
        = 0;
};

// Qt's print dialog, with a page of its own for the calendar's choices.
class PrintDialogChoice final : public PrintChoice
{
public:
    std::optional<PrintChoices> ask(
        QWidget *parent, const PrintChoices &offered, bool overviewOffered, const PageCount &pages) override;
};

} // namespace solnea
