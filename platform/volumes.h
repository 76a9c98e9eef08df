// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace solnea {

// A place the drive list offers: the root, the home folder, each mounted real volume.
struct Volume {
    QString name;
    QString path;
    friend bool operator==(const Volume &, const Volume &) = default;
};

class VolumeSource
{
public:
    virtual ~VolumeSource() = default;
    virtual QList<Volume> volumes() const = 0;
};

class MountedVolumes final : public VolumeSource
{
public:
    QList<Volume> volumes() const override;
};

// Whether a file system type is a kernel pseudo file system rather than storage.
bool isPseudoFileSystem(const QByteArray &type);

} // namespace solnea
