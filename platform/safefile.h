// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/readonlyfile.h"

#include <QString>

#include <memory>

class QFile;

namespace solnea {

// A file opened to be read as what it is (see ReadOnlyFile, which decides), as a QFile.
class SafeFile
{
public:
    using Links = ReadOnlyFile::Links;
    using Failure = ReadOnlyFile::Failure;
    using Options = ReadOnlyFile::Options;

    SafeFile() = default;
    SafeFile(SafeFile &&) noexcept;
    SafeFile &operator=(SafeFile &&) noexcept;
    ~SafeFile();

    // The name's exact bytes are opened (see filename.h); nothing is guessed from its suffix.
    static SafeFile open(const QString &path, const Options &options);
    static SafeFile open(const QString &path) { return open(path, Options {}); }
    // name (bytes, no slash) inside the folder open as the descriptor folder.
    static SafeFile openAt(int folder, const QByteArray &name, const Options &options);

    bool isOpen() const { return m_device != nullptr; }
    // Open for reading at its start; owned by this object (or taken with takeDevice()).
    QFile *device() const { return m_device.get(); }
    std::unique_ptr<QFile> takeDevice();
    qint64 size() const { return m_size; }
    Failure failure() const { return m_opened.failure(); }
    // errno of the failing call when failure() is System.
    int systemError() const { return m_opened.systemError(); }
    // Why the file was refused, in Japanese ("名前付きパイプで、通常のファイルではありません").
    QString reason() const;

private:
    std::unique_ptr<QFile> m_device;
    qint64 m_size = 0;
    ReadOnlyFile m_opened; // its descriptor moved into m_device; kept for why it failed
};

} // namespace solnea
