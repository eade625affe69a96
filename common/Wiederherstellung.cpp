/*
 * Restores the shared databases or the .doc documents from a backup folder and runs the update
 * program. SicherungsdateienSuchen finds the files of a backup; its result feeds
 * SicherungsdateienPruefen, SatzHinweis and the replacement. DatenWiederherstellen does not run
 * that check itself, so it is a separate step for the caller beforehand. Restoring databases and
 * DatenbankenGehalten both drop Prog().DBBelegung and close the workspace, and nothing here opens
 * them again. Progress goes out through the optional Schritt hook, with DoEvents keeping the
 * windows alive.
 */
#include "common/Wiederherstellung.h"

#include "common/Datensicherung.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "platform/db/Backup.h"
#include "platform/db/Database.h"
#include "platform/db/FileLock.h"
#include "platform/db/Restore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <algorithm>
#include <optional>
#include <stdexcept>

#include <cstdio>

namespace kv {

namespace {

QString wiederEinstellung(const QString& name)
{
    return GetSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection), name);
}

void wiederSchritt(const QString& was)
{
    // The hook may be unset; the step then passes without a report.
    if (const auto& melden = Sicherungsdienste().Schritt)
        melden(was);
}

// The file of that name in the folder, letter case ignored; empty when none.
QString dateiIn(const QDir& ordner, const QString& name)
{
    // Listing and comparing finds a file whose letter case differs from the configured name even
    // where the file system tells case apart. Hidden must be asked for, because Files alone leaves
    // hidden files out. If two names differ only in case, the first one listed wins.
    for (const QString& f : ordner.entryList(QDir::Files | QDir::Hidden))
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return ordner.filePath(f);
    return QString();
}

QString ordnerPfad(const QString& ordner)
{
    QString o = ordner;
    // Removes all trailing slashes, so /sicherung// becomes /sicherung, but stops at one character
    // so that the root folder / stays a path.
    while (o.size() > 1 && o.endsWith(u'/'))
        o.chop(1);
    return o;
}

// The check of one backup file; empty when it passes.
QString dateiPruefen(const QString& pfad, const QString& tabelle)
{
    const QString name = QFileInfo(pfad).fileName();
    switch (db::checkDatabase(pfad, databasePassword(), {tabelle}, true)) {
    case db::VerifyResult::Ok:
        return QString();
    case db::VerifyResult::Missing:
        return QStringLiteral("Die Datenbank '%1' konnte nicht gefunden werden. Eine Wiederherstellung ist nicht "
                              "möglich.")
            .arg(name);
    case db::VerifyResult::CannotOpen:
        return QStringLiteral("Die Datenbank '%1' der Datensicherung kann mit dem eingestellten "
                              "Datenbankkennwort nicht geöffnet werden. Sie ist beschädigt oder wurde mit einem "
                              "anderen Kennwort gesichert. Eine Wiederherstellung ist nicht möglich.")
            .arg(name);
    case db::VerifyResult::Damaged:
        return QStringLiteral("Die Datenbank '%1' der Datensicherung ist beschädigt. Eine Wiederherstellung ist "
                              "nicht möglich.")
            .arg(name);
    case db::VerifyResult::TablesMissing:
        return QStringLiteral("Der Datenbank '%1' der Datensicherung fehlt die Tabelle '%2'. Eine "
                              "Wiederherstellung ist nicht möglich.")
            .arg(name, tabelle);
    }
    return QString();
}

// The check of the files against the list the backup wrote; empty when they
// match.
QString satzPruefen(const Sicherungsdateien& dateien)
{
    // A backup without a list counts as matching here; SatzHinweis gives the text that tells the
    // user so.
    if (dateien.Satzliste.isEmpty())
        return QString();
    const QString listenname = QFileInfo(dateien.Satzliste).fileName();
    QFile f(dateien.Satzliste);
    std::optional<db::BackupSet> satz;
    // A list above 65536 bytes is not read at all. It leaves satz empty, as a failed open or a
    // failed parse does, and all three end in the same message.
    if (f.open(QIODevice::ReadOnly) && f.size() <= (1 << 16))
        satz = db::parseBackupSet(f.readAll());
    if (!satz)
        return QStringLiteral("Die Liste der gesicherten Dateien '%1' ist unlesbar. Ob die Dateien der "
                              "Datensicherung zusammengehören, kann nicht geprüft werden. Eine Wiederherstellung "
                              "ist nicht möglich.")
            .arg(listenname);
    const QDir ordner = QFileInfo(dateien.Satzliste).absoluteDir();
    const auto fremd = [](const QString& name) {
        return QStringLiteral("Die Datenbank '%1' gehört nicht zu dieser Datensicherung: Sie wurde nach der "
                              "Sicherung verändert oder aus einer anderen Datensicherung hierher kopiert. Eine "
                              "Wiederherstellung ist nicht möglich.")
            .arg(name);
    };
    // Checks that each file found is in the list. An empty path is a file that was not found and
    // is skipped here; the loop over the list below reports it if the backup had it.
    for (const QString& pfad : {dateien.Zentral, dateien.Haupt, dateien.Beispiel}) {
        if (pfad.isEmpty())
            continue;
        const QString name = QFileInfo(pfad).fileName();
        const auto eintrag = std::find_if(satz->files.cbegin(), satz->files.cend(), [&name](const auto& e) {
            return e.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        // The size is compared first because it costs no reading; only a file of the right size is
        // hashed.
        if (eintrag == satz->files.cend() || QFileInfo(pfad).size() != eintrag->size)
            return fremd(name);
        qint64 groesse = -1;
        // The hash also returns how many bytes it read. Comparing them again refuses a file whose
        // length changed after the size test above.
        if (db::fileSha256(pfad, &groesse) != eintrag->sha256 || groesse != eintrag->size)
            return fremd(name);
    }
    // The opposite direction: each listed file must still be in the folder. If the list names
    // three files and the sample file was deleted, the loop above skips its empty path and this
    // one reports it.
    for (const db::BackupSetFile& e : satz->files)
        if (dateiIn(ordner, e.name).isEmpty())
            return QStringLiteral("Die Datenbank '%1' der Datensicherung fehlt. Eine Wiederherstellung ist nicht "
                                  "möglich.")
                .arg(e.name);
    return QString();
}

// One document copied whole under a temporary name in the target's folder,
// then renamed over the target.
void dokumentErsetzen(const QString& quelle, const QString& ziel)
{
    QFile q(quelle);
    if (!q.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Die Datei '%1' kann nicht gelesen werden.").arg(quelle).toStdString());
    // The temporary file lies in the target's own folder because a rename works only within one
    // file system. Until the rename succeeds it stays set to remove itself, so a throw below
    // deletes it and leaves the old target untouched.
    QTemporaryFile neu(QFileInfo(ziel).absolutePath() + QStringLiteral("/.wiederherstellung-XXXXXX"));
    if (!neu.open())
        throw std::runtime_error(
            QStringLiteral("Die Datei '%1' kann nicht geschrieben werden.").arg(ziel).toStdString());
    qint64 geschrieben = 0;
    // Copies in pieces of 1 MiB, so a file of 2.5 MiB takes three rounds. Read and write errors
    // only end the loop; the count after it turns them into an exception.
    while (!q.atEnd()) {
        const QByteArray stueck = q.read(1 << 20);
        if (stueck.isEmpty() && q.error() != QFileDevice::NoError)
            break;
        if (neu.write(stueck) != stueck.size())
            break;
        geschrieben += stueck.size();
    }
    // A disk that fills after 1 MiB of a 3 MiB file leaves 1048576 against 3145728 and throws
    // here. The flush has to come before the rename, or buffered data could still fail after the
    // old document is gone.
    if (geschrieben != q.size() || !neu.flush())
        throw std::runtime_error(
            QStringLiteral("Die Datei '%1' wurde nicht vollständig wiederhergestellt.").arg(ziel).toStdString());
    // QTemporaryFile creates its file for the owner alone; without this, other users could no
    // longer read the restored document.
    neu.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                       | QFileDevice::ReadOther);
    // std::rename replaces an existing target in one step, whereas QFile::rename refuses when the
    // target exists.
    if (std::rename(QFile::encodeName(neu.fileName()).constData(), QFile::encodeName(ziel).constData()) != 0)
        throw std::runtime_error(
            QStringLiteral("Die Datei '%1' kann nicht ersetzt werden.").arg(ziel).toStdString());
    // The temporary name no longer exists after the rename, so the destructor has nothing left to
    // remove.
    neu.setAutoRemove(false);
}

bool datenbankenWiederherstellen(const QString& ordner, bool mitBeispiel)
{
    const Programmzustand& P = Prog();
    const Sicherungsdateien quelle = SicherungsdateienSuchen(ordner);
    const QString zentral = wiederEinstellung(P.SchluesselZentral);
    const QString haupt = wiederEinstellung(P.SchluesselPfad);
    // These two tests come before anything is closed, so when they throw, the program still has
    // its open database.
    if (zentral.isEmpty() || haupt.isEmpty())
        throw std::runtime_error("Für die Datenbanken ist kein Pfad eingestellt.");
    if (quelle.Haupt.isEmpty() || quelle.Zentral.isEmpty())
        throw std::runtime_error("Die Datensicherung ist nicht vollständig.");
    // A sample file that is wanted but not in the backup is skipped without a message.
    const bool beispiel = mitBeispiel && !quelle.Beispiel.isEmpty();
    const QString beispielZiel = programFolder() + u'/' + P.DBNameBeispiel;

    // Nothing of this program may hold a file while it is replaced.
    Prog().DBBelegung.reset();
    // Handles of this program left open here would stand in the way of the hold taken below.
    db::Workspace::instance().closeAll();

    db::RestoreOptions optionen;
    optionen.waitMs = Sicherungsdienste().WartezeitMs;
    optionen.pagesPerStep = Sicherungsdienste().SeitenProSchritt;
    optionen.progress = [] { DoEvents(); };
    optionen.step = [](const QString& s) {
        wiederSchritt(s);
        DoEvents();
    };
    QStringList ziele{zentral, haupt};
    if (beispiel)
        ziele << beispielZiel;
    // Declared outside the try because the hold must outlive it: it covers both replace calls and
    // ends when the function returns.
    std::unique_ptr<db::RestoreHold> halten;
    try {
        halten = std::make_unique<db::RestoreHold>(ziele, databasePassword(), optionen);
    } catch (const db::DbError& e) {
        // Only a locked file becomes the message about other computers and a plain false. Any
        // other failure goes on to DatenWiederherstellen, which reports it.
        if (e.kind() != db::ErrorKind::Locked)
            throw;
        MsgBox(ZugriffsproblemText(), MsgButtons::OK | MsgIcon::Information, P.Programmtitel);
        return false;
    }
    // Both shared files go into one call, since they belong to the same backup; the sample file
    // gets its own call so that its failure can be handled apart.
    halten->replace({{zentral, quelle.Zentral, {QStringLiteral("tblBelegung")}},
                     {haupt, quelle.Haupt, {QStringLiteral("tblParameter")}}});
    if (beispiel) {
        // The sample file stands apart: the shared files are back already,
        // so its failure is reported and the restore counts as done.
        try {
            halten->replace({{beispielZiel, quelle.Beispiel, {QStringLiteral("tblParameter")}}});
        } catch (const std::exception& e) {
            FehlerMelden(FehlerBeschreibung(e) + QStringLiteral("\nDie Beispieldatenbank wurde nicht "
                                                                "wiederhergestellt."));
        }
    }
    return true;
}

} // namespace

Sicherungsdateien SicherungsdateienSuchen(const QString& ordner)
{
    const QDir d(ordnerPfad(ordner));
    const Programmzustand& P = Prog();
    // The four values fill Sicherungsdateien in the order of its members. All of them are strings,
    // so a changed order would still compile and mix up the files.
    return {dateiIn(d, P.DBNameBelegung), dateiIn(d, P.DBNameZentral), dateiIn(d, P.DBNameBeispiel),
            dateiIn(d, db::backupSetFileName())};
}

QString SicherungsdateienPruefen(const Sicherungsdateien& dateien)
{
    // The first failure found is the answer, and later checks are skipped. Central and main are
    // checked in any case, the sample only if it was found. The comparison with the list comes
    // last, as it hashes whole files.
    QString fehler = dateiPruefen(dateien.Zentral, QStringLiteral("tblBelegung"));
    if (fehler.isEmpty())
        fehler = dateiPruefen(dateien.Haupt, QStringLiteral("tblParameter"));
    if (fehler.isEmpty() && !dateien.Beispiel.isEmpty())
        fehler = dateiPruefen(dateien.Beispiel, QStringLiteral("tblParameter"));
    if (fehler.isEmpty())
        fehler = satzPruefen(dateien);
    return fehler;
}

QString SatzHinweis(const Sicherungsdateien& dateien)
{
    if (!dateien.Satzliste.isEmpty())
        return QString();
    return QStringLiteral("Diese Datensicherung wurde von einer älteren Programmversion angelegt: Ob ihre Dateien "
                          "zusammengehören, kann nicht geprüft werden.");
}

bool DatenbankenGehalten(bool mitBeispiel)
{
    const Programmzustand& P = Prog();
    // The program's own connections go first, or they could count as a holder. The caller is left
    // without DBBelegung whatever the result is.
    Prog().DBBelegung.reset();
    db::Workspace::instance().closeAll();
    QStringList ziele{wiederEinstellung(P.SchluesselZentral), wiederEinstellung(P.SchluesselPfad)};
    if (mitBeispiel)
        ziele << programFolder() + u'/' + P.DBNameBeispiel;
    // Targets without a path or file cannot be held and are passed over. The lock is a temporary
    // that ends with the condition, so the answer is valid only for that moment; the restore takes
    // its own hold.
    for (const QString& ziel : ziele)
        if (!ziel.isEmpty() && QFileInfo(ziel).isFile() && !db::FileLock::exclusive(ziel))
            return true;
    return false;
}

QString ZugriffsproblemText()
{
    return QStringLiteral("Es sind Probleme beim Zugriff auf die Dateien aufgetreten. Schließen Sie auf allen "
                          "Computern (bis auf diesen) den Kalvora und versuchen es dann noch einmal. Unter "
                          "Umständen ist ein Neustart aller Computer nötig.");
}

QStringList WordDateienIn(const QString& ordner)
{
    const QDir d(ordnerPfad(ordner));
    QStringList namen;
    // Takes Brief.doc and BRIEF.DOC but not Brief.docx. The names come without a folder, as
    // WordDateienKopieren joins them to both the source and the program folder.
    for (const QString& f : d.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase))
        if (f.endsWith(QLatin1String(".doc"), Qt::CaseInsensitive))
            namen << f;
    return namen;
}

void WordDateienKopieren(const QString& ordner, const QStringList& namen)
{
    const QDir von(ordnerPfad(ordner));
    const QString nach = programFolder() + u'/';
    for (const QString& name : namen) {
        // A name with a slash or a dot entry would lead out of the two folders. The test runs for
        // each name in turn, so with a.doc and ../b.doc the first is already replaced when the
        // second throws.
        if (name.contains(u'/') || name == QLatin1String("..") || name == QLatin1String("."))
            throw std::runtime_error(QStringLiteral("Unzulässiger Dateiname '%1'.").arg(name).toStdString());
        dokumentErsetzen(von.filePath(name), nach + name);
        wiederSchritt(QStringLiteral("Wiederhergestellt ") + name);
        DoEvents();
    }
}

bool DatenWiederherstellen(bool datenbanken, const QString& ordner, bool mitBeispiel)
{
    try {
        // A lock has already shown its message when this returns false, so no second one follows.
        // For documents mitBeispiel has no effect.
        if (datenbanken)
            return datenbankenWiederherstellen(ordner, mitBeispiel);
        WordDateienKopieren(ordner, WordDateienIn(ordner));
        return true;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

void DatenbankupdateAusfuehren()
{
    const QString name = QString::fromLatin1(programs::Tabwandel);
    const auto& dienste = Sicherungsdienste();
    // A Tabwandel hook, when set, decides the path alone; otherwise the program's usual path is
    // used if it is present. An empty result throws below, and as this function catches nothing,
    // its callers must.
    const QString programm =
        dienste.Tabwandel ? dienste.Tabwandel() : (programPresent(name) ? programPath(name) : QString());
    if (programm.isEmpty() || !QFileInfo(programm).isFile())
        throw std::runtime_error(QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(name).toStdString());
    const int instanz = Prog().Instanz;
    QProcess p;
    p.setProgram(programm);
    // Instance 0 passes KeinWord in place of its number; instance 2 passes 2.
    p.setArguments({instanz == 0 ? QStringLiteral("KeinWord") : QString::number(instanz)});
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start();
    if (!p.waitForStarted())
        throw std::runtime_error(
            QStringLiteral("Das Programm '%1' konnte nicht gestartet werden.").arg(name).toStdString());
    wiederSchritt(QStringLiteral("Update gestartet"));
    // Waits in slices of 50 ms and handles window events in between. The state test is needed
    // because the process can end during DoEvents; waitForFinished then returns false, and the
    // loop would not stop.
    while (p.state() != QProcess::NotRunning && !p.waitForFinished(50))
        DoEvents();
    wiederSchritt(QStringLiteral("Update beendet"));
}

} // namespace kv
