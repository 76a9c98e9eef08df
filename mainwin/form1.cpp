/*
 * Runs the main window, where the user picks a folder, a background picture and a year or month,
 * then previews or prints the calendar. A folder change passes from Drive1 or Dir1 to File1, whose
 * signal rebuilds the thumbnails. A click on a thumbnail decodes the full picture into the preview
 * form's holder, which both commands require. The box handlers keep m_nen and m_tuki, and the
 * commands use those numbers rather than the texts. The constructor only builds and connects the
 * controls; Form1_Load() must follow to fill the boxes and show the first thumbnails.
 */
#include "form1.h"

#include "boxnumber.h"
#include "clock.h"
#include "drivelist.h"
#include "filelisttrigger.h"
#include "folderlist.h"
#include "form2.h"
#include "japanesefont.h"
#include "messagesink.h"
#include "picturedecoder.h"
#include "picturefiles.h"
#include "previewcommand.h"
#include "printcommand.h"
#include "printersurface.h"
#include "previewwindowslot.h"
#include "programfolder.h"
#include "programstate.h"
#include "rounding.h"
#include "thumbnaildecoding.h"
#include "thumbnaillayout.h"
#include "thumbnailpanel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

namespace solnea {

namespace {

// The window is laid out in twips, 15 to a pixel.
constexpr int kTwipsPerPixel = 15;

// Each value is divided by 15 on its own: a width of 2415 twips gives 161 pixels.
QRect twips(int left, int top, int width, int height)
{
    return QRect(roundHalfEven(left, kTwipsPerPixel), roundHalfEven(top, kTwipsPerPixel),
                 roundHalfEven(width, kTwipsPerPixel), roundHalfEven(height, kTwipsPerPixel));
}

// The first thumbnail cell, 50 x 50 pixels at (10, 10). It is the model for the grid's layout and
// also sets the size thumbnails are decoded to.
const QRect kCell0 = twips(150, 150, 750, 750);

// Returns the widget with its own type, so a control is made, positioned and stored in one
// expression.
template<typename W>
W *place(W *widget, const QRect &geometry)
{
    widget->setGeometry(geometry);
    return widget;
}

} // namespace

// CustomizeWindowHint limits the title bar to the hints listed, so there is no maximize button;
// the controls have fixed positions.
Form1::Form1(const Form1Services &services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_services(services)
{
    setWindowTitle(QStringLiteral("ソルネア (Ver1.43)"));
    QFont font(interfaceFontFamily());
    font.setPointSize(9);
    setFont(font);
    resize(twips(0, 0, 10020, 6360).size());
    createControls();
}

Form1::~Form1() = default;

// Controls are made first and connected last, so the values set on the way raise no handler.
void Form1::createControls()
{
    const QString start = m_services.programFolder.path();

    Drive1 = place(new DriveList(m_services.volumes, this), twips(240, 840, 2415, 300));
    Dir1 = place(new FolderList(this), twips(240, 1200, 2415, 4920));
    File1 = new FileListTrigger(this); // twips(8040, 4680, 1695, 990), never shown
    // Both lists start at the program's folder, as the folder lists of a freshly started program do.
    Dir1->setPath(start);
    // The signals are not connected yet, so this rebuilds nothing. It also means that the same
    // path set in Form1_Load() counts as unchanged.
    File1->setPath(Dir1->path());
    Drive1->showDriveOf(Dir1->path());

    cmdprint = place(new QPushButton(QStringLiteral("印刷"), this), twips(8520, 240, 1215, 495));
    // Printing and preview stay off until Image1_Click() has loaded a picture.
    cmdprint->setEnabled(false);
    cmdcan = place(new QPushButton(QStringLiteral("閉じる"), this), twips(8520, 840, 1215, 495));
    cmbnen = place(new QComboBox(this), twips(8160, 3600, 1575, 300));
    cmbtuki = place(new QComboBox(this), twips(8160, 4200, 1575, 300));
    for (QComboBox *box : {cmbnen, cmbtuki}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMaxVisibleItems(12);
    }
    // The month box and its label start disabled to match Option1, the year's calendar, which is
    // checked below.
    cmbtuki->setEnabled(false);
    Label1 = place(new QLabel(QStringLiteral("年："), this), twips(8160, 3360, 375, 255));
    Label2 = place(new QLabel(QStringLiteral("月："), this), twips(8160, 3960, 375, 255));
    Label2->setEnabled(false);
    cmdpre = place(new QPushButton(QStringLiteral("プレビュー"), this), twips(8520, 1440, 1215, 495));
    cmdpre->setEnabled(false);
    Label3 = place(new QLabel(QStringLiteral("１．カレンダーの背景にする画像を１枚選んで下さい。"), this),
                   twips(240, 240, 5055, 255));
    Label4 = place(new QLabel(QStringLiteral("２．カレンダーにする年月を指定して下さい。"), this),
                   twips(240, 480, 5055, 255));

    pic2 = place(new QFrame(this), twips(2760, 840, 4800, 5310));
    pic2->setFrameStyle(QFrame::Box | QFrame::Plain);
    pic2->setBackgroundRole(QPalette::Base);
    pic2->setAutoFillBackground(true);
    // A child of pic2, which clips it: pic1 may grow taller than the frame and is scrolled by
    // moving it inside.
    pic1 = place(new ThumbnailPanel(kCell0, pic2), QRect(0, 0, pic2->width(), pic2->height()));

    VScroll1 = place(new QScrollBar(Qt::Vertical, this), twips(7560, 840, 300, 5310));
    VScroll1->setMinimum(0);
    VScroll1->setFocusPolicy(Qt::TabFocus);
    VScroll1->hide();

    Frame1 = place(new QGroupBox(QStringLiteral("オプション"), this), twips(7920, 2040, 1815, 1095));
    Option1 = place(new QRadioButton(QStringLiteral("１年分表示"), this), twips(8160, 2280, 1455, 375));
    Option2 = place(new QRadioButton(QStringLiteral("１ヶ月分表示"), this), twips(8160, 2640, 1455, 375));
    Option1->setChecked(true);
    // The radio buttons are siblings of Frame1, not its children, and lie over its area. They have
    // to be above it to be seen and clicked. Their common parent makes them exclude each other.
    Option1->raise();
    Option2->raise();

    setTabOrder(Drive1, Dir1);
    setTabOrder(Dir1, cmdprint);
    setTabOrder(cmdprint, cmdcan);
    setTabOrder(cmdcan, cmbnen);
    setTabOrder(cmbnen, cmbtuki);
    setTabOrder(cmbtuki, cmdpre);
    setTabOrder(cmdpre, VScroll1);
    setTabOrder(VScroll1, Option1);
    setTabOrder(Option1, Option2);

    // editTextChanged comes with typing and with setEditText(); activated comes only when the user
    // picks an entry.
    connect(cmbnen, &QComboBox::editTextChanged, this, &Form1::cmbnen_Change);
    connect(cmbnen, &QComboBox::activated, this, &Form1::cmbnen_Click);
    connect(cmbtuki, &QComboBox::editTextChanged, this, &Form1::cmbtuki_Change);
    connect(cmbtuki, &QComboBox::activated, this, &Form1::cmbtuki_Click);
    connect(Option1, &QRadioButton::clicked, this, &Form1::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Form1::Option2_Click);
    connect(cmdcan, &QPushButton::clicked, this, &Form1::cmdcan_Click);
    connect(cmdpre, &QPushButton::clicked, this, &Form1::cmdpre_Click);
    connect(cmdprint, &QPushButton::clicked, this, &Form1::cmdprint_Click);
    connect(Drive1, &DriveList::driveChosen, this, &Form1::Drive1_Change);
    connect(Dir1, &FolderList::pathChanged, this, &Form1::Dir1_Change);
    connect(Dir1, &FolderList::cannotEnter, this, [this](const QString &path) {
        m_services.messages.show(this, MessageIcon::Warning, QStringLiteral("このフォルダーは開けません。\n%1").arg(path),
                                 QStringLiteral("ソルネア"));
    });
    connect(File1, &FileListTrigger::pathChanged, this, &Form1::File1_PathChange);
    connect(VScroll1, &QScrollBar::valueChanged, this, &Form1::VScroll1_Change);
    // The User origin lets Image1_Click() ignore a click on a cell that holds no picture.
    connect(pic1, &ThumbnailPanel::thumbnailClicked, this,
            [this](int index) { Image1_Click(static_cast<std::int16_t>(index), ClickOrigin::User); });
}

// To be called once after construction: a second call would add the years and months to the boxes
// again.
void Form1::Form1_Load()
{
    m_thumbMax = 0;
    const QDate today = m_services.clock.today();
    m_curYear = today.year();
    m_curMonth = today.month();
    // Ten years either side of today, 21 entries: for 2024 the list runs from 2014 to 2034. Other
    // years can still be typed.
    const std::int32_t first = m_curYear - 10;
    const std::int32_t last = m_curYear + 10;

    cmbnen->setEditText(QString::number(m_curYear)); // raises Change
    m_nen = m_curYear;
    {
        // Filling the list raises no event and selects no entry; the text stays today's year.
        const QSignalBlocker blocker(cmbnen);
        for (std::int32_t y = first; y <= last; ++y)
            cmbnen->addItem(QString::number(y));
        // Adding to an empty combo box selects its first entry and puts that in the text, so both
        // the index and the text are set back here.
        cmbnen->setCurrentIndex(-1);
        cmbnen->setEditText(QString::number(m_curYear));
    }

    cmbtuki->setEditText(QString::number(m_curMonth));
    m_tuki = m_curMonth;
    {
        const QSignalBlocker blocker(cmbtuki);
        for (int m = 1; m <= 12; ++m)
            cmbtuki->addItem(QString::number(m));
        cmbtuki->setCurrentIndex(-1);
        cmbtuki->setEditText(QString::number(m_curMonth));
    }

    Dir1->setPath(m_services.programFolder.path());
    File1->setPath(Dir1->path());
    // Called directly because both paths were already set in createControls(), so setting them
    // again raises no signal and the grid would stay empty.
    rebuildThumbnails();
}

void Form1::centreOnScreen()
{
    const QScreen *s = screen();
    if (!s)
        return;
    // The frame includes the title bar, and the available area leaves out desktop panels, so the
    // whole window is centred in the usable space.
    QRect frame = frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
}

// Deleting 2024 key by key leaves 2: the texts 202, 20 and 2 are each taken as they appear, and
// the empty text then changes nothing.
void Form1::takeNumber(QComboBox *box, std::int32_t &value, bool onlyWhenDifferent)
{
    // A text that is no whole number (empty while retyping, letters, past 32 bits) keeps the value.
    const auto number = boxNumber(box->currentText());
    if (!number || (onlyWhenDifferent && *number == value))
        return;
    value = *number;
}

void Form1::cmbnen_Change()
{
    takeNumber(cmbnen, m_nen, false);
}

void Form1::cmbnen_Click()
{
    takeNumber(cmbnen, m_nen, true);
}

void Form1::cmbtuki_Change()
{
    takeNumber(cmbtuki, m_tuki, false);
}

void Form1::cmbtuki_Click()
{
    takeNumber(cmbtuki, m_tuki, true);
}

// A year's calendar has no use for the month, so its box is disabled; m_tuki keeps its number for
// a later switch back.
void Form1::Option1_Click()
{
    Option1->setChecked(true);
    Label2->setEnabled(false);
    cmbtuki->setEnabled(false);
}

void Form1::Option2_Click()
{
    Option2->setChecked(true);
    Label2->setEnabled(true);
    cmbtuki->setEnabled(true);
}

void Form1::cmdcan_Click()
{
    close();
}

// Returns the preview form only when its holder has a picture; otherwise it tells the user and
// returns null, so callers just stop.
Form2 *Form1::formWithPicture()
{
    Form2 *form = m_services.preview.existing();
    if (form && !form->Image1().isEmpty())
        return form;
    // The picture could not be loaded again after the last preview: nothing to show or print.
    m_services.messages.show(this, MessageIcon::Information,
                             QStringLiteral("背景の画像がありません。画像を選び直して下さい。"),
                             QStringLiteral("ソルネア"));
    return nullptr;
}

// Tells the user when the numbers are past the limit, so callers need no message of their own. The
// limits are written out in the texts while calendarFits() makes the decision: a change to one
// needs the other.
bool Form1::calendarCanBeBuilt(bool year)
{
    if (calendarFits(year ? CalendarKind::Year : CalendarKind::Month, m_nen, m_tuki))
        return true;
    m_services.messages.show(
        this, MessageIcon::Warning,
        year ? QStringLiteral("%1年のカレンダーは作れません。5879609年までの年を指定して下さい。").arg(m_nen)
             : QStringLiteral("%1年%2月のカレンダーは作れません。5879610年6月までの年月を指定して下さい。")
                   .arg(m_nen)
                   .arg(m_tuki),
        QStringLiteral("ソルネア"));
    return false;
}

void Form1::cmdpre_Click()
{
    const bool year = Option1->isChecked();
    // The picture is checked first and the second test is skipped when it fails, so the user sees
    // one message at most.
    if (!formWithPicture() || !calendarCanBeBuilt(year))
        return;
    PreviewCommand command(m_services.preview, m_services.screen, m_services.state, m_monthTable);
    // The calendar has to be prepared before the modal window opens, since showModal() does not
    // return until the preview is closed.
    command.prepare(year ? CalendarKind::Year : CalendarKind::Month, m_nen, m_tuki);
    m_services.preview.form2().showModal();
    // After the preview the picture is loaded again by way of the last chosen index, so that the
    // next preview or print finds it in the holder.
    Image1_Click(static_cast<std::int16_t>(m_services.state.selIndex));
}

void Form1::cmdprint_Click()
{
    const bool year = Option1->isChecked();
    Form2 *form = formWithPicture();
    if (!form || !calendarCanBeBuilt(year))
        return;
    QString problem;
    // Opened only after both checks, so no printer is involved when there is nothing to print. A
    // null result comes with its reason in problem.
    const std::unique_ptr<PrinterSurface> printer = m_services.printers.open(&problem);
    if (!printer) {
        m_services.messages.show(this, MessageIcon::Warning, problem, QStringLiteral("ソルネア"));
        return;
    }
    PrintCommand command(*printer, form->Image1(), m_services.state, m_monthTable);
    // The picture comes from the preview form's holder, although the preview itself is not shown.
    if (!command.run(year ? CalendarKind::Year : CalendarKind::Month, m_nen, m_tuki))
        m_services.messages.show(this, MessageIcon::Warning,
                                 QStringLiteral("プリンターが印刷を受け付けませんでした。プリンターの状態を確かめて下さい。"),
                                 QStringLiteral("ソルネア"));
}

// The preview is unloaded while this window still exists, then the whole program ends, whether the
// close came from the button or the title bar.
void Form1::closeEvent(QCloseEvent *event)
{
    m_services.preview.unload();
    QWidget::closeEvent(event);
    QCoreApplication::quit();
}

void Form1::Drive1_Change()
{
    const QString target = Drive1->drive();
    if (!Dir1->setPath(target)) {
        // The failed move left Dir1 where it was, so the drive list goes back to match it before
        // the message appears.
        Drive1->showDriveOf(Dir1->path());
        m_services.messages.show(this, MessageIcon::Warning, QStringLiteral("このドライブは開けません。\n%1").arg(target),
                                 QStringLiteral("ソルネア"));
        return;
    }
    // A real move has already come through Dir1_Change(), which set this path, so the call then
    // raises nothing and the thumbnails are built once.
    File1->setPath(Dir1->path());
}

// showDriveOf() does not raise driveChosen, so bringing the drive list in line cannot lead back to
// Drive1_Change().
void Form1::Dir1_Change()
{
    Drive1->showDriveOf(Dir1->path());
    File1->setPath(Dir1->path());
}

void Form1::File1_PathChange()
{
    rebuildThumbnails();
}

void Form1::VScroll1_Change()
{
    // A value of 100 puts the panel's top 100 pixels above the frame's, bringing lower rows into
    // view.
    pic1->move(0, -VScroll1->value());
}

// Empties the grid down to its first cell, decodes the folder's pictures, fills cells with the
// readable ones, then lays them out and sets the scroll bar. The picture already chosen for the
// calendar is not touched.
void Form1::rebuildThumbnails()
{
    pic1->removeFromOne();
    // The first cell is cleared completely, so an empty grid holds no trace of the last folder.
    ThumbnailPanel::Thumbnail &zero = pic1->thumbnail(0);
    zero.picture = QImage();
    zero.toolTip.clear();
    zero.border = false;

    bool listed = false;
    const QStringList files = listPictureFiles(Dir1->path(), &listed);
    const qreal ratio = devicePixelRatioF();
    // Decoded in device pixels: at a ratio of 2 the 50 x 50 cell needs 100 x 100. The same ratio
    // is set on each picture below, so it is drawn at 50 again.
    const QSize decodeSize(qRound(kCell0.width() * ratio), qRound(kCell0.height() * ratio));
    std::vector<QImage> pictures = decodeThumbnails(m_services.decoder, files, decodeSize);

    int placed = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        // pictures runs parallel to files, with a null image for a file that could not be decoded.
        QImage &picture = pictures[static_cast<std::size_t>(i)];
        if (picture.isNull())
            continue; // unreadable: the next picture takes this index
        // The first readable picture takes the cell that always exists and later ones add cells.
        // With files bad, a, b, a gets index 0 and b index 1, so the loop below can go from 0 to
        // placed - 1.
        const int index = placed > 0 ? pic1->createElement() : 0;
        ThumbnailPanel::Thumbnail &t = pic1->thumbnail(index);
        picture.setDevicePixelRatio(ratio);
        t.picture = std::move(picture);
        // The tool tip is also where Image1_Click() gets the file's path, so it must stay the full
        // entry from files.
        t.toolTip = files[i];
        ++placed;
    }

    // The layout needs the final count, so positions are given only after unreadable files have
    // dropped out.
    const ThumbnailLayout layout = layoutThumbnails(placed, kCell0, pic2->height());
    for (int k = 0; k < placed; ++k) {
        ThumbnailPanel::Thumbnail &t = pic1->thumbnail(k);
        t.geometry = layout.cells[static_cast<std::size_t>(k)];
        t.visible = true;
    }
    pic1->changed();

    if (layout.scrollVisible) {
        VScroll1->show();
        VScroll1->setMaximum(layout.scrollMaximum); // keeps the value as far as the new range allows
        VScroll1->setPageStep(layout.scrollLargeChange);
        VScroll1->setSingleStep(layout.scrollSmallChange);
        pic1->resize(pic1->width(), layout.panelHeight);
    } else {
        VScroll1->hide();
        pic1->resize(pic1->width(), layout.panelHeight);
        // Without a scroll bar the grid must start at the top, or a position left from a longer
        // folder would hide its first rows.
        VScroll1->setValue(0);
    }
    // The scroll bar signals only when its value changes, so the panel is positioned here in any
    // case.
    VScroll1_Change();
    // The last valid index, -1 for a folder without readable pictures; the range test in
    // Image1_Click() then rejects every index.
    m_thumbMax = placed - 1;
}

// Makes a thumbnail the calendar's background: moves the border, decodes its file and puts the
// picture in the preview form's holder. cmdpre_Click() calls it too, to restore the picture.
void Form1::Image1_Click(std::int16_t index, ClickOrigin origin)
{
    const bool exists = index >= 0 && index <= m_thumbMax;
    if (origin == ClickOrigin::User && !exists)
        return; // the empty first cell: nothing to choose

    bool failed = false;
    // All borders are cleared first, so at most one thumbnail is marked.
    for (int i = 0; i <= m_thumbMax; ++i)
        pic1->setBorder(i, false);
    if (exists) {
        pic1->setBorder(index, true);
        m_picPath = pic1->thumbnail(index).toolTip;
    } else {
        failed = true; // no thumbnail there: the path stays the previous one
    }
    // Decoded anew from the file, because the thumbnail holds only a cell-sized picture. On
    // failure the holder is not changed.
    const QImage picture = m_services.decoder.full(m_picPath);
    if (picture.isNull())
        failed = true;
    else
        m_services.preview.form2().Image1().setPicture(picture);

    if (failed) {
        m_services.messages.show(this, MessageIcon::Stop, QStringLiteral("表示不可能なピクチャです。"),
                                 QStringLiteral("表示できない画像！"));
        return;
    }
    // Reached only after success. A failed click leaves the buttons and selIndex as they were, and
    // nothing here disables the buttons again.
    cmdprint->setEnabled(true);
    cmdpre->setEnabled(true);
    m_services.state.selIndex = index;
}

} // namespace solnea
