// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/photostrip.h"

#include "mainwin/mainwindow.h"
#include "mainwin/photostripview.h"
#include "mainwin/picturelistmodel.h"
#include "mainwin/thumbnailgrid.h"
#include "platform/messagesink.h"
#include "platform/savedialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace solnea {

namespace {

// Two columns of thumbnails large enough to tell photos apart, in a strip that leaves the months
// and the page most of the window.
constexpr QSize kCell(92, 92);
// Lets a folder be typed or browsed for and shows its pictures in a two-column strip. Both ways
// end in showFolder(), which checks the folder, writes its cleaned path into the field and has the
// grid list it only when it differs from the one on show. The view reports presses and activations
// as row numbers, which the handlers turn into paths through the grid's model. A press sets the
// chosen photo, while activations and refusals leave as signals.
constexpr int kStep = 100;
constexpr int kMargin = 8;

} // namespace

// The grid is built on *m_view, so m_view must stay declared before m_grid. The services are kept
// by reference and must outlive the strip.
PhotoStrip::PhotoStrip(const MainWindowServices &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_folderEdit(new QLineEdit(this))
    , m_browse(new QPushButton(QStringLiteral("参照(&B)…"), this))
    , m_view(new PhotoStripView(kCell, kStep, kMargin, this))
    , m_scrollBar(new QScrollBar(Qt::Vertical, this))
    , m_progress(new QLabel(this))
    , m_grid(new ThumbnailGrid(
          services.decoder, services.thumbnailCache, services.memory, *m_view, kCell, nullptr, this))
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("写真のフォルダー(&I)："), this);
    label->setBuddy(m_folderEdit);
    layout->addWidget(label, 0, 0, 1, 2);
    layout->addWidget(m_folderEdit, 1, 0);
    layout->addWidget(m_browse, 1, 1, 1, 2);
    auto *hint
        = new QLabel(QStringLiteral("写真(&Q)：月へドラッグ、Enter かダブルクリックで選択中の月へ"), this);
    hint->setWordWrap(true);
    hint->setBuddy(m_view);
    layout->addWidget(hint, 2, 0, 1, 3);
    layout->addWidget(m_view, 3, 0, 1, 2);
    layout->addWidget(m_scrollBar, 3, 2);
    layout->addWidget(m_progress, 4, 0, 1, 3);
    layout->setRowStretch(3, 1);
    // 2 * 100 + 8 + 2 = 210 pixels, which holds two steps of cells; the height below is at least
    // one step and the margin, 108.
    m_view->setFixedWidth(2 * kStep + kMargin + 2);
    m_view->setMinimumHeight(kStep + kMargin);
    m_view->setSideScrollBar(m_scrollBar);
    // Keeps the keyboard focus on the photos rather than on the bar beside them.
    m_scrollBar->setFocusPolicy(Qt::NoFocus);

    m_folderEdit->setObjectName(QStringLiteral("stripFolderEdit"));
    m_folderEdit->setAccessibleName(QStringLiteral("写真のフォルダー"));
    m_folderEdit->setToolTip(QStringLiteral("フォルダーの場所を入力して Enter"));
    m_browse->setObjectName(QStringLiteral("stripBrowseButton"));
    m_browse->setToolTip(QStringLiteral("写真のフォルダーを選びます"));
    m_view->setObjectName(QStringLiteral("photoStrip"));
    m_view->setAccessibleName(QStringLiteral("写真の一覧"));
    m_scrollBar->setObjectName(QStringLiteral("photoStripScrollBar"));
    m_progress->setObjectName(QStringLiteral("stripProgress"));

    // After a refusal the field goes back to the folder still on show, or to empty when none has
    // been shown yet.
    connect(m_folderEdit, &QLineEdit::returnPressed, this, [this] {
        if (!showFolder(m_folderEdit->text().trimmed()))
            m_folderEdit->setText(QDir::toNativeSeparators(m_folder));
    });
    connect(m_browse, &QPushButton::clicked, this, &PhotoStrip::browse);
    connect(m_grid, &ThumbnailGrid::progressChanged, m_progress, &QLabel::setText);
    connect(m_view, &ThumbnailView::chooseRequested, this, [this](int row) {
        PictureListModel &model = m_grid->model();
        // Marked before the state is looked at, so an unreadable photo becomes current too; it
        // does not replace m_chosen, though.
        m_view->markCurrent(model.index(row));
        if (model.state(row) == PictureListModel::ThumbnailState::Unreadable) {
            emit pictureRefused(model.trouble(row));
            return;
        }
        m_chosen = model.path(row);
        model.setChosen(m_chosen);
    });
    connect(m_view, &ThumbnailView::previewRequested, this, [this](int row) {
        const PictureListModel &model = m_grid->model();
        if (model.state(row) == PictureListModel::ThumbnailState::Unreadable)
            emit pictureRefused(model.trouble(row));
        else
            emit pictureActivated(model.path(row));
    });
}

PhotoStrip::~PhotoStrip() = default;

bool PhotoStrip::showFolder(const QString &folder)
{
    // The field shows native separators, so they are turned back before the path is looked up.
    const QFileInfo info(QDir::fromNativeSeparators(folder));
    if (!info.isDir() || !info.isReadable()) {
        // exists() picks the advice: a path that is there but refused is a file or may not be
        // read, the other is simply missing.
        m_services.messages.explain(window(), MessageIcon::Warning,
            QStringLiteral("このフォルダーは開けません。\n%1").arg(folder),
            info.exists()
                ? QStringLiteral(
                    "読み取りが許されていないか、フォルダーではありません。別のフォルダーを選んでください。")
                : QStringLiteral("そのフォルダーはありません。場所を確かめるか、参照… で選んでください。"),
            QStringLiteral("ソルネア"));
        return false;
    }
    // Cleaned so that different spellings compare equal below: /photos/a/../b/ and /photos/b both
    // become /photos/b.
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    m_folderEdit->setText(QDir::toNativeSeparators(path));
    if (path == m_folder)
        return true;
    // Set before folderShown goes out, so a receiver that asks folder() gets the new one. The old
    // choice is cleared because it belonged to the previous folder.
    m_folder = path;
    m_chosen.clear();
    m_grid->show(path);
    emit folderShown(path);
    return true;
}

bool PhotoStrip::loading() const
{
    return m_grid->loading();
}

void PhotoStrip::setMonths(const QHash<QString, QString> &months)
{
    m_grid->model().setMonths(months);
}

void PhotoStrip::browse()
{
    // Without a dialog service the button does nothing.
    if (!m_services.saveDialog)
        return;
    // Starts in the home folder until a folder has been shown.
    const QString chosen
        = m_services.saveDialog->askFolder(window(), m_folder.isEmpty() ? QDir::homePath() : m_folder);
    // An empty answer leaves the present folder as it is.
    if (!chosen.isEmpty())
        showFolder(chosen);
}

} // namespace solnea
