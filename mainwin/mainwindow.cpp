// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/mainwindow.h"

#include "drawing/calendarrequest.h"
#include "events/eventfilelocation.h"
#include "mainwin/boxnumber.h"
#include "mainwin/calendarrequest.h"
#include "mainwin/chosenpicture.h"
#include "mainwin/drivelist.h"
#include "mainwin/eventsdialog.h"
#include "mainwin/folderlist.h"
#include "mainwin/keptgeometry.h"
#include "mainwin/lookpanel.h"
#include "mainwin/mainwindowcontrols.h"
#include "mainwin/monthbadges.h"
#include "mainwin/picturelistmodel.h"
#include "mainwin/picturetrouble.h"
#include "mainwin/startfolder.h"
#include "mainwin/subscriptionpanel.h"
#include "mainwin/subscriptionupdates.h"
#include "mainwin/thumbnailgrid.h"
#include "mainwin/thumbnailview.h"
#include "mainwin/twelvemonthwindow.h"
#include "mainwin/wallpaperflow.h"
#include "platform/clock.h"
#include "platform/japanesefont.h"
#include "platform/joboutcomemessage.h"
#include "platform/messagesink.h"
#include "platform/picturenames.h"
#include "platform/programfolder.h"
#include "platform/savedialog.h"
#include "platform/screenmetrics.h"
#include "preview/previewcommand.h"
#include "preview/previewwindow.h"
#include "preview/previewwindowslot.h"
#include "print/calendardocument.h"
#include "print/pagejob.h"
#include "print/printtarget.h"
#include "version.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

namespace solnea {

namespace {

// Runs the main window, from choosing a folder and a picture to previewing, printing or saving the
// calendar made with it. The folder list holds the current folder; its pathChanged has the
// thumbnail grid read that folder, and a chosen thumbnail goes to ChosenPicture, which answers
// through changed or failed. shownRequest() joins the loaded picture with the year, month, layout
// and look for preview, print and PDF alike. The constructor builds and connects the parts, and
// loadStartState() then fills in date, layout, place, look and folder. The twelve-month window is
// made at its first use and asks this window for look, picture and folder through callbacks.
const QString kTitle = QStringLiteral("ソルネア");

} // namespace

MainWindow::MainWindow(const MainWindowServices &services, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_services(services)
    , m_memory(services.settings)
    , m_lookMemory(services.settings)
{
    setWindowTitle(QStringLiteral("ソルネア (Ver" SOLNEA_VERSION ")"));
    QFont font(interfaceFontFamily());
    font.setPointSize(9);
    setFont(font);
    // The designed size is the smallest that shows every control; a wider window has more columns.
    setMinimumSize(MainWindowControls::designedSize());
    resize(MainWindowControls::designedSize());
    m_ui = std::make_unique<MainWindowControls>(*this, services.volumes);
    m_chosen = new ChosenPicture(services.decoder, this);
    // The grid works on the thumbnail view held by m_ui, so the controls have to be built first.
    m_grid = new ThumbnailGrid(services.decoder, services.thumbnailCache, services.memory, *m_ui->thumbnails,
        kThumbnailCell, services.early, this);
    if (services.wallpaper) {
        auto *wallpaper = new WallpaperFlow(*services.wallpaper, services.preview, this);
        connect(wallpaper, &WallpaperFlow::wallpaperSet, this, &MainWindow::showStatus);
    }
    if (services.http) {
        // The updates are only created here; loadStartState() starts them once the window has its
        // state.
        m_updates = new SubscriptionUpdates(
            eventsFilePath(), *services.http, services.caldav ? *services.caldav : CalDavServices {}, this);
        connect(m_updates, &SubscriptionUpdates::finished, this, &MainWindow::takeSubscriptionUpdates);
    }
    // The folder list starts at the first folder shown, before the window remembers any change.
    m_ui->folderList->setPath(startFolder());
    m_ui->driveList->showDriveOf(m_ui->folderList->path());
    // Connected last: the setPath() above raises pathChanged while this window does not listen
    // yet, so no thumbnails are read before loadStartState().
    connectControls();
}

MainWindow::~MainWindow()
{
    // Closing hands the focus on, and the year and month boxes would then report their text to a
    // window already half gone.
    disconnect(m_ui->yearBox, nullptr, this, nullptr);
    disconnect(m_ui->monthBox, nullptr, this, nullptr);
}

void MainWindow::connectControls()
{
    MainWindowControls &ui = *m_ui;
    // Typing and picking arrive by separate signals. Typed text is taken whenever it reads as a
    // number; a pick from the list is taken only when it differs from the value held.
    connect(
        ui.yearBox, &QComboBox::editTextChanged, this, [this] { takeNumber(m_ui->yearBox, m_year, false); });
    connect(ui.yearBox, &QComboBox::activated, this, [this] { takeNumber(m_ui->yearBox, m_year, true); });
    connect(ui.monthBox, &QComboBox::editTextChanged, this,
        [this] { takeNumber(m_ui->monthBox, m_month, false); });
    connect(ui.monthBox, &QComboBox::activated, this, [this] { takeNumber(m_ui->monthBox, m_month, true); });
    connect(ui.yearLayoutOption, &QRadioButton::clicked, this, &MainWindow::chooseYearLayout);
    connect(ui.monthLayoutOption, &QRadioButton::clicked, this, &MainWindow::chooseMonthLayout);
    connect(ui.closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(ui.previewButton, &QPushButton::clicked, this, &MainWindow::onPreviewClicked);
    connect(ui.printButton, &QPushButton::clicked, this, &MainWindow::onPrintClicked);
    connect(ui.driveList, &DriveList::driveChosen, this, &MainWindow::onDriveChosen);
    // A change of folder passes here whether it came from the folder list, the drive list or
    // openPicture(), so showing the drive, remembering the folder and reading the thumbnails need
    // no call at those places.
    connect(ui.folderList, &FolderList::pathChanged, this, [this] {
        m_ui->driveList->showDriveOf(folder());
        tellSettingsProblem(m_memory.rememberFolder(folder()));
        rebuildThumbnails();
    });
    connect(ui.folderList, &FolderList::cannotEnter, this, [this](const QString &path) {
        m_services.messages.show(
            this, MessageIcon::Warning, QStringLiteral("このフォルダーは開けません。\n%1").arg(path), kTitle);
    });
    connect(ui.lookPanel, &LookPanel::lookChanged, this,
        [this](const CalendarLook &look) { tellSettingsProblem(m_lookMemory.remember(look)); });
    connect(ui.lookPanel->savePdfButton, &QPushButton::clicked, this, &MainWindow::onSavePdfClicked);
    connect(ui.lookPanel->twelveMonthButton, &QPushButton::clicked, this, [this] {
        TwelveMonthWindow &w = twelveMonthWindow();
        // Placed only while hidden, so a window that is already open stays where the user has put
        // it.
        if (!w.isVisible())
            w.placeBeside(*this);
        w.showNormal();
        w.raise();
        w.activateWindow();
    });
    connect(ui.lookPanel->eventsButton, &QPushButton::clicked, this, [this] {
        EventsDialog dialog(
            QString::fromStdString(eventsFilePath()), m_services.settings, m_services.messages, this);
        dialog.subscriptions->setHttp(m_services.http, m_services.caldav);
        dialog.exec();
        // exec() returns when the dialog is closed. The panel holds its own copy of the note
        // groups, so without this the next request would still carry the old ones.
        m_ui->lookPanel->setLook(m_lookMemory.look()); // the groups chosen there
    });
    connect(ui.thumbnails, &ThumbnailView::chooseRequested, this,
        [this](int row) { chooseThumbnail(row, ClickOrigin::User); });
    connect(ui.thumbnails, &ThumbnailView::previewRequested, this, [this](int row) {
        const bool unreadable = m_grid->model().state(row) == PictureListModel::ThumbnailState::Unreadable;
        // A picture that is already chosen is not loaded a second time. An unreadable one is
        // passed on in any case, because chooseThumbnail() is what tells the reason.
        if (unreadable || chosenPath() != m_grid->model().path(row))
            chooseThumbnail(row, ClickOrigin::User);
        if (unreadable)
            return; // told why, and no preview
        // chooseThumbnail() leaves the choice as it was for a row still waiting to be read. The
        // preview therefore opens only when this row's picture is the chosen one, or when a
        // picture is loading, which shownRequest() waits for.
        if (chosenPath() == m_grid->model().path(row) || chosenPictureLoading())
            onPreviewClicked();
    });
    connect(m_grid, &ThumbnailGrid::progressChanged, this, &MainWindow::showStatus);
    connect(m_grid, &ThumbnailGrid::listed, this, &MainWindow::takeListing);
    connect(m_chosen, &ChosenPicture::changed, this, &MainWindow::takeChosenPicture);
    connect(m_chosen, &ChosenPicture::failed, this, [this](const QString &path) {
        m_services.messages.explain(this, MessageIcon::Stop, QStringLiteral("表示不可能なピクチャです。"),
            pictureTrouble(path), QStringLiteral("表示できない画像！"));
    });
}

void MainWindow::loadStartState()
{
    const QDate today = m_services.clock.today();
    m_year = today.year();
    m_month = today.month();
    // For today in May 2026 the year box is filled with 2016 to 2036 and the month box with 1 to
    // 12, while the texts read 2026 and 5.
    for (const auto &[box, value, first, last] :
        {std::tuple {m_ui->yearBox, m_year, m_year - 10, m_year + 10},
            std::tuple {m_ui->monthBox, m_month, 1, 12}}) {
        box->setEditText(QString::number(value));
        // Filling the list raises no event and selects no entry; the text stays today's.
        const QSignalBlocker blocker(box);
        for (std::int32_t v = first; v <= last; ++v)
            box->addItem(QString::number(v));
        // Taking the selection away also empties the edit text, so the number is written once more
        // below.
        box->setCurrentIndex(-1);
        box->setEditText(QString::number(value));
    }
    if (m_memory.layout() == WindowMemory::Layout::Month)
        chooseMonthLayout();
    restoreGeometry();
    m_ui->lookPanel->setLook(m_lookMemory.look());
    const QString before = folder();
    // setPath() answers true without raising pathChanged when the folder is already the current
    // one, as after the constructor. That case, like a folder that cannot be entered, has to start
    // the reading here.
    if (!m_ui->folderList->setPath(startFolder()) || folder() == before)
        rebuildThumbnails(); // else the change of folder started it
    if (m_updates)
        m_updates->start();
}

QString MainWindow::startFolder() const
{
    // Without settings there is no remembered folder to consider.
    if (!m_services.settings)
        return m_services.programFolder.path();
    return chooseStartFolder(probeStartFolder(m_memory.folder(), m_services.programFolder.path()));
}

QString MainWindow::folder() const
{
    return m_ui->folderList->path();
}

const PictureListModel &MainWindow::pictures() const
{
    return m_grid->model();
}

std::int32_t MainWindow::lastThumbnail() const
{
    // An empty list gives -1.
    return m_grid->model().rowCount() - 1;
}

QString MainWindow::chosenPath() const
{
    return m_chosen->path();
}

void MainWindow::tellSettingsProblem(const QString &problem)
{
    // The texts come from the remember calls of the two memories; an empty one means there is
    // nothing to tell.
    if (!problem.isEmpty())
        m_services.messages.show(this, MessageIcon::Warning, problem, kTitle);
}

bool MainWindow::openCalendar(const QString &path)
{
    TwelveMonthWindow &w = twelveMonthWindow();
    // When the file does not open, the twelve-month window is neither shown nor raised, though it
    // may have been created just now.
    if (!w.openFile(QFileInfo(path).absoluteFilePath()))
        return false;
    if (!w.isVisible())
        w.placeBeside(*this);
    w.showNormal();
    w.raise();
    w.activateWindow();
    return true;
}

// Opens a calendar document or a picture by its path. For a picture, true means only that its
// folder could be entered: the picture is chosen by takeListing(), which also tells the user when
// the listing does not contain it.
bool MainWindow::openPicture(const QString &path)
{
    if (path.endsWith(
            QLatin1String(CalendarDocument::kSuffix.data(), qsizetype(CalendarDocument::kSuffix.size())),
            Qt::CaseInsensitive))
        return openCalendar(path);
    const QFileInfo info(path);
    const QString file = QDir::cleanPath(info.absoluteFilePath());
    // A picture's name is looked for in its folder's listing, which also finds names that are
    // not UTF-8; only the other cases are told here.
    if (!isPictureName(file) && !info.exists()) {
        m_services.messages.explain(this, MessageIcon::Stop,
            QStringLiteral("画像が見つかりません。\n%1").arg(path),
            QStringLiteral("名前と場所を確かめて、もう一度開いてください。"),
            QStringLiteral("表示できない画像！"));
        return false;
    }
    if (!isPictureName(file)) {
        m_services.messages.explain(this, MessageIcon::Stop,
            QStringLiteral("表示不可能なピクチャです。\n%1").arg(path),
            QStringLiteral("画像のファイルではありません。開けるのは JPEG・PNG などの画像と、"
                           "12か月のカレンダー（.solnea-calendar）です。"),
            QStringLiteral("表示できない画像！"));
        return false;
    }
    if (!m_ui->folderList->setPath(info.absolutePath())) {
        // A folder that does not exist and one that exists but cannot be entered are told with
        // different words and advice.
        const bool gone = !QFileInfo::exists(info.absolutePath());
        m_services.messages.explain(this, MessageIcon::Stop,
            (gone ? QStringLiteral("画像が見つかりません。\n%1")
                  : QStringLiteral("表示不可能なピクチャです。\n%1"))
                .arg(path),
            gone
                ? QStringLiteral("そのフォルダーがありません。名前と場所を確かめて、もう一度開いてください。")
                : QStringLiteral("画像のあるフォルダーを開けません。フォルダーの権限を確かめてください。"),
            QStringLiteral("表示できない画像！"));
        return false;
    }
    // Chosen once the folder is listed: its thumbnail need not be read, the picture is what is asked for.
    m_opening = file;
    // When the grid is idle, as for a folder that was already read, no listed signal is on its
    // way, so the waiting picture is taken at once. While it is loading, m_opening waits for that
    // signal.
    if (!m_grid->loading())
        takeListing();
    return true;
}

void MainWindow::takeListing()
{
    PictureListModel &model = m_grid->model();
    model.setChosen(chosenPath());
    // A chosen picture from another folder has no row here; the negative row then becomes 0 and
    // the keyboard's place is the first thumbnail.
    m_ui->thumbnails->markCurrent(model.index(qMax(0, model.rowOfPath(chosenPath()))));
    if (m_opening.isEmpty())
        return;
    // Emptied before anything else is done with it, so a listing that arrives later, for instance
    // while a message is open, does not choose the same picture again.
    const QString file = std::exchange(m_opening, QString());
    const int row = model.rowOfPath(file);
    if (row < 0) {
        const bool gone = !QFileInfo::exists(file);
        m_services.messages.explain(this, MessageIcon::Stop,
            (gone ? QStringLiteral("画像が見つかりません。\n%1")
                  : QStringLiteral("表示不可能なピクチャです。\n%1"))
                .arg(file),
            pictureTrouble(file), QStringLiteral("表示できない画像！"));
        return;
    }
    m_ui->thumbnails->setCurrentIndex(model.index(row));
    model.setChosen(file);
    // With this origin takeChosenPicture() does not emit pictureChosen, so opening a file does not
    // put it into a month of an open twelve-month calendar.
    m_pendingOrigin = ClickOrigin::Program;
    m_chosen->choose(file, screenPixels());
}

void MainWindow::restoreGeometry()
{
    const QScreen *s = screen();
    if (!s)
        return;
    const QRect free = s->availableGeometry();
    if (const std::optional<QRect> g = keptGeometry(m_memory.geometry(), free, free.size(), minimumSize())) {
        setGeometry(*g);
        // Keeps centreOnScreen() from moving the window away from its restored place.
        m_placed = true;
        // Laid out now: the first folder's thumbnails are read at the cells of this size.
        m_ui->layOut(size());
        sizeCells();
    }
}

void MainWindow::sizeCells()
{
    // The constructor sets the window's size before the grid exists, so the grid is tested for
    // here as m_ui is in resizeEvent().
    if (!m_grid)
        return;
    // The view and the grid get the same cell from the same width, so the thumbnails are read at
    // the size at which they are laid out.
    const ThumbnailCell cell = thumbnailCellFor(m_ui->thumbnails->width());
    m_ui->thumbnails->setCell(cell.cell, cell.step);
    m_grid->setCell(cell.cell);
}

void MainWindow::centreOnScreen()
{
    const QScreen *s = screen();
    if (!s || m_placed)
        return;
    // The frame is centred, not the area inside it, so a title bar does not push the window off
    // the middle.
    QRect frame = frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
    // Until the window manager has framed the window, its frame is not known: centred again then.
    m_centring = frameGeometry() == geometry();
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (m_centring && frameGeometry() != geometry()) {
        // Cleared before the call, because the move() in centreOnScreen() can bring another move
        // event, and cleared again after it, because centreOnScreen() may set it anew. The window
        // is thus centred again once and does not keep returning to the middle when the user moves
        // it.
        m_centring = false;
        centreOnScreen();
        m_centring = false;
    }
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_ui) {
        m_ui->layOut(size());
        fitStatus();
    }
    sizeCells();
}

// Stores the number without checking its range: 13 typed as a month reaches m_month.
// calendarCanBeBuilt() asks about the values before a request is made from them.
void MainWindow::takeNumber(QComboBox *box, std::int32_t &value, bool onlyWhenDifferent)
{
    // A text that is no whole number (empty while retyping, letters, past 32 bits) keeps the value.
    const auto number = boxNumber(box->currentText());
    if (!number || (onlyWhenDifferent && *number == value))
        return;
    value = *number;
}

void MainWindow::chooseYearLayout()
{
    // The month has no part in a year calendar, so its box is switched off, but m_month keeps its
    // value for a return to the month layout.
    m_ui->yearLayoutOption->setChecked(true);
    m_ui->monthLabel->setEnabled(false);
    m_ui->monthBox->setEnabled(false);
    tellSettingsProblem(m_memory.rememberLayout(WindowMemory::Layout::Year));
}

void MainWindow::chooseMonthLayout()
{
    // Needed when loadStartState() calls this without a click. setChecked() does not raise
    // clicked, so the method does not call itself.
    m_ui->monthLayoutOption->setChecked(true);
    m_ui->monthLabel->setEnabled(true);
    m_ui->monthBox->setEnabled(true);
    tellSettingsProblem(m_memory.rememberLayout(WindowMemory::Layout::Month));
}

// Gives the request for what the window shows now. Wherever it returns nothing the user has
// already been told why, so the callers simply return.
std::optional<CalendarRequest> MainWindow::shownRequest()
{
    // A command can come while the picture just chosen is still loading; the request needs the
    // finished one.
    waitForChosenPicture();
    if (m_chosen->isEmpty()) {
        // The picture could not be loaded: nothing to show or print.
        m_services.messages.show(this, MessageIcon::Information,
            QStringLiteral("背景の画像がありません。画像を選び直してください。"), kTitle);
        return std::nullopt;
    }
    const bool year = m_ui->yearLayoutOption->isChecked();
    if (!calendarCanBeBuilt(year))
        return std::nullopt;
    return m_chosen->request(
        year ? CalendarKind::Year : CalendarKind::Month, m_year, m_month, m_ui->lookPanel->look());
}

bool MainWindow::calendarCanBeBuilt(bool year)
{
    // The texts are passed beside the numbers because takeNumber() keeps the last number when a
    // text cannot be read: with "abc" in the year box, m_year may still be 2026.
    const QString problem = calendarProblem(year ? CalendarKind::Year : CalendarKind::Month,
        m_ui->yearBox->currentText(), m_ui->monthBox->currentText(), m_year, m_month);
    if (!problem.isEmpty())
        m_services.messages.show(this, MessageIcon::Warning, problem, kTitle);
    return problem.isEmpty();
}

void MainWindow::onPreviewClicked()
{
    const std::optional<CalendarRequest> request = shownRequest();
    if (!request)
        return;
    // Before the first preview has been shown, its frame is taken to be like this window's, which
    // the window manager has already decorated: the first preview then has the size of the later
    // ones. The preview has a fixed size, so no grip to resize it: its bottom edge is as thin as a side.
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    // With the frame's left edge at 100 and the inner one at 104 the side is 4; with the tops at
    // 100 and 130 the title bar takes 30.
    const int side = inner.left() - frame.left();
    m_services.preview.expectFrameMargins(
        QMargins(side, inner.top() - frame.top(), frame.right() - inner.right(), side));
    MonthTable table;
    PreviewCommand command(m_services.preview, m_services.screen, table);
    command.setFaces(m_services.faces);
    command.prepare(*request);
    // Warnings about the events do not stop the preview; it opens after the message.
    if (!command.eventWarnings().empty()) {
        QStringList said;
        for (const std::string &w : command.eventWarnings())
            said << QString::fromStdString(w);
        m_services.messages.show(this, MessageIcon::Warning, said.join(QLatin1Char('\n')), kTitle);
    }
    // Ctrl+P there prints what it shows, and says so there as here.
    PreviewWindow &shown = m_services.preview.window();
    // The connection lives only as long as this preview. Left in place on a window that is used
    // again, it would print one more page per press for each earlier preview. onPrintClicked()
    // runs first, so m_statusText already holds the outcome when the note is shown.
    const QMetaObject::Connection printing
        = connect(&shown, &PreviewWindow::printRequested, this, [this, &shown] {
              onPrintClicked();
              shown.showNote(m_statusText);
          });
    shown.showModal();
    disconnect(printing); // the window may be kept for the next preview
    restoreChosenPicture();
}

void MainWindow::onPrintClicked()
{
    // The disabled button alone would not do: Ctrl+P in the preview calls this method directly.
    if (m_printing)
        return;
    // Asking the print server lets the window's events run: the choices of this press are kept
    // in the request, as the user may change any of them meanwhile.
    std::optional<CalendarRequest> request = shownRequest();
    if (!request)
        return;
    m_printing = true;
    m_ui->printButton->setEnabled(false); // until the print server has answered
    // Runs however the function is left, by an exception too, so printing cannot stay locked.
    const auto done = qScopeGuard([this] {
        m_printing = false;
        m_ui->printButton->setEnabled(true);
    });
    m_chosen->detailForPrint(*request);
    showStatus(QStringLiteral("プリンターに送っています…"));
    PrintTarget printer(m_services.printers);
    const JobResult result = printPage(*request, printer, m_services.faces);
    // What happened stays in the status line: where the page went, or why it did not.
    showStatus(result.ok() ? jobOutcomeMessage(result.outcome) : result.problem);
    if (!result.ok())
        m_services.messages.show(this, MessageIcon::Warning, result.problem, kTitle);
}

void MainWindow::onSavePdfClicked()
{
    // takeChosenPicture() keeps the button off in this case.
    if (!m_services.saveDialog)
        return;
    // Built before the file dialog opens: the suggested name comes from the request, and a missing
    // picture or a wrong year or month is told before the user is asked for a name.
    std::optional<CalendarRequest> request = shownRequest();
    if (!request)
        return;
    m_chosen->detailForPrint(*request);
    // Opened in the folder shown, where the picture is.
    const QString path = m_services.saveDialog->askPdfPath(this, pagePdfName(*request), folder());
    // An empty path means that no file was chosen; nothing is written or said.
    if (path.isEmpty())
        return;
    PrintTarget pdf(path);
    if (const JobResult result = printPage(*request, pdf, m_services.faces); result.ok())
        showStatus(QStringLiteral("%1 に保存しました").arg(QFileInfo(path).fileName()));
    else
        m_services.messages.show(this, MessageIcon::Warning, result.problem, kTitle);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Quitting leaves no calendar's changes unsaved without asking.
    if (m_twelveMonthWindow && !m_twelveMonthWindow->settleChanges(false)) {
        // Nothing has been stopped or unloaded up to here, so the window simply goes on working.
        event->ignore();
        return;
    }
    if (m_twelveMonthWindow)
        m_twelveMonthWindow->rememberGeometry();
    // The rectangle without the frame is kept, which is what setGeometry() in restoreGeometry()
    // expects.
    m_memory.rememberGeometry(geometry());
    m_grid->cancel();
    m_services.preview.unload();
    QWidget::closeEvent(event);
    // Closing this window ends the program even when another of its windows, such as the
    // twelve-month one, is still open and would keep the application running.
    QCoreApplication::quit();
}

void MainWindow::onDriveChosen()
{
    const QString target = m_ui->driveList->drive();
    // Success needs nothing more, as pathChanged does the rest. On failure the folder is unchanged
    // while the drive list already stands on the new drive, so it is set back to the drive of that
    // folder.
    if (!m_ui->folderList->setPath(target)) {
        m_ui->driveList->showDriveOf(folder());
        m_services.messages.show(
            this, MessageIcon::Warning, QStringLiteral("このドライブは開けません。\n%1").arg(target), kTitle);
    }
}

void MainWindow::rebuildThumbnails()
{
    m_grid->show(folder());
}

bool MainWindow::thumbnailsLoading() const
{
    return m_grid->loading();
}

void MainWindow::takeSubscriptionUpdates(bool newDates, const QStringList &problems)
{
    // Told where it does not stop the user; 予定… lists each subscription's last problem.
    if (!problems.isEmpty())
        showStatus(problems.join(QLatin1Char(' ')));
    if (newDates && m_twelveMonthWindow)
        m_twelveMonthWindow->datesChanged();
    // May be null when there is no preview window. A hidden one needs no update, because
    // onPreviewClicked() prepares its request before showing it.
    PreviewWindow *shown = m_services.preview.existing();
    if (!newDates || !shown || !shown->isVisible())
        return;
    MonthTable table;
    // Prepares the request already on show once more, so an open preview takes in the new dates
    // without being closed.
    PreviewCommand(m_services.preview, m_services.screen, table).prepare(m_services.preview.shown());
}

void MainWindow::showStatus(const QString &text)
{
    // An empty text brings back the line about the chosen picture, which is itself empty until the
    // first picture has loaded.
    m_statusText = text.isEmpty() ? m_chosenText : text;
    fitStatus();
    // What a command did stays a few seconds; the reading progress until the next one replaces it.
    if (!text.isEmpty() && !m_grid->loading())
        QTimer::singleShot(6000, m_ui->status, [this, text] {
            if (m_statusText == text)
                showStatus(QString());
        });
}

void MainWindow::fitStatus()
{
    // Cut to the line's width, whole in its tooltip.
    QLabel &status = *m_ui->status;
    // Cut from the full text each time, not from what the label shows, so widening the window
    // brings the lost end back.
    const QString shown = status.fontMetrics().elidedText(m_statusText, Qt::ElideRight, status.width());
    status.setText(shown);
    status.setToolTip(shown == m_statusText ? QString() : m_statusText);
    status.setVisible(!m_statusText.isEmpty());
}

QSize MainWindow::screenPixels() const
{
    // A width of 20490 twips at 15 twips per pixel is 1366 pixels; at a ratio of 1.25 that makes
    // 1707.5, rounded up to 1708. The qMax keeps a zero from becoming a divisor.
    const ScreenMetrics screen = m_services.screen.metrics();
    const qreal ratio = devicePixelRatioF();
    return QSize(qCeil(screen.widthTwips / qMax(1, screen.twipsPerPixelX) * ratio),
        qCeil(screen.heightTwips / qMax(1, screen.twipsPerPixelY) * ratio));
}

void MainWindow::chooseThumbnail(int row, ClickOrigin origin)
{
    PictureListModel &model = m_grid->model();
    // A row outside the list is ignored when it comes from the user and told only when the program
    // asked for it.
    if (row < 0 || row >= model.rowCount()) {
        if (origin == ClickOrigin::Program)
            m_services.messages.show(this, MessageIcon::Stop, QStringLiteral("表示不可能なピクチャです。"),
                QStringLiteral("表示できない画像！"));
        return;
    }
    if (model.state(row) == PictureListModel::ThumbnailState::Waiting)
        return; // not read yet
    if (model.state(row) == PictureListModel::ThumbnailState::Unreadable) {
        // The keyboard's place moves to it, the chosen picture stays what it was.
        m_ui->thumbnails->setCurrentIndex(model.index(row));
        m_services.messages.explain(this, MessageIcon::Stop, QStringLiteral("表示不可能なピクチャです。"),
            model.trouble(row), QStringLiteral("表示できない画像！"));
        return;
    }
    m_ui->thumbnails->setCurrentIndex(model.index(row));
    model.setChosen(model.path(row)); // the frame moves at the click, even if the file fails
    // Set before choose(), as takeChosenPicture() reads it when the picture has loaded, after this
    // method may long have returned.
    m_pendingOrigin = origin;
    m_chosen->choose(model.path(row), screenPixels());
}

bool MainWindow::chosenPictureLoading() const
{
    return m_chosen->loading();
}

void MainWindow::waitForChosenPicture()
{
    m_chosen->wait();
}

void MainWindow::takeChosenPicture()
{
    // The frame was moved at the click; here it is set to the picture that has in fact loaded.
    m_grid->model().setChosen(chosenPath());
    const QSize own = m_chosen->ownSize();
    m_chosenText = QStringLiteral("%1　%2 × %3 ピクセル")
                       .arg(QFileInfo(chosenPath()).fileName())
                       .arg(own.width())
                       .arg(own.height());
    if (!m_grid->loading()) // else the reading's progress stays until it ends
        showStatus(QString());
    // A picture can finish loading while a page is being sent. The button then stays off, and the
    // guard in onPrintClicked() switches it on.
    m_ui->printButton->setEnabled(!m_printing);
    m_ui->previewButton->setEnabled(true);
    m_ui->lookPanel->savePdfButton->setEnabled(m_services.saveDialog != nullptr);
    // The exchange puts the origin back to Program, so a later reload, as from
    // restoreChosenPicture(), is not reported as a choice by the user.
    if (std::exchange(m_pendingOrigin, ClickOrigin::Program) == ClickOrigin::User)
        emit pictureChosen(chosenPath());
}

TwelveMonthWindow &MainWindow::twelveMonthWindow()
{
    if (!m_twelveMonthWindow) {
        // The callbacks read look, picture and folder at the moment they are called, so the
        // twelve-month window needs no notice when one of them changes.
        m_twelveMonthWindow = new TwelveMonthWindow(
            m_services, [this] { return m_ui->lookPanel->look(); }, [this] { return chosenPath(); },
            [this] { restoreChosenPicture(); }, this);
        m_twelveMonthWindow->setShownFolder([this] { return folder(); });
        // A picture the user chooses here goes to that window only while a calendar is open in it;
        // otherwise the choice concerns this window alone.
        connect(this, &MainWindow::pictureChosen, m_twelveMonthWindow, [this](const QString &path) {
            if (m_twelveMonthWindow->isOpen())
                m_twelveMonthWindow->assignPicture(path);
        });
        connect(
            m_twelveMonthWindow, &TwelveMonthWindow::assignmentChanged, this, &MainWindow::showMonthBadges);
        connect(m_twelveMonthWindow, &TwelveMonthWindow::openChanged, this, &MainWindow::showMonthBadges);
        // Quitting from there passes through closeEvent(), which first settles the unsaved changes
        // of that calendar.
        connect(m_twelveMonthWindow, &TwelveMonthWindow::quitRequested, this, &QWidget::close);
    }
    return *m_twelveMonthWindow;
}

void MainWindow::showMonthBadges()
{
    // Reached only through signals of the twelve-month window, so the pointer is set here.
    const TwelveMonthWindow &w = *m_twelveMonthWindow;
    // With no calendar open the empty hash takes the badges off again.
    m_grid->model().setMonths(
        w.isOpen() ? monthBadges(w.assignment(), w.startMonth()) : QHash<QString, QString>());
}

// Brings the frame back to the picture m_chosen holds, after a preview or when the twelve-month
// window asks for it; without a picture there is nothing to restore.
void MainWindow::restoreChosenPicture()
{
    if (m_chosen->isEmpty())
        return;
    m_grid->model().setChosen(chosenPath());
    // Only a file changed since is decoded anew.
    if (m_chosen->fileChanged())
        m_chosen->choose(chosenPath(), screenPixels());
}

} // namespace solnea
