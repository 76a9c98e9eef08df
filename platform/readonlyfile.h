// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace solnea {

// A file opened to be read as what it is, without Qt (the events part and the text commands use
// it; SafeFile is its face for the Qt part). open() never blocks on a FIFO or a device, never
// reads what is not a regular file, and can refuse a symbolic link at the last step of the path
// and a file larger than a cap, all decided on the open descriptor itself (fstat), so that
// nothing can be swapped in between the check and the read. Paths are bytes.
class ReadOnlyFile
{
public:
    enum class Links { Follow, Refuse };
    enum class Failure { None, System, Link, NotRegular, TooLarge };

    struct Options {
        std::int64_t maxBytes = -1; // no cap when negative
        Links links = Links::Follow;
    };

    ReadOnlyFile() = default;
    ReadOnlyFile(ReadOnlyFile &&other) noexcept;
    ReadOnlyFile &operator=(ReadOnlyFile &&other) noexcept;
    ~ReadOnlyFile();

    static ReadOnlyFile open(const std::string &path, const Options &options);
    // name (no slash) inside the folder open as the descriptor folder.
    static ReadOnlyFile openAt(int folder, const std::string &name, const Options &options);
    // Not open, failed with errno error: for a layer above whose own step after the open failed.
    static ReadOnlyFile systemFailure(int error);

    bool isOpen() const { return m_fd >= 0; }
    // Blocking again, at the file's start.
    int descriptor() const { return m_fd; }
    // The descriptor is the caller's from here on.
    int release();

    // The whole file into text; false with failure() set when it cannot be read or grows past
    // the cap meanwhile. Closes the file either way.
    bool readAll(std::string &text);

    std::int64_t size() const { return m_size; }
    std::int64_t modifiedSeconds() const { return m_modified; }
    Failure failure() const { return m_failure; }
    bool missing() const; // the name does not exist
    // errno of the failing call when failure() is System.
    int systemError() const { return m_error; }
    // Why the file was refused, in Japanese ("名前付きパイプで、通常のファイルではありません").
    std::string reason() const;
    // The same as a sentence naming the file ("PATH は名前付きパイプで、…", "PATH を開けません（…）").
    std::string message(const std::string &name) const;

private:
    void close();

    int m_fd = -1;
    std::int64_t m_size = 0;
    std::int64_t m_modified = 0;
    std::int64_t m_cap = -1;
    unsigned m_type = 0; // st_mode's file type of a file that is not regular
    Failure m_failure = Failure::None;
    int m_error = 0;
    bool m_reading = false; // the failure came after the open
};

} // namespace solnea
