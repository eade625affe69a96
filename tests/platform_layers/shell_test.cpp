#include "platform/Busy.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// Waits (running the message loop) until the condition holds or 10 s passed.
template <class F>
bool waitFor(F condition)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > 10000)
            return false;
        DoEvents();
        QThread::msleep(20);
    }
    return true;
}

QString sleepProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("sleep"));
}

TEST(Shell, AnArgumentWithBlanksAndSemicolonReachesTheProgramAsOne)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("args.txt"));
    const QString marker = dir.filePath(QStringLiteral("eingeschleust"));
    const QString argument = QStringLiteral("C:/Mein Ordner/a b; touch ") + marker;
    // The script writes the number of its arguments and each on its own line.
    const qint64 pid = StartProgram(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("printf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0\""),
         out, argument});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(out); }));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("1\n") + argument + u'\n');
    EXPECT_FALSE(QFile::exists(marker));
}

TEST(Shell, ProgramNamesAreFoundBesideTheExecutable)
{
    EXPECT_EQ(programPath(QStringLiteral("Webkurier")),
              QCoreApplication::applicationDirPath() + "/Webkurier");
    EXPECT_EQ(programPath(QStringLiteral("/bin/sh")), "/bin/sh");
    EXPECT_EQ(StartProgram(QStringLiteral("GibtEsNicht")), 0);
}

TEST(Shell, ClosingByTitleEndsOnlyOurOwnCompanions)
{
    const QString sleep = sleepProgram();
    ASSERT_FALSE(sleep.isEmpty());
    // A process this program did not start through the registry: the same
    // program, even one someone might call "Adressverwaltung".
    QProcess outside;
    outside.start(sleep, {QStringLiteral("30")});
    ASSERT_TRUE(outside.waitForStarted());

    Companions& c = Companions::instance();
    EXPECT_FALSE(c.isOpen(QStringLiteral("Adressverwaltung")));
    ASSERT_GT(c.start(QStringLiteral("Adressverwaltung"), sleep, {QStringLiteral("30")}), 0);
    ASSERT_GT(c.start(QStringLiteral("Blockbuchung"), sleep, {QStringLiteral("30")}), 0);
    EXPECT_TRUE(c.isOpen(QStringLiteral("ADRESSVERWALT"))); // part of the title, any case
    EXPECT_FALSE(c.isOpen(QStringLiteral("Rechnung")));
    EXPECT_FALSE(c.isOpen(QString()));

    EXPECT_EQ(c.close(QStringLiteral("Adressverwaltung")), 1);
    EXPECT_TRUE(waitFor([&] { return !c.isOpen(QStringLiteral("Adressverwaltung")); }));
    EXPECT_TRUE(c.isOpen(QStringLiteral("Blockbuchung")));
    EXPECT_EQ(outside.state(), QProcess::Running);

    EXPECT_EQ(c.close(QStringLiteral("Blockbuchung"), 0), 1);
    EXPECT_TRUE(waitFor([&] { return !c.isOpen(QStringLiteral("Blockbuchung")); }));
    EXPECT_EQ(outside.state(), QProcess::Running);
    outside.kill();
    outside.waitForFinished();
}

TEST(Shell, FileTestWithWildcardsFoldersAndEmptyPath)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    QDir(d).mkdir(QStringLiteral("Sicherungen"));
    for (const char* name : {"Rechnung.DOC", "a[1].txt", ".versteckt"}) {
        QFile f(d + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct {
        QString path;
        bool exists;
    } cases[] = {
        {d + "/*.doc", true},          // wildcard, letter case ignored
        {d + "/?echnung.d*", true},
        {d + "/*.pdf", false},
        {d + "/a[1]*", true},          // brackets are plain characters
        {d + "/a1*", false},
        {d + "/.vers*", true},         // hidden files count
        {d + "/Sicherungen", true},    // a folder
        {d + "/Sicher*", true},
        {d + "/Rechnung.DOC", true},
        {d + "/Rechnung.doc", false},  // without wildcard the name is exact
        {d + "/Fehlt.doc", false},
        {d + "/S*/x", false},          // wildcards only in the last part
        {d + "/Fehlt/*.doc", false},
        {QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileExists(c.path), c.exists) << c.path.toStdString();
}

TEST(Shell, FileFunctions)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.mdb"));
    const QString b = dir.filePath(QStringLiteral("b.mdb"));
    QFile f(a);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("neu");
    f.close();
    QFile g(b);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("alt");
    g.close();

    EXPECT_FALSE(CopyFile(a, b, true));
    EXPECT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), "alt");
    g.close();
    EXPECT_TRUE(CopyFile(a, b, false));
    EXPECT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), "neu");
    g.close();
    EXPECT_FALSE(CopyFile(dir.filePath(QStringLiteral("fehlt")), b, false));

    const QString sub = dir.filePath(QStringLiteral("DB2024_01_31_18_05_09"));
    QDir().mkdir(sub);
    EXPECT_TRUE(CopyFile(a, sub + "/a.mdb", true));
    EXPECT_FALSE(DeleteFile(sub));           // not a file
    EXPECT_FALSE(RemoveDirectory(sub));      // not empty
    EXPECT_TRUE(DeleteFile(sub + "/a.mdb"));
    EXPECT_FALSE(DeleteFile(sub + "/a.mdb")); // already gone
    EXPECT_TRUE(RemoveDirectory(sub));
    EXPECT_FALSE(QFileInfo::exists(sub));
}

TEST(Shell, LoginNameIsKnown)
{
    EXPECT_FALSE(loginName().isEmpty());
}

} // namespace

// A desktop stand-in, alone on the PATH: xdg-mime names the given handler
// for the given type (for every type when none is given), xdg-open and, when
// asked for, LibreOffice write what they were asked to open into a file.
struct Desktop {
    QTemporaryDir dir;
    QByteArray oldPath = qgetenv("PATH");

    explicit Desktop(const QString& handler, const QString& type = QStringLiteral("*"), bool office = false)
    {
        script(QStringLiteral("xdg-mime"),
               QStringLiteral("#!/bin/sh\n[ \"$2\" = default ] && [ -n '%1' ] && case \"$3\" in %2) echo '%1';; esac\n"
                              "exit 0\n")
                   .arg(handler, type));
        script(QStringLiteral("xdg-open"), opener());
        if (office)
            script(QStringLiteral("soffice"), opener());
        qputenv("PATH", dir.path().toUtf8());
    }
    ~Desktop() { qputenv("PATH", oldPath); }
    QString opener() const
    {
        return QStringLiteral("#!/bin/sh\nprintf '%s' \"$0 $1\" > \"%1.tmp\" && /bin/mv \"%1.tmp\" \"%1\"\n")
            .arg(opened());
    }
    QString opened() const { return dir.filePath(QStringLiteral("geoeffnet")); }
    // "<program> <file>" as the opener got it; empty when none was started.
    QString openedWith() const
    {
        if (!waitFor([&] { return QFile::exists(opened()); }))
            return QString();
        QFile o(opened());
        return o.open(QIODevice::ReadOnly) ? QString::fromUtf8(o.readAll()) : QString();
    }
    void script(const QString& name, const QString& text)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

// A document opens only with a program of its own type: LibreOffice when it
// is there, else the desktop's handler; a program registered only for a
// type the document derives from (a text editor for RTF) is no handler.
TEST(Shell, ADocumentOpensOnlyWithAProgramOfItsOwnType)
{
    QTemporaryDir docs;
    const QString doc = docs.filePath(QStringLiteral("Bestätigung 1.doc"));
    QFile f(doc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1 Test}");
    f.close();

    for (const QString& typ : {QStringLiteral("*"), QStringLiteral("text/plain")}) {
        SCOPED_TRACE(typ.toStdString());
        Desktop ohne{typ == QLatin1String("*") ? QString() : QStringLiteral("gedit.desktop"), typ};
        EXPECT_EQ(DocumentHandler(doc), std::optional<QString>(QString()));
        EXPECT_FALSE(OpenDocument(doc));
        EXPECT_FALSE(QFile::exists(ohne.opened())) << "no opener is started for nothing";
        EXPECT_TRUE(QFile::exists(doc));
    }
    {
        Desktop mit{QStringLiteral("writer.desktop")};
        EXPECT_EQ(DocumentHandler(doc), std::optional<QString>(QStringLiteral("writer.desktop")));
        EXPECT_TRUE(OpenDocument(doc));
        EXPECT_EQ(mit.openedWith(), mit.dir.filePath(QStringLiteral("xdg-open")) + u' ' + doc);
    }
    {
        Desktop office{QStringLiteral("gedit.desktop"), QStringLiteral("text/plain"), true};
        EXPECT_TRUE(OpenDocument(doc));
        EXPECT_EQ(office.openedWith(), office.dir.filePath(QStringLiteral("soffice")) + u' ' + doc);
    }
    EXPECT_FALSE(OpenDocument(docs.filePath(QStringLiteral("fehlt.doc"))));
}
