// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/drivelist.h"

#include <QDir>
#include <QSignalBlocker>

namespace solnea {

// Fills a combo box with the volumes, each entry carrying its path as data, and finds the entry
// for a given path. The volumes are read once, here, so an entry's index is also its index in
// m_volumes.
DriveList::DriveList(const VolumeSource &volumes, QWidget *parent)
    : QComboBox(parent)
    , m_volumes(volumes.volumes())
{
    for (const Volume &v : std::as_const(m_volumes))
        addItem(v.name, v.path);
    connect(this, &QComboBox::activated, this, [this] { emit driveChosen(); });
}

QString DriveList::drive() const
{
    return currentData().toString();
}

void DriveList::showDriveOf(const QString &path)
{
    int best = -1;
    qsizetype bestLength = -1;
    const QString clean = QDir::cleanPath(path);
    for (int i = 0; i < m_volumes.size(); ++i) {
        const QString root = QDir::cleanPath(m_volumes[i].path);
        const bool inside
            = clean == root || root == QLatin1String("/") || clean.startsWith(root + QLatin1Char('/'));
        // The longest root wins: /home/a/x lies in both / and /home/a and gets the latter, while
        // the added slash keeps /home/ab out of it. With no match best stays -1, which shows no
        // entry.
        if (inside && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    const QSignalBlocker blocker(this);
    setCurrentIndex(best);
}

} // namespace solnea
