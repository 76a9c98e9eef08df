// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace solnea {

// The hidden file list (fileList): it is never shown and its list never read; setting its path to
// a new folder raises pathChanged, which runs the thumbnail rebuild.
class FileListTrigger : public QObject
{
    Q_OBJECT

public:
    explicit FileListTrigger(QObject *parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString &path);

signals:
    void pathChanged();

private:
    QString m_path;
};

} // namespace solnea
