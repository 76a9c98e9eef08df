// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QStringList>

#include <limits>
#include <vector>

namespace solnea {

// The folder's pictures as the grid shows them: one row per file in the folder's order, with its
// thumbnail once read, the months it has in the twelve-month window and whether it is the chosen
// picture. Thumbnails far from the view may be dropped and read again; an unreadable file keeps
// its place, marked so, with the reason it cannot be shown as its tooltip.
class PictureListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        PathRole = Qt::UserRole + 1, // QString, the full path
        ThumbnailRole, // QImage, null while not in memory
        StateRole, // ThumbnailState as int
        MonthsRole, // QString such as "4月"; empty without the twelve-month window
        ChosenRole, // bool
    };
    enum class ThumbnailState { Waiting, Shown, Dropped, Unreadable };

    explicit PictureListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // A new listing: every file a row, none read yet.
    void setFiles(const QStringList &files);
    const QString &path(int row) const { return m_rows[std::size_t(row)].path; }
    // The row's index in the listing given to setFiles; rows stay in that order.
    int file(int row) const { return m_rows[std::size_t(row)].file; }
    // The row of the listing's file; -1 when it is not listed.
    int rowOfFile(int file) const;
    int rowOfPath(const QString &path) const;
    ThumbnailState state(int row) const { return m_rows[std::size_t(row)].state; }
    const QImage &thumbnail(int row) const { return m_rows[std::size_t(row)].picture; }

    // Outside the kept rows the thumbnail is not held: the row is marked dropped at once.
    void setThumbnail(int row, const QImage &picture);
    // Out of memory; the thumbnail comes back when the row is in view again.
    void dropThumbnail(int row);
    // Only the thumbnails of these rows stay in memory, so that a folder of any size holds about
    // what is near the view; the others are dropped now and as they arrive. All rows by default.
    void setKeptRows(int first, int last);
    // The file cannot be shown; trouble says why, in the words of the message that tells it.
    void setUnreadable(int row, const QString &trouble);
    // Why the row cannot be shown; empty for a readable one.
    const QString &trouble(int row) const { return m_rows[std::size_t(row)].trouble; }
    // Badge texts by path; empty: none.
    void setMonths(const QHash<QString, QString> &months);
    void setChosen(const QString &path);

private:
    struct Row {
        QString path;
        QString name;
        int file = 0;
        QImage picture;
        ThumbnailState state = ThumbnailState::Waiting;
        QString trouble;
    };
    void changed(int row, const QList<int> &roles);

    std::vector<Row> m_rows;
    QHash<QString, QString> m_months;
    QString m_chosen;
    int m_keptFirst = 0;
    int m_keptLast = std::numeric_limits<int>::max();
    int m_held = 0;
};

} // namespace solnea
