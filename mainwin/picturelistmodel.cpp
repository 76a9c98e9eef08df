// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/picturelistmodel.h"

#include <QFileInfo>

#include <algorithm>

namespace solnea {

// Holds one row for each picture file and serves its name, path, thumbnail and state to views.
// Thumbnails arrive through setThumbnail() and are held only inside the range given to
// setKeptRows(); elsewhere the row becomes Dropped and keeps no image. m_held counts the Shown
// rows, so a change into or out of that state must adjust it. Months and the chosen photo are
// matched by path, not stored in the rows, and so outlast setFiles().
PictureListModel::PictureListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

int PictureListModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PictureListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row &r = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return r.name;
    case Qt::ToolTipRole:
        return r.trouble.isEmpty() ? r.path : QStringLiteral("%1\n%2").arg(r.path, r.trouble);
    case Qt::AccessibleTextRole: {
        const QString months = m_months.value(r.path);
        // An unreadable photo is announced as such even when it has months.
        if (r.state == ThumbnailState::Unreadable)
            return QStringLiteral("%1（表示できない画像）").arg(r.name);
        return months.isEmpty() ? r.name : QStringLiteral("%1（%2）").arg(r.name, months);
    }
    case Qt::DecorationRole:
    case ThumbnailRole:
        return r.picture;
    case PathRole:
        return r.path;
    case StateRole:
        return int(r.state);
    case MonthsRole:
        return m_months.value(r.path);
    case ChosenRole:
        return !m_chosen.isEmpty() && r.path == m_chosen;
    default:
        return {};
    }
}

Qt::ItemFlags PictureListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

void PictureListModel::setFiles(const QStringList &files)
{
    beginResetModel();
    m_rows.clear();
    m_held = 0;
    m_rows.reserve(std::size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString &path = files[i];
        // The name is what follows the last slash; without one, -1 + 1 = 0 keeps the whole text.
        // The file number rises with the row, which the search in rowOfFile() depends on.
        m_rows.push_back(
            {path, path.mid(path.lastIndexOf(u'/') + 1), int(i), {}, ThumbnailState::Waiting, {}});
    }
    endResetModel();
}

// A binary search by file number; -1 when no row has it.
int PictureListModel::rowOfFile(int file) const
{
    const auto at = std::lower_bound(
        m_rows.begin(), m_rows.end(), file, [](const Row &r, int f) { return r.file < f; });
    return at != m_rows.end() && at->file == file ? int(at - m_rows.begin()) : -1;
}

int PictureListModel::rowOfPath(const QString &path) const
{
    if (path.isEmpty())
        return -1;
    const auto at = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row &r) { return r.path == path; });
    return at != m_rows.end() ? int(at - m_rows.begin()) : -1;
}

void PictureListModel::changed(int row, const QList<int> &roles)
{
    const QModelIndex i = index(row);
    emit dataChanged(i, i, roles);
}

// The row must exist, as it is used unchecked. A picture for a row outside the kept range, whose
// ends are both included, is let go at once.
void PictureListModel::setThumbnail(int row, const QImage &picture)
{
    Row &r = m_rows[std::size_t(row)];
    const bool kept = row >= m_keptFirst && row <= m_keptLast;
    // Only a change of state counts: a new picture for a row already Shown leaves m_held alone.
    if (kept && r.state != ThumbnailState::Shown)
        ++m_held;
    else if (!kept && r.state == ThumbnailState::Shown)
        --m_held;
    r.picture = kept ? picture : QImage();
    r.state = kept ? ThumbnailState::Shown : ThumbnailState::Dropped;
    r.trouble.clear();
    changed(row, {Qt::DecorationRole, ThumbnailRole, StateRole, Qt::ToolTipRole});
}

void PictureListModel::dropThumbnail(int row)
{
    Row &r = m_rows[std::size_t(row)];
    // Waiting and Unreadable rows keep their state, and an unreadable one its reason.
    if (r.state != ThumbnailState::Shown)
        return;
    r.picture = QImage();
    r.state = ThumbnailState::Dropped;
    --m_held;
    changed(row, {Qt::DecorationRole, ThumbnailRole, StateRole});
}

void PictureListModel::setKeptRows(int first, int last)
{
    // Stored even when nothing is held, because setThumbnail() goes by this range for pictures
    // still to come.
    m_keptFirst = first;
    m_keptLast = last;
    if (m_held == 0)
        return;
    const int rows = rowCount();
    // With ten rows and 3 to 6 kept, this drops 0 to 2 and the next loop 7 to 9.
    for (int k = 0; k < qMin(first, rows); ++k)
        dropThumbnail(k);
    // Comparing last with the row count first keeps last + 1 from overflowing; a last of -1 starts
    // at 0 and drops every row.
    for (int k = last >= rows ? rows : qMax(0, last + 1); k < rows; ++k)
        dropThumbnail(k);
}

void PictureListModel::setUnreadable(int row, const QString &trouble)
{
    Row &r = m_rows[std::size_t(row)];
    // Counted off before the state is overwritten, since the old state decides it.
    if (r.state == ThumbnailState::Shown)
        --m_held;
    r.picture = QImage();
    r.state = ThumbnailState::Unreadable;
    r.trouble = trouble;
    changed(row, {Qt::DecorationRole, ThumbnailRole, StateRole, Qt::ToolTipRole});
}

void PictureListModel::setMonths(const QHash<QString, QString> &months)
{
    if (months == m_months)
        return;
    m_months = months;
    // Any row's text may have changed, so all are announced; an empty list has no index to
    // announce.
    if (!m_rows.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {MonthsRole, Qt::AccessibleTextRole});
}

void PictureListModel::setChosen(const QString &path)
{
    if (path == m_chosen)
        return;
    // The old row has to be found before m_chosen is overwritten, or its mark would stay painted.
    const int before = rowOfPath(m_chosen);
    // Set before the signals, since views may read ChosenRole while handling them. A path not in
    // the list is remembered too, and marks its row if setFiles() brings it later.
    m_chosen = path;
    if (before >= 0)
        changed(before, {ChosenRole});
    if (const int now = rowOfPath(path); now >= 0)
        changed(now, {ChosenRole});
}

} // namespace solnea
