#pragma once

#include <QMap>
#include <QString>

#include <functional>

namespace solnea {

// The program's one per-user settings file: "[section]" headings over "name=value" lines, read
// once when made and written whole, atomically, by save(). A file that cannot be trusted (larger
// than maxBytes, or unreadable) is never overwritten: the program runs on defaults and says so.
class SettingsFile
{
public:
    enum class Start { Fresh, Loaded, TooLarge, Unreadable };

    static constexpr qint64 kDefaultMaxBytes = 1 << 20;

    explicit SettingsFile(QString path, qint64 maxBytes = kDefaultMaxBytes);

    // $XDG_CONFIG_HOME/solnea/settings.ini, else ~/.config/solnea/settings.ini.
    static QString defaultPath();

    QString path() const { return m_path; }
    Start start() const { return m_start; }
    // Why the file was set aside at start, in Japanese; empty when it was read or did not exist.
    QString startProblem() const;
    // False when the file was set aside: save() then keeps it as it is.
    bool writable() const { return m_start == Start::Fresh || m_start == Start::Loaded; }

    QString value(const QString &section, const QString &name, const QString &fallback = QString()) const;
    void setValue(const QString &section, const QString &name, const QString &value);
    QMap<QString, QMap<QString, QString>> all() const { return m_sections; }

    // Writes every value when something changed since the last save. On failure the old file
    // stays whole and problem() says why in Japanese.
    bool save();
    QString problem() const { return m_problem; }
    // save() for a window that stores on every change: the problem of a failing save is returned
    // once, and again only after a save has worked, so the user is not told at every click.
    QString saveTellingOnce();
    // Runs with the new file written but not yet in place (tests end the process there).
    void setBeforeCommit(std::function<void()> hook) { m_beforeCommit = std::move(hook); }

private:
    void load(qint64 maxBytes);

    QString m_path;
    Start m_start = Start::Fresh;
    qint64 m_foundBytes = 0;
    QMap<QString, QMap<QString, QString>> m_sections;
    bool m_changed = false;
    QString m_problem;
    bool m_toldProblem = false;
    std::function<void()> m_beforeCommit;
};

} // namespace solnea
