/*
 * Keeps named string values in sections and stores them as a small INI-like UTF-8 text file. The
 * constructor reads the file once into a map of sections, and value() and setValue() then work on
 * that map alone. save() writes the whole map back through AtomicFile when something has changed.
 * How loading went decides what follows: a file that could not be taken in is reported by
 * startProblem(), and save() refuses to write over it. escape() and unescape() must stay exact
 * inverses, or values would change from one run to the next.
 */
#include "settingsfile.h"

#include "atomicfile.h"
#include "filename.h"
#include "systemerror.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace solnea {

namespace {

// Each value stays on its line and the file stays valid UTF-8, whatever bytes a path holds.
QString escape(const QString &text)
{
    QString out;
    // A lone low surrogate from 0xDC80 to 0xDCFF stands for one raw byte of a file name: 0xDCE3 is
    // written as \xe3. After a high surrogate the same unit is half of a real character, as in
    // U+1F480 (D83D DC80), and is kept. The backslash is doubled so that text which merely looks
    // like an escape survives.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF && (i == 0 || !text[i - 1].isHighSurrogate()))
            out += QStringLiteral("\\x%1").arg(c.unicode() - 0xDC00, 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString unescape(QStringView text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar n = text[++i];
        bool ok = false;
        // Takes the two hex digits after the x; any other letter leaves ok false and goes to the
        // branch for simple escapes.
        const int byte = n == u'x' ? text.mid(i + 1, 2).toInt(&ok, 16) : 0;
        // Bytes below 0x80 are never written this way by escape(). Here \xe3 gives back 0xDC00 +
        // 0xE3 = 0xDCE3, and i skips both digits.
        if (ok && byte >= 0x80) {
            out += QChar(char16_t(0xDC00 + byte));
            i += 2;
        } else {
            // An unknown escape yields the character itself, which is also how a doubled backslash
            // becomes one.
            out += n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : n;
        }
    }
    return out;
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1 << 20), 'f', 1);
}

} // namespace

SettingsFile::SettingsFile(QString path, qint64 maxBytes)
    : m_path(std::move(path))
{
    load(maxBytes);
}

QString SettingsFile::defaultPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the base directory rules ask, and ~/.config is
    // used.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/solnea/settings.ini");
}

void SettingsFile::load(qint64 maxBytes)
{
    const QByteArray native = encodeFileName(m_path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // No file is a fresh start; any other error may hide an existing file, which must then be
        // left alone.
        m_start = errno == ENOENT ? Start::Fresh : Start::Unreadable;
        return;
    }
    QFile file;
    struct stat info {
    };
    // The size is asked of the open file, so a file swapped in meanwhile cannot slip past it.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_start = Start::Unreadable;
        return;
    }
    // Kept before the limit is tested, because startProblem() names the size.
    m_foundBytes = info.st_size;
    if (info.st_size > maxBytes) {
        m_start = Start::TooLarge;
        return;
    }
    // One byte more than allowed is asked for, so a file that grew after fstat() is noticed: with
    // a limit of 100, reading 101 bytes means too large.
    const QByteArray contents = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError || contents.size() > maxBytes) {
        m_start = contents.size() > maxBytes ? Start::TooLarge : Start::Unreadable;
        return;
    }
    m_start = Start::Loaded;

    QString section;
    const QString text = QString::fromUtf8(contents);
    for (QStringView raw : QStringView(text).split(u'\n')) {
        // The trimmed line serves to recognise blanks, comments and section heads; the value is
        // cut from the raw line, so its leading and trailing spaces survive.
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).toString();
            continue;
        }
        // The first equals sign divides the line, so "Folder=/a=b" gives "/a=b". Lines without a
        // name, or before any section, are skipped, and a repeated name takes its last value.
        const qsizetype eq = raw.indexOf(u'=');
        if (eq > 0 && !section.isEmpty())
            m_sections[section][raw.left(eq).trimmed().toString()] = unescape(raw.mid(eq + 1));
    }
}

QString SettingsFile::startProblem() const
{
    switch (m_start) {
    case Start::TooLarge:
        return QStringLiteral("設定ファイル %1 は大きすぎる（%2 MB）ため読み込みませんでした。"
                              "既定の設定で始めます。ファイルはそのまま残し、書き換えません。")
            .arg(QDir::toNativeSeparators(m_path), megabytes(m_foundBytes));
    case Start::Unreadable:
        return QStringLiteral("設定ファイル %1 を読み込めないため、既定の設定で始めます。"
                              "ファイルはそのまま残し、書き換えません。")
            .arg(QDir::toNativeSeparators(m_path));
    case Start::Fresh:
    case Start::Loaded:
        break;
    }
    return QString();
}

QString SettingsFile::value(const QString &section, const QString &name, const QString &fallback) const
{
    const auto s = m_sections.constFind(section);
    if (s == m_sections.cend())
        return fallback;
    // The fallback is for a missing name; a value stored as empty comes back empty.
    return s->value(name, fallback);
}

void SettingsFile::setValue(const QString &section, const QString &name, const QString &value)
{
    QMap<QString, QString> &values = m_sections[section];
    const auto found = values.constFind(name);
    // Setting an equal value does not mark a change, so save() can return without touching the
    // disk.
    if (found != values.cend() && *found == value)
        return;
    values.insert(name, value);
    m_changed = true;
}

QString SettingsFile::saveTellingOnce()
{
    if (save()) {
        m_toldProblem = false;
        return QString();
    }
    // A repeated failure returns an empty string until some save has worked.
    if (m_toldProblem)
        return QString();
    m_toldProblem = true;
    return m_problem;
}

bool SettingsFile::save()
{
    m_problem.clear();
    if (!writable()) {
        m_problem = startProblem();
        return false;
    }
    if (!m_changed)
        return true;
    const QString folder = m_path.left(m_path.lastIndexOf(u'/'));
    errno = 0;
    if (!folder.isEmpty() && !QDir().mkpath(folder)) {
        m_problem = QStringLiteral("設定を保存できません（%1）: %2")
                        .arg(japaneseSystemReason(errno), QDir::toNativeSeparators(folder));
        return false;
    }

    QString text = QStringLiteral("# ソルネアの設定\n");
    // Both maps are sorted by key, so the same values give the same text. Comments and lines that
    // load() skipped are not in the maps and are gone after a save.
    for (auto s = m_sections.cbegin(); s != m_sections.cend(); ++s) {
        text += u'\n' + (u'[' + s.key() + u']') + u'\n';
        for (auto v = s->cbegin(); v != s->cend(); ++v)
            text += v.key() + u'=' + escape(v.value()) + u'\n';
    }
    AtomicFile file(m_path);
    file.setBeforeRename(m_beforeCommit);
    if (!file.write(text.toUtf8())) {
        m_problem = QStringLiteral("設定を %1 に保存できません。理由: %2")
                        .arg(QDir::toNativeSeparators(m_path), file.reason());
        return false;
    }
    // Stays true after a failed write, so the next save() tries again.
    m_changed = false;
    return true;
}

} // namespace solnea
