// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"

#include "boxnumber.h"
#include "clock.h"
#include "drivelist.h"
#include "eventfilelocation.h"
#include "eventsdialog.h"
#include "filelisttrigger.h"
#include "folderlist.h"
#include "japanesefont.h"
#include "lookpanel.h"
#include "memoryrelease.h"
#include "messagesink.h"
#include "monthbadges.h"
#include "monthlimit.h"
#include "pdfsaving.h"
#include "picturedecoder.h"
#include "picturefiles.h"
#include "previewcommand.h"
#include "previewwindow.h"
#include "previewwindowslot.h"
#include "printcommand.h"
#include "printersurface.h"
#include "programfolder.h"
#include "programstate.h"
#include "qtprinter.h"
#include "rounding.h"
#include "savedialog.h"
#include "screenmetrics.h"
#include "startfolder.h"
#include "thumbnaillayout.h"
#include "thumbnailloader.h"
#include "thumbnailmaker.h"
#include "thumbnailpanel.h"
#include "twelvemonthwindow.h"
#include "version.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace solnea {

namespace {

// The window is laid out in twips, 15 to a pixel.
constexpr int kTwipsPerPixel = 15;

QRect twips(int left, int top, int width, int height)
{
    return QRect(roundHalfEven(left, kTwipsPerPixel), roundHalfEven(top, kTwipsPerPixel),
        roundHalfEven(width, kTwipsPerPixel), roundHalfEven(height, kTwipsPerPixel));
}

const QRect kCell0 = twips(150, 150, 750, 750);

// Thumbnails this many cells before and after the view stay in memory once the grid is read.
constexpr int kKeptAround = 600;

// What printing at 300 dots per inch needs of an A4 sheet, in pixels along and across.
constexpr QSize kPrintPixels(3508, 2480);

template<typename W> W *place(W *widget, const QRect &geometry)
{
    widget->setGeometry(geometry);
    return widget;
}

} // namespace

MainWindow::MainWindow(const MainWindowServices &services, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_services(services)
    , m_thumbnailMaker(std::make_unique<ThumbnailMaker>(services.decoder, services.thumbnailCache))
    , m_thumbnailLoader(std::make_unique<ThumbnailLoader>(*m_thumbnailMaker))
    , m_memory(services.settings)
    , m_lookMemory(services.settings)
{
    setWindowTitle(QStringLiteral("ソルネア (Ver" SOLNEA_VERSION ")"));
    QFont font(interfaceFontFamily());
    font.setPointSize(9);
    setFont(font);
    setFixedSize(twips(0, 0, 10020, 6360).size()); // a window manager must not shrink it over its controls
    createControls();
}

MainWindow::~MainWindow()
{
    m_thumbnailLoader->cancel();
    m_chosenWatcher->waitForFinished(); // it decodes through the services, which go after this window
}

void MainWindow::createControls()
{
    const QString start = startFolder();

    driveList = place(new DriveList(m_services.volumes, this), twips(240, 840, 2415, 300));
    folderList = place(new FolderList(this), twips(240, 1200, 2415, 4920));
    fileList = new FileListTrigger(this); // twips(8040, 4680, 1695, 990), never shown
    // Both lists start at the first folder shown, before the window remembers any change.
    folderList->setPath(start);
    fileList->setPath(folderList->path());
    driveList->showDriveOf(folderList->path());

    printButton = place(new QPushButton(QStringLiteral("印刷"), this), twips(8520, 240, 1215, 495));
    printButton->setEnabled(false);
    closeButton = place(new QPushButton(QStringLiteral("閉じる"), this), twips(8520, 840, 1215, 495));
    yearBox = place(new QComboBox(this), twips(8160, 3600, 1575, 300));
    monthBox = place(new QComboBox(this), twips(8160, 4200, 1575, 300));
    for (QComboBox *box : {yearBox, monthBox}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMaxVisibleItems(12);
        box->setCompleter(nullptr); // "20" must stay 20, not become an entry of the list
    }
    monthBox->setEnabled(false);
    yearLabel = place(new QLabel(QStringLiteral("年："), this), twips(8160, 3360, 375, 255));
    monthLabel = place(new QLabel(QStringLiteral("月："), this), twips(8160, 3960, 375, 255));
    monthLabel->setEnabled(false);
    previewButton = place(new QPushButton(QStringLiteral("プレビュー"), this), twips(8520, 1440, 1215, 495));
    previewButton->setEnabled(false);
    stepOneLabel
        = place(new QLabel(QStringLiteral("１．カレンダーの背景にする画像を１枚選んでください。"), this),
            twips(240, 240, 5055, 255));
    stepTwoLabel = place(new QLabel(QStringLiteral("２．カレンダーにする年月を指定してください。"), this),
        twips(240, 480, 5055, 255));

    pictureArea = place(new QFrame(this), twips(2760, 840, 4800, 5310));
    pictureArea->setFrameStyle(QFrame::Box | QFrame::Plain);
    pictureArea->setBackgroundRole(QPalette::Base);
    pictureArea->setAutoFillBackground(true);
    // The panel sits inside the frame, which clips it, so the one-pixel border stays in view.
    auto *inside = place(new QWidget(pictureArea), pictureArea->contentsRect());
    thumbnailPanel
        = place(new ThumbnailPanel(kCell0, inside), QRect(0, 0, pictureArea->width(), pictureArea->height()));

    thumbnailScrollBar = place(new QScrollBar(Qt::Vertical, this), twips(7560, 840, 300, 5310));
    thumbnailScrollBar->setMinimum(0);
    thumbnailScrollBar->setFocusPolicy(Qt::TabFocus);
    thumbnailScrollBar->hide();

    // In the strip between the grid and the window's bottom edge.
    const QRect grid = pictureArea->geometry();
    thumbnailProgress = place(
        new QLabel(this), QRect(grid.left(), grid.bottom() + 1, grid.width(), height() - grid.bottom() - 1));
    QFont small = thumbnailProgress->font();
    small.setPixelSize(qMax(8, thumbnailProgress->height() - 3));
    thumbnailProgress->setFont(small);
    thumbnailProgress->hide();

    optionsGroup = place(new QGroupBox(QStringLiteral("オプション"), this), twips(7920, 2040, 1815, 1095));
    yearLayoutOption
        = place(new QRadioButton(QStringLiteral("１年分表示"), this), twips(8160, 2280, 1455, 375));
    monthLayoutOption
        = place(new QRadioButton(QStringLiteral("１か月分表示"), this), twips(8160, 2640, 1455, 375));
    yearLayoutOption->setChecked(true);
    yearLayoutOption->raise();
    monthLayoutOption->raise();
    // The free part of the right-hand column, below the month box.
    lookPanel = place(new LookPanel(this), twips(7920, 4560, 1815, 1740));

    setTabOrder(driveList, folderList);
    setTabOrder(folderList, printButton);
    setTabOrder(printButton, closeButton);
    setTabOrder(closeButton, yearBox);
    setTabOrder(yearBox, monthBox);
    setTabOrder(monthBox, previewButton);
    setTabOrder(previewButton, thumbnailPanel);
    setTabOrder(thumbnailPanel, thumbnailScrollBar);
    setTabOrder(thumbnailScrollBar, yearLayoutOption);
    setTabOrder(yearLayoutOption, monthLayoutOption);
    setTabOrder(monthLayoutOption, lookPanel);

    connect(yearBox, &QComboBox::editTextChanged, this, &MainWindow::onYearEdited);
    connect(yearBox, &QComboBox::activated, this, &MainWindow::onYearPicked);
    connect(monthBox, &QComboBox::editTextChanged, this, &MainWindow::onMonthEdited);
    connect(monthBox, &QComboBox::activated, this, &MainWindow::onMonthPicked);
    connect(yearLayoutOption, &QRadioButton::clicked, this, &MainWindow::chooseYearLayout);
    connect(monthLayoutOption, &QRadioButton::clicked, this, &MainWindow::chooseMonthLayout);
    connect(closeButton, &QPushButton::clicked, this, &MainWindow::onCloseClicked);
    connect(previewButton, &QPushButton::clicked, this, &MainWindow::onPreviewClicked);
    connect(printButton, &QPushButton::clicked, this, &MainWindow::onPrintClicked);
    connect(driveList, &DriveList::driveChosen, this, &MainWindow::onDriveChosen);
    connect(folderList, &FolderList::pathChanged, this, &MainWindow::onFolderChanged);
    connect(folderList, &FolderList::cannotEnter, this, [this](const QString &path) {
        m_services.messages.show(this, MessageIcon::Warning,
            QStringLiteral("このフォルダーは開けません。\n%1").arg(path), QStringLiteral("ソルネア"));
    });
    connect(fileList, &FileListTrigger::pathChanged, this, &MainWindow::onFileListPathChanged);
    connect(thumbnailScrollBar, &QScrollBar::valueChanged, this, &MainWindow::onThumbnailsScrolled);
    connect(lookPanel, &LookPanel::lookChanged, this,
        [this](const CalendarLook &look) { tellSettingsProblem(m_lookMemory.remember(look)); });
    connect(lookPanel->savePdfButton, &QPushButton::clicked, this, &MainWindow::onSavePdfClicked);
    connect(lookPanel->twelveMonthButton, &QPushButton::clicked, this, [this] {
        TwelveMonthWindow &w = twelveMonthWindow();
        w.show();
        w.raise();
    });
    connect(lookPanel->eventsButton, &QPushButton::clicked, this, [this] {
        EventsDialog dialog(
            QString::fromStdString(eventsFilePath()), m_services.settings, m_services.messages, this);
        dialog.exec();
    });
    connect(thumbnailPanel, &ThumbnailPanel::thumbnailClicked, this,
        [this](int index) { chooseThumbnail(index, ClickOrigin::User); });
    connect(thumbnailPanel, &ThumbnailPanel::wheelTurned, this, [this](int angleDelta) {
        // One notch moves one row.
        thumbnailScrollBar->setValue(thumbnailScrollBar->value() - angleDelta * kThumbnailStep / 120);
    });
    connect(thumbnailPanel, &ThumbnailPanel::keyboardIndexMoved, this, [this](int index) {
        // The row comes into view with the margin the first row has.
        const QRect cell = thumbnailPanel->thumbnail(index).geometry;
        const int margin = kCell0.top();
        const int top = thumbnailScrollBar->value();
        if (cell.top() - margin < top)
            thumbnailScrollBar->setValue(cell.top() - margin);
        else if (cell.bottom() + 1 + margin > top + pictureArea->height())
            thumbnailScrollBar->setValue(cell.bottom() + 1 + margin - pictureArea->height());
    });
    connect(m_thumbnailLoader.get(), &ThumbnailLoader::resultsReady, this, &MainWindow::takeThumbnails);
    connect(m_thumbnailLoader.get(), &ThumbnailLoader::finished, this, &MainWindow::finishThumbnails);
    m_chosenWatcher = new QFutureWatcher<ChosenPicture>(this);
    connect(m_chosenWatcher, &QFutureWatcher<ChosenPicture>::finished, this, &MainWindow::takeChosenPicture);
}

void MainWindow::loadStartState()
{
    m_lastThumbnail = 0;
    const QDate today = m_services.clock.today();
    m_todayYear = today.year();
    m_todayMonth = today.month();
    const std::int32_t first = m_todayYear - 10;
    const std::int32_t last = m_todayYear + 10;

    yearBox->setEditText(QString::number(m_todayYear)); // raises Change
    m_year = m_todayYear;
    {
        // Filling the list raises no event and selects no entry; the text stays today's year.
        const QSignalBlocker blocker(yearBox);
        for (std::int32_t y = first; y <= last; ++y)
            yearBox->addItem(QString::number(y));
        yearBox->setCurrentIndex(-1);
        yearBox->setEditText(QString::number(m_todayYear));
    }

    monthBox->setEditText(QString::number(m_todayMonth));
    m_month = m_todayMonth;
    {
        const QSignalBlocker blocker(monthBox);
        for (int m = 1; m <= 12; ++m)
            monthBox->addItem(QString::number(m));
        monthBox->setCurrentIndex(-1);
        monthBox->setEditText(QString::number(m_todayMonth));
    }

    if (m_memory.layout() == WindowMemory::Layout::Month)
        chooseMonthLayout();
    lookPanel->setLook(m_lookMemory.look());

    folderList->setPath(startFolder());
    fileList->setPath(folderList->path());
    rebuildThumbnails();
}

QString MainWindow::startFolder() const
{
    if (!m_services.settings)
        return m_services.programFolder.path();
    return chooseStartFolder(probeStartFolder(m_memory.folder(), m_services.programFolder.path()));
}

void MainWindow::tellSettingsProblem(const QString &problem)
{
    if (!problem.isEmpty())
        m_services.messages.show(this, MessageIcon::Warning, problem, QStringLiteral("ソルネア"));
}

bool MainWindow::openPicture(const QString &path)
{
    const QFileInfo info(path);
    const QString file = QDir::cleanPath(info.absoluteFilePath());
    if (folderList->setPath(info.absolutePath()))
        fileList->setPath(folderList->path());
    for (int i = 0; i <= m_lastThumbnail; ++i) {
        if (thumbnailPanel->thumbnail(i).toolTip == file) {
            // Its thumbnail need not be read yet: the picture itself is what is asked for.
            markChosen(i);
            thumbnailPanel->setKeyboardIndex(i);
            loadChosenPicture(file, i);
            return true;
        }
    }
    m_services.messages.show(this, MessageIcon::Stop,
        QStringLiteral("表示不可能なピクチャです。\n%1").arg(path), QStringLiteral("表示できない画像！"));
    return false;
}

void MainWindow::centreOnScreen()
{
    const QScreen *s = screen();
    if (!s)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
}

void MainWindow::takeNumber(QComboBox *box, std::int32_t &value, bool onlyWhenDifferent)
{
    // A text that is no whole number (empty while retyping, letters, past 32 bits) keeps the value.
    const auto number = boxNumber(box->currentText());
    if (!number || (onlyWhenDifferent && *number == value))
        return;
    value = *number;
}

void MainWindow::onYearEdited()
{
    takeNumber(yearBox, m_year, false);
}

void MainWindow::onYearPicked()
{
    takeNumber(yearBox, m_year, true);
}

void MainWindow::onMonthEdited()
{
    takeNumber(monthBox, m_month, false);
}

void MainWindow::onMonthPicked()
{
    takeNumber(monthBox, m_month, true);
}

void MainWindow::chooseYearLayout()
{
    yearLayoutOption->setChecked(true);
    monthLabel->setEnabled(false);
    monthBox->setEnabled(false);
    tellSettingsProblem(m_memory.rememberLayout(WindowMemory::Layout::Year));
}

void MainWindow::chooseMonthLayout()
{
    monthLayoutOption->setChecked(true);
    monthLabel->setEnabled(true);
    monthBox->setEnabled(true);
    tellSettingsProblem(m_memory.rememberLayout(WindowMemory::Layout::Month));
}

void MainWindow::onCloseClicked()
{
    close();
}

PreviewWindow *MainWindow::formWithPicture()
{
    waitForChosenPicture();
    PreviewWindow *form = m_services.preview.existing();
    if (form && !form->pictureHolder().isEmpty())
        return form;
    // The picture could not be loaded again after the last preview: nothing to show or print.
    m_services.messages.show(this, MessageIcon::Information,
        QStringLiteral("背景の画像がありません。画像を選び直してください。"), QStringLiteral("ソルネア"));
    return nullptr;
}

bool MainWindow::calendarCanBeBuilt(bool year)
{
    // While the user edits, a half-typed box keeps the last number; a command must not draw it.
    for (const auto &[box, what] :
        {std::pair {yearBox, QStringLiteral("年")}, std::pair {monthBox, QStringLiteral("月")}}) {
        if ((box == monthBox && year) || boxNumber(box->currentText()))
            continue;
        m_services.messages.show(this, MessageIcon::Warning,
            QStringLiteral("%1を数字で入力してください。").arg(what), QStringLiteral("ソルネア"));
        return false;
    }
    if (calendarFits(year ? CalendarKind::Year : CalendarKind::Month, m_year, m_month))
        return true;
    QString text;
    if (year) {
        text = QStringLiteral("%1年のカレンダーは作れません。%2年までの年を指定してください。")
                   .arg(m_year)
                   .arg(kLastFullYear);
    } else if (const auto last = lastMonthThatFits(m_year)) {
        text = QStringLiteral("%1年%2月のカレンダーは作れません。%1年では%3月までの月を指定してください。")
                   .arg(m_year)
                   .arg(m_month)
                   .arg(*last);
    } else {
        text = QStringLiteral("%1年%2月のカレンダーは作れません。%3年%4月までの年月を指定してください。")
                   .arg(m_year)
                   .arg(m_month)
                   .arg(kLastFullYear + 1)
                   .arg(*lastMonthThatFits(kLastFullYear + 1));
    }
    m_services.messages.show(this, MessageIcon::Warning, text, QStringLiteral("ソルネア"));
    return false;
}

void MainWindow::onPreviewClicked()
{
    const bool year = yearLayoutOption->isChecked();
    if (!formWithPicture() || !calendarCanBeBuilt(year))
        return;
    // Before the first preview has been shown, its frame is taken to be like this window's, which
    // the window manager has already decorated: the first preview then has the size of the later ones.
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    m_services.preview.expectFrameMargins(QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
        frame.right() - inner.right(), frame.bottom() - inner.bottom()));
    PreviewCommand command(m_services.preview, m_services.screen, m_services.state, m_monthTable);
    command.setLook(lookPanel->look());
    command.prepare(year ? CalendarKind::Year : CalendarKind::Month, m_year, m_month);
    m_services.preview.window().showModal();
    restoreChosenPicture();
}

void MainWindow::onPrintClicked()
{
    const bool year = yearLayoutOption->isChecked();
    const PreviewWindow *form = formWithPicture();
    if (!form || !calendarCanBeBuilt(year) || m_printing)
        return;
    // Asking the print server lets the window's events run: the choices of this press are kept
    // here, as the user may change any of them (or close the preview) meanwhile.
    PictureHolder picture = form->pictureHolder();
    const std::int32_t printYear = m_year;
    const std::int32_t printMonth = m_month;
    m_printing = true;
    printButton->setEnabled(false); // until the print server has answered
    const auto done = qScopeGuard([this] {
        m_printing = false;
        printButton->setEnabled(true);
    });
    QString problem;
    const std::unique_ptr<PrinterSurface> printer = m_services.printers.open(&problem);
    if (!printer) {
        m_services.messages.show(this, MessageIcon::Warning, problem, QStringLiteral("ソルネア"));
        return;
    }
    printResolutionPicture(picture);
    PrintCommand command(*printer, picture, m_services.state, m_monthTable);
    command.setLook(lookPanel->look());
    if (!command.run(year ? CalendarKind::Year : CalendarKind::Month, printYear, printMonth)) {
        // Said as CUPS told it: held in the queue, not answering and refused are not the same.
        const auto *sent = dynamic_cast<const QtPrinterSurface *>(printer.get());
        m_services.messages.show(this, MessageIcon::Warning,
            sent && sent->jobOutcome()
                ? sent->jobOutcome()->words()
                : QStringLiteral(
                    "プリンターが印刷を受け付けませんでした。プリンターの状態を確かめてください。"),
            QStringLiteral("ソルネア"));
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    m_thumbnailLoader->cancel();
    m_services.preview.unload();
    QWidget::closeEvent(event);
    QCoreApplication::quit();
}

void MainWindow::onDriveChosen()
{
    const QString target = driveList->drive();
    if (!folderList->setPath(target)) {
        driveList->showDriveOf(folderList->path());
        m_services.messages.show(this, MessageIcon::Warning,
            QStringLiteral("このドライブは開けません。\n%1").arg(target), QStringLiteral("ソルネア"));
        return;
    }
    fileList->setPath(folderList->path());
}

void MainWindow::onFolderChanged()
{
    driveList->showDriveOf(folderList->path());
    fileList->setPath(folderList->path());
    tellSettingsProblem(m_memory.rememberFolder(folderList->path()));
}

void MainWindow::onFileListPathChanged()
{
    rebuildThumbnails();
}

void MainWindow::onThumbnailsScrolled()
{
    thumbnailPanel->move(0, -thumbnailScrollBar->value());
    if (m_thumbnailLoader->isRunning() && !m_refilling) {
        preferVisibleThumbnails();
        return;
    }
    dropFarThumbnails();
    refillVisibleThumbnails();
}

void MainWindow::rebuildThumbnails()
{
    m_thumbnailLoader->cancel();
    thumbnailPanel->removeFromOne();
    // The first cell is cleared completely, so an empty grid holds no trace of the last folder.
    ThumbnailPanel::Thumbnail &zero = thumbnailPanel->thumbnail(0);
    zero.picture = QImage();
    zero.toolTip.clear();
    zero.border = false;

    bool listed = false;
    const QStringList files = listPictureFiles(folderList->path(), &listed);
    // Every file takes a cell at once, drawn empty until read; an unreadable one gives its cell up.
    m_cellFiles.resize(static_cast<std::size_t>(files.size()));
    m_fileRead.assign(static_cast<std::size_t>(files.size()), false);
    m_refillFiles.clear();
    m_refilling = false;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const int index = i > 0 ? thumbnailPanel->createElement() : 0;
        thumbnailPanel->thumbnail(index).toolTip = files[i];
        m_cellFiles[static_cast<std::size_t>(i)] = static_cast<int>(i);
    }
    applyThumbnailLayout();
    markChosen(cellOfFile(m_chosenPath));

    const qreal ratio = devicePixelRatioF();
    m_thumbnailLoader->start(files, QSize(qRound(kCell0.width() * ratio), qRound(kCell0.height() * ratio)));
    preferVisibleThumbnails();
    showProgress();
    if (files.isEmpty())
        finishThumbnails();
}

bool MainWindow::thumbnailsLoading() const
{
    return m_thumbnailLoader->isRunning();
}

void MainWindow::applyThumbnailLayout()
{
    const int placed = static_cast<int>(m_cellFiles.size());
    const ThumbnailLayout layout = layoutThumbnails(placed, kCell0, pictureArea->height());
    for (int k = 0; k < placed; ++k) {
        ThumbnailPanel::Thumbnail &t = thumbnailPanel->thumbnail(k);
        t.geometry = layout.cells[static_cast<std::size_t>(k)];
        t.visible = true;
    }
    thumbnailPanel->changed();

    if (layout.scrollVisible) {
        thumbnailScrollBar->show();
        thumbnailScrollBar->setMaximum(
            layout.scrollMaximum); // keeps the value as far as the new range allows
        thumbnailScrollBar->setPageStep(layout.scrollLargeChange);
        thumbnailScrollBar->setSingleStep(layout.scrollSmallChange);
        thumbnailPanel->resize(thumbnailPanel->width(), layout.panelHeight);
    } else {
        thumbnailScrollBar->hide();
        thumbnailPanel->resize(thumbnailPanel->width(), layout.panelHeight);
        thumbnailScrollBar->setValue(0);
    }
    onThumbnailsScrolled();
    m_lastThumbnail = placed - 1;
}

void MainWindow::takeThumbnails()
{
    const qreal ratio = devicePixelRatioF();
    bool removed = false;
    for (ThumbnailLoader::Result &r : m_thumbnailLoader->takeResults()) {
        const int file = m_refilling ? m_refillFiles[static_cast<std::size_t>(r.file)] : r.file;
        const auto at = std::lower_bound(m_cellFiles.begin(), m_cellFiles.end(), file);
        if (at == m_cellFiles.end() || *at != file)
            continue;
        const int cell = static_cast<int>(at - m_cellFiles.begin());
        if (!r.picture.isNull()) {
            // A copy made here lives in this thread's heap: the decoding threads' heaps then hold
            // nothing once the grid is read, and can be handed back whole.
            QImage kept = r.picture.copy();
            kept.setDevicePixelRatio(ratio);
            thumbnailPanel->setPicture(cell, kept);
            m_fileRead[static_cast<std::size_t>(file)] = true;
            continue;
        }
        // Unreadable: the later pictures move up by one, as if it had never been listed.
        m_cellFiles.erase(at);
        if (cell == 0) {
            ThumbnailPanel::Thumbnail &first = thumbnailPanel->thumbnail(0);
            if (thumbnailPanel->count() > 1) {
                first = thumbnailPanel->thumbnail(1);
                thumbnailPanel->removeElement(1);
            } else {
                first.picture = QImage();
                first.toolTip.clear();
                first.border = false;
            }
        } else {
            thumbnailPanel->removeElement(cell);
        }
        removed = true;
    }
    if (removed) {
        applyThumbnailLayout();
        preferVisibleThumbnails();
    }
    showProgress();
}

void MainWindow::finishThumbnails()
{
    takeThumbnails();
    thumbnailProgress->hide();
    if (m_refilling) {
        m_refilling = false;
        refillVisibleThumbnails(); // the view may have moved on meanwhile
        return;
    }
    // Only the thumbnails near the view stay in memory; the others come back from the cache.
    dropFarThumbnails();
    // Thousands of decodes on many threads leave freed memory in the allocator's pools.
    m_services.memory.releaseFreedMemory();
    emit thumbnailsFinished();
}

std::pair<int, int> MainWindow::visibleCells() const
{
    const int top = thumbnailScrollBar->isVisibleTo(this) ? thumbnailScrollBar->value() : 0;
    const int firstRow = qMax(0, (top - kCell0.top()) / kThumbnailStep);
    const int lastRow = (top + pictureArea->height()) / kThumbnailStep;
    const int last = static_cast<int>(m_cellFiles.size()) - 1;
    return {qMin(last, firstRow * 5), qMin(last, lastRow * 5 + 4)};
}

void MainWindow::preferVisibleThumbnails()
{
    if (!m_thumbnailLoader->isRunning() || m_cellFiles.empty() || m_refilling)
        return;
    const auto [firstCell, lastCell] = visibleCells();
    m_thumbnailLoader->prefer(
        m_cellFiles[static_cast<std::size_t>(firstCell)], m_cellFiles[static_cast<std::size_t>(lastCell)]);
}

void MainWindow::dropFarThumbnails()
{
    if (m_cellFiles.empty())
        return;
    const auto [firstCell, lastCell] = visibleCells();
    const int cells = static_cast<int>(m_cellFiles.size());
    for (int k = 0; k < cells; ++k) {
        if ((k < firstCell - kKeptAround || k > lastCell + kKeptAround)
            && !thumbnailPanel->thumbnail(k).picture.isNull())
            thumbnailPanel->setPicture(k, QImage());
    }
}

void MainWindow::refillVisibleThumbnails()
{
    if (m_cellFiles.empty() || (m_thumbnailLoader->isRunning() && !m_refilling))
        return;
    const auto [firstCell, lastCell] = visibleCells();
    QStringList paths;
    std::vector<int> files;
    const int last = static_cast<int>(m_cellFiles.size()) - 1;
    for (int k = qMax(0, firstCell - 10); k <= qMin(last, lastCell + 10); ++k) {
        const int file = m_cellFiles[static_cast<std::size_t>(k)];
        if (thumbnailPanel->thumbnail(k).picture.isNull() && m_fileRead[static_cast<std::size_t>(file)]) {
            paths << thumbnailPanel->thumbnail(k).toolTip;
            files.push_back(file);
        }
    }
    if (paths.isEmpty())
        return;
    m_refillFiles = std::move(files);
    m_refilling = true;
    const qreal ratio = devicePixelRatioF();
    m_thumbnailLoader->start(paths, QSize(qRound(kCell0.width() * ratio), qRound(kCell0.height() * ratio)));
}

void MainWindow::showProgress()
{
    if (!m_thumbnailLoader->isRunning() || m_refilling) {
        thumbnailProgress->hide();
        return;
    }
    thumbnailProgress->setText(QStringLiteral("読み込み中 %1 / %2")
                                   .arg(m_thumbnailLoader->doneCount())
                                   .arg(m_thumbnailLoader->fileCount()));
    thumbnailProgress->show();
}

int MainWindow::cellOfFile(const QString &path) const
{
    if (path.isEmpty())
        return -1;
    for (int i = 0; i <= m_lastThumbnail; ++i) {
        if (thumbnailPanel->thumbnail(i).toolTip == path)
            return i;
    }
    return -1;
}

void MainWindow::markChosen(int index)
{
    for (int i = 0; i <= m_lastThumbnail; ++i)
        thumbnailPanel->setBorder(i, i == index);
}

QSize MainWindow::screenPixels() const
{
    const ScreenMetrics screen = m_services.screen.metrics();
    const qreal ratio = devicePixelRatioF();
    return QSize(qCeil(screen.widthTwips / qMax(1, screen.twipsPerPixelX) * ratio),
        qCeil(screen.heightTwips / qMax(1, screen.twipsPerPixelY) * ratio));
}

void MainWindow::chooseThumbnail(int index, ClickOrigin origin)
{
    const bool exists
        = index >= 0 && index <= m_lastThumbnail && !thumbnailPanel->thumbnail(index).toolTip.isEmpty();
    if (!exists) {
        if (origin == ClickOrigin::Program)
            m_services.messages.show(this, MessageIcon::Stop, QStringLiteral("表示不可能なピクチャです。"),
                QStringLiteral("表示できない画像！"));
        return; // the empty first cell: nothing to choose
    }
    if (thumbnailPanel->thumbnail(index).picture.isNull()
        && !m_fileRead[static_cast<std::size_t>(m_cellFiles[static_cast<std::size_t>(index)])])
        return; // not read yet
    markChosen(index);
    thumbnailPanel->setKeyboardIndex(index);
    loadChosenPicture(thumbnailPanel->thumbnail(index).toolTip, index, origin);
}

void MainWindow::loadChosenPicture(const QString &path, int index, ClickOrigin origin)
{
    m_chosenPending = true;
    m_pendingIndex = index;
    m_pendingOrigin = origin;
    const PictureDecoder &decoder = m_services.decoder;
    // As large as the preview and the wallpaper need; printing decodes finer when it runs.
    const QSize need = screenPixels();
    m_chosenWatcher->setFuture(QtConcurrent::run([&decoder, path, need] {
        ChosenPicture chosen;
        chosen.path = path;
        const QFileInfo file(path);
        chosen.modified = file.lastModified();
        chosen.bytes = file.size();
        chosen.picture = decoder.covering(path, need, &chosen.ownSize);
        return chosen;
    }));
}

void MainWindow::waitForChosenPicture()
{
    if (!m_chosenPending)
        return;
    m_chosenWatcher->waitForFinished();
    takeChosenPicture();
}

void MainWindow::takeChosenPicture()
{
    if (!m_chosenPending)
        return;
    m_chosenPending = false;
    ChosenPicture chosen = m_chosenWatcher->result();
    if (chosen.picture.isNull()) {
        m_services.messages.show(this, MessageIcon::Stop, QStringLiteral("表示不可能なピクチャです。"),
            QStringLiteral("表示できない画像！"));
        return;
    }
    m_services.preview.window().pictureHolder().setPicture(chosen.picture, chosen.ownSize);
    m_chosen = std::move(chosen);
    m_chosenPath = m_chosen.path;
    printButton->setEnabled(true);
    previewButton->setEnabled(true);
    lookPanel->savePdfButton->setEnabled(m_services.saveDialog != nullptr);
    if (m_pendingIndex >= 0)
        m_services.state.chosenThumbnail = m_pendingIndex;
    if (m_pendingOrigin == ClickOrigin::User)
        emit pictureChosen(m_chosenPath);
}

void MainWindow::onSavePdfClicked()
{
    const bool year = yearLayoutOption->isChecked();
    const PreviewWindow *form = formWithPicture();
    if (!form || !calendarCanBeBuilt(year) || !m_services.saveDialog)
        return;
    PictureHolder picture = form->pictureHolder();
    printResolutionPicture(picture);
    const CalendarKind kind = year ? CalendarKind::Year : CalendarKind::Month;
    const std::int32_t saveYear = m_year;
    const std::int32_t saveMonth = m_month;
    const QString suggested = year ? QStringLiteral("カレンダー%1年.pdf").arg(saveYear)
                                   : QStringLiteral("カレンダー%1年%2月.pdf").arg(saveYear).arg(saveMonth);
    // Opened in the folder shown, where the picture is.
    const QString path = m_services.saveDialog->askPdfPath(this, suggested, folderList->path());
    if (path.isEmpty())
        return;
    QString problem;
    const bool saved = saveAsPdf(
        path,
        [&](PrinterSurface &pdf) {
            PrintCommand command(pdf, picture, m_services.state, m_monthTable);
            command.setLook(lookPanel->look());
            return command.run(kind, saveYear, saveMonth);
        },
        &problem);
    if (!saved)
        m_services.messages.show(this, MessageIcon::Warning, problem, QStringLiteral("ソルネア"));
}

TwelveMonthWindow &MainWindow::twelveMonthWindow()
{
    if (!m_twelveMonthWindow) {
        m_twelveMonthWindow = new TwelveMonthWindow(
            m_services, [this] { return lookPanel->look(); }, [this] { return m_chosenPath; },
            [this] { restoreChosenPicture(); }, this);
        connect(this, &MainWindow::pictureChosen, m_twelveMonthWindow, [this](const QString &path) {
            if (m_twelveMonthWindow->isVisible())
                m_twelveMonthWindow->assignPicture(path);
        });
        connect(
            m_twelveMonthWindow, &TwelveMonthWindow::assignmentChanged, this, &MainWindow::showMonthBadges);
        connect(m_twelveMonthWindow, &TwelveMonthWindow::openChanged, this, &MainWindow::showMonthBadges);
    }
    return *m_twelveMonthWindow;
}

void MainWindow::showMonthBadges()
{
    const TwelveMonthWindow &w = *m_twelveMonthWindow;
    thumbnailPanel->setBadges(
        w.isVisible() ? monthBadges(w.assignment(), w.startMonthBox->value()) : QHash<QString, QString>());
}

void MainWindow::restoreChosenPicture()
{
    if (m_chosen.picture.isNull())
        return;
    const int index = cellOfFile(m_chosen.path);
    markChosen(index);
    if (index >= 0)
        m_services.state.chosenThumbnail = index;
    // The fresh window holds the same picture again; only a changed file is decoded anew.
    m_services.preview.window().pictureHolder().setPicture(m_chosen.picture, m_chosen.ownSize);
    const QFileInfo file(m_chosen.path);
    if (file.lastModified() != m_chosen.modified || file.size() != m_chosen.bytes)
        loadChosenPicture(m_chosen.path, index);
}

void MainWindow::printResolutionPicture(PictureHolder &holder)
{
    const QSize own(holder.width(), holder.height());
    const QSize need = own.width() >= own.height() ? kPrintPixels : kPrintPixels.transposed();
    const QSize have = holder.picture().size();
    if (have.width() >= qMin(need.width(), own.width()) && have.height() >= qMin(need.height(), own.height()))
        return;
    const PictureDecoder &decoder = m_services.decoder;
    const QString path = m_chosen.path;
    QSize ownSize;
    const QImage fine = QtConcurrent::run([&decoder, path, need, &ownSize] {
        return decoder.covering(path, need, &ownSize);
    }).result();
    if (!fine.isNull() && ownSize == own)
        holder.setPicture(fine, own);
}

} // namespace solnea
