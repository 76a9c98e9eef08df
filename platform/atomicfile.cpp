// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomicfile.h"

#include "platform/filename.h"

#include <QDir>

namespace solnea {

// Adapts AtomicWriter to Qt strings: names are encoded to bytes for the writer, and m_path keeps
// the decoded form for problem(). With a folder descriptor, that text is the bare name without its
// folder.
AtomicFile::AtomicFile(const QString &path, FileAccess access)
    : m_path(path)
    , m_writer(encodeFileName(path).toStdString(), access)
{ }

AtomicFile::AtomicFile(int folder, const QByteArray &name, FileAccess access)
    : m_path(decodeFileName(name))
    , m_writer(folder, name.toStdString(), access)
{ }

QString AtomicFile::reason() const
{
    return QString::fromStdString(m_writer.reason());
}

QString AtomicFile::problem() const
{
    return QStringLiteral("書き込めません（%1）: %2").arg(reason(), QDir::toNativeSeparators(m_path));
}

} // namespace solnea
