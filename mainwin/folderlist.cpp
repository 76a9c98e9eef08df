#include "folderlist.h"

#include "picturefiles.h"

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
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        const QString target = item->data(kPathRole).toString();
        if (!setPath(target)) {
            fill(); // the highlight goes back to the current folder
            emit cannotEnter(target);
        }
    });
}

bool FolderList::canEnter(const QString &folder)
{
    const QFileInfo info(folder);
    return info.exists() && info.isDir() && info.isExecutable() && info.isReadable();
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

    QStringList chain; // root first, the current folder last
    for (QDir dir(m_path);;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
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

    QStringList subfolders = QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(subfolders.begin(), subfolders.end(), naturalLess);
    for (const QString &name : std::as_const(subfolders)) {
        auto *item = new QListWidgetItem(closed, QString(depth * 2, u' ') + name, this);
        item->setData(kPathRole, QDir(m_path).absoluteFilePath(name));
    }
}

} // namespace solnea
