// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace solnea {

struct MainWindowServices;
class PhotoStripView;
class ThumbnailGrid;

// The twelve-month window's own photos: a folder (typed, or chosen with 参照…) and its pictures
// as the main grid reads them (the same loader, model and thumbnail cache), in a column to drag
// from. Enter or a double-click on a photo gives it to the month selected; a file that cannot be
// shown is refused with its reason.
class PhotoStrip : public QWidget
{
    Q_OBJECT

public:
    PhotoStrip(const MainWindowServices &services, QWidget *parent);
    ~PhotoStrip() override;

    // Lists the folder (once; the same folder again keeps its rows); false, after saying so,
    // when it is not a folder that can be read.
    bool showFolder(const QString &folder);
    QString folder() const { return m_folder; }
    // The photo last pressed or marked with Space; empty: none.
    QString chosen() const { return m_chosen; }
    bool loading() const;
    // The months each picture has, as the main grid's badges.
    void setMonths(const QHash<QString, QString> &months);

    PhotoStripView *view() const { return m_view; }
    QLineEdit *folderEdit() const { return m_folderEdit; }
    QPushButton *browseButton() const { return m_browse; }

signals:
    void pictureActivated(const QString &path);
    // A greyed photo was pressed or activated: trouble says why it cannot be shown.
    void pictureRefused(const QString &trouble);
    void folderShown(const QString &folder);

private:
    void browse();

    const MainWindowServices &m_services;
    QLineEdit *m_folderEdit;
    QPushButton *m_browse;
    PhotoStripView *m_view;
    QScrollBar *m_scrollBar;
    QLabel *m_progress;
    ThumbnailGrid *m_grid;
    QString m_folder;
    QString m_chosen;
};

} // namespace solnea
