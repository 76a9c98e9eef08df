#pragma once

#include "calendarstyle.h"
#include "twelvemonthassignment.h"

#include <QHash>
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace solnea {

class PrinterSurface;
struct MainWindowServices;
struct TwelveMonthPlan;

// The twelve-month calendar: a picture for each month, given by clicking pictures in the main
// window's grid, then a preview of any month, one print job of all twelve pages or one PDF. Its
// controls are found by their names (objectName).
class TwelveMonthWindow : public QWidget
{
    Q_OBJECT

public:
    // look: the main window's look when a command runs; chosenPath: its chosen picture;
    // afterPreview: gives the preview window back the main window's own picture.
    TwelveMonthWindow(const MainWindowServices &services, std::function<CalendarLook()> look,
        std::function<QString()> chosenPath, std::function<void()> afterPreview, QWidget *parent);
    ~TwelveMonthWindow() override;

    const TwelveMonthAssignment &assignment() const { return m_assignment; }
    TwelveMonthPlan plan() const;
    int startMonth() const;
    // Shown and not minimised: only then do the grid's clicks give pictures to months.
    bool isOpen() const { return isVisible() && !isMinimized(); }
    // Where the screen has room beside main (else below it), so it never covers the grid.
    void placeBeside(const QWidget &main);
    // A print, a PDF or a preview is under way; its commands are off meanwhile.
    bool busy() const { return m_busy; }

    // A picture clicked in the main window: it goes to the month the cursor is on.
    void assignPicture(const QString &path);
    void assignChosenToAll();
    void undo();
    void previewCursorMonth();
    void printAll();
    void saveAllAsPdf();

signals:
    // The pictures, the cursor or the months changed.
    void assignmentChanged();
    // Opened or closed by the user or the program, or minimised and back.
    void openChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refresh();
    // The month pictures' icons, decoded off the window's thread; shown as they come.
    void showIcon(int page);
    // False after telling the user which months still need a picture.
    bool readyToPrint();
    bool runJob(PrinterSurface &printer);
    // Runs one command with the others off, and refuses a second while one runs.
    void exclusively(const std::function<void()> &command);

    const MainWindowServices &m_services;
    std::function<CalendarLook()> m_look;
    std::function<QString()> m_chosenPath;
    std::function<void()> m_afterPreview;
    TwelveMonthAssignment m_assignment;
    QSpinBox *m_yearBox;
    QSpinBox *m_startMonthBox;
    QCheckBox *m_coverBox; // a year page first, over the first month's picture
    std::array<QToolButton *, 12> m_monthButtons {};
    QPushButton *m_undoButton;
    QPushButton *m_allButton;
    QPushButton *m_previewButton;
    QPushButton *m_printButton;
    QPushButton *m_pdfButton;
    QHash<QString, QImage> m_icons; // by path; a null image: being decoded or unreadable
    bool m_busy = false;
};

} // namespace solnea
