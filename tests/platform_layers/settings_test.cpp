/*
 * Exercises a persistent settings store through its free functions, each test starting without a
 * settings file because the fixture deletes it first. Some tests use only the store's own calls,
 * while others put raw bytes into the file and check how later reads and writes treat them. All of
 * them share the one file at settingsFilePath(), so they must not run at the same time against the
 * same path. Tests that write by hand save a throwaway entry first, since otherwise there might be
 * nothing to open.
 */
#include "platform/Settings.h"

#include <QFile>
#include <functional>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace kv;

namespace {

// Both constants live at namespace scope, which lets the captureless lambdas further down use
// them.
const QString app = QString::fromLatin1(kSettingsApp);
const QString startup = QString::fromLatin1(kStartupSection);

// Returns the permission bits of the file, or 0 when stat fails, so a missing file can't pass a
// comparison with 0600.
unsigned modeOf(const QString& path)
{
    // The struct keyword is needed because the function stat hides the type of the same name.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    // st_mode also carries the file type: a regular file with 0100600 becomes 0600 here.
    return st.st_mode & 0777;
}

class SettingsTest : public ::testing::Test {
protected:
    // Runs before each test only, so the last test's file stays behind. The result is ignored
    // because a missing file is the wanted state anyway. Whatever file the environment points to
    // is deleted, so XDG_CONFIG_HOME should name a scratch folder.
    void SetUp() override { QFile::remove(settingsFilePath()); }
};

TEST_F(SettingsTest, FileLivesInTheConfigFolderReadableOnlyByItsUser)
{
    SaveSetting(app, startup, QStringLiteral("Pfad"), QStringLiteral("/daten/Kalvora.mdb"));
    const QString path = settingsFilePath();
    // Needs XDG_CONFIG_HOME to be set; when unset it reads as empty and the expected path would
    // begin at the root.
    EXPECT_EQ(path, qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quovis/Quovis.conf");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(modeOf(path), 0600);
    // Still private after a rewrite (the store replaces the file when it writes).
    SaveSetting(app, startup, QStringLiteral("Zentral"), QStringLiteral("/daten/Zentral.mdb"));
    EXPECT_EQ(modeOf(path), 0600);
}

TEST_F(SettingsTest, NamesAreMatchedWithoutLetterCase)
{
    SaveSetting(app, startup, QStringLiteral("LokalD1"), QStringLiteral("/p/Loka1.mdb"));
    EXPECT_EQ(GetSetting(app, startup, QStringLiteral("lokalD1")), "/p/Loka1.mdb");
    EXPECT_EQ(GetSetting(app, QStringLiteral("STARTUP"), QStringLiteral("LOKALD1")), "/p/Loka1.mdb");

    // Writing in another spelling replaces the value instead of adding one.
    SaveSetting(app, startup, QStringLiteral("lokalD1"), QStringLiteral("/q/Loka1.mdb"));
    EXPECT_EQ(GetSetting(app, startup, QStringLiteral("LokalD1")), "/q/Loka1.mdb");
    // The reads alone could succeed with a stale second entry still present; the count of 1 rules
    // that out.
    EXPECT_EQ(GetAllSettings(app, startup).size(), 1);
}

TEST_F(SettingsTest, MissingValuesReadEmptyOrTheDefault)
{
    EXPECT_EQ(GetSetting(app, startup, QStringLiteral("Pfad")), QString()); // no file yet
    // An empty value is enough to create the section, so the next reads meet an existing section
    // without the key, and the last one a section that doesn't exist.
    SaveSetting(app, startup, QStringLiteral("Pfad"), QString());
    EXPECT_EQ(GetSetting(app, startup, QStringLiteral("Zentral")), QString());
    EXPECT_EQ(GetSetting(app, startup, QStringLiteral("Zentral"), QStringLiteral("x")), "x");
    EXPECT_EQ(GetSetting(app, QStringLiteral("Anders"), QStringLiteral("Pfad")), QString());
}

TEST_F(SettingsTest, AnyCharacterInANameRoundTrips)
{
    // These names hold characters that carry meaning in an ini file or in percent escapes. "%2F"
    // must come back literally and not as a slash.
    const QStringList names = {"a/b", "c\\d", "50%", "x;y=z", "ä ö", "%2F", "/lead"};
    for (int i = 0; i < names.size(); ++i)
        SaveSetting(app, startup, names[i], QString::number(i));
    // Reading starts only after all names are saved: if two names fell together in the file, the
    // earlier one would now return the later index.
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(GetSetting(app, startup, names[i]), QString::number(i)) << names[i].toStdString();
    const auto all = GetAllSettings(app, startup);
    ASSERT_EQ(all.size(), names.size());
    // Each value is the index of its name, so the check works in whatever order the entries
    // arrive: "c\\d" was saved as 1 and names.at(1) gives it back.
    for (const auto& [name, value] : all)
        EXPECT_EQ(names.at(value.toInt()), name);
}

TEST_F(SettingsTest, AFileWrittenByHandIsReadAndItsEntriesReplaced)
{
    const QString path = settingsFilePath();
    SaveSetting(app, QStringLiteral("x"), QStringLiteral("y"), QString()); // folder and file
    {
        // The inner block closes the file, which flushes the text before the store reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Startup]\nZentral=/daten/Zentral.mdb\nLokalD1=/daten/Lokal.mdb\n"
                "[startup]\nzentral=/alt/Zentral.mdb\n");
    }
    // The sections differ only in case and both hold this key; the entry that comes first in the
    // file wins.
    EXPECT_EQ(GetSetting(app, startup, QStringLiteral("zentral")), "/daten/Zentral.mdb");
    EXPECT_EQ(GetSetting(app, QStringLiteral("STARTUP"), QStringLiteral("lokald1")), "/daten/Lokal.mdb");
    // Both sections count as one: Zentral and LokalD1 remain, and the second zentral adds nothing.
    EXPECT_EQ(GetAllSettings(app, startup).size(), 2);

    // One entry of any spelling remains, in the file's spelling.
    SaveSetting(app, QStringLiteral("STARTUP"), QStringLiteral("ZENTRAL"), QStringLiteral("/neu/Zentral.mdb"));
    EXPECT_EQ(GetSetting(app, startup, QStringLiteral("Zentral")), "/neu/Zentral.mdb");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Searching without regard to case also finds the entry from the second section, so a count of
    // 1 shows that it went too.
    EXPECT_EQ(text.count(QStringLiteral("entral="), Qt::CaseInsensitive), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[Startup]"))) << text.toStdString();
    // This search is case-sensitive, so the caller's ZENTRAL would not satisfy it.
    EXPECT_TRUE(text.contains(QStringLiteral("Zentral=/neu/Zentral.mdb"))) << text.toStdString();

    DeleteSetting(app, startup, QStringLiteral("ZENTRAL"));
    EXPECT_EQ(GetSetting(app, startup, QStringLiteral("Zentral")), QString());
}

// Comment lines written by hand stay where they were through every write:
// before their entry or header, at the end of their section when their
// entry was deleted, at the end of the file when they closed it.
TEST_F(SettingsTest, HandWrittenCommentsAreKept)
{
    const QString path = settingsFilePath();
    SaveSetting(app, QStringLiteral("x"), QStringLiteral("y"), QString()); // folder and file
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("; Pfade dieses Hauses\n[Startup]\n# Server im Keller\nZentral=/daten/Zentral.mdb\n"
                "; alt, bitte stehen lassen\nPfad=/daten/Kalvora.mdb\n\n[Webkurier]\n; Zugang\nServer=ftp\n"
                "; Ende\n");
    }
    // One write of each kind: a new entry, the deletion of an entry with a comment above it, and a
    // replaced value.
    SaveSetting(app, startup, QStringLiteral("LokalDB"), QStringLiteral("/p/Lokal.mdb"));
    DeleteSetting(app, startup, QStringLiteral("pfad"));
    SaveSetting(app, startup, QStringLiteral("zentral"), QStringLiteral("/neu/Zentral.mdb"));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Dropping blank lines lets a comment and the line it belongs to be compared as direct
    // neighbours.
    const QStringList zeilen = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // True when the first occurrence of the comment is directly followed by the given line. An
    // absent comment gives index -1 and a comment on the last line has no successor; both yield
    // false.
    const auto vor = [&](const QString& kommentar, const QString& zeile) {
        const qsizetype i = zeilen.indexOf(kommentar);
        return i >= 0 && i + 1 < zeilen.size() && zeilen.at(i + 1) == zeile;
    };
    EXPECT_TRUE(vor(QStringLiteral("; Pfade dieses Hauses"), QStringLiteral("[Startup]"))) << zeilen.join(u'|').toStdString();
    EXPECT_TRUE(vor(QStringLiteral("# Server im Keller"), QStringLiteral("Zentral=/neu/Zentral.mdb")))
        << zeilen.join(u'|').toStdString();
    // Its entry Pfad is gone, so the comment must now stand last in its section, after the added
    // LokalDB and right before the next header.
    EXPECT_TRUE(vor(QStringLiteral("; alt, bitte stehen lassen"), QStringLiteral("[Webkurier]")))
        << zeilen.join(u'|').toStdString();
    EXPECT_TRUE(vor(QStringLiteral("; Zugang"), QStringLiteral("Server=ftp"))) << zeilen.join(u'|').toStdString();
    EXPECT_EQ(zeilen.last(), QStringLiteral("; Ende"));
    // Guards against a closing comment being appended again by each of the three writes.
    EXPECT_EQ(zeilen.count(QStringLiteral("; Ende")), 1);
    EXPECT_EQ(modeOf(path), 0600);
    EXPECT_EQ(GetSetting(app, startup, QStringLiteral("LokalDB")), "/p/Lokal.mdb");
    EXPECT_EQ(GetSetting(app, startup, QStringLiteral("Pfad")), QString());

    // A line that is neither comment, header nor entry would be dropped by a
    // write: the write is refused and the file stays as it is.
    const QByteArray fremd = "[Startup]\nZentral=/daten/Zentral.mdb\nvon Hand ohne Gleichheitszeichen\n";
    {
        QFile g(path);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
        g.write(fremd);
    }
    EXPECT_THROW(SaveSetting(app, startup, QStringLiteral("Pfad"), QStringLiteral("/x")), SettingsError);
    EXPECT_THROW(DeleteSetting(app, startup, QStringLiteral("Zentral")), SettingsError);
    QFile g(path);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    // Compared as raw bytes, so even a changed line end or a partial write would show.
    EXPECT_EQ(g.readAll(), fremd);
}

TEST_F(SettingsTest, DeletingASectionRemovesAllItsValuesOnly)
{
    SaveSetting(app, startup, QStringLiteral("Pfad"), QStringLiteral("1"));
    SaveSetting(app, startup, QStringLiteral("Pfa1"), QStringLiteral("2"));
    // The same key in another section shows that deleting stays within the named section.
    SaveSetting(app, QStringLiteral("Andere"), QStringLiteral("Pfad"), QStringLiteral("3"));

    // Pfa1 and Pfad differ only in the last letter, so the name has to match as a whole.
    DeleteSetting(app, startup, QStringLiteral("PFA1"));
    EXPECT_EQ(GetSetting(app, startup, QStringLiteral("Pfa1")), QString());
    EXPECT_EQ(GetSetting(app, startup, QStringLiteral("Pfad")), "1");

    // Without a key the whole section goes, here again named in another case.
    DeleteSetting(app, QStringLiteral("startup"));
    EXPECT_TRUE(GetAllSettings(app, startup).isEmpty());
    EXPECT_EQ(GetSetting(app, QStringLiteral("Andere"), QStringLiteral("Pfad")), "3");
    DeleteSetting(app, QStringLiteral("NieDa")); // nothing there: no error
}

TEST_F(SettingsTest, DatabasePasswordIsStoredOnFirstUseAndKept)
{
    EXPECT_EQ(databasePassword(), "q4m7x2k9");
    EXPECT_EQ(GetSetting(app, startup, QStringLiteral("Datenbankkennwort")), "q4m7x2k9");
    // Once a value is stored it takes precedence, and the next call must return it unchanged.
    SaveSetting(app, startup, QStringLiteral("Datenbankkennwort"), QStringLiteral("anders"));
    EXPECT_EQ(databasePassword(), "anders");
}

// A hand-written value whose quote is left open would swallow the lines
// after it: the file is named with its line, every read and write refuses,
// and the file stays byte for byte; a quote closed (also one escaped inside
// a quoted value) reads as before.
TEST_F(SettingsTest, AFileThatCannotBeReadWholeIsNamedAndNeverWritten)
{
    const QString path = settingsFilePath();
    SaveSetting(app, QStringLiteral("x"), QStringLiteral("y"), QString()); // folder and file
    // The quote opens on the second line and never closes. The error must name that line, not the
    // fifth, where the text ends.
    const QByteArray kaputt = "[Startup]\nBemerkung=\"von Hand geschrieben\nPfad=/daten/Kalvora.mdb\n"
                              "Zentral=/daten/Zentral.mdb\nExcel=/usr/bin/calc\n";
    auto schreiben = [&](const QByteArray& inhalt) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhalt);
    };
    // A file that can't be opened reads as empty, which differs from the expected bytes and so
    // fails the comparison.
    auto lesen = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    schreiben(kaputt);
    // databasePassword() belongs here because it reads the store and, with no password entry in
    // this file, would otherwise write one.
    const std::function<void()> zugriffe[] = {
        [] { GetSetting(app, startup, QStringLiteral("Pfad")); },
        [] { GetAllSettings(app, startup); },
        [] { SaveSetting(app, startup, QStringLiteral("LokalDB"), QStringLiteral("/daten/Lokal.mdb")); },
        [] { DeleteSetting(app, startup, QStringLiteral("Excel")); },
        [] { databasePassword(); },
    };
    for (const auto& zugriff : zugriffe) {
        // A try block instead of EXPECT_THROW, because the message itself is checked for path and
        // line.
        try {
            zugriff();
            ADD_FAILURE() << "kein Fehler";
        } catch (const SettingsError& e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_TRUE(text.contains(path)) << e.what();
            EXPECT_TRUE(text.contains(QStringLiteral("Zeile 2"))) << e.what();
        }
        // Checked after each access, so a write is noticed at the call that made it.
        EXPECT_EQ(lesen(), kaputt);
    }

    // After C++ unescaping the file holds \" around Hand inside a quoted value; reading yields
    // plain quotes there and drops the outer pair.
    schreiben("[Startup]\nBemerkung=\"von \\\"Hand\\\" geschrieben\"\nPfad=/daten/Kalvora.mdb\n");
    EXPECT_EQ(GetSetting(app, startup, QStringLiteral("Bemerkung")), "von \"Hand\" geschrieben");
    // Saving another key rewrites the file, so the quoted value must survive being read and
    // written out again.
    SaveSetting(app, startup, QStringLiteral("Zentral"), QStringLiteral("/daten/Zentral.mdb"));
    EXPECT_EQ(GetSetting(app, startup, QStringLiteral("Pfad")), "/daten/Kalvora.mdb");
    EXPECT_EQ(GetSetting(app, startup, QStringLiteral("Bemerkung")), "von \"Hand\" geschrieben");
}

} // namespace
