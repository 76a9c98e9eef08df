// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>

namespace solnea {

// The folder list (folderList): the current folder's ancestors from the root, the folder itself, then
// its subfolders. Opening an entry (a click or Enter) makes it the current folder.
class FolderList : public QListWidget
{
    Q_OBJECT

public:
    explicit FolderList(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // Moves to folder; false, with the path unchanged, when it cannot be entered and listed.
    bool setPath(const QString &folder);

    static bool canEnter(const QString &folder);

signals:
    void pathChanged(); // the Change event
    void cannotEnter(const QString &path); // an opened entry could not be entered

private:
    void fill();

    QString m_path;
};

} // namespace solnea
