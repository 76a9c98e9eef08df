// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;

namespace solnea {

class DriveList;
class FolderList;
class LookPanel;
class ThumbnailView;
class VolumeSource;

// The main window's controls at their designed places, each named (objectName) as the design
// calls it. The designed size is the smallest; a larger window widens and lengthens the grid and
// keeps the right-hand column at the right edge.
struct MainWindowControls {
    MainWindowControls(QWidget &window, const VolumeSource &volumes);
    // The window's size changed.
    void layOut(const QSize &windowSize);
    static QSize designedSize();

    DriveList *driveList;
    FolderList *folderList;
    QPushButton *printButton;
    QPushButton *closeButton;
    QComboBox *yearBox;
    QComboBox *monthBox;
    QLabel *yearLabel;
    QLabel *monthLabel;
    QPushButton *previewButton;
    QLabel *stepOneLabel;
    QLabel *stepTwoLabel;
    ThumbnailView *thumbnails;
    QScrollBar *thumbnailScrollBar; // beside the grid, shown only when its rows do not fit
    QLabel *status; // under the grid: reading progress and what a command did
    QGroupBox *optionsGroup;
    QRadioButton *yearLayoutOption;
    QRadioButton *monthLayoutOption;
    LookPanel *lookPanel;
};

// The grid's cells: their size, the step between them and the margin before the first.
inline constexpr QSize kThumbnailCell(50, 50);
inline constexpr int kThumbnailStep = 60;
inline constexpr int kThumbnailMargin = 10;

// A size of the grid's cells and the step from one to the next.
struct ThumbnailCell {
    QSize cell = kThumbnailCell;
    int step = kThumbnailStep;
    friend bool operator==(const ThumbnailCell &, const ThumbnailCell &) = default;
};
// The cells of a grid that wide: the designed ones, or in a wider window the largest of the
// larger sizes (the shared thumbnail cache's normal and large ones among them) that still gives
// six columns, spaced to share the width.
ThumbnailCell thumbnailCellFor(int gridWidth);
// The grid's width in a window that wide.
int thumbnailGridWidth(int windowWidth);

} // namespace solnea
