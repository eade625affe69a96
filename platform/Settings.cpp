#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

// The password the database files were created with; it becomes the stored
// setting the first time the setting is missing.
constexpr char kInstalledDatabasePassword[] = "q4m7x2k9";
constexpr char kPasswordValue[] = "Datenbankkennwort";

// QSettings turns '\' into '/' and '/' into a group separator; escape both
// (and the escape character itself) so that any name is one plain key.
QString storedName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c == u'%')
            out += QLatin1String("%25");
        else if (c == u'/')
            out += QLatin1String("%2F");
        else if (c == u'\\')
            out += QLatin1String("%5C");
        else
            out += c;
    }
    return out;
}

QString shownName(const QString& stored)
{
    QString out = stored;
    out.replace(QLatin1String("%2F"), QLatin1String("/"));
    out.replace(QLatin1String("%5C"), QLatin1String("\\"));
    out.replace(QLatin1String("%25"), QLatin1String("%"));
    return out;
}

// Makes sure the folder (0700) and the file (0600) exist before QSettings
// writes, so the file is never readable by others, not even for a moment.
void prepareFile(const QString& path)
{
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().exists(dir)) {
        if (!QDir().mkpath(dir))
            throw SettingsError("Der Ordner der Einstellungen kann nicht angelegt werden: "
                                + dir.toStdString());
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                       | QFileDevice::ExeOwner);
    }
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw SettingsError("Die Einstellungsdatei kann nicht geschrieben werden: "
                            + path.toStdString());
    ::fchmod(fd, 0600);
    ::close(fd);
}

// Comment lines (';' or '#') written by hand into the file. The writer of
// the INI format drops them; each is put back before the line it stood
// before (a section's header or an entry, matched without regard to letter
// case), or at the end of its section when that entry is gone.
class Comments {
public:
    explicit Comments(const QByteArray& content)
    {
        QList<QByteArray> pending;
        QByteArray section;
        for (const QByteArray& raw : content.split('\n')) {
            const QByteArray line = raw.trimmed();
            if (line.startsWith(';') || line.startsWith('#')) {
                pending.append(raw.endsWith('\r') ? raw.chopped(1) : raw);
                continue;
            }
            if (line.isEmpty())
                continue;
            const Anchor a = anchorOf(line, section);
            if (!pending.isEmpty())
                m_before.append({a, pending});
            pending.clear();
        }
        m_atEnd = pending;
    }

    bool empty() const { return m_before.isEmpty() && m_atEnd.isEmpty(); }

    QByteArray restoreInto(const QByteArray& written) const
    {
        QList<QByteArray> lines = written.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        // The anchors the new file still has.
        QList<Anchor> present;
        {
            QByteArray section;
            for (const QByteArray& raw : std::as_const(lines)) {
                const QByteArray line = raw.trimmed();
                if (!line.isEmpty() && !line.startsWith(';') && !line.startsWith('#'))
                    present.append(anchorOf(line, section));
            }
        }
        const auto orphansOf = [&](const QByteArray& section, QList<QByteArray>& out) {
            for (const auto& [a, c] : m_before)
                if (a.section == section && !present.contains(a) && present.contains(Anchor{section, {}}))
                    out += c;
        };
        QList<QByteArray> out;
        QByteArray section;
        bool inSection = false;
        for (const QByteArray& raw : std::as_const(lines)) {
            const QByteArray line = raw.trimmed();
            if (line.startsWith('[') && inSection) {
                // Orphans of the section that ends here, before its blank line.
                QList<QByteArray> orphans;
                orphansOf(section, orphans);
                qsizetype at = out.size();
                while (at > 0 && out.at(at - 1).trimmed().isEmpty())
                    --at;
                for (qsizetype i = 0; i < orphans.size(); ++i)
                    out.insert(at + i, orphans.at(i));
            }
            if (!line.isEmpty() && !line.startsWith(';') && !line.startsWith('#')) {
                const Anchor a = anchorOf(line, section);
                inSection = true;
                for (const auto& [b, c] : m_before)
                    if (b == a)
                        out += c;
            }
            out.append(raw);
        }
        if (inSection) {
            QList<QByteArray> orphans;
            orphansOf(section, orphans);
            out += orphans;
        }
        // Comments of sections that are gone, and those below the last line.
        for (const auto& [a, c] : m_before)
            if (!present.contains(a) && !present.contains(Anchor{a.section, {}}))
                out += c;
        out += m_atEnd;
        return out.join('\n') + '\n';
    }

private:
    struct Anchor {
        QByteArray section;
        QByteArray key;  // empty: the section's header
        bool operator==(const Anchor&) const = default;
    };

    // The anchor of a line that is no comment; a header changes the section.
    static Anchor anchorOf(const QByteArray& line, QByteArray& section)
    {
        if (line.startsWith('[')) {
            const qsizetype end = line.indexOf(']');
            section = QString::fromUtf8(line.mid(1, end < 0 ? -1 : end - 1).trimmed()).toCaseFolded().toUtf8();
            return {section, {}};
        }
        const qsizetype eq = line.indexOf('=');
        return {section, QString::fromUtf8((eq < 0 ? line : line.left(eq)).trimmed()).toCaseFolded().toUtf8()};
    }

    QList<QPair<Anchor, QList<QByteArray>>> m_before;
    QList<QByteArray> m_atEnd;
};

QByteArray fileContent(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True when every line is empty, a comment, a section header or an entry:
// the INI reader's format complaint then only concerns comments it does
// not know ('#'), which are kept anyway.
bool onlyKnownLines(const QByteArray& content)
{
    for (const QByteArray& raw : content.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (!(line.isEmpty() || line.startsWith(';') || line.startsWith('#') || line.startsWith('[')
              || line.contains('=')))
            return false;
    }
    return true;
}

void finishWrite(QSettings& s, const QString& path)
{
    const QByteArray before = fileContent(path);
    const Comments comments(before);
    s.sync();
    bool ok = s.status() == QSettings::NoError
              || (s.status() == QSettings::FormatError && onlyKnownLines(before));
    if (ok && !comments.empty()) {
        QSaveFile f(path);
        const QByteArray merged = comments.restoreInto(fileContent(path));
        ok = f.open(QIODevice::WriteOnly) && f.write(merged) == merged.size() && f.commit();
    }
    // QSettings writes through a temporary file that replaces the old one;
    // keep the mode of the result at 0600 whatever it inherited.
    ::chmod(QFile::encodeName(path).constData(), 0600);
    if (!ok)
        throw SettingsError("Die Einstellungsdatei kann nicht geschrieben werden: "
                            + path.toStdString());
}

// The groups of the file (top level) and the keys of the current group whose
// name is `name` in any letter case, in the file's spelling.
QStringList groupsNamed(QSettings& s, const QString& name)
{
    QStringList out;
    const QString folded = name.toCaseFolded();
    const QStringList groups = s.childGroups();
    for (const QString& g : groups)
        if (shownName(g).toCaseFolded() == folded)
            out.append(g);
    return out;
}

QStringList keysNamed(QSettings& s, const QString& name)
{
    QStringList out;
    const QString folded = name.toCaseFolded();
    const QStringList keys = s.childKeys();
    for (const QString& k : keys)
        if (shownName(k).toCaseFolded() == folded)
            out.append(k);
    return out;
}

// The first line (counted from 1) the INI reader would not read as one
// entry: a value whose double quote is not closed on its line swallows the
// lines after it (a hand-written `Bemerkung="von Hand` above `Pfad=`), so
// the file is not read whole. 0 when every line reads on its own.
int unreadableLine(const QByteArray& content)
{
    const QList<QByteArray> lines = content.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QByteArray line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#') || line.startsWith('['))
            continue;
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char c = line.at(i);
            if (c == '\\')
                ++i;  // an escaped character, also an escaped quote
            else if (c == '"')
                quoted = !quoted;
        }
        if (quoted)
            return n + 1;
    }
    return 0;
}

// Refuses a file that cannot be read whole: reading it would lose the
// values after the faulty line, and any write would store them lost.
void checkReadable(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly))
        throw SettingsError("Die Einstellungsdatei \"" + path.toStdString()
                            + "\" kann nicht gelesen werden.");
    if (const int line = unreadableLine(f.readAll()))
        throw SettingsError("Die Einstellungsdatei \"" + path.toStdString()
                            + "\" kann nicht vollständig gelesen werden: In Zeile " + std::to_string(line)
                            + " ist ein Anführungszeichen nicht geschlossen. Bitte korrigieren Sie die "
                              "Zeile; bis dahin wird die Datei nicht verändert.");
}

// Refuses, before anything is written, a file with a line the INI writer
// would drop (neither comment, header nor entry).
void checkWritable(const QString& path)
{
    if (!onlyKnownLines(fileContent(path)))
        throw SettingsError("Die Einstellungsdatei \"" + path.toStdString()
                            + "\" enthält eine Zeile, die weder Abschnitt, Eintrag noch Kommentar ist. Bitte "
                              "korrigieren Sie die Datei; bis dahin wird sie nicht verändert.");
}

} // namespace

QString settingsFilePath(const QString& app)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QLatin1String("/.config");
    return base + u'/' + app + u'/' + app + QLatin1String(".conf");
}

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue)
{
    const QString path = settingsFilePath(app);
    if (!QFileInfo::exists(path))
        return defaultValue;
    checkReadable(path);
    QSettings s(path, QSettings::IniFormat);
    for (const QString& group : groupsNamed(s, section)) {
        s.beginGroup(group);
        const QStringList keys = keysNamed(s, key);
        if (!keys.isEmpty()) {
            const QString v = s.value(keys.first()).toString();
            s.endGroup();
            return v;
        }
        s.endGroup();
    }
    return defaultValue;
}

void SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value)
{
    const QString path = settingsFilePath(app);
    checkReadable(path);
    prepareFile(path);
    QSettings s(path, QSettings::IniFormat);
    checkWritable(path);
    // The entry keeps the spelling it has in the file (a hand-written
    // "[Startup]" stays so); every other spelling of it goes.
    const QStringList groups = groupsNamed(s, section);
    QString targetGroup = groups.isEmpty() ? storedName(section) : groups.first();
    QString targetKey;
    for (const QString& group : groups) {
        s.beginGroup(group);
        for (const QString& k : keysNamed(s, key)) {
            if (targetKey.isEmpty()) {
                targetGroup = group;
                targetKey = k;
            } else {
                s.remove(k);
            }
        }
        s.endGroup();
    }
    s.beginGroup(targetGroup);
    s.setValue(targetKey.isEmpty() ? storedName(key) : targetKey, value);
    s.endGroup();
    finishWrite(s, path);
}

void DeleteSetting(const QString& app, const QString& section, const QString& key)
{
    const QString path = settingsFilePath(app);
    if (!QFileInfo::exists(path))
        return;
    checkReadable(path);
    QSettings s(path, QSettings::IniFormat);
    checkWritable(path);
    for (const QString& group : groupsNamed(s, section)) {
        if (key.isEmpty()) {
            s.remove(group);
            continue;
        }
        s.beginGroup(group);
        for (const QString& k : keysNamed(s, key))
            s.remove(k);
        s.endGroup();
    }
    finishWrite(s, path);
}

QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section)
{
    QList<QPair<QString, QString>> out;
    const QString path = settingsFilePath(app);
    if (!QFileInfo::exists(path))
        return out;
    checkReadable(path);
    QSettings s(path, QSettings::IniFormat);
    QStringList seen;
    for (const QString& group : groupsNamed(s, section)) {
        s.beginGroup(group);
        const QStringList keys = s.childKeys();
        for (const QString& k : keys) {
            const QString name = shownName(k);
            if (seen.contains(name.toCaseFolded()))
                continue;  // the same name in another spelling of the section
            seen.append(name.toCaseFolded());
            out.append({name, s.value(k).toString()});
        }
        s.endGroup();
    }
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.first.toCaseFolded() < b.first.toCaseFolded(); });
    return out;
}

QString databasePassword()
{
    const QString app = QString::fromLatin1(kSettingsApp);
    const QString section = QString::fromLatin1(kStartupSection);
    const QString name = QString::fromLatin1(kPasswordValue);
    QString pw = GetSetting(app, section, name);
    if (pw.isEmpty()) {
        pw = QString::fromLatin1(kInstalledDatabasePassword);
        SaveSetting(app, section, name, pw);
    }
    return pw;
}

} // namespace kv
