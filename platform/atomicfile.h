#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace solnea {

// Replaces a whole file so that readers see the old contents or the new, never a part: the data
// goes to a new file in the same folder, every write, the sync to disk and the close are
// checked, and only then is it renamed over the old name. On any error the old file stays as it
// was and the new one is removed. The path may carry raw bytes (see filename.h).
class AtomicFile
{
public:
    explicit AtomicFile(QString path);

    bool write(const QByteArray &contents);
    // Runs with the new file complete but not yet renamed (tests end the process there).
    void setBeforeRename(std::function<void()> hook) { m_beforeRename = std::move(hook); }

    // After a failed write: errno of the failing call and its reason in Japanese.
    int errorCode() const { return m_error; }
    QString reason() const;

private:
    bool fail(int error, int fd, const QByteArray &temporary);

    QString m_path;
    int m_error = 0;
    std::function<void()> m_beforeRename;
};

} // namespace solnea
