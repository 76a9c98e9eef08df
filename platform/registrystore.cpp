/*
 * Keeps registry-like string values in a UTF-8 text file, with a bracketed section for each key
 * and a name=value line for each value. RegOpenKeyEx hands out a number that stands for a section
 * name, and RegSetValueEx needs that number until RegCloseKey drops it. No contents are cached:
 * each write reads the whole file, changes one value and replaces the file.
 */
#include "registrystore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace solnea {

namespace {

// An empty name marks an unsupported root, which RegOpenKeyEx refuses.
QString rootName(std::uint32_t root)
{
    return root == HKEY_CURRENT_USER ? QStringLiteral("HKEY_CURRENT_USER") : QString();
}

// Values may hold any text: backslashes and line breaks are escaped so each stays on its line.
QString escape(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// Works in one pass from the left, so an escaped backslash followed by n comes back as those two
// characters and not as a line break. A lone backslash at the end is kept.
QString unescape(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar n = text[++i];
            out += n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : n;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

FileRegistryStore::FileRegistryStore(QString path)
    : m_path(std::move(path))
{ }

QString FileRegistryStore::defaultPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an unset one, so the path never depends on the
    // working directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/solnea/registry.txt");
}

QMap<QString, QMap<QString, QString>> FileRegistryStore::read() const
{
    QMap<QString, QMap<QString, QString>> keys;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    QString section;
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        // Taken from the untrimmed line, so spaces around a value survive. Only the first equals
        // sign splits: a=b=c gives the name a and the value b=c. A repeated name keeps its last
        // value.
        const qsizetype eq = raw.indexOf(u'=');
        if (eq > 0 && !section.isEmpty())
            keys[section][raw.left(eq).trimmed()] = unescape(raw.mid(eq + 1));
    }
    return keys;
}

long FileRegistryStore::RegOpenKeyEx(
    std::uint32_t root, const QString &subKey, std::uint32_t, std::uint32_t access, RegKey *key)
{
    // A line break or closing bracket in the key would break the section line it is written to.
    if (rootName(root).isEmpty() || subKey.isEmpty() || subKey.contains(u'\n') || subKey.contains(u']'))
        return ERROR_INVALID_PARAMETER;
    if (access & KEY_SET_VALUE) {
        // Writing needs a folder that exists or can be made, and a file that may be replaced.
        const QFileInfo info(m_path);
        if (!QDir().mkpath(info.absolutePath()) || !QFileInfo(info.absolutePath()).isWritable()
            || (info.exists() && !info.isWritable()))
            return ERROR_ACCESS_DENIED;
    }
    *key = m_next++;
    // The full name equals the section name in the file, so it serves directly as the key into
    // what read() returns.
    m_open.insert(*key, rootName(root) + u'\\' + subKey);
    return ERROR_SUCCESS;
}

long FileRegistryStore::RegSetValueEx(
    RegKey key, const QString &valueName, std::uint32_t, std::uint32_t type, const QString &data)
{
    if (!m_open.contains(key))
        return ERROR_INVALID_HANDLE;
    if (type != REG_SZ || valueName.isEmpty() || valueName.contains(u'=') || valueName.contains(u'\n'))
        return ERROR_INVALID_PARAMETER;
    // Reading afresh keeps the other values, including those written since the key was opened.
    auto keys = read();
    keys[m_open.value(key)][valueName] = data;

    QString text = QStringLiteral("# ソルネアの設定（ウィンドウズのレジストリに当たるもの）\n");
    for (auto k = keys.cbegin(); k != keys.cend(); ++k) {
        text += u'\n' + (u'[' + k.key() + u']') + u'\n';
        for (auto v = k->cbegin(); v != k->cend(); ++v)
            text += v.key() + u'=' + escape(v.value()) + u'\n';
    }
    // QSaveFile writes to a temporary file and replaces the real one only in commit(), so a return
    // before that leaves the old settings whole.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        return ERROR_WRITE_FAULT;
    if (m_beforeCommit)
        m_beforeCommit();
    return file.commit() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

long FileRegistryStore::RegCloseKey(RegKey key)
{
    // Closing the same key twice gives ERROR_INVALID_HANDLE the second time.
    return m_open.remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

} // namespace solnea
