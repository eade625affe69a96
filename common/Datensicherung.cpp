/*
 * Makes a backup of either the databases or the Word documents in a new folder named after the
 * moment. DatenSichern leads: it finds the root folder, then hands the databases to the external
 * backup program if there is one, and otherwise fills a temporary folder that gets its final name
 * once everything is in it. The helpers report failure by throwing SicherungsFehler, whose kind
 * decides the message and the returned text. Sicherungsdienste() holds the shared hooks and wait
 * settings, which must be set before a backup starts. The working connection is closed at the
 * start and not opened again here.
 */
#include "common/Datensicherung.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "common/clsDateien.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "platform/db/Backup.h"
#include "schema/KalvoraSchema.h"
#include "common/Uhr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <sqlite3.h>
#include <stdexcept>

namespace kv {

namespace {

// The failure branches of a backup.
enum class Fehlerart { DatentraegerVoll, Gesperrt, ZugriffVerweigert, Sonstiger };

// Not derived from std::exception, so it needs its own catch. The description reaches the user for
// Gesperrt and Sonstiger; the other two kinds have fixed texts.
struct SicherungsFehler {
    Fehlerart art;
    QString beschreibung;
};

QString einstellung(const QString& name)
{
    return GetSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection), name);
}

Fehlerart artVon(const db::DbError& e)
{
    switch (e.kind()) {
    case db::ErrorKind::Locked:
        return Fehlerart::Gesperrt;
    case db::ErrorKind::DiskOrPermission:
        // SQLite's extended codes keep the primary code in the low byte, so the mask lets one case
        // cover all variants: 1032 & 0xff is 8, SQLITE_READONLY.
        switch (e.sqliteCode() & 0xff) {
        case SQLITE_FULL:
            return Fehlerart::DatentraegerVoll;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return Fehlerart::ZugriffVerweigert;
        default:
            return Fehlerart::Sonstiger;
        }
    default:
        return Fehlerart::Sonstiger;
    }
}

// An errno of 0, meaning the system gave no reason, falls through to Sonstiger, as does every
// value not listed.
Fehlerart artVonErrno(int fehler)
{
    if (fehler == ENOSPC || fehler == EDQUOT)
        return Fehlerart::DatentraegerVoll;
    if (fehler == EACCES || fehler == EPERM || fehler == EROFS)
        return Fehlerart::ZugriffVerweigert;
    return Fehlerart::Sonstiger;
}

// Copies one document into the backup folder (replacing a file of that name)
// and checks that the copy has every byte.
void dokumentKopieren(const QString& quelle, const QString& ziel)
{
    QFile q(quelle);
    // Cleared before each file operation, as a successful call need not reset errno and an old
    // value would pick the wrong kind of failure.
    errno = 0;
    if (!q.open(QIODevice::ReadOnly))
        throw SicherungsFehler{artVonErrno(errno), q.errorString() + QStringLiteral(": ") + quelle};
    QFile z(ziel);
    errno = 0;
    if (!z.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw SicherungsFehler{artVonErrno(errno), z.errorString() + QStringLiteral(": ") + ziel};
    qint64 geschrieben = 0;
    while (!q.atEnd()) {
        const QByteArray stueck = q.read(1 << 20);
        // An empty piece alone is not proof of a read failure, so the file's error state is asked
        // too. Pieces of 1 MiB keep memory use small for large documents.
        if (stueck.isEmpty() && q.error() != QFileDevice::NoError)
            throw SicherungsFehler{Fehlerart::Sonstiger, q.errorString() + QStringLiteral(": ") + quelle};
        errno = 0;
        if (z.write(stueck) != stueck.size())
            throw SicherungsFehler{artVonErrno(errno), z.errorString() + QStringLiteral(": ") + ziel};
        geschrieben += stueck.size();
    }
    errno = 0;
    // QFile buffers writes, so a full disk may show up here and not at write().
    if (!z.flush())
        throw SicherungsFehler{artVonErrno(errno), z.errorString() + QStringLiteral(": ") + ziel};
    z.close();
    // Two comparisons: the bytes handed over against the source, and the size on disk against the
    // source. A document that grew or shrank during the copying fails here as well.
    if (geschrieben != q.size() || QFileInfo(ziel).size() != q.size())
        throw SicherungsFehler{Fehlerart::Sonstiger,
                               QStringLiteral("Die Datei '%1' wurde nicht vollständig gesichert.").arg(quelle)};
}

// Starts the backup program with its argument list and waits for it; the
// window keeps painting meanwhile.
void archivarAusfuehren(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.setProgram(programm);
    p.setArguments(argumente);
    p.start();
    if (!p.waitForStarted())
        throw SicherungsFehler{Fehlerart::Sonstiger,
                               QStringLiteral("Das Sicherungsprogramm '%1' konnte nicht gestartet werden.")
                                   .arg(programm)};
    // Waits in slices of 100 ms and handles window events between them; one long wait would freeze
    // the window. The state is tested first because waitForFinished also returns false when the
    // process has already ended.
    while (p.state() != QProcess::NotRunning && !p.waitForFinished(100))
        DoEvents();
    // An exit code counts only after a normal exit, so a crash is reported as -1.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw SicherungsFehler{Fehlerart::Sonstiger,
                               QStringLiteral("Das Sicherungsprogramm hat die Sicherung nicht abgeschlossen "
                                              "(Rückgabewert %1).")
                                   .arg(p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1)};
}

QString archivarPfad()
{
    const auto& umgebung = Sicherungsdienste();
    // A hook that is set has the last word: if it returns an empty path, the built-in copy is used
    // even where the backup program is installed.
    if (umgebung.Archivar)
        return umgebung.Archivar();
    const QString name = QString::fromLatin1(programs::Archivar);
    return programPresent(name) ? programPath(name) : QString();
}

void schritt(const QString& was)
{
    if (const auto& melden = Sicherungsdienste().Schritt)
        melden(was);
}

// The names come from the schema of that kind of file, so a table added there is expected in the
// backup without a change here.
QStringList tabellenVon(schema::DbFile datei)
{
    QStringList namen;
    for (const db::TableDef& t : schema::tables(datei))
        namen << t.name;
    return namen;
}

// The folder must end in "/", as file names are simply appended to it. All sources are collected
// first and copied in one call; a missing path therefore stops the backup before the first byte is
// copied.
void datenbankenSichern(const QString& ordner, const QString& hauptpfad, const QString& zentralpfad)
{
    const Programmzustand& p = Prog();
    const QString kennwort = databasePassword();
    struct Datei {
        QString quelle, name;
        schema::DbFile art;
    };
    const QList<Datei> dateien{
        {hauptpfad, p.DBNameBelegung, schema::DbFile::Main},
        {zentralpfad, p.DBNameZentral, schema::DbFile::Central},
        {programFolder() + u'/' + p.DBNameBeispiel, p.DBNameBeispiel, schema::DbFile::Sample},
    };
    // The files are copied as one set: one moment of all of them, as a save
    // that writes the main and the central file in one transaction leaves
    // them.
    QList<db::BackupSetSource> quellen;
    for (const Datei& d : dateien) {
        if (d.quelle.isEmpty())
            throw SicherungsFehler{Fehlerart::Sonstiger,
                                   QStringLiteral("Für die Datenbank '%1' ist kein Pfad eingestellt.").arg(d.name)};
        db::BackupOptions optionen;
        optionen.waitMs = Sicherungsdienste().WartezeitMs;
        optionen.pagesPerStep = Sicherungsdienste().SeitenProSchritt;
        optionen.expectedTables = tabellenVon(d.art);
        // The name is captured by value because the callback runs later, during the copying.
        // DoEvents keeps the window painting in the meantime.
        optionen.progress = [name = d.name] {
            schritt(QStringLiteral("Kopie ") + name);
            DoEvents();
        };
        optionen.checking = [name = d.name] {
            schritt(QStringLiteral("Prüfung ") + name);
            DoEvents();
        };
        quellen << db::BackupSetSource{d.quelle, ordner + d.name, optionen};
    }
    QList<db::BackupCopy> kopien;
    try {
        kopien = db::backupDatabases(quellen, kennwort);
    } catch (const db::DbError& e) {
        // Translated so that DatenSichern can tell a full disk, a lock and a refused access apart
        // in one catch.
        throw SicherungsFehler{artVon(e), e.description()};
    }
    db::BackupSet satz;
    // Pairs names and copies by position, so the copies must come back in the order of the
    // sources.
    for (qsizetype i = 0; i < dateien.size(); ++i) {
        satz.files << db::BackupSetFile{dateien.at(i).name, kopien.at(i).size, kopien.at(i).sha256};
        schritt(QStringLiteral("Kopiert ") + dateien.at(i).name);
    }
    // The list of the set comes last: a restore takes only files that match it.
    const QString liste = ordner + db::backupSetFileName();
    QFile f(liste);
    const QByteArray text = db::backupSetText(satz);
    errno = 0;
    // NewOnly makes the open fail if a list is already there, so an existing list is not
    // overwritten.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(text) != text.size() || !f.flush())
        throw SicherungsFehler{artVonErrno(errno), f.errorString() + QStringLiteral(": ") + liste};
}

// Copies the documents of the program folder into the folder; returns "/"
// when there was none, else the empty text.
QString dokumenteSichern(const QString& ordner)
{
    const QDir programm(programFolder());
    // Hidden documents are included. The pattern ends at .doc, so .docx files are not taken.
    const QStringList dokumente =
        programm.entryList({QStringLiteral("*.doc")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : dokumente) {
        dokumentKopieren(programm.filePath(name), ordner + name);
        schritt(QStringLiteral("Kopiert ") + name);
    }
    return dokumente.isEmpty() ? QStringLiteral("/") : QString();
}

// Makes the temporary folder of a backup; nullptr after the message when it
// cannot be made (a folder of the final name is there, no right).
std::unique_ptr<db::PendingBackupFolder> sicherungsordnerAnlegen(const QString& stamm, const QString& name)
{
    try {
        return std::make_unique<db::PendingBackupFolder>(stamm, name);
    } catch (const db::DbError& e) {
        if (e.kind() == db::ErrorKind::ObjectExists)
            FehlerMelden(e.description());
        else
            MsgBox(QStringLiteral("Der Ordner '%1' wurde nicht angelegt.").arg(stamm + name), MsgButtons::OK);
        return nullptr;
    }
}

} // namespace

// One object for the whole process, made on first use; callers get a reference, so what they set
// stays in force for later backups.
Sicherungsumgebung& Sicherungsdienste()
{
    static Sicherungsumgebung umgebung;
    return umgebung;
}

QString SicherungsStamm()
{
    const QString programm = programFolder();
    const QString wert = einstellung(Prog().SchluesselSicherung);
    QString stamm;
    if (wert.isEmpty()) {
        stamm = programm + QStringLiteral("/Sicherungen/");
    } else {
        // Everything after the last slash is dropped: "/daten/sicherung/x" gives
        // "/daten/sicherung/". A folder must therefore be stored with its closing slash, or its
        // parent becomes the root.
        const qsizetype schnitt = wert.lastIndexOf(u'/');
        if (schnitt < 0)
            throw std::invalid_argument("Ungültiger Prozeduraufruf oder ungültiges Argument");
        stamm = wert.left(schnitt + 1);
    }
    // Backups aimed directly at the program folder go to its subfolder instead, which keeps the
    // dated folders apart from the program's files. The comparison drops the closing slash, as
    // programFolder() is used without one.
    if (stamm.chopped(1) == programm)
        stamm = programm + QStringLiteral("/Sicherungen/");
    return stamm;
}

// Returns the path of the finished backup, the marker kZugriffVerweigert when access was refused,
// or an empty text when the user cancelled or something else failed; in each case a message or
// question came first, except for refused access with 'leise'.
QString DatenSichern(const QString& art, bool leise)
{
    // The working connection is released; the caller opens it again.
    Prog().DBBelegung.reset();

    // Filled only on the way through the backup program. It is declared outside the try so that
    // the catch blocks can remove the folder that program left unfinished.
    QString ordner;
    try {
        const QString hauptpfad = einstellung(Prog().SchluesselPfad);
        const QString zentralpfad = einstellung(Prog().SchluesselZentral);
        const QString stamm = SicherungsStamm();
        // The root must already exist, the default one included; it is not created here.
        if (!QFileInfo(stamm).isDir()) {
            MsgBox(QStringLiteral("Der Pfad für die Datensicherung ist nicht korrekt. Bitte stellen Sie den "
                                  "Pfad neu ein."),
                   MsgButtons::OK);
            return QString();
        }
        const bool datenbank = art == QLatin1String("Datenbank");
        if (!datenbank && art != QLatin1String("Word"))
            throw std::invalid_argument("Unbekannte Art der Datensicherung");
        const QString art2 = datenbank ? QStringLiteral("DB") : QStringLiteral("WO");
        if (datenbank) {
            const QString archivar = archivarPfad();
            if (!archivar.isEmpty()) {
                // The backup program writes into the dated folder itself
                // and reports by its exit code.
                ordner = DateienGlobal().Ordner(stamm, art2);
                if (ordner.isEmpty())
                    return QString();
                archivarAusfuehren(archivar, {QStringLiteral("Kalvora"), hauptpfad, ordner});
                return ordner;
            }
        }
        if (!datenbank && MsgBox(QStringLiteral("Bitte schließen Sie zum Sichern der Word-Dokumente zunächst "
                                                "das Programm 'Microsoft Word'."),
                                 MsgButtons::OKCancel | MsgIcon::Exclamation)
                              == MsgResult::Cancel)
            return QString();
        // The time to the second is part of the name, so two backups of one kind collide only
        // within the same second.
        const auto neu =
            sicherungsordnerAnlegen(stamm, art2 + Jetzt().toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss")));
        if (!neu)
            return QString();
        schritt(QStringLiteral("Ordner angelegt"));
        QString endung = QStringLiteral("/");
        if (datenbank)
            datenbankenSichern(neu->path(), hauptpfad, zentralpfad);
        else
            endung = dokumenteSichern(neu->path());
        schritt(QStringLiteral("Umbenennen"));
        QString fertig;
        try {
            // The final name is given as the last step, so a folder bearing it holds a complete
            // backup.
            fertig = neu->finish();
        } catch (const db::DbError& e) {
            throw SicherungsFehler{e.kind() == db::ErrorKind::ObjectExists ? Fehlerart::Sonstiger : artVon(e),
                                   e.description()};
        }
        schritt(QStringLiteral("Fertig"));
        // Database backups end in "/"; Word backups only when no document
        // was copied.
        return endung.isEmpty() ? fertig.chopped(1) : fertig;
    } catch (const SicherungsFehler& f) {
        DateienGlobal().OrdnerLoeschen(ordner);
        switch (f.art) {
        case Fehlerart::DatentraegerVoll:
            MsgBox(QStringLiteral("Es ist nicht genügend Speicher auf dem Laufwerk."),
                   MsgButtons::OK | MsgIcon::Exclamation);
            return QString();
        case Fehlerart::ZugriffVerweigert:
            // 'leise' silences this one message; a full disk or any other failure is shown
            // regardless. The marker tells the caller about the refusal in both cases.
            if (!leise)
                MsgBox(QStringLiteral("Der Zugriff auf die Datenbanken wurde verweigert. Schließen Sie den Kalvora "
                                      "auf allen Computern und versuchen es dann noch einmal."),
                       MsgButtons::OK);
            return QString::fromLatin1(kZugriffVerweigert);
        case Fehlerart::Gesperrt:
        case Fehlerart::Sonstiger:
            FehlerMelden(f.beschreibung);
            return QString();
        }
        // Reached by no listed kind; it gives the function a return value after the switch.
        return QString();
    } catch (const std::exception& e) {
        // Takes what is not a SicherungsFehler, such as the invalid_argument for an unknown kind
        // of backup or a backup path without a slash.
        DateienGlobal().OrdnerLoeschen(ordner);
        FehlerMelden(e);
        return QString();
    }
}

} // namespace kv
