#include "mainwindow.h"

#include "boxnumber.h"
#include "clock.h"
#include "drivelist.h"
#include "filelisttrigger.h"
#include "folderlist.h"
#include "japanesefont.h"
#include "lookpanel.h"
#include "messagesink.h"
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
#include "rounding.h"
#include "savedialog.h"
#include "startfolder.h"
#include "thumbnaildecoding.h"
#include "thumbnaillayout.h"
#include "thumbnailpanel.h"
#include "twelvemonthwindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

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
    , m_memory(services.settings)
    , m_lookMemory(services.settings)
{
    setWindowTitle(QStringLiteral("ソルネア (Ver1.43)"));
    QFont font(interfaceFontFamily());
    font.setPointSize(9);
    setFont(font);
    setFixedSize(twips(0, 0, 10020, 6360).size()); // a window manager must not shrink it over its controls
    createControls();
}

MainWindow::~MainWindow() = default;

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
        = place(new QLabel(QStringLiteral("１．カレンダーの背景にする画像を１枚選んで下さい。"), this),
            twips(240, 240, 5055, 255));
    stepTwoLabel = place(new QLabel(QStringLiteral("２．カレンダーにする年月を指定して下さい。"), this),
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

    optionsGroup = place(new QGroupBox(QStringLiteral("オプション"), this), twips(7920, 2040, 1815, 1095));
    yearLayoutOption
        = place(new QRadioButton(QStringLiteral("１年分表示"), this), twips(8160, 2280, 1455, 375));
    monthLayoutOption
        = place(new QRadioButton(QStringLiteral("１ヶ月分表示"), this), twips(8160, 2640, 1455, 375));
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
    setTabOrder(previewButton, thumbnailScrollBar);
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
    connect(thumbnailPanel, &ThumbnailPanel::thumbnailClicked, this,
        [this](int index) { chooseThumbnail(static_cast<std::int16_t>(index), ClickOrigin::User); });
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
            chooseThumbnail(static_cast<std::int16_t>(i));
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
    PreviewWindow *form = m_services.preview.existing();
    if (form && !form->pictureHolder().isEmpty())
        return form;
    // The picture could not be loaded again after the last preview: nothing to show or print.
    m_services.messages.show(this, MessageIcon::Information,
        QStringLiteral("背景の画像がありません。画像を選び直して下さい。"), QStringLiteral("ソルネア"));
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
            QStringLiteral("%1を数字で入力して下さい。").arg(what), QStringLiteral("ソルネア"));
        return false;
    }
    if (calendarFits(year ? CalendarKind::Year : CalendarKind::Month, m_year, m_month))
        return true;
    QString text;
    if (year) {
        text = QStringLiteral("%1年のカレンダーは作れません。%2年までの年を指定して下さい。")
                   .arg(m_year)
                   .arg(kLastFullYear);
    } else if (const auto last = lastMonthThatFits(m_year)) {
        text = QStringLiteral("%1年%2月のカレンダーは作れません。%1年では%3月までの月を指定して下さい。")
                   .arg(m_year)
                   .arg(m_month)
                   .arg(*last);
    } else {
        text = QStringLiteral("%1年%2月のカレンダーは作れません。%3年%4月までの年月を指定して下さい。")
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
    chooseThumbnail(static_cast<std::int16_t>(m_services.state.chosenThumbnail));
}

void MainWindow::onPrintClicked()
{
    const bool year = yearLayoutOption->isChecked();
    const PreviewWindow *form = formWithPicture();
    if (!form || !calendarCanBeBuilt(year) || m_printing)
        return;
    // Asking the print server lets the window's events run: the choices of this press are kept
    // here, as the user may change any of them (or close the preview) meanwhile.
    const PictureHolder picture = form->pictureHolder();
    const std::int32_t printYear = m_year;
    const std::int32_t printMonth = m_month;
    m_printing = true;
    const auto done = qScopeGuard([this] { m_printing = false; });
    QString problem;
    const std::unique_ptr<PrinterSurface> printer = m_services.printers.open(&problem);
    if (!printer) {
        m_services.messages.show(this, MessageIcon::Warning, problem, QStringLiteral("ソルネア"));
        return;
    }
    PrintCommand command(*printer, picture, m_services.state, m_monthTable);
    command.setLook(lookPanel->look());
    if (!command.run(year ? CalendarKind::Year : CalendarKind::Month, printYear, printMonth))
        m_services.messages.show(this, MessageIcon::Warning,
            QStringLiteral("プリンターが印刷を受け付けませんでした。プリンターの状態を確かめて下さい。"),
            QStringLiteral("ソルネア"));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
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
}

void MainWindow::rebuildThumbnails()
{
    thumbnailPanel->removeFromOne();
    // The first cell is cleared completely, so an empty grid holds no trace of the last folder.
    ThumbnailPanel::Thumbnail &zero = thumbnailPanel->thumbnail(0);
    zero.picture = QImage();
    zero.toolTip.clear();
    zero.border = false;

    bool listed = false;
    const QStringList files = listPictureFiles(folderList->path(), &listed);
    const qreal ratio = devicePixelRatioF();
    const QSize decodeSize(qRound(kCell0.width() * ratio), qRound(kCell0.height() * ratio));
    std::vector<QImage> pictures = decodeThumbnails(m_services.decoder, files, decodeSize);

    int placed = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        QImage &picture = pictures[static_cast<std::size_t>(i)];
        if (picture.isNull())
            continue; // unreadable: the next picture takes this index
        const int index = placed > 0 ? thumbnailPanel->createElement() : 0;
        ThumbnailPanel::Thumbnail &t = thumbnailPanel->thumbnail(index);
        picture.setDevicePixelRatio(ratio);
        t.picture = std::move(picture);
        t.toolTip = files[i];
        ++placed;
    }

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

void MainWindow::chooseThumbnail(std::int16_t index, ClickOrigin origin)
{
    const bool exists = index >= 0 && index <= m_lastThumbnail;
    if (origin == ClickOrigin::User && !exists)
        return; // the empty first cell: nothing to choose

    bool failed = false;
    for (int i = 0; i <= m_lastThumbnail; ++i)
        thumbnailPanel->setBorder(i, false);
    if (exists) {
        thumbnailPanel->setBorder(index, true);
        m_chosenPath = thumbnailPanel->thumbnail(index).toolTip;
    } else {
        failed = true; // no thumbnail there: the path stays the previous one
    }
    const QImage picture = m_services.decoder.full(m_chosenPath);
    if (picture.isNull())
        failed = true;
    else
        m_services.preview.window().pictureHolder().setPicture(picture);

    if (failed) {
        m_services.messages.show(this, MessageIcon::Stop, QStringLiteral("表示不可能なピクチャです。"),
            QStringLiteral("表示できない画像！"));
        return;
    }
    printButton->setEnabled(true);
    previewButton->setEnabled(true);
    lookPanel->savePdfButton->setEnabled(m_services.saveDialog != nullptr);
    m_services.state.chosenThumbnail = index;
    if (origin == ClickOrigin::User)
        emit pictureChosen(m_chosenPath);
}

void MainWindow::onSavePdfClicked()
{
    const bool year = yearLayoutOption->isChecked();
    const PreviewWindow *form = formWithPicture();
    if (!form || !calendarCanBeBuilt(year) || !m_services.saveDialog)
        return;
    const PictureHolder picture = form->pictureHolder();
    const CalendarKind kind = year ? CalendarKind::Year : CalendarKind::Month;
    const std::int32_t saveYear = m_year;
    const std::int32_t saveMonth = m_month;
    const QString suggested = year ? QStringLiteral("カレンダー%1年.pdf").arg(saveYear)
                                   : QStringLiteral("カレンダー%1年%2月.pdf").arg(saveYear).arg(saveMonth);
    const QString path = m_services.saveDialog->askPdfPath(this, suggested);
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
            [this] { chooseThumbnail(static_cast<std::int16_t>(m_services.state.chosenThumbnail)); }, this);
        connect(this, &MainWindow::pictureChosen, m_twelveMonthWindow, [this](const QString &path) {
            if (m_twelveMonthWindow->isVisible())
                m_twelveMonthWindow->assignPicture(path);
        });
    }
    return *m_twelveMonthWindow;
}

} // namespace solnea
