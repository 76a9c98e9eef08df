// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/volumes.h"

#include <QComboBox>

namespace solnea {

// The drive list (driveList): the root, the home folder and the mounted volumes.
class DriveList : public QComboBox
{
    Q_OBJECT

public:
    explicit DriveList(const VolumeSource &volumes, QWidget *parent = nullptr);

    QString drive() const;
    // Shows the drive that holds path, without raising driveChosen.
    void showDriveOf(const QString &path);

signals:
    void driveChosen(); // the user chose an entry: the Change event

private:
    QList<Volume> m_volumes;
};

} // namespace solnea
