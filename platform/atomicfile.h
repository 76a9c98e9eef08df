#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace solnea {

// Who may read a file the program writes.
enum class FileAccess {
    Shared, // what the user asked for (PDF, PNG, temp.bmp): a new file's mode under the umask, or
            // the mode of the file it replaces
    Private, // the program's own (settings): 0600
};

// The program's one way to write a file: readers see the old contents or the new, never a part.
// The data goes to a new file beside the target (".NAME.solnea-XXXXXX", made with O_EXCL and
// never through a link), every write, the sync to disk and the close are checked, and only then
// is it renamed over the name; the folder is synced after. On any error the old file stays as it
// was and the new one is removed, also when a signal ends the program; what a kill -9 left is
// swept by the next write into that folder. A device or pipe as target (/dev/stdout) is
// written in one go at commit from an unnamed buffer. Paths may carry raw bytes (filename.h).
class AtomicFile
{
public:
    explicit AtomicFile(QString path, FileAccess access = FileAccess::Shared);
    // name (bytes, no slash) inside a folder the caller opened and checked, all calls relative to
    // it, so the folder cannot be swapped for another meanwhile.
    AtomicFile(int folder, const QByteArray &name, FileAccess access);
    ~AtomicFile(); // removes the temporary file unless committed
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // The whole file at once: open, append, commit.
    bool write(const QByteArray &contents);

    bool open();
    bool append(const char *data, qsizetype size);
    bool commit();
    // The open temporary file under a plain ASCII name (/proc/self/fd/N), for writers that open
    // by name but would turn bytes that are not UTF-8 into other bytes.
    QString descriptorPath() const;

    // Entries that are made again when they are lost or cut (thumbnails) skip the sync to disk.
    void setSyncToDisk(bool sync) { m_sync = sync; }
    // Runs with the new file complete but not yet renamed (tests end the process there).
    void setBeforeRename(std::function<void()> hook) { m_beforeRename = std::move(hook); }

    // After a failure: errno of the failing call, its reason in Japanese, and the whole phrase
    // "書き込めません（reason）: path".
    int errorCode() const { return m_error; }
    QString reason() const;
    QString problem() const;

private:
    bool fail(int error);
    void discard();

    QString m_path;
    FileAccess m_access;
    int m_folder = -1; // AT_FDCWD-like: -1 means the target path is used as it is
    QByteArray m_name;
    QByteArray m_target;
    QByteArray m_temporary;
    int m_fd = -1;
    int m_slot = -1;
    bool m_direct = false;
    bool m_sync = true;
    int m_error = 0;
    std::function<void()> m_beforeRename;
};

} // namespace solnea
