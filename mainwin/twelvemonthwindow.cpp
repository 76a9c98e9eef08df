// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/twelvemonthwindow.h"

#include "drawing/detailmap.h"
#include "drawing/walllayout.h"
#include "events/eventfilelocation.h"
#include "events/eventsource.h"
#include "mainwin/awaited.h"
#include "mainwin/enterpressesdefault.h"
#include "mainwin/eventsdialog.h"
#include "mainwin/keptgeometry.h"
#include "mainwin/mainwindow.h"
#include "mainwin/monthbadges.h"
#include "mainwin/monthbutton.h"
#include "mainwin/photostrip.h"
#include "mainwin/picturetrouble.h"
#include "mainwin/printchoice.h"
#include "mainwin/unsavedquestion.h"
#include "mainwin/wallpagepreview.h"
#include "platform/clock.h"
#include "platform/facefinder.h"
#include "platform/japanesefont.h"
#include "platform/joboutcomemessage.h"
#include "platform/messagesink.h"
#include "platform/picturedecoder.h"
#include "platform/qtprinter.h"
#include "platform/savedialog.h"
#include "platform/settings.h"
#include "preview/previewcommand.h"
#include "preview/previewwindow.h"
#include "preview/previewwindowslot.h"
#include "print/calendardocument.h"
#include "print/printtarget.h"
#include "print/twelvemonthjob.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace solnea {

namespace {

// Lets the user lay out a twelve-month calendar, with a picture and crop for each month, and
// preview, save or print it. An edit first changes the assignment, the crops or the controls;
// record() then compares the result with m_state and pushes an undo step, and refresh() redraws
// the buttons and the page. Undo and redo come back through apply(). Thumbnails and preview
// pictures are decoded on other threads and call a refresh when they arrive. Preview, print and
// PDF run one at a time through exclusively(), and settleChanges() is asked before the calendar is
// closed or replaced.
const QString kTitle = QStringLiteral("ソルネア");
// The wall page's preview: pictures decoded to cover this, enough for a window's page.
const QSize kPreviewPicture(900, 600);
// Pages run from 0 to 11, so the keys are 100 to 111: drags on two different months never merge
// into one step.
constexpr int kCropMerge = 100; // + the month: one drag of its photo is one step

} // namespace

// The order counts: createControls makes the buttons that the connections use, m_state is taken
// once the controls can be read, and the last calendar is opened only when everything is wired.
TwelveMonthWindow::TwelveMonthWindow(const MainWindowServices &services, std::function<CalendarLook()> look,
    std::function<QString()> chosenPath, std::function<void()> afterPreview, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_services(services)
    , m_look(std::move(look))
    , m_chosenPath(std::move(chosenPath))
    , m_afterPreview(std::move(afterPreview))
    , m_undo(new QUndoStack(this))
    , m_strip(new PhotoStrip(services, this))
{
    // Qt's quitting with the last closed window takes no account of this one.
    setAttribute(Qt::WA_QuitOnClose, false);
    createControls(*this, services.clock.today().year(), m_strip);
    // Under themes whose check boxes take Return, keyPressEvent would never see it.
    new EnterPressesDefault(*this, [this] {
        // The button is disabled while a job runs, so Enter then starts nothing.
        if (printButton->isEnabled())
            printButton->animateClick();
    });
    connect(m_strip, &PhotoStrip::pictureActivated, this, &TwelveMonthWindow::assignPicture);
    connect(m_strip, &PhotoStrip::pictureRefused, this, [this](const QString &trouble) {
        say(QStringLiteral("表示不可能なピクチャです。月には使えません。%1")
                .arg(QString(trouble).replace(u'\n', u' ')));
    });
    for (int i = 0; i < 12; ++i) {
        MonthButton *b = monthButtons[std::size_t(i)];
        connect(b, &QToolButton::clicked, this, [this, i] {
            m_assignment.moveCursor(i);
            // Moving the cursor is no undo step, but m_state follows it: the next edit's "before"
            // then holds the month the user was on, and undo puts the cursor back there.
            m_state.cursor = i;
            refresh();
        });
        connect(b, &MonthButton::picturesDropped, this,
            [this, i](const QStringList &files) { dropPictures(i, files); });
        connect(b, &MonthButton::monthDropped, this, [this, i](int from) { swapMonths(from, i); });
        connect(b, &MonthButton::clearRequested, this, [this, i] { clearMonth(i); });
        connect(b, &MonthButton::stepRequested, this, [this, i](int dx, int dy) {
            // The column is checked apart from the index: from the last column a step right gives
            // to = i + 1, a valid month at the start of the next row, and must be refused instead
            // of wrapping.
            const int column = i % kMonthColumns + dx;
            const int to = i + dx + dy * kMonthColumns;
            if (column >= 0 && column < kMonthColumns && to >= 0 && to < 12)
                selectMonth(to);
        });
        // Its own menu, not the button's: a tool button with actions would open them on a long press.
        auto *clear = new QAction(QStringLiteral("この月の画像を外す(&R)"), b);
        // refresh() finds the action by this name to enable or disable it, so the two strings must
        // stay alike.
        clear->setObjectName(QStringLiteral("clearMonthAction%1").arg(i));
        connect(clear, &QAction::triggered, this, [this, i] { clearMonth(i); });
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(b, &QWidget::customContextMenuRequested, this, [b, clear](const QPoint &at) {
            QMenu menu(b);
            menu.addAction(clear);
            menu.exec(b->mapToGlobal(at));
        });
    }

    // Runs after a control has already changed, which is what record() expects: it reads the new
    // values from the controls and has the old ones in m_state.
    connectChanges(*this, [this] {
        record(QStringLiteral("設定の変更"));
        refresh();
    });
    createCommands();
    connect(allButton, &QPushButton::clicked, this, &TwelveMonthWindow::assignChosenToAll);
    connect(coverPhotoButton, &QPushButton::clicked, this, [this] {
        // The strip's choice goes before the main window's. With neither, the path is empty and
        // the cover falls back to the first month's picture.
        m_coverPicture = m_strip->chosen().isEmpty() ? m_chosenPath() : m_strip->chosen();
        if (!m_coverPicture.isEmpty())
            coverBox->setChecked(true);
        coverPhotoButton->setToolTip(
            m_coverPicture.isEmpty() ? QStringLiteral("表紙は最初の月の画像です") : m_coverPicture);
        record(QStringLiteral("表紙の画像"));
    });
    connect(previewButton, &QPushButton::clicked, this, &TwelveMonthWindow::previewCursorMonth);
    connect(printButton, &QPushButton::clicked, this, &TwelveMonthWindow::printAll);
    connect(pdfButton, &QPushButton::clicked, this, &TwelveMonthWindow::saveAllAsPdf);
    connect(openButton, &QPushButton::clicked, this, &TwelveMonthWindow::openDocument);
    connect(saveButton, &QPushButton::clicked, this, &TwelveMonthWindow::saveDocument);
    connect(pagePreview, &WallPagePreview::picturesDropped, this,
        [this](const QStringList &files) { dropPictures(m_assignment.cursor(), files); });
    connect(pagePreview, &WallPagePreview::cropMoved, this, [this](QPointF crop) {
        const int page = m_assignment.cursor();
        m_crops[static_cast<std::size_t>(page)] = crop;
        // A drag sends many moves; each is recorded under the month's key, 102 for page 2, so the
        // stack folds them into one step that goes back to where the drag began.
        record(QStringLiteral("%1の写真の位置").arg(monthName(page)), kCropMerge + page);
        refreshPage();
    });
    // The starting point for the first comparison in record(); without it, the first edit would be
    // compared with an empty default state.
    m_state = current();
    // The calendar worked on last comes back as it was left.
    const QString last = services.settings ? services.settings->lastCalendar() : QString();
    // Opened quietly: a file that is gone or can't be read leaves the blank calendar with no
    // message box at start.
    if (!last.isEmpty() && QFileInfo::exists(last))
        openDocumentAt(last, true);
    updateTitle();
    refresh();
}

void TwelveMonthWindow::createCommands()
{
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    // The cast relies on createControls having given the window a QVBoxLayout, so this must run
    // after it.
    static_cast<QVBoxLayout *>(layout())->setMenuBar(bar);
    // The slot is a generic parameter so that members of this class and of QWidget, such as close,
    // can both be passed. The window is the receiver for all of them.
    const auto command
        = [this](QMenu *menu, const QString &text, const char *name, const QKeySequence &keys, auto slot) {
              auto *action = menu->addAction(text);
              action->setObjectName(QLatin1String(name));
              action->setShortcut(keys);
              addAction(action); // the keys work with the menu closed
              connect(action, &QAction::triggered, this, slot);
              return action;
          };
    QMenu *file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    command(
        file, QStringLiteral("新規(&N)"), "newAction", QKeySequence::New, &TwelveMonthWindow::newDocument);
    command(file, QStringLiteral("開く(&O)…"), "openAction", QKeySequence::Open,
        &TwelveMonthWindow::openDocument);
    command(
        file, QStringLiteral("保存(&S)"), "saveAction", QKeySequence::Save, &TwelveMonthWindow::saveDocument);
    command(file, QStringLiteral("名前を付けて保存(&A)…"), "saveAsAction",
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TwelveMonthWindow::saveDocumentAs);
    file->addSeparator();
    command(
        file, QStringLiteral("印刷(&P)…"), "printAction", QKeySequence::Print, &TwelveMonthWindow::printAll);
    command(file, QStringLiteral("PDFに保存(&D)…"), "pdfAction",
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &TwelveMonthWindow::saveAllAsPdf);
    file->addSeparator();
    command(file, QStringLiteral("閉じる(&C)"), "closeAction", QKeySequence(Qt::CTRL | Qt::Key_W),
        &QWidget::close);
    command(file, QStringLiteral("終了(&Q)"), "quitAction", QKeySequence(Qt::CTRL | Qt::Key_Q),
        &TwelveMonthWindow::quitRequested);
    QMenu *edit = bar->addMenu(QStringLiteral("編集(&E)"));
    QAction *undoAction = command(edit, QStringLiteral("元に戻す(&U)"), "undoAction",
        QKeySequence(Qt::CTRL | Qt::Key_Z), &TwelveMonthWindow::undo);
    QAction *redoAction = command(edit, QStringLiteral("やり直す(&R)"), "redoAction",
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TwelveMonthWindow::redo);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    connect(undoButton, &QPushButton::clicked, this, &TwelveMonthWindow::undo);
    // The stack tells only of changes and starts empty, so the first state of both actions has to
    // be set by hand.
    undoAction->setEnabled(false);
    redoAction->setEnabled(false);
    connect(m_undo, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
    connect(m_undo, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
    // Undoing back to the saved state makes the stack clean again, and the title loses its mark
    // without a save.
    connect(m_undo, &QUndoStack::cleanChanged, this, &TwelveMonthWindow::updateTitle);
}

// Gathers the state from where its parts live: pictures and cursor in m_assignment, crops, cover
// picture and overview in members, the rest in the controls. m_look is not asked, so a changed
// look in the main window never makes an undo step here.
TwelveMonthState TwelveMonthWindow::current() const
{
    TwelveMonthState state;
    state.pictures = m_assignment.pictures();
    state.cursor = m_assignment.cursor();
    state.crops = m_crops;
    state.coverPicture = m_coverPicture;
    readPlan(state.sheet);
    state.sheet.overview = m_overview;
    return state;
}

// Call this after the change has been made, never before: it takes the new state from the window
// and the old one from m_state. A call that finds the same calendar pushes nothing, so calling it
// once too often does no harm.
void TwelveMonthWindow::record(const QString &text, int mergeKey)
{
    // apply() sets the controls, and their change signals may lead here; recording then would push
    // a new step in the middle of an undo.
    if (m_applying)
        return;
    const TwelveMonthState now = current();
    if (!now.sameCalendar(m_state)) {
        m_undo->push(new TwelveMonthEdit(
            m_state, now, text, mergeKey, [this](const TwelveMonthState &state) { apply(state); }));
    }
    // Taken over even when nothing was pushed, since the cursor may have moved.
    m_state = now;
}

// Puts a whole state back for undo and redo. m_state is set to the same state, so the next edit is
// compared with what is now shown, and the flag drops before refresh() because the controls have
// settled by then.
void TwelveMonthWindow::apply(const TwelveMonthState &state)
{
    m_applying = true;
    showPlan(state.sheet);
    m_crops = state.crops;
    m_coverPicture = state.coverPicture;
    m_overview = state.sheet.overview;
    m_assignment.restore(state.pictures, state.cursor);
    m_state = state;
    m_applying = false;
    refresh();
}

// Reads only the controls, not the full plan(), as the start month is all that matters. With a
// start in April, page 0 is 4月 and page 9 is 1月.
QString TwelveMonthWindow::monthName(int page) const
{
    TwelveMonthPlan p;
    readPlan(p);
    return QStringLiteral("%1月").arg(plannedMonth(p, page).month);
}

QString TwelveMonthWindow::documentName() const
{
    return m_documentPath.isEmpty() ? QStringLiteral("無題") : QFileInfo(m_documentPath).fileName();
}

QString TwelveMonthWindow::statusText() const
{
    return statusLabel->text();
}

void TwelveMonthWindow::updateTitle()
{
    // Qt shows [*] as an asterisk while the window is marked modified and as nothing otherwise.
    setWindowTitle(QStringLiteral("%1[*] – 12か月のカレンダー").arg(documentName()));
    setWindowModified(!m_undo->isClean());
}

void TwelveMonthWindow::say(const QString &text)
{
    statusLabel->setText(text);
}

// A question supplied by the services wins; otherwise a message box is made at the first need and
// kept by the window. printChoice() works the same way.
UnsavedQuestion &TwelveMonthWindow::unsavedQuestion()
{
    if (m_services.unsavedQuestion)
        return *m_services.unsavedQuestion;
    if (!m_ownQuestion)
        m_ownQuestion = std::make_unique<MessageBoxUnsavedQuestion>();
    return *m_ownQuestion;
}

// True means the caller may go on and close or replace the calendar. Nothing is asked when the
// stack is clean, and false stops the caller: on Cancel, during a job, or when saving failed or
// its dialog was dismissed.
bool TwelveMonthWindow::settleChanges(bool closing)
{
    if (m_busy) {
        // The job's pages are being made from this window: it stays until they are sent.
        say(QStringLiteral("印刷が終わるまでお待ちください（進み具合の画面で取りやめられます）。"));
        return false;
    }
    if (m_undo->isClean())
        return true;
    // A hidden window can still be asked about its changes; the question then belongs to the
    // parent window, so that it appears over something visible.
    QWidget *parent = isVisible() ? this : parentWidget();
    switch (unsavedQuestion().ask(parent, documentName())) {
    case UnsavedAnswer::Save:
        return saveDocument();
    case UnsavedAnswer::Discard:
        // Closed, the window shows the calendar as saved when it opens again; quitting, the
        // windows Qt closes on the way out must not ask again.
        if (!closing)
            m_undo->setClean();
        else if (m_documentPath.isEmpty() || !openDocumentAt(m_documentPath, true))
            resetDocument();
        return true;
    case UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

void TwelveMonthWindow::closeEvent(QCloseEvent *event)
{
    if (!settleChanges(true)) {
        event->ignore();
        return;
    }
    // Stored directly, while the closing window still has its place; rememberGeometry() is for
    // calls from outside and leaves a hidden window's stored place alone.
    storeGeometry();
    QWidget::closeEvent(event);
}

// Empties the pictures, crops, cover picture, overview and path, while the year, style and other
// controls keep what they show. Clearing the stack also makes it clean, and m_state is taken only
// after all of that, so the blank calendar counts as unchanged.
void TwelveMonthWindow::resetDocument()
{
    m_assignment.restore({}, 0);
    m_crops.fill(std::nullopt);
    m_coverPicture.clear();
    m_overview = OverviewPlace::None;
    m_documentPath.clear();
    m_undo->clear();
    m_state = current();
    updateTitle();
    say(QString());
    refresh();
}

void TwelveMonthWindow::newDocument()
{
    // Cancel, or a save that did not happen, leaves the calendar as it is.
    if (settleChanges(false))
        resetDocument();
}

TwelveMonthWindow::~TwelveMonthWindow()
{
    // The stack goes with the children, after this window's members: it must not call back.
    m_undo->disconnect();
    // Their decodes go through the services, which may go after this window.
    for (auto *watcher : findChildren<QFutureWatcher<QImage> *>())
        watcher->waitForFinished();
}

void TwelveMonthWindow::rememberGeometry()
{
    if (isVisible())
        storeGeometry();
}

void TwelveMonthWindow::storeGeometry()
{
    if (!m_services.settings)
        return;
    m_services.settings->setTwelveMonthGeometry(geometryText(geometry()));
    m_services.settings->saveTellingOnce();
}

void TwelveMonthWindow::placeBeside(QWidget &main)
{
    const QRect free = main.screen() ? main.screen()->availableGeometry() : main.frameGeometry();
    // The window manager's frame, once known; the window with it no larger than the screen.
    create();
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // The larger of two measures is used, as either may still be zero before the window is mapped.
    // With a usable screen of 1920×1040, side margins of 4 and 4 and 38 for top and bottom, the
    // frame takes 8×38 and the room left is 1912×1002.
    const QSize frame
        = (frameGeometry().size() - size())
              .expandedTo(QSize(margins.left() + margins.right(), margins.top() + margins.bottom()));
    const QSize room = free.size() - frame;
    // Back where it was left, moved onto the screen when that has changed.
    if (const std::optional<QRect> g
        = keptGeometry(m_services.settings ? m_services.settings->twelveMonthGeometry() : QString(), free,
            room, minimumSizeHint())) {
        setGeometry(*g);
        return;
    }
    // No stored place could be used: the window gets its full size, cut to the room, and both
    // windows are moved, the main one to the corner of the area found for the pair and this one
    // beside it.
    resize(fullSize(*this).boundedTo(room));
    const QRect mine = roomBeside(main.frameGeometry(), frameGeometry().size(), free);
    main.move(mine.topLeft());
    move(placeBeside(mine, frameGeometry().size(), free));
}

// Runs decode on a pool thread and stores its result on the window's thread, then calls the given
// refresh. The hash is held by reference, so it must be a member of this window; the watcher is a
// child, which is how the destructor finds decodes still running and waits for them.
void TwelveMonthWindow::decodeLater(QHash<QString, QImage> &into, const QString &path,
    std::function<QImage()> decode, void (TwelveMonthWindow::*then)())
{
    // The null image holds the place: refreshes that come while the decode runs find an entry and
    // do not start a second one. A decode that fails leaves a null image too, so it isn't repeated
    // at every refresh.
    into.insert(path, QImage()); // asked for once
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, &into, path, then] {
        watcher->deleteLater();
        into.insert(path, watcher->result());
        (this->*then)();
    });
    watcher->setFuture(QtConcurrent::run(std::move(decode)));
}

// Returns at once, with a null image while the thumbnail is still being made. refresh() is called
// when it is in and finds it in m_icons.
QImage TwelveMonthWindow::iconPicture(const QString &path)
{
    if (const auto found = m_icons.constFind(path); found != m_icons.constEnd())
        return *found;
    const PictureDecoder &decoder = m_services.decoder;
    decodeLater(
        m_icons, path, [&decoder, path] { return decoder.thumbnail(path, kThumbnail); },
        &TwelveMonthWindow::refresh);
    return {};
}

// The full plan for showing, saving and printing. Unlike current(), it starts from the main
// window's look, then lets the controls write over it, so readPlan must come after m_look. The
// overview, crops and notes have no control to be read from and are filled in last.
TwelveMonthPlan TwelveMonthWindow::plan() const
{
    TwelveMonthPlan plan;
    plan.look = m_look();
    plan.look.today.reset(); // the window's today, which paper never marks
    readPlan(plan);
    plan.overview = m_overview;
    plan.crops = m_crops;
    plan.notes = EventsDialog::noteGroups(m_services.settings);
    return plan;
}

// Gives null when the plan shows no events or isn't in the wall style. The source is made at the
// first need and stays owned by the window; the caller only borrows it.
EventSource *TwelveMonthWindow::events(const TwelveMonthPlan &plan)
{
    if (!plan.notes.events || plan.look.style != CalendarStyle::Wall)
        return nullptr;
    // Asked each time pages are built: a file changed since (an event added under 予定…) is read
    // again, and what it warns about is shown once.
    if (!m_events)
        m_events = std::make_unique<EventSource>(eventsFilePath());
    std::vector<std::string> said = m_events->warnings();
    // The refusal goes first, ahead of the single warnings, with a note that no events are shown.
    if (!m_events->refusal().empty())
        said.insert(said.begin(), m_events->refusal() + "（予定は載せていません）");
    showEventWarnings(said);
    return m_events.get();
}

// Both the file's warnings and those from laying out a month come here at every refresh. If A and
// B were shown before and now B and C arrive, the message holds only C.
void TwelveMonthWindow::showEventWarnings(const std::vector<std::string> &warnings)
{
    // Each said once: what the file warns about, and what a month's expansion left out.
    QString text;
    for (const std::string &w : warnings) {
        if (std::find(m_eventWarnings.begin(), m_eventWarnings.end(), w) != m_eventWarnings.end())
            continue;
        // Noted before the message is shown, so a refresh that runs while it is open does not say
        // the same again.
        m_eventWarnings.push_back(w);
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(w);
    }
    if (!text.isEmpty())
        m_services.messages.show(this, MessageIcon::Warning, text, kTitle);
}

// Sizes are kept by path because refresh() asks for the assigned months each time in the wall
// style; only the first question opens the file. An invalid size marks a file that can't be shown,
// which is how dropPictures() sorts its files.
QSize TwelveMonthWindow::pictureSize(const QString &path)
{
    const auto found = m_pictureSizes.constFind(path);
    if (found != m_pictureSizes.constEnd())
        return *found;
    // Read through the one safe open: a FIFO under a picture's name must not stop the window.
    const QSize size = QtPictureDecoder::shownSize(path);
    m_pictureSizes.insert(path, size);
    return size;
}

QImage TwelveMonthWindow::previewPicture(const QString &path)
{
    const auto found = m_previewPictures.constFind(path);
    if (found != m_previewPictures.constEnd())
        return *found;
    // These images are much larger than the thumbnails, so they don't pile up: with four held,
    // asking for a fifth path drops them all, and a month shown again later is decoded anew.
    if (m_previewPictures.size() >= 4)
        m_previewPictures.clear();
    const PictureDecoder &decoder = m_services.decoder;
    const FaceFinder *faces = m_services.faces;
    decodeLater(
        m_previewPictures, path,
        [&decoder, faces, path] {
            QSize own;
            const QImage picture = decoder.covering(path, kPreviewPicture, &own);
            // Found here, off the window's thread: the page then takes them from the finder's
            // memory, which knows the picture by its pixels.
            if (faces)
                faces->facesOf(picture);
            return picture;
        },
        &TwelveMonthWindow::refreshPage);
    return {};
}

void TwelveMonthWindow::datesChanged()
{
    if (isOpen())
        refreshPage();
}

// Redraws the large page of the cursor's month, which only the wall style has; for the other
// styles it sets the preview button and hides the page. It also runs when a preview picture has
// been decoded, so the page first appears without its photo and is laid out again with it.
void TwelveMonthWindow::refreshPage()
{
    const TwelveMonthPlan p = plan();
    const bool wall = p.look.style == CalendarStyle::Wall;
    previewButton->setEnabled(!wall && !m_busy);
    // Off for the wall look, which the window itself shows as it prints: said, not left to guess.
    previewButton->setToolTip(wall
            ? QStringLiteral(
                "壁掛けでは、右のページが印刷される姿です（プレビューは見やすい表示とクラシックで）")
            : QStringLiteral("選択中の月をプレビューします"));
    pagePreview->setVisible(wall);
    // Dates that can't be laid out stop here, before any month is computed from them.
    if (!wall || !planFits(p))
        return;
    const int page = m_assignment.cursor();
    const PlannedMonth m = plannedMonth(p, page);
    const QString &path = m_assignment.pictureOf(page);
    WallOptions options;
    options.family = wallFontFamily();
    options.era = p.look.era;
    options.weekStart = p.weekStart;
    options.weekRows = p.weekRows;
    WallNotes notes;
    const QImage picture = path.isEmpty() ? QImage() : previewPicture(path);
    std::vector<std::string> cut;
    const WallNotes *shown = wallNotesOf(p, m.year, m.month, notes, events(p), &cut);
    showEventWarnings(cut);
    // Until dragged, the frame sits where the printed page puts it: around the faces.
    const std::optional<QPointF> &crop = m_crops[static_cast<std::size_t>(page)];
    // The subject is looked for only when there is a picture and no crop of the user's own; a
    // chosen crop is never overruled by faces or detail.
    const bool placed = !crop && !picture.isNull();
    const DetailMap subject = placed ? DetailMap::of(picture, m_services.faces, p.look.focus) : DetailMap();
    PageLayout layout = layoutWallMonth(wallSheetOf(p), options, m.year, m.month,
        {picture, crop.value_or(QPointF(0.5, 0.5)), placed ? &subject : nullptr}, shown,
        wallTextMeasure(options.family));
    // The drag starts where the frame is shown.
    QPointF place = crop.value_or(QPointF(0.5, 0.5));
    // Turns the frame the layout chose into the 0 to 1 place that a crop uses: how far it sits
    // along the spare length. For a 900×600 picture and a 400×600 frame starting at x = 125, the
    // spare width is 500 and x becomes 0.25; there is no spare height, so y is 0.5 and the
    // division by zero is avoided.
    if (placed && !layout.photos.empty()) {
        const QRectF source = layout.photos.front().source;
        const QSizeF slack = QSizeF(picture.size()) - source.size();
        place = QPointF(slack.width() > 1e-6 ? source.left() / slack.width() : 0.5,
            slack.height() > 1e-6 ? source.top() / slack.height() : 0.5);
    }
    pagePreview->setPage(std::move(layout), picture.isNull() ? -1 : 0, place);
}

// Brings buttons, badges, commands and page in line with the state. It changes nothing in the
// calendar and records nothing, so edits call it after record(), and it may be called at any time.
void TwelveMonthWindow::refresh()
{
    const TwelveMonthPlan p = plan();
    for (int i = 0; i < 12; ++i) {
        MonthButton *b = monthButtons[static_cast<std::size_t>(i)];
        const PlannedMonth m = plannedMonth(p, i);
        const QString &path = m_assignment.pictureOf(i);
        // A picture that prints coarse on its month is marked there, before anything is printed.
        const double ppi = path.isEmpty() || p.look.style != CalendarStyle::Wall
            ? kLowPrintPpi
            : monthPicturePpi(p, i, pictureSize(path));
        // The test is strict, so the value kLowPrintPpi given to an empty month or another style
        // never counts as coarse.
        const bool coarse = ppi < kLowPrintPpi;
        b->setText(QStringLiteral("%1年%2月").arg(m.year).arg(m.month));
        b->setToolTip(path.isEmpty() ? QStringLiteral("画像がまだありません")
                : coarse
                ? QStringLiteral("%1\n解像度が印刷には足りません（約%2 ppi、150 ppi 以上を勧めます）")
                      .arg(path)
                      .arg(qRound(ppi))
                : path);
        if (path.isEmpty()) {
            b->setIcon(QIcon());
        } else if (b->property("picture").toString() != path || b->property("coarse").toBool() != coarse
            || b->icon().isNull()) {
            // Set anew only when the path or the mark has changed, or when there is no icon yet:
            // iconPicture() gives a null image until its decode is in, and that decode ends by
            // calling refresh(), which tries again here.
            b->setIcon(monthIcon(iconPicture(path), coarse));
        }
        b->setAccessibleName(
            path.isEmpty() ? b->text() : QStringLiteral("%1 %2").arg(b->text(), QFileInfo(path).fileName()));
        // These properties remember what the icon stands for, so they may be written only after
        // the comparison above has used the old values.
        b->setProperty("picture", path);
        b->setPicture(path);
        b->setProperty("coarse", coarse);
        b->setChecked(i == m_assignment.cursor());
    }
    for (int i = 0; i < 12; ++i) {
        // Looks among the button's direct children for the action named in the constructor; a
        // month without a picture has nothing to remove.
        if (auto *clear = monthButtons[static_cast<std::size_t>(i)]->findChild<QAction *>(
                QStringLiteral("clearMonthAction%1").arg(i), Qt::FindDirectChildrenOnly))
            clear->setEnabled(!m_assignment.pictureOf(i).isEmpty());
    }
    undoButton->setEnabled(m_undo->canUndo());
    m_strip->setMonths(monthBadges(m_assignment, startMonth()));
    updatePrintButton();
    refreshPage();
    emit assignmentChanged();
}

void TwelveMonthWindow::updatePrintButton()
{
    const TwelveMonthPlan p = plan();
    // 0 stands for a plan that can't be laid out; the button then names no number of pages.
    const int pages = planFits(p) ? twelveMonthPageCount(p) : 0;
    printButton->setText(
        pages > 0 ? QStringLiteral("%1ページを印刷(&P)…").arg(pages) : QStringLiteral("印刷(&P)…"));
    printButton->setToolTip(QStringLiteral("プリンター、部数、ページを選んでから印刷します（Ctrl+P）"));
}

void TwelveMonthWindow::selectMonth(int page)
{
    // The arrow keys and outside callers may give any number; one outside 0 to 11 is ignored.
    if (page < 0 || page >= 12)
        return;
    m_assignment.moveCursor(page);
    m_state.cursor = page;
    refresh();
    // The focus moves along, so that the next arrow key goes on from the new month.
    monthButtons[static_cast<std::size_t>(page)]->setFocus(Qt::TabFocusReason);
}

// Fills months from the given page onwards, one file for each, and makes a single undo step of it.
// Unreadable files are passed over without leaving a gap, and the message about them comes last,
// when the readable ones are already in place.
void TwelveMonthWindow::dropPictures(int page, const QStringList &files)
{
    QStringList taken;
    QStringList unreadable;
    for (const QString &file : files)
        (pictureSize(file).isValid() ? taken : unreadable) << file;
    std::array<QString, 12> pictures = m_assignment.pictures();
    // Four files dropped on page 10 fill pages 10 and 11: next ends at 12, placed is 2, and the
    // two left over are counted in the status text. There is no wrapping round to page 0.
    int next = page;
    for (const QString &file : taken) {
        if (next >= 12)
            break;
        pictures[static_cast<std::size_t>(next++)] = file;
    }
    const int placed = next - page;
    if (placed > 0) {
        // Read before restore() replaces it, as the status text names the old picture.
        const QString before = m_assignment.pictureOf(page);
        m_assignment.restore(pictures, page);
        const QString month = monthName(page);
        record(QStringLiteral("%1の画像").arg(month));
        const QString name = QFileInfo(taken[0]).fileName();
        QString said = placed > 1
            ? QStringLiteral("%1から%2か月に写真を割り当てました。").arg(month).arg(placed)
            : !before.isEmpty() && before != taken[0]
            ? QStringLiteral("%1の画像 %2 を %3 に置き換えました（Ctrl+Z で元に戻せます）。")
                  .arg(month, QFileInfo(before).fileName(), name)
            : QStringLiteral("%1に %2 を割り当てました。").arg(month, name);
        if (taken.size() > placed)
            said += QStringLiteral("12か月を超えた %1 枚は使っていません。").arg(taken.size() - placed);
        say(said);
        refresh();
    }
    if (!unreadable.isEmpty()) {
        // Only the first unreadable file gets its reason; the others are listed by path.
        QString reason = pictureTrouble(unreadable[0]);
        if (unreadable.size() > 1)
            reason += QStringLiteral("\nほかに読めないファイル: %1")
                          .arg(unreadable.mid(1).join(QStringLiteral("、")));
        m_services.messages.explain(this, MessageIcon::Stop, QStringLiteral("表示不可能なピクチャです。"),
            QStringLiteral("%1\n%2").arg(unreadable[0], reason), QStringLiteral("表示できない画像！"));
    }
}

// Dropping a month on itself, or an index from outside the grid, changes nothing and so makes no
// step.
void TwelveMonthWindow::swapMonths(int from, int to)
{
    if (from < 0 || from >= 12 || to < 0 || to >= 12 || from == to)
        return;
    std::array<QString, 12> pictures = m_assignment.pictures();
    std::swap(pictures[static_cast<std::size_t>(from)], pictures[static_cast<std::size_t>(to)]);
    // The crops live outside m_assignment and are swapped along, so each photo keeps its own
    // framing in its new month. Both swaps come before record(), which makes one step of them.
    std::swap(m_crops[static_cast<std::size_t>(from)], m_crops[static_cast<std::size_t>(to)]);
    m_assignment.restore(pictures, to);
    record(QStringLiteral("%1と%2の入れ替え").arg(monthName(from), monthName(to)));
    say(QStringLiteral("%1と%2の写真を入れ替えました（Ctrl+Z で元に戻せます）。")
            .arg(monthName(from), monthName(to)));
    refresh();
}

void TwelveMonthWindow::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers() == Qt::NoModifier) {
        // As in a dialog: a push button with the focus is pressed, else the default one, 印刷…;
        // a check box is not toggled. The folder's box takes its Enter for itself.
        QWidget *focus = focusWidget();
        // The event ends here without pressing anything, so typing a folder name never starts a
        // print.
        if (focus == m_strip->folderEdit())
            return;
        // A disabled button with the focus counts as none, and Enter goes to the print button, if
        // that is enabled.
        if (auto *button = qobject_cast<QPushButton *>(focus); button && button->isEnabled())
            button->animateClick();
        else if (printButton->isEnabled())
            printButton->animateClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TwelveMonthWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The strip starts in the folder the main window shows, then keeps its own.
    if (m_strip->folder().isEmpty() && QFileInfo(shownFolder()).isDir())
        m_strip->showFolder(shownFolder());
    // Spontaneous show events come from the window system, as when a minimized window is restored;
    // only a show made by the program starts the fitting anew.
    if (!event->spontaneous()) {
        // Window managers tell the frame once the window is mapped, with no event to the widget:
        // looked at when it is activated, and soon after showing.
        // Some also place it anew once mapped: looked at again until a second after the frame
        // is first known, which on a busy machine can take seconds.
        m_fitPending = true;
        m_frameSeen = false;
        for (const int ms : {0, 200, 500, 1000, 2000, 3500, 6000, 9000})
            QTimer::singleShot(ms, this, &TwelveMonthWindow::fitFrameOnScreen);
        // The end of the fitting even if no frame was ever seen; after that the user may push the
        // window partly off the screen and it stays there.
        QTimer::singleShot(10000, this, [this] { m_fitPending = false; });
        emit openChanged();
    }
}

void TwelveMonthWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    fitFrameOnScreen();
}

void TwelveMonthWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitFrameOnScreen();
}

// Keeps the window with its frame inside the screen shortly after it is shown. It is called by
// timers, moves, resizes and activation, so it must be cheap to call and do nothing once the frame
// fits.
void TwelveMonthWindow::fitFrameOnScreen()
{
    const QSize chrome = frameGeometry().size() - size();
    if (!m_fitPending || !screen() || chrome.isEmpty())
        return; // not shown anew, or no frame yet
    // The first sight of the frame starts the last second of fitting, ahead of the longer limit
    // set when the window was shown.
    if (!m_frameSeen) {
        m_frameSeen = true;
        QTimer::singleShot(1000, this, [this] { m_fitPending = false; });
    }
    const QRect free = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    if (free.contains(frame))
        return;
    // Cut to the screen less the frame, but never below the minimum size, which wins on a very
    // small screen.
    const QSize fits = size().boundedTo(free.size() - chrome).expandedTo(minimumSizeHint());
    if (fits != size())
        resize(fits);
    const QSize whole = fits + chrome;
    // The + 1 is there because QRect::right() is left + width - 1. On a screen 1920 wide, a window
    // 600 wide at x = 1500 moves to 1320. For a window wider than the screen the upper limit would
    // fall below the lower one; qMax prevents that and the left edge, with the title's start,
    // stays visible.
    move(qBound(free.left(), frame.left(), qMax(free.left(), free.right() + 1 - whole.width())),
        qBound(free.top(), frame.top(), qMax(free.top(), free.bottom() + 1 - whole.height())));
}

void TwelveMonthWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        emit openChanged();
}

void TwelveMonthWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Minimizing and restoring arrive as a state change, so listeners are told here as well as on
    // show and hide.
    if (event->type() == QEvent::WindowStateChange)
        emit openChanged();
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        fitFrameOnScreen();
}

// Gives the picture to the cursor's month. The page and its old picture are read before assign(),
// since the cursor need not be on the same month afterwards and the undo text must name the month
// that changed.
void TwelveMonthWindow::assignPicture(const QString &path)
{
    const int page = m_assignment.cursor();
    const QString before = m_assignment.pictureOf(page);
    m_assignment.assign(path);
    const QString month = monthName(page);
    record(QStringLiteral("%1の画像").arg(month));
    const QString name = QFileInfo(path).fileName();
    if (!before.isEmpty() && before != path) {
        say(QStringLiteral("%1の画像 %2 を %3 に置き換えました（Ctrl+Z で元に戻せます）。")
                .arg(month, QFileInfo(before).fileName(), name));
    } else if (m_assignment.complete()) {
        // With all twelve filled, the next pick replaces something, so the text names the month
        // the cursor is on now, not the one just filled.
        say(QStringLiteral(
            "%1に %2 を割り当てました。12か月すべてに画像があります。次の画像は選択中の%3と置き換わります。")
                .arg(month, name, monthName(m_assignment.cursor())));
    } else {
        say(QStringLiteral("%1に %2 を割り当てました。").arg(month, name));
    }
    refresh();
}

void TwelveMonthWindow::clearMonth(int page)
{
    // The empty month is refused here too, because the button's clearRequested can arrive when
    // there is nothing to clear.
    if (page < 0 || page >= 12 || m_assignment.pictureOf(page).isEmpty())
        return;
    m_assignment.clear(page);
    record(QStringLiteral("%1の画像を外す").arg(monthName(page)));
    say(QStringLiteral("%1の画像を外しました。").arg(monthName(page)));
    refresh();
}

void TwelveMonthWindow::assignChosenToAll()
{
    // Same order as for the cover: the strip's choice, then the main window's. With neither, the
    // user is told and nothing changes.
    const QString path = m_strip->chosen().isEmpty() ? m_chosenPath() : m_strip->chosen();
    if (path.isEmpty()) {
        m_services.messages.show(this, MessageIcon::Information,
            QStringLiteral("左の写真の一覧かメイン画面で画像を１枚選んでください。"), kTitle);
        return;
    }
    m_assignment.assignToAll(path);
    record(QStringLiteral("全部の月に同じ画像"));
    refresh();
}

void TwelveMonthWindow::undo()
{
    // Nothing to refresh here: the step calls apply(), which does it. On an empty stack nothing
    // happens.
    m_undo->undo();
}

void TwelveMonthWindow::redo()
{
    m_undo->redo();
}

// Asked before both printing and PDF. Every month needs a picture and the dates must be possible;
// missing pictures are named first, and the message about the year comes only when none is
// missing.
bool TwelveMonthWindow::readyToPrint()
{
    QStringList missing;
    const TwelveMonthPlan p = plan();
    for (int i = 0; i < 12; ++i) {
        if (m_assignment.pictureOf(i).isEmpty())
            missing << QStringLiteral("%1月").arg(plannedMonth(p, i).month);
    }
    if (missing.isEmpty() && planFits(p))
        return true;
    m_services.messages.show(this, MessageIcon::Information,
        missing.isEmpty()
            ? QStringLiteral("この年のカレンダーは作れません。年を指定し直してください。")
            : QStringLiteral("画像のない月があります: %1").arg(missing.join(QStringLiteral("、"))),
        kTitle);
    return false;
}

// Keeps preview, print and PDF from running over one another: their dialogs run event loops, in
// which the user could start a second one. A call during a running command is dropped, and
// settleChanges() refuses to close or replace the calendar while m_busy is set.
void TwelveMonthWindow::exclusively(const std::function<void()> &command)
{
    if (m_busy)
        return;
    m_busy = true;
    const bool wall = CalendarStyle(styleBox->currentData().toInt()) == CalendarStyle::Wall;
    for (QPushButton *b : {previewButton, printButton, pdfButton})
        b->setEnabled(false);
    // The window may be gone when the command returns from its event loop, so the guard checks the
    // pointer before touching it. The guard runs at every way out of the command, so the buttons
    // can't stay disabled.
    const QPointer<TwelveMonthWindow> self(this);
    const auto done = qScopeGuard([self, wall] {
        if (!self)
            return;
        self->m_busy = false;
        self->previewButton->setEnabled(!wall);
        self->printButton->setEnabled(true);
        self->pdfButton->setEnabled(true);
    });
    command();
}

void TwelveMonthWindow::previewCursorMonth()
{
    exclusively([this] { previewMonth(); });
}

void TwelveMonthWindow::previewMonth()
{
    const int page = m_assignment.cursor();
    const QString path = m_assignment.pictureOf(page);
    const PictureDecoder &decoder = m_services.decoder;
    // The full picture is decoded on another thread and waited for; an empty path starts no decode
    // and gets its own message below, apart from a picture that can't be read.
    const QImage picture = path.isEmpty()
        ? QImage()
        : awaited(QtConcurrent::run([&decoder, path] { return decoder.full(path); }));
    if (path.isEmpty()) {
        m_services.messages.explain(this, MessageIcon::Information,
            QStringLiteral("%1にはまだ画像がありません。").arg(monthName(page)),
            QStringLiteral("左の写真をこの月へドラッグするか、メイン画面で画像をクリックしてください。"),
            kTitle);
        return;
    }
    if (picture.isNull()) {
        m_services.messages.explain(this, MessageIcon::Stop, QStringLiteral("表示不可能なピクチャです。"),
            pictureTrouble(path), QStringLiteral("表示できない画像！"));
        return;
    }
    const TwelveMonthPlan p = plan();
    const PlannedMonth m = plannedMonth(p, page);
    if (!calendarFits(CalendarKind::Month, m.year, m.month))
        return;
    MonthTable table;
    PreviewCommand preview(m_services.preview, m_services.screen, table);
    preview.setFaces(m_services.faces);
    // Everything is prepared before showModal(), and m_afterPreview runs only when the preview has
    // been closed.
    preview.prepare({path, picture, QSize(), CalendarKind::Month, m.year, m.month, p.look});
    m_services.preview.window().showModal();
    m_afterPreview();
}

// Makes and sends the pages on a worker thread while this function waits in an event loop, and
// gives false when the job failed or was stopped. The objects the worker refers to are locals
// here, so the function must not return before the thread has ended.
bool TwelveMonthWindow::runJob(PrintTarget &target, int firstPage, int lastPage)
{
    // The request is filled on the window's thread, so the worker has its own copy of the plan and
    // pictures and reads no control.
    TwelveMonthRequest request;
    request.plan = plan();
    for (int i = 0; i < 12; ++i)
        request.pictures[static_cast<std::size_t>(i)] = m_assignment.pictureOf(i);
    request.coverPicture = m_coverPicture;
    request.faces = m_services.faces;
    request.firstPage = firstPage;
    request.lastPage = lastPage;

    QProgressDialog progress(this);
    progress.setObjectName(QStringLiteral("printProgress"));
    progress.setWindowTitle(target.isPdf() ? QStringLiteral("PDFに保存") : QStringLiteral("印刷"));
    progress.setWindowModality(Qt::WindowModal);
    // Without these two, the dialog would reset and hide itself on reaching its maximum, which
    // happens while the document is still being written or sent.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    progress.setCancelButtonText(QStringLiteral("取りやめる(&C)"));
    progress.setLabelText(QStringLiteral("ページを作っています…"));
    std::atomic<bool> stop = false;
    const auto stopJob = [&stop, &progress] {
        // Only a wish: the job learns of it when it next reports its progress, so the label says
        // that it is stopping, not that it has stopped.
        stop = true;
        progress.setLabelText(QStringLiteral("取りやめています…"));
    };
    connect(&progress, &QProgressDialog::canceled, this, stopJob);
    connect(&progress, &QDialog::rejected, this, stopJob); // Escape
    const bool pdf = target.isPdf();
    request.progress = [&stop, &progress, pdf](int page, int pages) {
        // On the job's thread: the window hears of it through its events.
        QMetaObject::invokeMethod(
            &progress,
            [&progress, page, pages, pdf] {
                progress.setMaximum(pages);
                // Page 0 means that the pages are made and are being sent, so the bar goes to its
                // end. Otherwise it counts finished pages: while page 5 of 12 is being made it
                // stands at 4.
                progress.setValue(page == 0 ? pages : page - 1);
                progress.setLabelText(page == 0
                        ? (pdf ? QStringLiteral("PDF を書き込んでいます…")
                               : QStringLiteral("プリンターに送っています…"))
                        : QStringLiteral("ページ %1 / %2 を作っています…").arg(page).arg(pages));
            },
            Qt::QueuedConnection);
        // False tells the job to stop.
        return !stop.load();
    };
    progress.show();

    QStringList unread; // the grid already marks coarse pictures, and no month lacks one here
    JobResult result;
    const PictureDecoder &decoder = m_services.decoder;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        result = printTwelveMonths(request, target, decoder, [&unread](JobNote note, const QString &text) {
            if (note == JobNote::EventsUnread)
                unread << text;
        });
    }));
    // The loop keeps the window painting and the cancel button working. The connection is made
    // before start(), and the signal arrives through this thread's events, so even a job that ends
    // at once still ends the loop.
    QEventLoop loop;
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // finished is sent shortly before the thread has really ended; only after wait() may the
    // result be read and the QThread deleted.
    worker->wait();
    progress.hide();

    if (!result.ok()) {
        say(result.problem);
        if (!stop) // the user's own choice needs no message box
            m_services.messages.show(this, MessageIcon::Warning, result.problem, kTitle);
        return false;
    }
    say(pdf ? QStringLiteral("%1 に %2 ページを保存しました。")
                  .arg(QFileInfo(target.pdfPath()).fileName())
                  .arg(result.outcome.pages)
            : jobOutcomeMessage(result.outcome));
    if (!unread.isEmpty())
        m_services.messages.show(this, MessageIcon::Information, unread.join(u'\n'), kTitle);
    return true;
}

PrintChoice &TwelveMonthWindow::printChoice()
{
    if (m_services.printChoice)
        return *m_services.printChoice;
    if (!m_ownPrintChoice)
        m_ownPrintChoice = std::make_unique<PrintDialogChoice>();
    return *m_ownPrintChoice;
}

// Writes to the known path, or asks for one if the calendar has none. The result goes back to
// settleChanges(), where false keeps the window open.
bool TwelveMonthWindow::saveDocument()
{
    return m_documentPath.isEmpty() ? saveDocumentAs() : writeDocument(m_documentPath);
}

bool TwelveMonthWindow::saveDocumentAs()
{
    // Without a save dialog no path can be asked for, which counts as not saved, the same as when
    // the user dismisses it.
    if (!m_services.saveDialog)
        return false;
    const TwelveMonthPlan p = plan();
    // The present path is suggested for a saved calendar; a new one gets a name made from its year
    // and first month, in the folder shown.
    const QString suggested = !m_documentPath.isEmpty()
        ? m_documentPath
        : QDir(shownFolder())
              .filePath(
                  QStringLiteral("カレンダー%1年%2月から.solnea-calendar").arg(p.year).arg(p.startMonth));
    const QString path = m_services.saveDialog->askCalendarPath(this, suggested, true);
    return !path.isEmpty() && writeDocument(path);
}

// The path, the last calendar in the settings and the clean mark change only after the file has
// been written; after a failure the calendar keeps its old path and still counts as changed.
bool TwelveMonthWindow::writeDocument(const QString &path)
{
    CalendarDocument doc;
    doc.plan = plan();
    for (int i = 0; i < 12; ++i)
        doc.pictures[static_cast<std::size_t>(i)] = m_assignment.pictureOf(i);
    doc.coverPicture = m_coverPicture;
    QString problem;
    if (!doc.write(path, &problem)) {
        m_services.messages.explain(this, MessageIcon::Warning, problem,
            QStringLiteral(
                "変更はこの画面に残っています。書き込めるフォルダーを選んで、名前を付けて保存してください。"),
            kTitle);
        return false;
    }
    m_documentPath = path;
    if (m_services.settings) {
        m_services.settings->setLastCalendar(path);
        m_services.settings->saveTellingOnce();
    }
    // Marks the present step as the saved one; the steps stay, so edits made before the save can
    // still be undone.
    m_undo->setClean();
    // Needed besides the stack's signal: saving an unchanged calendar under a new name leaves the
    // stack clean, no signal comes, and the title would keep the old name.
    updateTitle();
    say(QStringLiteral("%1 に保存しました。").arg(QFileInfo(path).fileName()));
    return true;
}

void TwelveMonthWindow::openDocument()
{
    // Changes are settled before a file is chosen; the order of the test means nothing is asked
    // when there is no dialog to choose with.
    if (!m_services.saveDialog || !settleChanges(false))
        return;
    const QString path = m_services.saveDialog->askCalendarPath(
        this, m_documentPath.isEmpty() ? shownFolder() : m_documentPath, false);
    if (!path.isEmpty())
        openDocumentAt(path, false);
}

// Replaces the calendar with the one in the file. The file is read completely first, so false
// means that nothing here has changed. Quiet drops the messages, for the start and for going back
// to the saved file on closing.
bool TwelveMonthWindow::openDocumentAt(const QString &path, bool quiet)
{
    QString problem;
    const auto doc = CalendarDocument::read(path, &problem);
    if (!doc) {
        if (!quiet)
            m_services.messages.explain(this, MessageIcon::Warning, problem,
                QStringLiteral(
                    "ファイルの名前と場所を確かめるか、別のカレンダー（.solnea-calendar）を開いてください。"
                    "いま開いているカレンダーはそのままです。"),
                kTitle);
        return false;
    }
    const TwelveMonthPlan &p = doc->plan;
    showPlan(p);
    m_crops = p.crops;
    m_overview = p.overview;
    // A picture moved or deleted since is named; its month waits for a new one.
    std::array<QString, 12> pictures = doc->pictures;
    QStringList missing;
    // Goes by reference, so clearing changes the array that is assigned below. A file used for
    // several months is named once.
    for (QString &picture : pictures) {
        if (!picture.isEmpty() && !QFileInfo::exists(picture)) {
            if (!missing.contains(picture))
                missing << picture;
            picture.clear();
        }
    }
    m_assignment.assignEach(pictures);
    m_coverPicture = doc->coverPicture;
    if (!m_coverPicture.isEmpty() && !QFileInfo::exists(m_coverPicture)) {
        missing << m_coverPicture;
        m_coverPicture.clear();
    }
    // The next pick goes to the first month still without a picture.
    const auto empty
        = std::find_if(pictures.begin(), pictures.end(), [](const QString &p) { return p.isEmpty(); });
    // With pages 0 and 1 filled and page 2 empty, the cursor goes to 2; with all filled, to 0.
    m_assignment.moveCursor(empty == pictures.end() ? 0 : int(empty - pictures.begin()));
    m_documentPath = path;
    if (m_services.settings) {
        m_services.settings->setLastCalendar(path);
        m_services.settings->saveTellingOnce();
    }
    // Comes after the controls, pictures and crops are set, so anything they recorded on the way
    // is dropped as well. With m_state taken next, the opened calendar starts clean and undo can't
    // lead back into the one before it.
    m_undo->clear();
    m_state = current();
    updateTitle();
    say(QString());
    refresh();
    if (!missing.isEmpty() && !quiet)
        m_services.messages.explain(this, MessageIcon::Information,
            QStringLiteral("見つからない画像があります: %1").arg(missing.join(QStringLiteral("、"))),
            QStringLiteral(
                "移動したか、削除されたようです。その月は空のままなので、画像を選び直して保存してください。"),
            kTitle);
    return true;
}

bool TwelveMonthWindow::openFile(const QString &path)
{
    // False if the user kept the open calendar, or if the file could not be read.
    return settleChanges(false) && openDocumentAt(path, false);
}

void TwelveMonthWindow::printAll()
{
    exclusively([this] { print(); });
}

// Asks for printer, pages and copies, takes the chosen extra pages into the calendar, then runs
// the job to a PDF or a printer. plan() is read again in runJob(), so the choices must be in the
// window before that.
void TwelveMonthWindow::print()
{
    if (!readyToPrint())
        return;
    const TwelveMonthPlan p = plan();
    PrintChoices offered;
    offered.printer = m_lastPrinter;
    offered.cover = p.cover;
    offered.overview = p.overview != OverviewPlace::None;
    const bool wall = p.look.style == CalendarStyle::Wall;
    // Lets the dialog show the right number of pages while the user switches cover and overview,
    // without touching the calendar: each call works on its own copy of the plan.
    const auto pages = [p](bool cover, bool overview) {
        TwelveMonthPlan with = p;
        with.cover = cover;
        with.overview = overview ? OverviewPlace::Last : OverviewPlace::None;
        return twelveMonthPageCount(with);
    };
    const std::optional<PrintChoices> chosen = printChoice().ask(this, offered, wall, pages);
    if (!chosen) {
        say(QStringLiteral("印刷を取りやめました。"));
        return;
    }
    // The extra pages chosen are the calendar's own from now on, a step to take back.
    const OverviewPlace overview = chosen->overview && wall
        ? (p.overview == OverviewPlace::None ? OverviewPlace::Last : p.overview)
        : OverviewPlace::None;
    if (overview != m_overview || chosen->cover != p.cover) {
        m_overview = overview;
        {
            // Blocked so that the box's own change signal does not record a step first: cover and
            // overview together make one step under the text below.
            const QSignalBlocker quiet(coverBox);
            coverBox->setChecked(chosen->cover);
        }
        record(QStringLiteral("印刷するページ"));
        refresh();
    }
    // A PDF chosen in the dialog leaves m_lastPrinter alone, so the next time the same printer is
    // offered again.
    if (!chosen->pdfPath.isEmpty()) {
        PrintTarget file(chosen->pdfPath);
        runJob(file, chosen->firstPage, chosen->lastPage);
        return;
    }
    m_lastPrinter = chosen->printer;
    // The default printer as the services give it; a printer chosen by name, through CUPS.
    SystemPrinters named({}, chosen->printer, chosen->copies);
    PrintTarget printer(
        chosen->printer.isEmpty() ? m_services.printers : static_cast<PrinterFactory &>(named));
    runJob(printer, chosen->firstPage, chosen->lastPage);
}

void TwelveMonthWindow::saveAllAsPdf()
{
    exclusively([this] { savePdf(); });
}

// Unlike print(), this asks only for a file name and takes the cover and overview as the calendar
// has them. The check comes first, so no one picks a name for a calendar that can't be made.
void TwelveMonthWindow::savePdf()
{
    if (!readyToPrint())
        return;
    if (!m_services.saveDialog)
        return;
    const TwelveMonthPlan p = plan();
    const QString path = m_services.saveDialog->askPdfPath(
        this, QStringLiteral("カレンダー%1年%2月から.pdf").arg(p.year).arg(p.startMonth), shownFolder());
    if (path.isEmpty())
        return;
    PrintTarget pdf(path);
    runJob(pdf);
}

} // namespace solnea
