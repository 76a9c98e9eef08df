#include "twelvemonthwindow.h"

#include "clock.h"
#include "eventfilelocation.h"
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
#include "twelvemonthcommand.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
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
    column->addLayout(grid);

    auto *commands = new QHBoxLayout;
    undoButton = new QPushButton(QStringLiteral("元に戻す"), this);
    allButton = new QPushButton(QStringLiteral("全部の月にこの画像"), this);
    allButton->setToolTip(QStringLiteral("メイン画面で選んでいる画像を12か月すべてに使います"));
    previewButton = new QPushButton(QStringLiteral("プレビュー"), this);
    printButton = new QPushButton(QStringLiteral("12ページ印刷"), this);
    pdfButton = new QPushButton(QStringLiteral("PDFに保存…"), this);
    for (QPushButton *b : {undoButton, allButton, previewButton, printButton, pdfButton})
        commands->addWidget(b);
    column->addLayout(commands);

    connect(yearBox, &QSpinBox::valueChanged, this, &TwelveMonthWindow::refresh);
    connect(startMonthBox, &QSpinBox::valueChanged, this, &TwelveMonthWindow::refresh);
    connect(undoButton, &QPushButton::clicked, this, &TwelveMonthWindow::undo);
    connect(allButton, &QPushButton::clicked, this, &TwelveMonthWindow::assignChosenToAll);
    connect(previewButton, &QPushButton::clicked, this, &TwelveMonthWindow::previewCursorMonth);
    connect(printButton, &QPushButton::clicked, this, &TwelveMonthWindow::printAll);
    connect(pdfButton, &QPushButton::clicked, this, &TwelveMonthWindow::saveAllAsPdf);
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
    plan.eventsPath = eventsFilePath();
    return plan;
}

void TwelveMonthWindow::refresh()
{
    const TwelveMonthPlan p = plan();
    for (int i = 0; i < 12; ++i) {
        QToolButton *b = monthButtons[static_cast<std::size_t>(i)];
        const PlannedMonth m = plannedMonth(p, i);
        b->setText(QStringLiteral("%1年%2月").arg(m.year).arg(m.month));
        const QString &path = m_assignment.pictureOf(i);
        b->setToolTip(path.isEmpty() ? QStringLiteral("画像がまだありません") : path);
        if (path.isEmpty()) {
            b->setIcon(QIcon());
        } else if (b->property("picture").toString() != path) {
            b->setIcon(QIcon(QPixmap::fromImage(m_services.decoder.thumbnail(path, kThumbnail))));
        }
        b->setProperty("picture", path);
        b->setChecked(i == m_assignment.cursor());
    }
    undoButton->setEnabled(m_assignment.canUndo());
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
            this, MessageIcon::Information, QStringLiteral("メイン画面で画像を１枚選んで下さい。"), kTitle);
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
            ? QStringLiteral("この年のカレンダーは作れません。年を指定し直して下さい。")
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
    QStringList paths;
    for (int i = 0; i < 12; ++i)
        paths << m_assignment.pictureOf(i);
    PicturePrefetch prefetch(m_services.decoder, paths, QSize(kPageSide, kPageSide));
    return TwelveMonthCommand(printer, plan()).run([&prefetch](int month) { return prefetch.take(month); });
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
            QStringLiteral("印刷できませんでした。画像が読み込めるか、プリンターの状態を確かめて下さい。"),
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
