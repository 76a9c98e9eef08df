// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/atomicwriter.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <string_view>

namespace solnea {

// The one writer (AtomicWriter) for the Qt part: paths as QString with raw bytes kept (see
// filename.h), reasons as QString.
class AtomicFile
{
public:
    explicit AtomicFile(const QString &path, FileAccess access = FileAccess::Shared);
    // name (bytes, no slash) inside a folder the caller opened and checked.
    AtomicFile(int folder, const QByteArray &name, FileAccess access);

    // The whole file at once: open, append, commit. Written from the caller's bytes: a copy would
    // be a second wallpaper's worth of memory.
    bool write(const QByteArray &contents)
    {
        return m_writer.write(std::string_view(contents.constData(), std::size_t(contents.size())));
    }

    bool open() { return m_writer.open(); }
    bool append(const char *data, qsizetype size) { return m_writer.append(data, std::size_t(size)); }
    bool commit() { return m_writer.commit(); }
    QString descriptorPath() const { return QString::fromStdString(m_writer.descriptorPath()); }

    void setBeforeRename(std::function<void()> hook) { m_writer.setBeforeRename(std::move(hook)); }

    // After a failure: errno of the failing call, its reason in Japanese, and the whole phrase
    // "書き込めません（reason）: path".
    int errorCode() const { return m_writer.errorCode(); }
    QString reason() const;
    QString problem() const;

private:
    QString m_path;
    AtomicWriter m_writer;
};

} // namespace solnea
