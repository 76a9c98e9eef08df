// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendarstyle.h"
#include "twelvemonthassignment.h"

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

namespace solnea {

struct MainWindowServices;
struct TwelveMonthPlan;
class EventCalendar;
class EventStore;
class WallPagePreview;

// The twelve-month calendar: a picture for each month, given by clicking pictures in the main
// window's grid, then a preview of any month, one print job of all twelve pages or one PDF.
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

    // A picture clicked in the main window: it goes to the month the cursor is on.
    void assignPicture(const QString &path);
    void assignChosenToAll();
    void undo();
    void previewCursorMonth();
    void printAll();
    void saveAllAsPdf();
    // The calendar as a .solnea-calendar document: asked for by a dialog, or the path given.
    void saveDocument();
    void openDocument();
    bool openDocumentAt(const QString &path, bool quiet);
    // Where month i's photo sits in its frame on the wall page.
    QPointF cropOf(int i) const { return m_crops[static_cast<std::size_t>(i)]; }

    QSpinBox *yearBox = nullptr;
    QSpinBox *startMonthBox = nullptr;
    QCheckBox *coverBox = nullptr; // a year page first, over the first month's picture
    std::array<QToolButton *, 12> monthButtons {};
    QPushButton *undoButton = nullptr;
    QPushButton *allButton = nullptr;
    QPushButton *previewButton = nullptr;
    QPushButton *printButton = nullptr;
    QPushButton *pdfButton = nullptr;
    // The wall calendar's sheet and look; the page of the month the cursor is on, as it prints.
    QComboBox *styleBox = nullptr;
    QComboBox *paperBox = nullptr;
    QComboBox *orientationBox = nullptr;
    QComboBox *weekStartBox = nullptr;
    QDoubleSpinBox *bleedBox = nullptr;
    QCheckBox *hangingBox = nullptr;
    QPushButton *openButton = nullptr;
    QPushButton *saveButton = nullptr;
    WallPagePreview *pagePreview = nullptr;

signals:
    // The pictures, the cursor or the months changed.
    void assignmentChanged();
    // Opened or closed by the user or the program (not by minimising the main window).
    void openChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();
    void refreshPage();
    QImage previewPicture(const QString &path);
    QSize pictureSize(const QString &path);
    // The user's events when the notes show them, read once; null without a file.
    const EventCalendar *events(const TwelveMonthPlan &plan);
    // False after telling the user which months still need a picture.
    bool readyToPrint();
    bool runJob(class PrinterSurface &printer);

    const MainWindowServices &m_services;
    std::function<CalendarLook()> m_look;
    std::function<QString()> m_chosenPath;
    std::function<void()> m_afterPreview;
    TwelveMonthAssignment m_assignment;
    std::array<QPointF, 12> m_crops;
    QHash<QString, QImage> m_previewPictures; // decoded at the preview's size, a few at a time
    QHash<QString, QSize> m_pictureSizes;
    QString m_documentPath;
    std::unique_ptr<EventStore> m_events;
};

} // namespace solnea
