// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class QFile;

namespace solnea {

// A file opened to be read as what it is. open() never blocks on a FIFO or a device, never
// reads what is not a regular file, and can refuse a symbolic link at the last step of the path
// and a file larger than a cap, all decided on the open descriptor itself (fstat), so that
// nothing can be swapped in between the check and the read.
class SafeFile
{
public:
    enum class Links { Follow, Refuse };
    enum class Failure { None, System, Link, NotRegular, TooLarge };

    struct Options {
        qint64 maxBytes = -1; // no cap when negative
        Links links = Links::Follow;
    };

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
    qint64 modifiedSeconds() const { return m_modified; }
    Failure failure() const { return m_failure; }
    // errno of the failing call when failure() is System.
    int systemError() const { return m_error; }
    // Why the file was refused, in Japanese ("名前付きパイプで、通常のファイルではありません").
    QString reason() const;

private:
    std::unique_ptr<QFile> m_device;
    qint64 m_size = 0;
    qint64 m_modified = 0;
    qint64 m_cap = -1;
    unsigned m_type = 0; // st_mode's file type of a file that is not regular
    Failure m_failure = Failure::None;
    int m_error = 0;
};

} // namespace solnea
