// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/mainwindowcontrols.h"

#include "engine/rounding.h"
#include "mainwin/drivelist.h"
#include "mainwin/folderlist.h"
#include "mainwin/lookpanel.h"
#include "mainwin/thumbnailview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>

namespace solnea {

namespace {

// The window is designed in twips, 15 to a pixel.
constexpr int kTwipsPerPixel = 15;

// Each of the four numbers is converted by itself, so the right edge comes from the rounded left
// plus the rounded width. For multiples of 15 nothing is lost: the grid's left of 2760 and width
// of 4800 give 184 and 320 pixels, and they end exactly where the scroll bar begins, 7560 / 15 =
// 504.
QRect twips(int left, int top, int width, int height)
{
    return QRect(roundHalfEven(left, kTwipsPerPixel), roundHalfEven(top, kTwipsPerPixel),
        roundHalfEven(width, kTwipsPerPixel), roundHalfEven(height, kTwipsPerPixel));
}

// Controls left of this stay; those right of it follow the window's right edge.
const int kRightColumn = twips(7920, 0, 0, 0).left();

// Hands the widget back so that creating, placing and assigning it fit in one expression.
// Ownership stays with the parent given to the widget's constructor.
template<typename W>
W *place(W *widget, const QRect &geometry, const char *name, const QString &accessible = {})
{
    widget->setGeometry(geometry);
    widget->setObjectName(QLatin1String(name));
    // layOut() computes from this rectangle and not from the current geometry; a widget without it
    // would be read as an empty rectangle.
    widget->setProperty("designed", geometry);
    if (!accessible.isEmpty())
        widget->setAccessibleName(accessible);
    return widget;
}

} // namespace

// The table runs from the largest step down and the first fit wins, so its order matters. Six
// columns of a step must fit: a width of 1100 misses 6 * 276 = 1656 but reaches 6 * 176 = 1056,
// which gives the 160 pixel cell. Below 6 * 108 = 648 the default cell is returned.
ThumbnailCell thumbnailCellFor(int gridWidth)
{
    constexpr int kColumns = 6;
    constexpr ThumbnailCell kLarger[]
        = {{QSize(256, 256), 276}, {QSize(160, 160), 176}, {QSize(128, 128), 142}, {QSize(96, 96), 108}};
    for (const ThumbnailCell &c : kLarger) {
        if (gridWidth >= kColumns * c.step) {
            // The columns share the width, a margin left on the right as on the left.
            const int room = gridWidth - kThumbnailMargin;
            // The inner division counts the whole columns, the outer one widens the step to fill
            // the room. With a room of 1090 and a step of 176 there are 6 columns, each 181 wide;
            // the 4 pixels left over stay unused.
            return {c.cell, room / (room / c.step)};
        }
    }
    return {};
}

// Must agree with the width layOut() gives the grid: the designed 320 pixels plus whatever the
// window has beyond its designed width. A window 1000 wide gives 320 + 332 = 652, just enough for
// the 96 pixel cell.
int thumbnailGridWidth(int windowWidth)
{
    return twips(2760, 840, 4800, 5310).width()
        + qMax(0, windowWidth - MainWindowControls::designedSize().width());
}

// 668 by 424 pixels, the size from which layOut() and thumbnailGridWidth() measure the extra room.
QSize MainWindowControls::designedSize()
{
    return twips(0, 0, 10020, 6360).size();
}

MainWindowControls::MainWindowControls(QWidget &w, const VolumeSource &volumes)
{
    driveList = place(
        new DriveList(volumes, &w), twips(240, 840, 2415, 300), "driveList", QStringLiteral("ドライブ"));
    folderList
        = place(new FolderList(&w), twips(240, 1200, 2415, 4920), "folderList", QStringLiteral("フォルダー"));
    printButton
        = place(new QPushButton(QStringLiteral("印刷(&P)"), &w), twips(8520, 240, 1215, 495), "printButton");
    closeButton = place(
        new QPushButton(QStringLiteral("閉じる(&C)"), &w), twips(8520, 840, 1215, 495), "closeButton");
    yearBox = place(new QComboBox(&w), twips(8160, 3600, 1575, 300), "yearBox", QStringLiteral("年"));
    monthBox = place(new QComboBox(&w), twips(8160, 4200, 1575, 300), "monthBox", QStringLiteral("月"));
    yearLabel = place(new QLabel(QStringLiteral("年："), &w), twips(8160, 3360, 375, 255), "yearLabel");
    monthLabel = place(new QLabel(QStringLiteral("月："), &w), twips(8160, 3960, 375, 255), "monthLabel");
    for (QComboBox *box : {yearBox, monthBox}) {
        box->setEditable(true);
        // A typed number stays in the edit field and is not added to the list when Enter is
        // pressed.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMaxVisibleItems(12);
        box->setCompleter(nullptr); // "20" must stay 20, not become an entry of the list
    }
    yearLabel->setBuddy(yearBox);
    monthLabel->setBuddy(monthBox);
    previewButton = place(
        new QPushButton(QStringLiteral("プレビュー(&V)"), &w), twips(8520, 1440, 1215, 495), "previewButton");
    stepOneLabel
        = place(new QLabel(QStringLiteral("１．カレンダーの背景にする画像を１枚選んでください。"), &w),
            twips(240, 240, 5055, 255), "stepOneLabel");
    stepTwoLabel = place(new QLabel(QStringLiteral("２．カレンダーにする年月を指定してください。"), &w),
        twips(240, 480, 5055, 255), "stepTwoLabel");
    // The grid's frame and its scroll bar, side by side as designed.
    thumbnails = place(new ThumbnailView(kThumbnailCell, kThumbnailStep, kThumbnailMargin, &w),
        twips(2760, 840, 4800, 5310), "thumbnails", QStringLiteral("画像の一覧"));
    thumbnailScrollBar = place(new QScrollBar(Qt::Vertical, &w), twips(7560, 840, 300, 5310),
        "thumbnailScrollBar", QStringLiteral("画像の一覧のスクロール"));
    // Tab reaches the bar, but a click on it leaves the keyboard focus where it was.
    thumbnailScrollBar->setFocusPolicy(Qt::TabFocus);
    thumbnails->setSideScrollBar(thumbnailScrollBar);

    // In the strip between the grid and the window's bottom edge.
    const QRect grid = thumbnails->geometry();
    // QRect::bottom() is the last row inside the rectangle, hence the ones: the grid covers rows
    // 56 to 409, so the label starts at 410 and is 424 - 409 - 1 = 14 high.
    status = place(new QLabel(&w),
        QRect(grid.left(), grid.bottom() + 1, grid.width(), designedSize().height() - grid.bottom() - 1),
        "status");
    QFont small = status->font();
    // The font follows the strip's height, 14 - 3 = 11 pixels here, and never goes below 8.
    small.setPixelSize(qMax(8, status->height() - 3));
    status->setFont(small);
    status->hide();

    optionsGroup = place(
        new QGroupBox(QStringLiteral("オプション"), &w), twips(7920, 2040, 1815, 1095), "optionsGroup");
    // Their keys, Alt+Y and Alt+M, are not written out: the designed width has no room for them.
    yearLayoutOption = place(
        new QRadioButton(QStringLiteral("１年分表示"), &w), twips(8160, 2280, 1455, 375), "yearLayoutOption");
    monthLayoutOption = place(new QRadioButton(QStringLiteral("１か月分表示"), &w),
        twips(8160, 2640, 1455, 375), "monthLayoutOption");
    for (const auto &[key, option] :
        {std::pair {Qt::Key_Y, yearLayoutOption}, std::pair {Qt::Key_M, monthLayoutOption}}) {
        option->setToolTip(QKeySequence(Qt::ALT | key).toString(QKeySequence::NativeText));
        QObject::connect(new QShortcut(QKeySequence(Qt::ALT | key), &w), &QShortcut::activated, option,
            &QRadioButton::click);
    }
    // The options are siblings of the group box, not its children, so they must lie above it to be
    // seen and clicked. For the same reason layOut() has to move them along with the box itself.
    yearLayoutOption->raise();
    monthLayoutOption->raise();
    // The free part of the right-hand column, below the month box.
    lookPanel = place(new LookPanel(&w), twips(7920, 4560, 2025, 1740), "lookPanel");

    printButton->setEnabled(false);
    previewButton->setEnabled(false);
    // The month is off to match the year layout, which is the one checked at the start.
    monthBox->setEnabled(false);
    monthLabel->setEnabled(false);
    yearLayoutOption->setChecked(true);
    // The usual keys of a desktop program, each as a press of its button (nothing while it is off).
    for (const auto &[keys, button] :
        {std::pair {Qt::Key_P, printButton}, std::pair {Qt::Key_S, lookPanel->savePdfButton},
            std::pair {Qt::Key_Q, closeButton}, std::pair {Qt::Key_W, closeButton}}) {
        QObject::connect(new QShortcut(QKeySequence(Qt::CTRL | keys), &w), &QShortcut::activated, button,
            &QPushButton::click);
    }

    // As the window reads: the left column, the grid, then the right-hand column top to bottom.
    QWidget *previous = nullptr;
    // Each widget is chained to the one before it, so a new control belongs at its place in this
    // list. The panel's own controls are named one by one, which needs lookPanel to exist by now.
    for (QWidget *w : std::initializer_list<QWidget *> {driveList, folderList, thumbnails, thumbnailScrollBar,
             printButton, closeButton, previewButton, yearLayoutOption, monthLayoutOption, yearBox, monthBox,
             lookPanel->legibleBox, lookPanel->eraBox, lookPanel->koyomiBox, lookPanel->positionBox,
             lookPanel->savePdfButton, lookPanel->twelveMonthButton, lookPanel->eventsButton}) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// Always starts from the designed rectangles, so repeated calls do not add up and shrinking the
// window brings the controls back. At 768 by 524 the extra is 100 each way: the print button moves
// from x 568 to 668 and the grid grows from 320 by 354 to 420 by 454.
void MainWindowControls::layOut(const QSize &windowSize)
{
    // A window smaller than designed counts as no extra room; the controls then keep their
    // designed places and are cut off at the edge.
    const QSize extra = (windowSize - designedSize()).expandedTo(QSize(0, 0));
    const auto at = [](QWidget *w) { return w->property("designed").toRect(); };
    for (QWidget *w :
        std::initializer_list<QWidget *> {printButton, closeButton, yearBox, monthBox, yearLabel, monthLabel,
            previewButton, optionsGroup, yearLayoutOption, monthLayoutOption, lookPanel})
        w->move(at(w).topLeft() + QPoint(extra.width(), 0));
    // The left column keeps its width and only the folder list grows, downwards; the drive list
    // above it never changes.
    folderList->resize(at(folderList).size() + QSize(0, extra.height()));
    thumbnails->resize(at(thumbnails).size() + extra);
    // Moved by the same width the grid gains, and lengthened by the same height, so the bar stays
    // against the grid's right edge.
    thumbnailScrollBar->setGeometry(
        at(thumbnailScrollBar).translated(extra.width(), 0).adjusted(0, 0, 0, extra.height()));
    status->setGeometry(at(status).translated(0, extra.height()).adjusted(0, 0, extra.width(), 0));
}

} // namespace solnea
