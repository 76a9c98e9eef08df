// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace solnea {

// Who may read a file the program writes.
enum class FileAccess {
    Shared, // what the user asked for (PDF, PNG, temp.bmp): a new file's mode under the umask, or
            // the mode of the file it replaces
    Private, // the program's own (settings, the user's dates, cache entries): 0600
};

// The program's one way to write a file, without Qt (the text commands use it too; AtomicFile is
// its face for the Qt part): readers see the old contents or the new, never a part. The data goes
// to a new file beside the target (".NAME.solnea-PID-XXXXXX", made with O_EXCL and never through
// a link, locked while it is written), every write, the sync to disk and the close are checked, and only then
// is it renamed over the name; the folder is synced after. On any error the old file stays as it was and the
// new one is removed, also when a signal ends the program; what a kill -9 left is swept at once by the next
// run's first write into that folder. A device or pipe as target (/dev/stdout) is written in one go at commit
// from an unnamed buffer. Paths are bytes.
class AtomicWriter
{
public:
    explicit AtomicWriter(std::string path, FileAccess access = FileAccess::Shared);
    // name (no slash) inside a folder the caller opened and checked, all calls relative to it, so
    // the folder cannot be swapped for another meanwhile.
    AtomicWriter(int folder, std::string name, FileAccess access);
    ~AtomicWriter(); // removes the temporary file unless committed
    AtomicWriter(const AtomicWriter &) = delete;
    AtomicWriter &operator=(const AtomicWriter &) = delete;

    // The whole file at once: open, append, commit.
    bool write(std::string_view contents);

    bool open();
    bool append(const char *data, std::size_t size);
    bool commit();
    // The open temporary file under a plain ASCII name (/proc/self/fd/N), for writers that open
    // by name but would turn bytes that are not UTF-8 into other bytes.
    std::string descriptorPath() const { return "/proc/self/fd/" + std::to_string(m_fd); }

    // Runs with the new file complete but not yet renamed (tests end the process there).
    void setBeforeRename(std::function<void()> hook) { m_beforeRename = std::move(hook); }

    // After a failure: errno of the failing call and its reason in Japanese.
    int errorCode() const { return m_error; }
    std::string reason() const;

private:
    bool fail(int error);
    void discard();

    std::string m_path;
    FileAccess m_access;
    int m_folder = -1; // -1: m_path is used as it is
    std::string m_temporary;
    int m_fd = -1;
    int m_lock = -1; // the same open file, kept past the close until the rename
    int m_slot = -1;
    bool m_direct = false;
    int m_error = 0;
    std::function<void()> m_beforeRename;
};

} // namespace solnea
