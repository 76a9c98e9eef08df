// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings.h"

#include "platform/atomicfile.h"
#include "platform/basefolders.h"
#include "platform/filename.h"
#include "platform/folderlock.h"
#include "platform/safefile.h"
#include "platform/systemerror.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <unistd.h>

namespace solnea {

namespace {

// Keeps the settings as a map of INI keys to values in memory: the constructor fills it from the
// file, getters read it, and setters change it and note the key in m_changed. Nothing reaches the
// disk until save(), which reads the file again under a lock, puts the changed keys over it and
// replaces it whole. How the first read ended (m_start) decides for the object's whole life
// whether save() may write. Text and yes/no values go through text() and setText(), paths through
// pathValue() and setPath().
const QString kFolder = QStringLiteral("Window/Folder");
const QString kLayout = QStringLiteral("Window/Layout");
const QString kStyle = QStringLiteral("Calendar/Style");
const QString kEra = QStringLiteral("Calendar/Era");
const QString kKoyomi = QStringLiteral("Calendar/Koyomi");
const QString kNotes = QStringLiteral("Calendar/Notes");
const QString kPicture = QStringLiteral("Wallpaper/Picture");
const QString kLastCalendar = QStringLiteral("TwelveMonth/LastCalendar");
const QString kTwelveMonthGeometry = QStringLiteral("TwelveMonth/Geometry");
const QString kWindowGeometry = QStringLiteral("Window/Geometry");
const QString kWallpaperLayout = QStringLiteral("Wallpaper/Layout");
const QString kWallpaperStyle = QStringLiteral("Wallpaper/Style");
const QString kWallpaperEra = QStringLiteral("Wallpaper/Era");
const QString kWallpaperKoyomi = QStringLiteral("Wallpaper/Koyomi");
const QString kWallpaperFocus = QStringLiteral("Wallpaper/Focus");
const QString kPosition = QStringLiteral("Calendar/Position");
const QString kWeekStart = QStringLiteral("Calendar/WeekStart");
const QString kDesktop = QStringLiteral("Desktop/");
// The order matters: desktop() and setDesktop() pick tile, style and wallpaper as indexes 0, 1 and
// 2.
const QStringList kDesktopNames {
    QStringLiteral("TileWallpaper"), QStringLiteral("WallpaperStyle"), QStringLiteral("Wallpaper")};
// Earlier versions kept the desktop values under the path of the desktop's own key.
const QString kEarlierDesktop = QStringLiteral("/Control Panel/Desktop/");

// 1572864 bytes give "1.5", counting 1048576 bytes to the megabyte.
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1 << 20), 'f', 1);
}

QString layoutName(Settings::Layout layout)
{
    return layout == Settings::Layout::Year ? QStringLiteral("year") : QStringLiteral("month");
}

// The reverse of layoutName(). A missing or unknown name gives nullopt, so a caller can tell
// "never chosen" from Month.
std::optional<Settings::Layout> layoutOf(const QString &name)
{
    if (name == QLatin1String("year"))
        return Settings::Layout::Year;
    if (name == QLatin1String("month"))
        return Settings::Layout::Month;
    return std::nullopt;
}

QString yesNo(bool on)
{
    return on ? QStringLiteral("yes") : QStringLiteral("no");
}

// What a save killed outright left (a kill -9 in the few milliseconds it takes): folders of our
// name, this user's, an hour old.
void sweepScratchFolders(const QString &temp)
{
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    // The six question marks match the six characters QTemporaryDir puts in place of XXXXXX in
    // save(). Links are left out, so a link of that name is never taken for a scratch folder.
    const QFileInfoList found = QDir(temp).entryInfoList(
        {QStringLiteral("solnea-settings-??????")}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &folder : found) {
        // The hour's wait spares the folder another run may be using for its own save at this
        // moment.
        if (folder.ownerId() == ::geteuid() && folder.lastModified() < hourAgo)
            QDir(folder.filePath()).removeRecursively();
    }
}

} // namespace

// With an empty path the disk is not touched, and NoHome makes writable() false, so getters and
// setters work in memory while save() refuses.
Settings::Settings(QString path, qint64 maxBytes)
    : m_path(std::move(path))
{
    if (m_path.isEmpty())
        m_start = Start::NoHome;
    else
        load(maxBytes);
}

QString Settings::defaultPath()
{
    const QString base = BaseFolders::configHome();
    return base.isEmpty() ? QString() : base + QStringLiteral("/solnea/settings.ini");
}

void Settings::load(qint64 maxBytes)
{
    // Kept because save() reads the file again under the same limit.
    m_maxBytes = maxBytes;
    m_start = read(m_path, maxBytes, &m_values, &m_foundBytes);
}

// Static and working only through its pointers, so load() can fill the object itself while save()
// reads into a separate map without disturbing m_values. *values is replaced only when the result
// is Loaded, and *foundBytes is set only for TooLarge.
Settings::Start Settings::read(const QString &path, qint64 maxBytes, QVariantMap *values, qint64 *foundBytes)
{
    // The one safe open: a FIFO, a device or a folder at the name is never waited on or read.
    const SafeFile opened = SafeFile::open(path, {.maxBytes = maxBytes, .links = SafeFile::Links::Follow});
    switch (opened.failure()) {
    case SafeFile::Failure::None:
        break;
    case SafeFile::Failure::System:
    case SafeFile::Failure::Link:
        // Nothing at the path is an ordinary first run, which save() may turn into a new file.
        // Another error, such as EACCES, means something may be there, so the file is set aside
        // and not written.
        return opened.systemError() == ENOENT ? Start::Fresh : Start::Unreadable;
    case SafeFile::Failure::NotRegular:
        return Start::NotAFile;
    case SafeFile::Failure::TooLarge:
        *foundBytes = opened.size();
        return Start::TooLarge;
    }
    // QSettings reads the very file checked above, through its descriptor, so one swapped in
    // meanwhile cannot slip past the checks.
    QSettings file(QStringLiteral("/proc/self/fd/%1").arg(opened.device()->handle()), QSettings::IniFormat);
    // The /proc path names the descriptor held by opened, which therefore has to stay alive while
    // QSettings reads. A file that is not valid INI also ends here and is left as it is.
    if (file.status() != QSettings::NoError)
        return Start::Unreadable;
    values->clear();
    for (const QString &key : file.allKeys())
        values->insert(key, file.value(key));
    // Copies the desktop values of earlier files to their present keys. A key just added may be
    // visited too, but it lacks the earlier path and so adds nothing.
    for (auto it = values->cbegin(); it != values->cend(); ++it) {
        // For "X/Control Panel/Desktop/Wallpaper" at is 1 and name is "Wallpaper", so the value
        // also goes under "Desktop/Wallpaper". A present key already in the file wins over the
        // earlier one.
        const qsizetype at = it.key().indexOf(kEarlierDesktop);
        const QString name = at > 0 ? it.key().mid(at + kEarlierDesktop.size()) : QString();
        if (kDesktopNames.contains(name) && !values->contains(kDesktop + name))
            values->insert(kDesktop + name, it.value());
    }
    return Start::Loaded;
}

QString Settings::startProblem() const
{
    // Fresh and Loaded fall through to an empty string. The other states are those where
    // writable() is false, so save() can use this text as its own problem.
    const QString where = QDir::toNativeSeparators(m_path);
    switch (m_start) {
    case Start::TooLarge:
        return QStringLiteral("設定ファイル %1 は大きすぎる（%2 MB）ため読み込みませんでした。"
                              "既定の設定で始めます。ファイルはそのまま残し、書き換えません。")
            .arg(where, megabytes(m_foundBytes));
    case Start::Unreadable:
        return QStringLiteral("設定ファイル %1 を読み込めないため、既定の設定で始めます。"
                              "ファイルはそのまま残し、書き換えません。")
            .arg(where);
    case Start::NotAFile:
        return QStringLiteral(
            "設定ファイル %1 が普通のファイルではない（フォルダーや名前付きパイプなど）ため、"
            "既定の設定で始めます。そのまま残し、書き換えません。")
            .arg(where);
    case Start::NoHome:
        return QStringLiteral("ホームフォルダーがないため、設定はこの実行の間だけ覚え、保存しません。");
    case Start::Fresh:
    case Start::Loaded:
        break;
    }
    return QString();
}

QString Settings::text(const QString &key) const
{
    // A path "/a,b" written unquoted comes back as the list "/a", "b" and is joined to "/a,b"
    // again. A missing key gives an empty string, which the getters pass on as empty, false or
    // nullopt.
    const QVariant value = m_values.value(key);
    // An unquoted comma makes QSettings read a list; earlier versions wrote paths unquoted.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

void Settings::setText(const QString &key, const QString &value)
{
    const auto found = m_values.constFind(key);
    // An equal value must not be marked as changed, or the next save() would put it over a newer
    // one from another run. The type test lets a value that was read as a list be replaced by a
    // proper string, even when text() would join it to the same characters.
    if (found != m_values.cend() && found->typeId() == QMetaType::QString && found->toString() == value)
        return;
    m_values.insert(key, value);
    m_changed.insert(key);
}

// Paths whose bytes are not UTF-8 are kept as bytes, so they come back exactly.
QString Settings::pathValue(const QString &key) const
{
    // The stored type tells how the path was kept: a byte array holds the exact file name bytes,
    // and anything else is read as text.
    const QVariant value = m_values.value(key);
    if (value.typeId() == QMetaType::QByteArray)
        return decodeFileName(value.toByteArray());
    return text(key);
}

void Settings::setPath(const QString &key, const QString &path)
{
    // Ordinary paths stay readable text in the file. Only a name that text cannot carry is stored
    // as a byte array, which pathValue() recognises by its type.
    if (!hasRawBytes(path)) {
        setText(key, path);
        return;
    }
    const QByteArray bytes = encodeFileName(path);
    const auto found = m_values.constFind(key);
    // The same rule as in setText(), on bytes: an unchanged path is not marked. A text value under
    // this key counts as different.
    if (found != m_values.cend() && found->typeId() == QMetaType::QByteArray && found->toByteArray() == bytes)
        return;
    m_values.insert(key, bytes);
    m_changed.insert(key);
}

QString Settings::folder() const
{
    return pathValue(kFolder);
}

void Settings::setFolder(const QString &folder)
{
    setPath(kFolder, folder);
}

std::optional<Settings::Layout> Settings::layout() const
{
    return layoutOf(text(kLayout));
}

void Settings::setLayout(Layout layout)
{
    setText(kLayout, layoutName(layout));
}

QString Settings::lookStyle() const
{
    return text(kStyle);
}

void Settings::setLookStyle(const QString &name)
{
    setText(kStyle, name);
}

bool Settings::era() const
{
    // Only the exact word "yes" is true; a missing key or another spelling reads as false. The
    // other yes/no getters work the same way.
    return text(kEra) == QLatin1String("yes");
}

void Settings::setEra(bool on)
{
    setText(kEra, yesNo(on));
}

bool Settings::koyomi() const
{
    return text(kKoyomi) == QLatin1String("yes");
}

void Settings::setKoyomi(bool on)
{
    setText(kKoyomi, yesNo(on));
}

QString Settings::notes() const
{
    return text(kNotes);
}

void Settings::setNotes(const QString &groups)
{
    setText(kNotes, groups);
}

QString Settings::lastCalendar() const
{
    return pathValue(kLastCalendar);
}

void Settings::setLastCalendar(const QString &path)
{
    setPath(kLastCalendar, path);
}

QString Settings::twelveMonthGeometry() const
{
    return text(kTwelveMonthGeometry);
}

void Settings::setTwelveMonthGeometry(const QString &geometry)
{
    setText(kTwelveMonthGeometry, geometry);
}

QString Settings::windowGeometry() const
{
    return text(kWindowGeometry);
}

void Settings::setWindowGeometry(const QString &geometry)
{
    setText(kWindowGeometry, geometry);
}

QString Settings::wallpaperPicture() const
{
    return pathValue(kPicture);
}

void Settings::setWallpaperPicture(const QString &path)
{
    setPath(kPicture, path);
}

std::optional<Settings::Layout> Settings::wallpaperLayout() const
{
    return layoutOf(text(kWallpaperLayout));
}

void Settings::setWallpaperLayout(Layout layout)
{
    setText(kWallpaperLayout, layoutName(layout));
}

QString Settings::wallpaperStyle() const
{
    return text(kWallpaperStyle);
}

void Settings::setWallpaperStyle(const QString &name)
{
    setText(kWallpaperStyle, name);
}

bool Settings::wallpaperEra() const
{
    return text(kWallpaperEra) == QLatin1String("yes");
}

void Settings::setWallpaperEra(bool on)
{
    setText(kWallpaperEra, yesNo(on));
}

bool Settings::wallpaperKoyomi() const
{
    return text(kWallpaperKoyomi) == QLatin1String("yes");
}

void Settings::setWallpaperKoyomi(bool on)
{
    setText(kWallpaperKoyomi, yesNo(on));
}

QString Settings::wallpaperFocus() const
{
    return text(kWallpaperFocus);
}

void Settings::setWallpaperFocus(const QString &point)
{
    setText(kWallpaperFocus, point);
}

QString Settings::panelPosition() const
{
    return text(kPosition);
}

void Settings::setPanelPosition(const QString &name)
{
    setText(kPosition, name);
}

QString Settings::weekStart() const
{
    return text(kWeekStart);
}

void Settings::setWeekStart(const QString &name)
{
    setText(kWeekStart, name);
}

Settings::DesktopValues Settings::desktop() const
{
    // Only the wallpaper is a path and may hold raw bytes; the tile and style values are plain
    // text.
    return {text(kDesktop + kDesktopNames[0]), text(kDesktop + kDesktopNames[1]),
        pathValue(kDesktop + kDesktopNames[2])};
}

void Settings::setDesktop(const DesktopValues &values)
{
    setText(kDesktop + kDesktopNames[0], values.tile);
    setText(kDesktop + kDesktopNames[1], values.style);
    setPath(kDesktop + kDesktopNames[2], values.wallpaper);
}

// While saves keep failing, only the first problem is returned, even if a later one has another
// cause; problem() still holds the latest. A save with nothing to write counts as a success and
// rearms the message.
QString Settings::saveTellingOnce()
{
    if (save()) {
        m_toldProblem = false;
        return QString();
    }
    if (m_toldProblem)
        return QString();
    m_toldProblem = true;
    return m_problem;
}

// Each return before the end leaves m_values and m_changed as they were, so the next call tries
// the same changes again.
bool Settings::save()
{
    m_problem.clear();
    // A file that was too large, unreadable or not a regular file at the start is never replaced
    // by this object, even if it has been put right since.
    if (!writable()) {
        m_problem = startProblem();
        return false;
    }
    if (m_changed.isEmpty())
        return true;
    // "/settings.ini" gives an empty folder: there is nothing to create then, and the lock below
    // is taken on "/".
    const QString folder = m_path.left(m_path.lastIndexOf(u'/'));
    // mkpath() reports only true or false, so errno is cleared first to keep an older error out of
    // the message. EACCES stands in when none was set.
    errno = 0;
    if (!folder.isEmpty() && !QDir().mkpath(folder)) {
        m_problem = QStringLiteral("設定を保存できません（%1）: %2")
                        .arg(japaneseSystemReason(errno ? errno : EACCES), QDir::toNativeSeparators(folder));
        return false;
    }

    // Another run (the window, the daily timer) may have saved since this one read the file: under
    // the lock its file is read again and only what this run changed is put over it.
    const FolderLock lock(folder.isEmpty() ? QStringLiteral("/") : folder);
    // The lock lasts until save() returns, so reading again, merging and replacing are one step
    // for other runs that take it.
    if (!lock.held()) {
        m_problem = QStringLiteral("設定を保存できません（%1）: %2")
                        .arg(lock.reason(), QDir::toNativeSeparators(folder));
        return false;
    }
    QVariantMap merged;
    qint64 foundBytes = 0;
    const Start now = read(m_path, m_maxBytes, &merged, &foundBytes);
    // Fresh is accepted as well: if the file was removed meanwhile, merged starts empty and only
    // the keys changed here are written.
    if (now != Start::Loaded && now != Start::Fresh) {
        m_problem = QStringLiteral("設定ファイル %1 がこの実行の間に読めなくなったため、保存しません。")
                        .arg(QDir::toNativeSeparators(m_path));
        return false;
    }
    // If another run saved Wallpaper/Style while this one changed Calendar/Era, merged now holds
    // both. For a key both changed, this run's value wins.
    for (const QString &key : std::as_const(m_changed))
        merged.insert(key, m_values.value(key));

    // QSettings puts the text together in a private folder of its own; the one writer then
    // replaces the file with it, so no link at the name is followed and the file stays private.
    QByteArray contents;
    {
        // This block ends before the real file is written, so the scratch folder, a second copy of
        // the settings, is already removed by QTemporaryDir at that point.
        sweepScratchFolders(QDir::tempPath());
        QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/solnea-settings-XXXXXX"));
        if (!scratch.isValid()) {
            m_problem = QStringLiteral("設定を保存できません（一時フォルダー %1 を作れません）")
                            .arg(QDir::toNativeSeparators(QDir::tempPath()));
            return false;
        }
        const QString scratchFile = scratch.filePath(QStringLiteral("settings.ini"));
        {
            QSettings out(scratchFile, QSettings::IniFormat);
            for (auto it = merged.cbegin(); it != merged.cend(); ++it) {
                // Earlier desktop keys are dropped here; read() has already copied the known ones
                // to Desktop/, so the file moves to the present form at its first save.
                if (!it.key().contains(kEarlierDesktop))
                    out.setValue(it.key(), it.value());
            }
            // setValue() only gathers values in memory. The status tells whether writing worked
            // only after sync().
            out.sync();
            if (out.status() != QSettings::NoError) {
                m_problem = QStringLiteral("設定を保存できません（一時フォルダー %1 に書けません）")
                                .arg(QDir::toNativeSeparators(QDir::tempPath()));
                return false;
            }
        }
        // The QSettings object is gone by now, so the text is read back only once it is complete.
        QFile written(scratchFile);
        if (written.open(QIODevice::ReadOnly))
            contents = written.readAll();
    }
    AtomicFile file(m_path, FileAccess::Private);
    file.setBeforeRename(m_beforeCommit);
    if (!file.write(contents)) {
        m_problem = QStringLiteral("設定を %1 に保存できません。理由: %2")
                        .arg(QDir::toNativeSeparators(m_path), file.reason());
        return false;
    }
    // What the others saved is this run's now too.
    m_values = merged;
    // Cleared only now that the file is in place; doing it sooner would lose the changes after a
    // failed write.
    m_changed.clear();
    return true;
}

} // namespace solnea
