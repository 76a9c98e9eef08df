// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/previewwindow.h"

#include "drawing/previewframe.h"
#include "preview/previewsurface.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace solnea {

// Wraps a drawing surface and a menu bar in a window of fixed size that shows either the calendar
// page or a finished wallpaper. The surface holds both pictures of its state, and a null wallpaper
// means the page is showing. Menu actions leave as signals for the owner to act on, except closing
// and the way back to the page, which the window handles itself. setFrame() places everything from
// the outer frame, and closed() ends the loop in showModal().
PreviewWindow::PreviewWindow(const QMargins &frameMargins, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_frameMargins(frameMargins)
{
    // Closing the preview must not end the program, even when no other window is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    m_menuBar = new QMenuBar(this);
    // Keeps the bar inside the window on every desktop, since the layout reserves its height above
    // the surface.
    m_menuBar->setNativeMenuBar(false);
    closeAction = m_menuBar->addAction(QStringLiteral("閉じる(&X)"));
    setWallpaperAction = m_menuBar->addAction(QStringLiteral("壁紙に設定(&S)"));
    wallpaperViewAction = m_menuBar->addAction(QString());
    wallpaperViewAction->setVisible(false);
    closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    printAction = new QAction(QStringLiteral("印刷"), this);
    printAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // An action in no menu must be added to the window itself, or its shortcut wouldn't fire.
    addAction(printAction);
    connect(printAction, &QAction::triggered, this, &PreviewWindow::printRequested);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    connect(setWallpaperAction, &QAction::triggered, this, &PreviewWindow::setWallpaperRequested);
    connect(wallpaperViewAction, &QAction::triggered, this, [this] {
        // Without a wallpaper this only asks for one; the view changes when showWallpaper() is
        // called.
        if (shownWallpaper().isNull())
            emit wallpaperViewRequested();
        else
            showPage();
    });

    m_surface = new PreviewSurface(this);
    // Needs both the surface and wallpaperViewAction, so it runs after they are made; it also
    // gives the action its first text.
    showPage();
    m_menuBar->setGeometry(0, 0, width(), m_menuBar->sizeHint().height());
    m_surface->move(0, m_menuBar->height());
}

PreviewWindow::~PreviewWindow() = default;

QMargins PreviewWindow::decorationMargins() const
{
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    // The inclusive right and bottom edges cancel out in the subtraction. Before the window has a
    // frame both rectangles are equal, all four margins are 0, and the expected ones are returned
    // instead.
    const QMargins seen(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
        frame.bottom() - inner.bottom());
    return seen.isNull() ? m_frameMargins : seen;
}

void PreviewWindow::setFrame(const QRect &frame)
{
    const QMargins m = decorationMargins();
    // An 800×600 frame with margins of 4 left, right and below and 30 above leaves 792×566; a
    // frame smaller than its decorations still gives 1 pixel.
    const QSize client(
        qMax(1, frame.width() - m.left() - m.right()), qMax(1, frame.height() - m.top() - m.bottom()));
    setFixedSize(client); // a fixed border: the user cannot resize the window
    // move() places the outer frame, not the client area, so the decorations need no correction
    // here.
    move(frame.topLeft());
    const int menuHeight = menuBarHeight();
    m_menuBar->setGeometry(0, 0, client.width(), menuHeight);
    m_surface->move(0, menuHeight);
    m_surface->setAreaSize(previewInnerSize(frame, m, menuHeight));
}

int PreviewWindow::menuBarHeight() const
{
    // The size hint is known before the window is shown, when the frame has to be worked out.
    return m_menuBar->sizeHint().height();
}

void PreviewWindow::expectFrameMargins(const QMargins &margins)
{
    m_frameMargins = margins;
}

int PreviewWindow::innerWidth() const
{
    return m_surface->width();
}

int PreviewWindow::innerHeight() const
{
    return m_surface->height();
}

void PreviewWindow::setPage(PageLayout page)
{
    m_surface->setPage(std::move(page));
}

const PageLayout &PreviewWindow::page() const
{
    return m_surface->page();
}

void PreviewWindow::showWallpaper(const QImage &picture)
{
    // The surface keeps its page beneath the wallpaper, so showPage() needs no new layout.
    m_surface->setPicture(picture);
    setWindowTitle(QStringLiteral("壁紙イメージ（%1×%2）").arg(picture.width()).arg(picture.height()));
    wallpaperViewAction->setText(QStringLiteral("印刷の見え方(&P)"));
}

void PreviewWindow::showPage()
{
    m_surface->setPicture(QImage());
    setWindowTitle(QStringLiteral("印刷イメージ"));
    // The text names the view a click leads to, not the one on show.
    wallpaperViewAction->setText(QStringLiteral("壁紙の見え方(&W)"));
}

const QImage &PreviewWindow::shownWallpaper() const
{
    return m_surface->picture();
}

QImage PreviewWindow::renderInnerArea() const
{
    return m_surface->render();
}

void PreviewWindow::showModal()
{
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // Connected before show(), so that no close can be missed and leave the loop running.
    connect(this, &PreviewWindow::closed, &loop, &QEventLoop::quit);
    show();
    loop.exec(); // the window may be gone once this returns
}

void PreviewWindow::showNote(const QString &text)
{
    // The first note creates the label; later ones reuse it.
    auto *label = qobject_cast<QLabel *>(m_menuBar->cornerWidget());
    if (!label) {
        label = new QLabel(m_menuBar);
        label->setObjectName(QStringLiteral("wallpaperStatus"));
        label->setContentsMargins(8, 0, 8, 0);
        m_menuBar->setCornerWidget(label);
    }
    label->setText(text);
    label->show();
    // Each timer clears only its own text: with A at 0 s and B at 4 s, A's timer at 6 s finds B
    // and leaves it, and B goes at 10 s.
    QTimer::singleShot(6000, label, [label = QPointer<QLabel>(label), text] {
        if (label && label->text() == text)
            label->clear();
    });
}

void PreviewWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        close(); // as 閉じる(&X)
    else
        QWidget::keyPressEvent(event);
}

void PreviewWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Emitted last, because the owner may discard the window in response.
    emit closed();
}

} // namespace solnea
