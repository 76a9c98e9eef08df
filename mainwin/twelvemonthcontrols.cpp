// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/twelvemonthcontrols.h"

#include "drawing/calendarstyle.h"
#include "drawing/walllayout.h"
#include "mainwin/monthbutton.h"
#include "mainwin/wallpagepreview.h"
#include "print/calendardocument.h"
#include "print/twelvemonthcommand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace solnea {

namespace {

// Builds the window's widgets, their layout, Tab order and names, and carries values between them
// and a TwelveMonthPlan. createControls must run first, since the other non-static methods use the
// pointers it fills. readPlan and showPlan mirror each other and rely on the entries
// createControls puts into the combo boxes. connectChanges reports edits, while showPlan blocks
// those signals so that loading a plan does not look like an edit. The static functions need no
// widgets of the struct: they draw a month's icon and work out where two windows fit side by side.
constexpr std::array<const char *, 6> kPapers = {"A4", "A3", "B4", "B5", "Letter", "Tabloid"};

} // namespace

void TwelveMonthControls::createControls(QWidget &window, int year, QWidget *strip)
{
    // Everything but the strip and the commands scrolls: on a small screen or at a large scale the
    // window fits the screen and its buttons stay in sight.
    auto *outer = new QVBoxLayout(&window);
    auto *top = new QHBoxLayout;
    scrollArea = new QScrollArea(&window);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    // The page is stretched to the area's width and height when there is room, and scrolls only
    // when it needs more.
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setFocusPolicy(Qt::NoFocus); // Tab goes to its controls, which it scrolls into view
    auto *page = new QWidget(scrollArea);
    QWidget &w = *page;
    // The calendar's choices above its months and the sheet's below them, in a column as wide
    // as the months, the page as it prints beside them: a narrow screen keeps all in one width.
    auto *body = new QHBoxLayout(&w);
    body->setContentsMargins(0, 0, 0, 0);
    auto *column = new QVBoxLayout;
    body->addLayout(column);

    yearBox = new QSpinBox(&w);
    yearBox->setRange(1, 5879608);
    yearBox->setValue(year);
    startMonthBox = new QSpinBox(&w);
    startMonthBox->setRange(1, 12);
    coverBox = new QCheckBox(QStringLiteral("表紙（1年分）を付ける(&K)"), &w);
    titleEdit = new QLineEdit(&w);
    titleEdit->setPlaceholderText(QStringLiteral("%1年 カレンダー").arg(year));
    titleEdit->setToolTip(QStringLiteral("壁掛けの表紙の題（空なら年の題）"));
    coverPhotoButton = new QPushButton(QStringLiteral("表紙にこの画像(&H)"), &w);
    coverPhotoButton->setToolTip(
        QStringLiteral("左の一覧かメイン画面で選んでいる画像を表紙に使います（既定は最初の月の画像）"));
    styleBox = new QComboBox(&w);
    // Each entry carries its style as data. readPlan casts it back and showPlan searches for it,
    // so the order of these entries is free.
    styleBox->addItem(QStringLiteral("壁掛け"), int(CalendarStyle::Wall));
    styleBox->addItem(QStringLiteral("見やすい表示"), int(CalendarStyle::Legible));
    styleBox->addItem(QStringLiteral("クラシック"), int(CalendarStyle::Classic));
    paperBox = new QComboBox(&w);
    // The shown text is also the key: readPlan looks the size up by it and showPlan finds the
    // entry by it, so these names must not be translated or decorated.
    for (const char *paper : kPapers)
        paperBox->addItem(QString::fromLatin1(paper));
    orientationBox = new QComboBox(&w);
    // Here and in the week box the position counts: readPlan takes index 1 as landscape and as
    // Monday, so the order must stay.
    orientationBox->addItems({QStringLiteral("縦"), QStringLiteral("横")});
    weekStartBox = new QComboBox(&w);
    weekStartBox->addItems({QStringLiteral("日曜始まり"), QStringLiteral("月曜始まり")});
    bleedBox = new QDoubleSpinBox(&w);
    bleedBox->setRange(0, 10);
    bleedBox->setDecimals(1);
    bleedBox->setSuffix(QStringLiteral(" mm"));
    bleedBox->setToolTip(QStringLiteral("印刷所に出すときの塗り足し（ふつう 3 mm）。トンボも付きます"));
    hangingBox = new QCheckBox(QStringLiteral("上に綴じ代(&Y)"), &w);
    printShopBox = new QCheckBox(QStringLiteral("印刷所向け PDF/X(&J)"), &w);
    QObject::connect(
        styleBox, &QComboBox::currentIndexChanged, printShopBox, [this] { showPrintShopChoice(); });
    // The style box chose its first entry while it was being filled, before the connection above
    // existed, so the first state is set by hand.
    showPrintShopChoice();

    // Label and control pairs, two to a row.
    const auto form = [&w](std::initializer_list<std::pair<const char *, QWidget *>> pairs) {
        auto *grid = new QGridLayout;
        int place = 0;
        for (const auto &[text, control] : pairs) {
            // The grid has four columns, label and control twice. The pair at place 3 goes to row
            // 1 with its label in column 2 and its control in column 3.
            const int row = place / 2;
            const int at = place % 2 * 2;
            if (text) {
                auto *label = new QLabel(QString::fromUtf8(text), &w);
                // The buddy makes the label's Alt key move the focus to the control.
                label->setBuddy(control);
                grid->addWidget(label, row, at);
                grid->addWidget(control, row, at + 1);
            } else {
                // A control without a label, such as a check box with its own text, spans both
                // columns of its pair.
                grid->addWidget(control, row, at, 1, 2);
            }
            ++place;
        }
        // Only the control columns grow with the width; the labels keep their own size.
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        return grid;
    };
    column->addLayout(form({{"年(&N)：", yearBox}, {"開始月(&G)：", startMonthBox}}));
    auto *titleRow = new QHBoxLayout;
    auto *titleLabel = new QLabel(QStringLiteral("題(&T)："), &w);
    titleLabel->setBuddy(titleEdit);
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(titleEdit, 1);
    column->addLayout(titleRow);
    auto *coverRow = new QHBoxLayout;
    coverRow->addWidget(coverBox);
    coverRow->addWidget(coverPhotoButton);
    coverRow->addStretch();
    column->addLayout(coverRow);

    auto *monthsLabel = new QLabel(QStringLiteral("月(&M)：写真を月へドラッグするか、メイン画面で画像を"
                                                  "クリックすると、選択中の月から順に割り当てます。"
                                                  "月を別の月へドラッグすると入れ替わります。"),
        &w);
    monthsLabel->setWordWrap(true);
    column->addWidget(monthsLabel);
    auto *grid = new QGridLayout;
    for (int i = 0; i < 12; ++i) {
        auto *b = new MonthButton(i, &w);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(kThumbnail);
        b->setMinimumSize(kThumbnail + QSize(16, 28));
        // With 4 columns, button 7 goes to row 1, column 3.
        grid->addWidget(b, i / kMonthColumns, i % kMonthColumns);
        monthButtons[static_cast<std::size_t>(i)] = b;
    }
    // The label's Alt key goes to the first month's button.
    monthsLabel->setBuddy(monthButtons[0]);
    column->addLayout(grid);
    // The check boxes fall at places 5 and 6: the binding margin beside the bleed in row 2, the
    // print shop's choice alone in row 3.
    column->addLayout(form({{"見た目(&L)：", styleBox}, {"用紙(&Z)：", paperBox},
        {"向き(&R)：", orientationBox}, {"週(&W)：", weekStartBox}, {"塗り足し(&X)：", bleedBox},
        {nullptr, hangingBox}, {nullptr, printShopBox}}));
    // Spare height gathers below the controls instead of spreading them apart.
    column->addStretch();

    pagePreview = new WallPagePreview(&w);
    pagePreview->setToolTip(QStringLiteral("写真をドラッグすると、枠の中の位置を動かせます"));
    pagePreview->setMinimumWidth(200);
    // The preview takes the spare width; the column beside it keeps the width it asks for.
    body->addWidget(pagePreview, 1);
    // The scroll area takes ownership of the page here. The page's layout must be in place before
    // this call for its contents to show.
    scrollArea->setWidget(page);
    // The strip may be null, both here and in the Tab order below.
    if (strip)
        top->addWidget(strip);
    top->addWidget(scrollArea, 1);
    outer->addLayout(top, 1);
    statusLabel = new QLabel(&window);
    statusLabel->setWordWrap(true);
    outer->addWidget(statusLabel);

    // Two rows, so that the commands fit the width of a small screen.
    auto *commands = new QGridLayout;
    undoButton = new QPushButton(QStringLiteral("元に戻す(&U)"), &window);
    allButton = new QPushButton(QStringLiteral("全部の月にこの画像(&A)"), &window);
    allButton->setToolTip(QStringLiteral("左の一覧かメイン画面で選んでいる画像を12か月すべてに使います"));
    previewButton = new QPushButton(QStringLiteral("プレビュー(&V)"), &window);
    printButton = new QPushButton(QStringLiteral("印刷(&P)…"), &window);
    printButton->setDefault(true); // Enter in the window
    pdfButton = new QPushButton(QStringLiteral("PDFに保存(&D)…"), &window);
    openButton = new QPushButton(QStringLiteral("開く(&O)…"), &window);
    saveButton = new QPushButton(QStringLiteral("保存(&S)"), &window);
    int place = 0;
    for (QPushButton *b :
        {undoButton, allButton, openButton, saveButton, previewButton, printButton, pdfButton}) {
        // Four to a row: the print button, at place 5, goes to row 1, column 1.
        commands->addWidget(b, place / 4, place % 4);
        ++place;
    }
    outer->addLayout(commands);

    // Tab follows the window from the top left to the bottom right.
    std::vector<QWidget *> order;
    if (strip) {
        // findChildren also goes through nested children, in the order they hold. Those that Tab
        // does not stop at are left out.
        for (QWidget *child : strip->findChildren<QWidget *>()) {
            if (child->focusPolicy() & Qt::TabFocus)
                order.push_back(child);
        }
    }
    for (QWidget *c :
        std::initializer_list<QWidget *> {yearBox, startMonthBox, titleEdit, coverBox, coverPhotoButton})
        order.push_back(c);
    // The buttons join in page order, which is also their order in the grid, row by row.
    order.insert(order.end(), monthButtons.begin(), monthButtons.end());
    for (QWidget *c : std::initializer_list<QWidget *> {
             styleBox, paperBox, orientationBox, weekStartBox, bleedBox, hangingBox, printShopBox})
        order.push_back(c);
    for (QWidget *c : std::initializer_list<QWidget *> {
             undoButton, allButton, openButton, saveButton, previewButton, printButton, pdfButton})
        order.push_back(c);
    // Each call puts the second widget right after the first, so the pairs must go from front to
    // back: a-b and then b-c gives a-b-c. Starting at 1 also covers a list too short to hold a
    // pair.
    for (std::size_t k = 1; k < order.size(); ++k)
        QWidget::setTabOrder(order[k - 1], order[k]);

    // Named for tests and accessibility tools.
    const std::pair<QWidget *, const char *> names[]
        = {{yearBox, "yearBox"}, {startMonthBox, "startMonthBox"}, {coverBox, "coverBox"},
            {titleEdit, "titleEdit"}, {coverPhotoButton, "coverPhotoButton"}, {styleBox, "styleBox"},
            {paperBox, "paperBox"}, {orientationBox, "orientationBox"}, {weekStartBox, "weekStartBox"},
            {bleedBox, "bleedBox"}, {hangingBox, "hangingBox"}, {printShopBox, "printShopBox"},
            {undoButton, "undoButton"}, {allButton, "allButton"}, {previewButton, "previewButton"},
            {printButton, "printButton"}, {pdfButton, "pdfButton"}, {openButton, "openButton"},
            {saveButton, "saveButton"}, {statusLabel, "statusLabel"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
    for (int i = 0; i < 12; ++i)
        monthButtons[std::size_t(i)]->setObjectName(QStringLiteral("monthButton%1").arg(i));
    yearBox->setAccessibleName(QStringLiteral("年"));
    startMonthBox->setAccessibleName(QStringLiteral("開始月"));
    titleEdit->setAccessibleName(QStringLiteral("表紙の題"));
    styleBox->setAccessibleName(QStringLiteral("見た目"));
    paperBox->setAccessibleName(QStringLiteral("用紙"));
    orientationBox->setAccessibleName(QStringLiteral("向き"));
    weekStartBox->setAccessibleName(QStringLiteral("週の始まり"));
    bleedBox->setAccessibleName(QStringLiteral("塗り足し"));
    pagePreview->setAccessibleName(QStringLiteral("印刷されるページ"));
}

int TwelveMonthControls::startMonth() const
{
    return startMonthBox->value();
}

void TwelveMonthControls::connectChanges(QObject &receiver, const std::function<void()> &changed)
{
    // changed takes no arguments, so the new values the signals carry are dropped and the receiver
    // has to read the controls, as readPlan does. Each connection keeps its own copy of changed
    // and ends with the receiver; what changed refers to must live as long as the receiver does.
    QObject::connect(yearBox, &QSpinBox::valueChanged, &receiver, changed);
    QObject::connect(startMonthBox, &QSpinBox::valueChanged, &receiver, changed);
    QObject::connect(coverBox, &QCheckBox::toggled, &receiver, changed);
    QObject::connect(titleEdit, &QLineEdit::textChanged, &receiver, changed);
    QObject::connect(hangingBox, &QCheckBox::toggled, &receiver, changed);
    for (QComboBox *box : {styleBox, paperBox, orientationBox, weekStartBox})
        QObject::connect(box, &QComboBox::currentIndexChanged, &receiver, changed);
    QObject::connect(bleedBox, &QDoubleSpinBox::valueChanged, &receiver, changed);
}

void TwelveMonthControls::readPlan(TwelveMonthPlan &plan) const
{
    plan.year = yearBox->value();
    plan.startMonth = startMonthBox->value();
    plan.cover = coverBox->isChecked();
    // A title of spaces alone becomes empty and so counts as no title.
    plan.coverTitle = titleEdit->text().trimmed();
    plan.look.style = CalendarStyle(styleBox->currentData().toInt());
    // A name without a known size falls back to 210 by 297 mm.
    plan.paperMm = paperSizeByName(paperBox->currentText().toStdString()).value_or(QSizeF(210, 297));
    plan.landscape = orientationBox->currentIndex() == 1;
    plan.weekStart = weekStartBox->currentIndex() == 1 ? WeekStart::Monday : WeekStart::Sunday;
    plan.bleedMm = bleedBox->value();
    plan.hanging = hangingBox->isChecked();
    // The box keeps its tick while it is disabled, so both are asked. Ticked under the wall look
    // and then switched to another look, it reads false; back on the wall look, it reads true
    // again.
    plan.printShop = printShopBox->isEnabled() && printShopBox->isChecked();
}

void TwelveMonthControls::showPlan(const TwelveMonthPlan &p)
{
    // The blockers last until the method returns, so none of the setters below reaches the
    // functions given to connectChanges.
    const QSignalBlocker blockers[] = {QSignalBlocker(yearBox), QSignalBlocker(startMonthBox),
        QSignalBlocker(coverBox), QSignalBlocker(titleEdit), QSignalBlocker(styleBox),
        QSignalBlocker(paperBox), QSignalBlocker(orientationBox), QSignalBlocker(weekStartBox),
        QSignalBlocker(bleedBox), QSignalBlocker(hangingBox)};
    yearBox->setValue(p.year);
    startMonthBox->setValue(p.startMonth);
    coverBox->setChecked(p.cover);
    titleEdit->setText(p.coverTitle);
    // findData gives -1 for a style that is not in the list, and -1 would leave the box with no
    // choice at all. The maximum with 0 chooses the first entry instead; the paper box does the
    // same, showing A4 for a size without an entry.
    styleBox->setCurrentIndex(std::max(0, styleBox->findData(int(p.look.style))));
    paperBox->setCurrentIndex(std::max(0, paperBox->findText(paperName(p.paperMm))));
    orientationBox->setCurrentIndex(p.landscape ? 1 : 0);
    weekStartBox->setCurrentIndex(p.weekStart == WeekStart::Monday ? 1 : 0);
    bleedBox->setValue(p.bleedMm);
    hangingBox->setChecked(p.hanging);
    // The style box's signal is blocked here, so the connection that keeps the print shop's box in
    // step does not run and it is called directly.
    showPrintShopChoice();
}

void TwelveMonthControls::showPrintShopChoice()
{
    // A print shop's PDF is made of the wall look's pages alone.
    const bool wall = CalendarStyle(styleBox->currentData().toInt()) == CalendarStyle::Wall;
    // Only the enabled state changes. The tick is left alone, so it comes back with the wall look.
    printShopBox->setEnabled(wall);
    printShopBox->setToolTip(wall ? QStringLiteral("PDFに保存で、印刷所にそのまま渡せる PDF/X-4 を書きます"
                                                   "（塗り足しが 0 なら 3 mm、トンボ付き）")
                                  : QStringLiteral("印刷所向けの PDF は壁掛けの見た目でだけ作れます"));
}

QIcon TwelveMonthControls::monthIcon(const QImage &picture, bool coarse)
{
    QPixmap icon = QPixmap::fromImage(picture);
    // An empty image gives a null pixmap, which cannot be painted on; it is returned as an empty
    // icon without the mark.
    if (coarse && !icon.isNull()) {
        // The mark: a warning badge in the thumbnail's corner.
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        // The badge scales with the shorter side and keeps 2 pixels from the top and right edges.
        // For a picture of 72 by 54, r is 11.88, the badge is 23.76 across and starts at x =
        // 46.24, and the mark is drawn 17 pixels high.
        const double r = std::min(icon.width(), icon.height()) * 0.22;
        const QRectF badge(icon.width() - 2 * r - 2, 2, 2 * r, 2 * r);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(QColor(0xd0, 0x8a, 0x00));
        painter.drawEllipse(badge);
        QFont font = painter.font();
        font.setPixelSize(int(r * 1.5));
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(badge, Qt::AlignCenter, QStringLiteral("!"));
    }
    // The painter has ended with its block, so the pixmap is no longer being painted on when the
    // icon takes it.
    return QIcon(icon);
}

QRect TwelveMonthControls::roomBeside(const QRect &main, const QSize &size, const QRect &free)
{
    // This gap must match the one in placeBeside. Otherwise a frame that fits by this reckoning
    // might not be placed beside the main window there.
    constexpr int kGap = 8;
    // QRect's right() is the last pixel inside, one less than the edge, hence the + 1 on both
    // sides. A frame that ends exactly at the edge of free still fits.
    const bool right = main.right() + 1 + kGap + size.width() <= free.right() + 1;
    const bool left = main.left() - kGap - size.width() >= free.left();
    // On a screen 1920 wide, with the main window at 300 and 1200 wide and a frame of 500, neither
    // side has room, but both together take 1708. The main window moves to (1920 - 1708) / 2 =
    // 106, and the frame then fits from 1314 to 1814. The height at which it stands is unchanged.
    const int both = main.width() + kGap + size.width();
    if (right || left || both > free.width())
        return main;
    // The pair centred on the screen, the main window on the left.
    return main.translated(free.left() + (free.width() - both) / 2 - main.left(), 0);
}

QSize TwelveMonthControls::fullSize(const QWidget &window) const
{
    // The scrolled page at its own size in place of the scroll area's, beside the strip.
    const QSize whole = window.sizeHint();
    const QSize page = scrollArea->widget()->sizeHint();
    const QSize area = scrollArea->sizeHint();
    // With a window hint of 600 by 500, an area hint of 250 by 200 and a page of 400 by 700, the
    // result is 750 by 1000.
    return QSize(whole.width() - area.width() + page.width(), whole.height() - area.height() + page.height());
}

QPoint TwelveMonthControls::placeBeside(const QRect &main, const QSize &size, const QRect &free)
{
    constexpr int kGap = 8;
    QPoint at(main.right() + 1 + kGap, main.top()); // right of it
    if (at.x() + size.width() > free.right() + 1)
        at.setX(main.left() - kGap - size.width()); // else left of it
    // This is reached with a small x only when the left side was tried and lacks room, or when the
    // main window itself lies far to the left. The inner qMax keeps the upper bound from falling
    // below the lower one when the frame is wider than free; it then starts at the left edge.
    if (at.x() < free.left()) // else below it
        at = QPoint(qBound(free.left(), main.left(), qMax(free.left(), free.right() + 1 - size.width())),
            main.bottom() + 1 + kGap);
    // This applies to all three places. With free from 0 to 1000, a frame 400 high that would
    // start at 808 below the main window is moved up to 600, over part of that window. A frame
    // higher than free starts at its top, so its title stays in sight.
    at.setY(qBound(free.top(), at.y(), qMax(free.top(), free.bottom() + 1 - size.height())));
    return at;
}

} // namespace solnea
