#include "twelvemonthwindow.h"

#include "clock.h"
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
#include <QEventLoop>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace solnea {

namespace {

const QString kTitle = QStringLiteral("ソルネア");
const QSize kThumbnail(72, 54);
// An A4 page's short side at print detail: what each picture is decoded to cover.
constexpr int kPageSide = 1984;

template<typename W> W *named(W *widget, const char *name, const QString &accessible = {})
{
    widget->setObjectName(QLatin1String(name));
    if (!accessible.isEmpty())
        widget->setAccessibleName(accessible);
    return widget;
}

// The result of work run on the pool, waited for with the window's events running.
template<typename T> T awaited(QFuture<T> future)
{
    QFutureWatcher<T> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<T>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
    return future.result();
}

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
    m_yearBox = named(new QSpinBox(this), "yearBox");
    m_yearBox->setRange(1, 5879608);
    m_yearBox->setValue(services.clock.today().year());
    m_startMonthBox = named(new QSpinBox(this), "startMonthBox");
    m_startMonthBox->setRange(1, 12);
    auto *yearLabel = new QLabel(QStringLiteral("年(&N)："), this);
    yearLabel->setBuddy(m_yearBox);
    auto *startLabel = new QLabel(QStringLiteral("開始月(&G)："), this);
    startLabel->setBuddy(m_startMonthBox);
    settings->addWidget(yearLabel);
    settings->addWidget(m_yearBox);
    settings->addWidget(startLabel);
    settings->addWidget(m_startMonthBox);
    m_coverBox = named(new QCheckBox(QStringLiteral("表紙（1年分）を付ける(&K)"), this), "coverBox");
    settings->addWidget(m_coverBox);
    settings->addStretch();
    column->addLayout(settings);
    column->addWidget(new QLabel(QStringLiteral("メイン画面で画像をクリックすると、選択中の月から順に割り当て"
                                                "ます。月をクリックすると、その月を選択します。"),
        this));

    auto *grid = new QGridLayout;
    for (int i = 0; i < 12; ++i) {
        QToolButton *b = named(new QToolButton(this), QByteArray("monthButton" + QByteArray::number(i)));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(kThumbnail);
        b->setMinimumSize(kThumbnail + QSize(16, 28));
        grid->addWidget(b, i / 6, i % 6);
        m_monthButtons[std::size_t(i)] = b;
        connect(b, &QToolButton::clicked, this, [this, i] {
            m_assignment.moveCursor(i);
            refresh();
        });
    }
    column->addLayout(grid);

    auto *commands = new QHBoxLayout;
    m_undoButton = named(new QPushButton(QStringLiteral("元に戻す(&U)"), this), "undoButton");
    m_allButton = named(new QPushButton(QStringLiteral("全部の月にこの画像(&A)"), this), "allButton");
    m_allButton->setToolTip(QStringLiteral("メイン画面で選んでいる画像を12か月すべてに使います"));
    m_previewButton = named(new QPushButton(QStringLiteral("プレビュー(&V)"), this), "previewButton");
    m_printButton = named(new QPushButton(QStringLiteral("12ページ印刷(&P)"), this), "printButton");
    m_pdfButton = named(new QPushButton(QStringLiteral("PDFに保存(&D)…"), this), "pdfButton");
    for (QPushButton *b : {m_undoButton, m_allButton, m_previewButton, m_printButton, m_pdfButton})
        commands->addWidget(b);
    column->addLayout(commands);

    connect(m_yearBox, &QSpinBox::valueChanged, this, &TwelveMonthWindow::refresh);
    connect(m_startMonthBox, &QSpinBox::valueChanged, this, &TwelveMonthWindow::refresh);
    connect(m_undoButton, &QPushButton::clicked, this, &TwelveMonthWindow::undo);
    connect(m_allButton, &QPushButton::clicked, this, &TwelveMonthWindow::assignChosenToAll);
    connect(m_previewButton, &QPushButton::clicked, this, &TwelveMonthWindow::previewCursorMonth);
    connect(m_printButton, &QPushButton::clicked, this, &TwelveMonthWindow::printAll);
    connect(m_pdfButton, &QPushButton::clicked, this, &TwelveMonthWindow::saveAllAsPdf);
    refresh();
}

TwelveMonthWindow::~TwelveMonthWindow()
{
    // Their decodes go through the services, which may go after this window.
    for (auto *watcher : findChildren<QFutureWatcher<QImage> *>())
        watcher->waitForFinished();
}

TwelveMonthPlan TwelveMonthWindow::plan() const
{
    TwelveMonthPlan plan;
    plan.year = m_yearBox->value();
    plan.startMonth = m_startMonthBox->value();
    plan.cover = m_coverBox->isChecked();
    plan.look = m_look();
    return plan;
}

int TwelveMonthWindow::startMonth() const
{
    return m_startMonthBox->value();
}

void TwelveMonthWindow::placeBeside(const QWidget &main)
{
    adjustSize();
    const QRect mine = main.frameGeometry();
    const QRect free = main.screen() ? main.screen()->availableGeometry() : mine;
    const QSize size = frameGeometry().size();
    const int gap = 8;
    QPoint at(mine.right() + 1 + gap, mine.top());
    if (at.x() + size.width() > free.right() + 1)
        at.setX(mine.left() - gap - size.width());
    if (at.x() < free.left())
        at = QPoint(qBound(free.left(), mine.left(), qMax(free.left(), free.right() + 1 - size.width())),
            mine.bottom() + 1 + gap);
    at.setY(qBound(free.top(), at.y(), qMax(free.top(), free.bottom() + 1 - size.height())));
    move(at);
}

void TwelveMonthWindow::refresh()
{
    const TwelveMonthPlan p = plan();
    for (int i = 0; i < 12; ++i) {
        QToolButton *b = m_monthButtons[std::size_t(i)];
        const PlannedMonth m = plannedMonth(p, i);
        const QString &path = m_assignment.pictureOf(i);
        const QString name = path.mid(path.lastIndexOf(u'/') + 1);
        b->setText(QStringLiteral("%1年%2月").arg(m.year).arg(m.month));
        b->setToolTip(path.isEmpty() ? QStringLiteral("画像がまだありません") : path);
        b->setAccessibleName(path.isEmpty() ? b->text() : QStringLiteral("%1 %2").arg(b->text(), name));
        b->setChecked(i == m_assignment.cursor());
        showIcon(i);
    }
    m_undoButton->setEnabled(m_assignment.canUndo());
    emit assignmentChanged();
}

void TwelveMonthWindow::showIcon(int page)
{
    QToolButton *b = m_monthButtons[std::size_t(page)];
    const QString &path = m_assignment.pictureOf(page);
    if (path.isEmpty()) {
        b->setIcon(QIcon());
        return;
    }
    if (const auto known = m_icons.constFind(path); known != m_icons.cend()) {
        b->setIcon(known->isNull() ? QIcon() : QIcon(QPixmap::fromImage(*known)));
        return;
    }
    b->setIcon(QIcon());
    m_icons.insert(path, QImage());
    const PictureDecoder &decoder = m_services.decoder;
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, path] {
        watcher->deleteLater();
        m_icons.insert(path, watcher->result());
        for (int i = 0; i < 12; ++i) {
            if (m_assignment.pictureOf(i) == path)
                showIcon(i);
        }
    });
    watcher->setFuture(QtConcurrent::run([&decoder, path] { return decoder.thumbnail(path, kThumbnail); }));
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

void TwelveMonthWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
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

void TwelveMonthWindow::exclusively(const std::function<void()> &command)
{
    if (m_busy)
        return;
    m_busy = true;
    for (QPushButton *b : {m_previewButton, m_printButton, m_pdfButton})
        b->setEnabled(false);
    const QPointer<TwelveMonthWindow> self(this);
    const auto done = qScopeGuard([self] {
        if (!self)
            return;
        self->m_busy = false;
        for (QPushButton *b : {self->m_previewButton, self->m_printButton, self->m_pdfButton})
            b->setEnabled(true);
    });
    command();
}

void TwelveMonthWindow::previewCursorMonth()
{
    exclusively([this] {
        const int page = m_assignment.cursor();
        const QString path = m_assignment.pictureOf(page);
        const PictureDecoder &decoder = m_services.decoder;
        const QImage picture = path.isEmpty()
            ? QImage()
            : awaited(QtConcurrent::run([&decoder, path] { return decoder.full(path); }));
        if (picture.isNull()) {
            m_services.messages.show(this, MessageIcon::Information,
                QStringLiteral("この月の画像がないか、読み込めません。"), kTitle);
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
    });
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
    exclusively([this] {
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
                QStringLiteral(
                    "印刷できませんでした。画像が読み込めるか、プリンターの状態を確かめて下さい。"),
                kTitle);
    });
}

void TwelveMonthWindow::saveAllAsPdf()
{
    exclusively([this] {
        if (!readyToPrint() || !m_services.saveDialog)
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
    });
}

} // namespace solnea
