// SPDX-License-Identifier: GPL-3.0-or-later
#include "twelvemonthwindow.h"

#include "calendardocument.h"
#include "clock.h"
#include "eventfilelocation.h"
#include "eventsdialog.h"
#include "eventstore.h"
#include "japanesefont.h"
#include "mainwindow.h"
#include "messagesink.h"
#include "pdfsaving.h"
#include "picturedecoder.h"
#include "pictureprefetch.h"
#include "previewcommand.h"
#include "previewwindow.h"
#include "previewwindowslot.h"
#include "printersurface.h"
#include "programstate.h"
#include "savedialog.h"
#include "settings.h"
#include "twelvemonthcommand.h"
#include "walllayout.h"
#include "wallpagepreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace solnea {

namespace {

const QString kTitle = QStringLiteral("ソルネア");
const QSize kThumbnail(72, 54);
// An A4 page's short side at print detail: what each picture is decoded to cover.
constexpr int kPageSide = 1984;
// The wall page's preview: pictures decoded to cover this, enough for a window's page.
const QSize kPreviewPicture(900, 600);
constexpr std::array<const char *, 6> kPapers = {"A4", "A3", "B4", "B5", "Letter", "Tabloid"};

} // namespace

TwelveMonthWindow::TwelveMonthWindow(const MainWindowServices &services, std::function<CalendarLook()> look,
    std::function<QString()> chosenPath, std::function<void()> afterPreview, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_services(services)
    , m_look(std::move(look))
    , m_chosenPath(std::move(chosenPath))
    , m_afterPreview(std::move(afterPreview))
{
    setWindowTitle(QStringLiteral("12か月のカレンダー"));
    setAttribute(Qt::WA_QuitOnClose, false);
    auto *column = new QVBoxLayout(this);

    auto *settings = new QHBoxLayout;
    yearBox = new QSpinBox(this);
    yearBox->setRange(1, 5879608);
    yearBox->setValue(services.clock.today().year());
    startMonthBox = new QSpinBox(this);
    startMonthBox->setRange(1, 12);
    settings->addWidget(new QLabel(QStringLiteral("年："), this));
    settings->addWidget(yearBox);
    settings->addWidget(new QLabel(QStringLiteral("開始月："), this));
    settings->addWidget(startMonthBox);
    coverBox = new QCheckBox(QStringLiteral("表紙（1年分）を付ける"), this);
    settings->addWidget(coverBox);
    settings->addStretch();
    column->addLayout(settings);

    auto *sheet = new QHBoxLayout;
    styleBox = new QComboBox(this);
    styleBox->addItem(QStringLiteral("壁掛け"), int(CalendarStyle::Wall));
    styleBox->addItem(QStringLiteral("見やすい表示"), int(CalendarStyle::Legible));
    styleBox->addItem(QStringLiteral("クラシック"), int(CalendarStyle::Classic));
    paperBox = new QComboBox(this);
    for (const char *paper : kPapers)
        paperBox->addItem(QString::fromLatin1(paper));
    orientationBox = new QComboBox(this);
    orientationBox->addItems({QStringLiteral("縦"), QStringLiteral("横")});
    weekStartBox = new QComboBox(this);
    weekStartBox->addItems({QStringLiteral("日曜始まり"), QStringLiteral("月曜始まり")});
    bleedBox = new QDoubleSpinBox(this);
    bleedBox->setRange(0, 10);
    bleedBox->setDecimals(1);
    bleedBox->setSuffix(QStringLiteral(" mm"));
    bleedBox->setToolTip(QStringLiteral("印刷所に出すときの塗り足し（ふつう 3 mm）。トンボも付きます"));
    hangingBox = new QCheckBox(QStringLiteral("上に綴じ代"), this);
    sheet->addWidget(new QLabel(QStringLiteral("見た目："), this));
    sheet->addWidget(styleBox);
    sheet->addWidget(new QLabel(QStringLiteral("用紙："), this));
    sheet->addWidget(paperBox);
    sheet->addWidget(orientationBox);
    sheet->addWidget(weekStartBox);
    sheet->addWidget(new QLabel(QStringLiteral("塗り足し："), this));
    sheet->addWidget(bleedBox);
    sheet->addWidget(hangingBox);
    sheet->addStretch();
    column->addLayout(sheet);
    column->addWidget(new QLabel(QStringLiteral("メイン画面で画像をクリックすると、選択中の月から順に割り当て"
                                                "ます。月をクリックすると、その月を選択します。"),
        this));

    auto *grid = new QGridLayout;
    for (int i = 0; i < 12; ++i) {
        QToolButton *b = new QToolButton(this);
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(kThumbnail);
        b->setMinimumSize(kThumbnail + QSize(16, 28));
        grid->addWidget(b, i / 6, i % 6);
        monthButtons[static_cast<std::size_t>(i)] = b;
        connect(b, &QToolButton::clicked, this, [this, i] {
            m_assignment.moveCursor(i);
            refresh();
        });
    }
    auto *body = new QHBoxLayout;
    auto *months = new QVBoxLayout;
    months->addLayout(grid);
    months->addStretch();
    body->addLayout(months);
    pagePreview = new WallPagePreview(this);
    pagePreview->setToolTip(QStringLiteral("写真をドラッグすると、枠の中の位置を動かせます"));
    body->addWidget(pagePreview, 1);
    column->addLayout(body, 1);

    auto *commands = new QHBoxLayout;
    undoButton = new QPushButton(QStringLiteral("元に戻す"), this);
    allButton = new QPushButton(QStringLiteral("全部の月にこの画像"), this);
    allButton->setToolTip(QStringLiteral("メイン画面で選んでいる画像を12か月すべてに使います"));
    previewButton = new QPushButton(QStringLiteral("プレビュー"), this);
    printButton = new QPushButton(QStringLiteral("12ページ印刷"), this);
    pdfButton = new QPushButton(QStringLiteral("PDFに保存…"), this);
    openButton = new QPushButton(QStringLiteral("開く…"), this);
    saveButton = new QPushButton(QStringLiteral("保存…"), this);
    for (QPushButton *b :
        {undoButton, allButton, previewButton, openButton, saveButton, printButton, pdfButton})
        commands->addWidget(b);
    column->addLayout(commands);

    connect(yearBox, &QSpinBox::valueChanged, this, &TwelveMonthWindow::refresh);
    connect(startMonthBox, &QSpinBox::valueChanged, this, &TwelveMonthWindow::refresh);
    connect(undoButton, &QPushButton::clicked, this, &TwelveMonthWindow::undo);
    connect(allButton, &QPushButton::clicked, this, &TwelveMonthWindow::assignChosenToAll);
    connect(previewButton, &QPushButton::clicked, this, &TwelveMonthWindow::previewCursorMonth);
    connect(printButton, &QPushButton::clicked, this, &TwelveMonthWindow::printAll);
    connect(pdfButton, &QPushButton::clicked, this, &TwelveMonthWindow::saveAllAsPdf);
    connect(openButton, &QPushButton::clicked, this, &TwelveMonthWindow::openDocument);
    connect(saveButton, &QPushButton::clicked, this, &TwelveMonthWindow::saveDocument);
    connect(coverBox, &QCheckBox::toggled, this, &TwelveMonthWindow::refresh);
    connect(hangingBox, &QCheckBox::toggled, this, &TwelveMonthWindow::refresh);
    for (QComboBox *box : {styleBox, paperBox, orientationBox, weekStartBox})
        connect(box, &QComboBox::currentIndexChanged, this, &TwelveMonthWindow::refresh);
    connect(bleedBox, &QDoubleSpinBox::valueChanged, this, &TwelveMonthWindow::refresh);
    connect(pagePreview, &WallPagePreview::cropMoved, this, [this](QPointF crop) {
        m_crops[static_cast<std::size_t>(m_assignment.cursor())] = crop;
        refreshPage();
    });
    m_crops.fill(QPointF(0.5, 0.5));
    // The calendar worked on last comes back as it was left.
    const QString last = services.settings ? services.settings->lastCalendar() : QString();
    if (!last.isEmpty() && QFileInfo::exists(last))
        openDocumentAt(last, true);
    refresh();
}

TwelveMonthWindow::~TwelveMonthWindow() = default;

TwelveMonthPlan TwelveMonthWindow::plan() const
{
    TwelveMonthPlan plan;
    plan.year = yearBox->value();
    plan.startMonth = startMonthBox->value();
    plan.cover = coverBox->isChecked();
    plan.look = m_look();
    plan.look.style = CalendarStyle(styleBox->currentData().toInt());
    plan.paperMm = paperSizeByName(paperBox->currentText().toStdString()).value_or(QSizeF(210, 297));
    plan.landscape = orientationBox->currentIndex() == 1;
    plan.weekStart = weekStartBox->currentIndex() == 1 ? WeekStart::Monday : WeekStart::Sunday;
    plan.bleedMm = bleedBox->value();
    plan.hanging = hangingBox->isChecked();
    plan.crops = m_crops;
    plan.notes = EventsDialog::noteGroups(m_services.settings);
    return plan;
}

const EventCalendar *TwelveMonthWindow::events(const TwelveMonthPlan &plan)
{
    if (!plan.notes.events || plan.look.style != CalendarStyle::Wall)
        return nullptr;
    if (!m_events) {
        m_events = std::make_unique<EventStore>(eventsFilePath());
        std::string problem;
        if (!eventsFileExists(m_events->path()) || !m_events->load(problem))
            m_events->calendar() = EventCalendar();
    }
    return &m_events->calendar();
}

QSize TwelveMonthWindow::pictureSize(const QString &path)
{
    const auto found = m_pictureSizes.constFind(path);
    if (found != m_pictureSizes.constEnd())
        return *found;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (size.isValid() && reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    m_pictureSizes.insert(path, size);
    return size;
}

QImage TwelveMonthWindow::previewPicture(const QString &path)
{
    const auto found = m_previewPictures.constFind(path);
    if (found != m_previewPictures.constEnd())
        return *found;
    if (m_previewPictures.size() >= 4)
        m_previewPictures.clear();
    QSize own;
    const QImage picture = m_services.decoder.covering(path, kPreviewPicture, &own);
    m_previewPictures.insert(path, picture);
    return picture;
}

void TwelveMonthWindow::refreshPage()
{
    const TwelveMonthPlan p = plan();
    const bool wall = p.look.style == CalendarStyle::Wall;
    previewButton->setEnabled(!wall);
    pagePreview->setVisible(wall);
    if (!wall || !planFits(p))
        return;
    const int page = m_assignment.cursor();
    const PlannedMonth m = plannedMonth(p, page);
    const QString &path = m_assignment.pictureOf(page);
    WallOptions options;
    options.family = wallFontFamily();
    options.era = p.look.era;
    options.weekStart = p.weekStart;
    WallNotes notes;
    const QImage picture = path.isEmpty() ? QImage() : previewPicture(path);
    PageLayout layout = layoutWallMonth(wallSheetOf(p), options, m.year, m.month,
        {picture, m_crops[static_cast<std::size_t>(page)]}, wallNotesOf(p, m.year, m.month, notes, events(p)),
        wallTextMeasure(options.family));
    pagePreview->setPage(
        std::move(layout), picture.isNull() ? -1 : 0, m_crops[static_cast<std::size_t>(page)]);
}

void TwelveMonthWindow::refresh()
{
    const TwelveMonthPlan p = plan();
    for (int i = 0; i < 12; ++i) {
        QToolButton *b = monthButtons[static_cast<std::size_t>(i)];
        const PlannedMonth m = plannedMonth(p, i);
        const QString &path = m_assignment.pictureOf(i);
        // A picture that prints coarse on its month is marked there, before anything is printed.
        const double ppi = path.isEmpty() || p.look.style != CalendarStyle::Wall
            ? kLowPrintPpi
            : monthPicturePpi(p, i, pictureSize(path));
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
        } else if (b->property("picture").toString() != path || b->property("coarse").toBool() != coarse) {
            QPixmap icon = QPixmap::fromImage(m_services.decoder.thumbnail(path, kThumbnail));
            if (coarse && !icon.isNull()) {
                // The mark: a warning badge in the thumbnail's corner.
                QPainter painter(&icon);
                painter.setRenderHint(QPainter::Antialiasing);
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
            b->setIcon(QIcon(icon));
        }
        b->setProperty("picture", path);
        b->setProperty("coarse", coarse);
        b->setChecked(i == m_assignment.cursor());
    }
    undoButton->setEnabled(m_assignment.canUndo());
    refreshPage();
    emit assignmentChanged();
}

void TwelveMonthWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        emit openChanged();
}

void TwelveMonthWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        emit openChanged();
}

void TwelveMonthWindow::assignPicture(const QString &path)
{
    m_assignment.assign(path);
    refresh();
}

void TwelveMonthWindow::assignChosenToAll()
{
    const QString path = m_chosenPath();
    if (path.isEmpty()) {
        m_services.messages.show(
            this, MessageIcon::Information, QStringLiteral("メイン画面で画像を１枚選んでください。"), kTitle);
        return;
    }
    m_assignment.assignToAll(path);
    refresh();
}

void TwelveMonthWindow::undo()
{
    m_assignment.undo();
    refresh();
}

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

void TwelveMonthWindow::previewCursorMonth()
{
    const int page = m_assignment.cursor();
    const QString path = m_assignment.pictureOf(page);
    const QImage picture = path.isEmpty() ? QImage() : m_services.decoder.full(path);
    if (picture.isNull()) {
        m_services.messages.show(
            this, MessageIcon::Information, QStringLiteral("この月の画像がないか、読み込めません。"), kTitle);
        return;
    }
    const TwelveMonthPlan p = plan();
    const PlannedMonth m = plannedMonth(p, page);
    if (!calendarFits(CalendarKind::Month, m.year, m.month))
        return;
    m_services.preview.window().pictureHolder().setPicture(picture);
    MonthTable table;
    PreviewCommand command(m_services.preview, m_services.screen, m_services.state, table);
    command.setLook(p.look);
    command.prepare(CalendarKind::Month, m.year, m.month);
    m_services.preview.window().showModal();
    m_afterPreview();
}

bool TwelveMonthWindow::runJob(PrinterSurface &printer)
{
    const TwelveMonthPlan p = plan();
    QStringList paths;
    std::array<int, 12> sourceOf {};
    for (int i = 0; i < 12; ++i) {
        const QString &path = m_assignment.pictureOf(i);
        qsizetype known = p.look.style == CalendarStyle::Wall ? paths.indexOf(path) : -1;
        if (known < 0) {
            known = paths.size();
            paths << path;
        }
        sourceOf[static_cast<std::size_t>(i)] = static_cast<int>(known);
    }
    PicturePrefetch prefetch(m_services.decoder, paths, QSize(kPageSide, kPageSide));
    TwelveMonthCommand command(printer, p);
    command.setSources(sourceOf);
    command.setEvents(events(p));
    return command.run([&prefetch](int source) { return prefetch.take(source); });
}

void TwelveMonthWindow::saveDocument()
{
    if (!m_services.saveDialog)
        return;
    const TwelveMonthPlan p = plan();
    const QString suggested = !m_documentPath.isEmpty()
        ? m_documentPath
        : QDir::home().filePath(
            QStringLiteral("カレンダー%1年%2月から.solnea-calendar").arg(p.year).arg(p.startMonth));
    const QString path = m_services.saveDialog->askCalendarPath(this, suggested, true);
    if (path.isEmpty())
        return;
    CalendarDocument doc;
    doc.plan = p;
    for (int i = 0; i < 12; ++i)
        doc.pictures[static_cast<std::size_t>(i)] = m_assignment.pictureOf(i);
    QString problem;
    if (!doc.write(path, &problem)) {
        m_services.messages.show(this, MessageIcon::Warning, problem, kTitle);
        return;
    }
    m_documentPath = path;
    if (m_services.settings) {
        m_services.settings->setLastCalendar(path);
        m_services.settings->saveTellingOnce();
    }
}

void TwelveMonthWindow::openDocument()
{
    if (!m_services.saveDialog)
        return;
    const QString path = m_services.saveDialog->askCalendarPath(
        this, m_documentPath.isEmpty() ? QDir::homePath() : m_documentPath, false);
    if (!path.isEmpty())
        openDocumentAt(path, false);
}

bool TwelveMonthWindow::openDocumentAt(const QString &path, bool quiet)
{
    QString problem;
    const auto doc = CalendarDocument::read(path, &problem);
    if (!doc) {
        if (!quiet)
            m_services.messages.show(this, MessageIcon::Warning, problem, kTitle);
        return false;
    }
    const TwelveMonthPlan &p = doc->plan;
    const QSignalBlocker blockers[]
        = {QSignalBlocker(yearBox), QSignalBlocker(startMonthBox), QSignalBlocker(coverBox),
            QSignalBlocker(styleBox), QSignalBlocker(paperBox), QSignalBlocker(orientationBox),
            QSignalBlocker(weekStartBox), QSignalBlocker(bleedBox), QSignalBlocker(hangingBox)};
    yearBox->setValue(p.year);
    startMonthBox->setValue(p.startMonth);
    coverBox->setChecked(p.cover);
    styleBox->setCurrentIndex(std::max(0, styleBox->findData(int(p.look.style))));
    paperBox->setCurrentIndex(std::max(0, paperBox->findText(paperName(p.paperMm))));
    orientationBox->setCurrentIndex(p.landscape ? 1 : 0);
    weekStartBox->setCurrentIndex(p.weekStart == WeekStart::Monday ? 1 : 0);
    bleedBox->setValue(p.bleedMm);
    hangingBox->setChecked(p.hanging);
    m_crops = p.crops;
    // A picture moved or deleted since is named; its month waits for a new one.
    std::array<QString, 12> pictures = doc->pictures;
    QStringList missing;
    for (QString &picture : pictures) {
        if (!picture.isEmpty() && !QFileInfo::exists(picture)) {
            if (!missing.contains(picture))
                missing << picture;
            picture.clear();
        }
    }
    m_assignment.assignEach(pictures);
    m_documentPath = path;
    if (m_services.settings) {
        m_services.settings->setLastCalendar(path);
        m_services.settings->saveTellingOnce();
    }
    refresh();
    if (!missing.isEmpty() && !quiet)
        m_services.messages.show(this, MessageIcon::Information,
            QStringLiteral("見つからない画像があります: %1").arg(missing.join(QStringLiteral("、"))), kTitle);
    return true;
}

void TwelveMonthWindow::printAll()
{
    if (!readyToPrint())
        return;
    QString problem;
    const std::unique_ptr<PrinterSurface> printer = m_services.printers.open(&problem);
    if (!printer) {
        m_services.messages.show(this, MessageIcon::Warning, problem, kTitle);
        return;
    }
    if (!runJob(*printer))
        m_services.messages.show(this, MessageIcon::Warning,
            QStringLiteral("印刷できませんでした。画像が読み込めるか、プリンターの状態を確かめてください。"),
            kTitle);
}

void TwelveMonthWindow::saveAllAsPdf()
{
    if (!readyToPrint())
        return;
    if (!m_services.saveDialog)
        return;
    const TwelveMonthPlan p = plan();
    const QString path = m_services.saveDialog->askPdfPath(
        this, QStringLiteral("カレンダー%1年%2月から.pdf").arg(p.year).arg(p.startMonth));
    if (path.isEmpty())
        return;
    QString problem;
    if (!saveAsPdf(
            path, [this](PrinterSurface &pdf) { return runJob(pdf); }, &problem))
        m_services.messages.show(this, MessageIcon::Warning, problem, kTitle);
}

} // namespace solnea
