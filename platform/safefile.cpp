// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/safefile.h"

#include "platform/filename.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>

namespace solnea {

// Opens a file through ReadOnlyFile and hands the descriptor to a QFile, so the checks and the
// later reading concern the same open file; on failure m_device stays null and m_opened keeps the
// reason.
SafeFile::SafeFile(SafeFile &&) noexcept = default;
SafeFile &SafeFile::operator=(SafeFile &&) noexcept = default;
SafeFile::~SafeFile() = default;

SafeFile SafeFile::open(const QString &path, const Options &options)
{
    return openAt(AT_FDCWD, encodeFileName(path), options);
}

SafeFile SafeFile::openAt(int folder, const QByteArray &name, const Options &options)
{
    SafeFile result;
    result.m_opened = ReadOnlyFile::openAt(folder, name.toStdString(), options);
    if (!result.m_opened.isOpen())
        return result;
    result.m_size = result.m_opened.size();
    auto device = std::make_unique<QFile>();
    if (!device->open(result.m_opened.descriptor(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        result.m_opened = ReadOnlyFile::systemFailure(EIO);
        return result;
    }
    // AutoCloseHandle makes the QFile close the descriptor, so m_opened gives it up here: one
    // owner only.
    result.m_opened.release();
    result.m_device = std::move(device);
    return result;
}

// Afterwards isOpen() is false, while size() keeps its value.
std::unique_ptr<QFile> SafeFile::takeDevice()
{
    return std::move(m_device);
}

QString SafeFile::reason() const
{
    return QString::fromStdString(m_opened.reason());
}

} // namespace solnea
