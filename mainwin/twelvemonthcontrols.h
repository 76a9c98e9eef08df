// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

#include <array>
#include <functional>

class QCheckBox;
class QIcon;
class QLineEdit;
class QObject;
class QImage;
class QLabel;
class QPoint;
class QRect;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;
class QWidget;

namespace solnea {

class MonthButton;
class WallPagePreview;
struct TwelveMonthPlan;

// The twelve-month window's controls, laid out in it and named (objectName) for tests and
// accessibility tools.
struct TwelveMonthControls {
    // Made inside w, the year box showing year, the photo strip on the left.
    void createControls(QWidget &w, int year, QWidget *strip);

    int startMonth() const;
    // changed runs, in receiver's thread, whenever the user changes the year, months or sheet.
    void connectChanges(QObject &receiver, const std::function<void()> &changed);
    // The plan's sheet and look as the controls show them, or shown, without signals.
    void readPlan(TwelveMonthPlan &plan) const;
    void showPlan(const TwelveMonthPlan &plan);
    // The print shop's box on for the wall look, off with its reason for the others.
    void showPrintShopChoice();
    // A month's button picture, with a warning mark when it prints coarse.
    static QIcon monthIcon(const QImage &picture, bool coarse);
    // The top left corner of a frame of size beside the main window's frame, inside free.
    static QPoint placeBeside(const QRect &main, const QSize &size, const QRect &free);
    // The main window's frame moved so that a frame of size fits beside it, when neither side has
    // room where it stands but the two fit side by side; else as it stands.
    static QRect roomBeside(const QRect &main, const QSize &size, const QRect &free);

    static constexpr QSize kThumbnail {72, 54};
    static constexpr int kMonthColumns = 4;

    QSpinBox *yearBox = nullptr;
    QSpinBox *startMonthBox = nullptr;
    QCheckBox *coverBox = nullptr; // a year page first, over the first month's picture
    QLineEdit *titleEdit = nullptr; // the cover's title; empty: the year's own
    QPushButton *coverPhotoButton = nullptr; // the chosen picture on the cover
    std::array<MonthButton *, 12> monthButtons {};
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
    QCheckBox *printShopBox = nullptr; // PDFに保存 writes a print shop's PDF/X: the wall look only
    QPushButton *openButton = nullptr;
    QPushButton *saveButton = nullptr;
    QLabel *statusLabel = nullptr; // what the last pick or save did
    QScrollArea *scrollArea = nullptr; // round all but the strip, the commands and the status line
    // The window's size that shows everything without scrolling.
    QSize fullSize(const QWidget &window) const;
    WallPagePreview *pagePreview = nullptr;
};

} // namespace solnea
