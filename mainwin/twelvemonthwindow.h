// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"
#include "mainwin/twelvemonthassignment.h"
#include "mainwin/twelvemonthcontrols.h"
#include "mainwin/twelvemonthedit.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;
class QUndoStack;

namespace solnea {

struct MainWindowServices;
struct TwelveMonthPlan;
class EventCalendar;
class EventSource;
class PhotoStrip;
class PrintChoice;
class PrintTarget;
class UnsavedQuestion;
class WallPagePreview;

// The twelve-month calendar: a picture for each month, given by clicking pictures in the main
// window's grid, then a preview of any month, one print job of all twelve pages or one PDF.
class TwelveMonthWindow : public QWidget, public TwelveMonthControls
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
    // Shown and not minimised: only then do the grid's clicks give pictures to months.
    bool isOpen() const { return isVisible() && !isMinimized(); }
    // Where the screen has room beside main (else below it), so it never covers the grid; main
    // moves aside when only then are both side by side on the screen.
    void placeBeside(QWidget &main);
    // The folder the main window shows: where the file dialogs open.
    void setShownFolder(std::function<QString()> folder) { m_shownFolder = std::move(folder); }
    using TwelveMonthControls::placeBeside;
    // Its frame kept in the settings, for the next time it opens.
    void rememberGeometry();
    // A print, a PDF or a preview is under way; those commands are off meanwhile.
    bool busy() const { return m_busy; }
    // The dates changed elsewhere (a subscription fetched): the page shown is built again.
    void datesChanged();

    // A picture clicked in the main window: it goes to the month the cursor is on; a month that
    // had one is named in the window's status line.
    void assignPicture(const QString &path);
    // Files dropped on a month: the first becomes its picture, the others the next months'; an
    // unreadable one is named. One step to take back.
    void dropPictures(int page, const QStringList &files);
    // One month's picture and crop dragged onto another month: the two change places.
    void swapMonths(int from, int to);
    // The month selected and given the keyboard's focus.
    void selectMonth(int page);
    PhotoStrip &strip() { return *m_strip; }
    void assignChosenToAll();
    void clearMonth(int page);
    void undo();
    void redo();
    QUndoStack &undoStack() { return *m_undo; }
    void previewCursorMonth();
    void printAll();
    void saveAllAsPdf();
    // The calendar as a .solnea-calendar document. Saving asks for a name only when it has none;
    // false when it was not saved (cancelled, or told why). New and open first settle the changes.
    void newDocument();
    bool saveDocument();
    bool saveDocumentAs();
    void openDocument();
    bool openDocumentAt(const QString &path, bool quiet);
    // A document named on the command line or by a file manager, after the changes are settled.
    bool openFile(const QString &path);
    // True when nothing unsaved would be lost: none, saved, or the user let them go (then, when
    // closing, the calendar goes back to its saved state). False: the user wants to stay.
    bool settleChanges(bool closing);
    QString documentName() const;
    QString statusText() const;
    // Where month i's photo sits in its frame on the wall page.
    std::optional<QPointF> cropOf(int i) const { return m_crops[static_cast<std::size_t>(i)]; }

signals:
    // The pictures, the cursor or the months changed.
    void assignmentChanged();
    // Opened or closed by the user or the program, or minimised and back.
    void openChanged();
    // Ctrl+Q here: the whole program quits, as from the main window.
    void quitRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString shownFolder() const { return m_shownFolder ? m_shownFolder() : QDir::homePath(); }
    std::function<QString()> m_shownFolder;
    void refresh();
    void createCommands();
    void storeGeometry();
    TwelveMonthState current() const;
    // The change made since the last one, as one step to take back (nothing if none was made).
    void record(const QString &text, int mergeKey = -1);
    void apply(const TwelveMonthState &state);
    void resetDocument();
    bool writeDocument(const QString &path);
    void updateTitle();
    void say(const QString &text);
    QString monthName(int page) const;
    UnsavedQuestion &unsavedQuestion();
    void refreshPage();
    // Decoded off the window's thread: null until then, the page or the icons redrawn once it is.
    QImage previewPicture(const QString &path);
    QImage iconPicture(const QString &path);
    void decodeLater(QHash<QString, QImage> &into, const QString &path, std::function<QImage()> decode,
        void (TwelveMonthWindow::*then)());
    QSize pictureSize(const QString &path);
    // The user's events when the notes show them, read once; null without a file.
    EventSource *events(const TwelveMonthPlan &plan);
    void showEventWarnings(const std::vector<std::string> &warnings);
    // False after telling the user which months still need a picture.
    bool readyToPrint();
    // The twelve-month job on a thread of its own, its pages counted in a progress window that
    // can stop it; afterwards the status line says what was sent, or a message what went wrong.
    bool runJob(PrintTarget &target, int firstPage = 1, int lastPage = 0);
    PrintChoice &printChoice();
    void updatePrintButton();
    // Once the window manager's frame is known after showing: the frame moved (and shrunk) into
    // the screen's free area, which a size chosen before the frame existed may overrun.
    void fitFrameOnScreen();
    bool m_fitPending = false;
    bool m_frameSeen = false;
    // Runs one command with the others off, and refuses a second while one runs.
    void exclusively(const std::function<void()> &command);
    void previewMonth();
    void print();
    void savePdf();

    const MainWindowServices &m_services;
    std::function<CalendarLook()> m_look;
    std::function<QString()> m_chosenPath;
    std::function<void()> m_afterPreview;
    TwelveMonthAssignment m_assignment;
    std::array<std::optional<QPointF>, 12> m_crops {}; // nullopt: not dragged
    QHash<QString, QImage> m_previewPictures; // decoded at the preview's size, a few at a time
    QHash<QString, QSize> m_pictureSizes;
    QHash<QString, QImage> m_icons; // by path; a null image: being decoded or unreadable
    QString m_documentPath;
    QString m_coverPicture; // empty: the first month's
    std::unique_ptr<EventSource> m_events;
    std::vector<std::string> m_eventWarnings; // each said once
    QUndoStack *m_undo;
    TwelveMonthState m_state; // as the last step left it
    bool m_applying = false;
    std::unique_ptr<UnsavedQuestion> m_ownQuestion; // when the services bring none
    std::unique_ptr<PrintChoice> m_ownPrintChoice; // likewise
    PhotoStrip *m_strip;
    OverviewPlace m_overview = OverviewPlace::None; // only when chosen: no page added unseen
    QString m_lastPrinter; // offered first the next time
    bool m_busy = false;
};

} // namespace solnea
