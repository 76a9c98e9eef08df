// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/folderlist.h"

#include "platform/nativefiles.h"
#include "platform/picturenames.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>

#include <algorithm>

namespace solnea {

namespace {
constexpr int kPathRole = Qt::UserRole;
}

FolderList::FolderList(QWidget *parent)
    : QListWidget(parent)
{
    setUniformItemSizes(true);
    // A single click opens a folder, as elsewhere on the desktop; Enter opens the highlighted one.
    // The list is refilled after the click's own handling, which still uses its item.
    const auto open = [this](QListWidgetItem *item) {
        const QString target = item->data(kPathRole).toString();
        QMetaObject::invokeMethod(
            this,
            [this, target] {
                if (!setPath(target)) {
                    fill(); // the highlight goes back to the current folder
                    emit cannotEnter(target);
                }
            },
            Qt::QueuedConnection);
    };
    connect(this, &QListWidget::itemClicked, this, open);
    connect(this, &QListWidget::itemActivated, this, open);
}

bool FolderList::canEnter(const QString &folder)
{
    return canEnterFolder(folder);
}

bool FolderList::setPath(const QString &folder)
{
    if (folder.isEmpty() || !canEnter(folder))
        return false;
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (clean == m_path)
        return true;
    m_path = clean;
    fill();
    emit pathChanged();
    return true;
}

void FolderList::fill()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // Root first, the current folder last; cut from the text, so no name needs to be valid UTF-8.
    QStringList chain {QStringLiteral("/")};
    for (qsizetype slash = m_path.indexOf(u'/', 1); slash > 0 || chain.last() != m_path;
         slash = m_path.indexOf(u'/', slash + 1)) {
        chain.append(slash < 0 ? m_path : m_path.left(slash));
        if (slash < 0)
            break;
    }
    int depth = 0;
    for (const QString &p : std::as_const(chain)) {
        const QString name = p == QLatin1String("/") ? p : QFileInfo(p).fileName();
        auto *item = new QListWidgetItem(open, QString(depth * 2, u' ') + name, this);
        item->setData(kPathRole, p);
        ++depth;
    }
    setCurrentRow(count() - 1);

    // Listed by bytes: Qt's own listing leaves out names that are not valid UTF-8.
    QStringList subfolders = listFolder(m_path, EntryKind::Folders).value_or(QStringList());
    NaturalOrder().sort(subfolders);
    const QString prefix = m_path.endsWith(u'/') ? m_path : m_path + u'/';
    for (const QString &name : std::as_const(subfolders)) {
        auto *item = new QListWidgetItem(closed, QString(depth * 2, u' ') + name, this);
        item->setData(kPathRole, prefix + name);
    }
}

} // namespace solnea
