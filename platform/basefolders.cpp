// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/basefolders.h"

#include "platform/filename.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace solnea::BaseFolders {

namespace {

// Finds the user's home, config, data and cache folders. The XDG lookups share underHome(), which
// takes a variable holding an absolute path or else appends the fallback to home(). An empty
// string means there is no folder and passes through to the caller.
QString absoluteOrEmpty(const QByteArray &bytes)
{
    return bytes.startsWith('/') ? decodeFileName(bytes) : QString();
}

QString underHome(const char *variable, const char *fallback)
{
    if (const QString set = absoluteOrEmpty(qgetenv(variable)); !set.isEmpty())
        return set;
    const QString base = home();
    return base.isEmpty() ? QString() : base + QLatin1String(fallback);
}

} // namespace

QString home()
{
    if (const QString set = absoluteOrEmpty(qgetenv("HOME")); !set.isEmpty())
        return set == QLatin1String("/") ? set : QDir::cleanPath(set);
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf() gives -1 when it has no figure, hence the fixed size.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry {};
    passwd *found = nullptr;
    // An unknown user is no error to getpwuid_r(): it returns 0 and leaves found null, so both are
    // checked.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found
        || !found->pw_dir)
        return QString();
    const QString folder = absoluteOrEmpty(QByteArray(found->pw_dir));
    // "/nonexistent" and the like: an account that has no home.
    return QDir(folder).exists() ? folder : QString();
}

QString configHome()
{
    return underHome("XDG_CONFIG_HOME", "/.config");
}

QString dataHome()
{
    return underHome("XDG_DATA_HOME", "/.local/share");
}

QString cacheHome()
{
    return underHome("XDG_CACHE_HOME", "/.cache");
}

} // namespace solnea::BaseFolders
