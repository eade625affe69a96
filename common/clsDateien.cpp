/*
 * Makes, lists and deletes backup folders, which lie side by side under one root and are told
 * apart by a two-letter prefix and a time stamp in their names. VerzeichnisseEinlesen turns the
 * root into Sicherungsliste, and DS_Loeschen picks its victims from that list, reading it again
 * before each deletion. Paths are joined as plain text, so a root handed to Ordner or DS_Loeschen
 * must end with a slash. Success is mostly judged by looking at the disk afterwards.
 */
#include "common/clsDateien.h"

#include "common/Datensicherung.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/db/Backup.h"
#include "common/Programm.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace kv {

clsDateien& DateienGlobal()
{
    static clsDateien dateien;
    return dateien;
}

QString clsDateien::Ordner(const QString& PfadZielDS, const QString& WordODerDB)
{
    // The stamp counts whole seconds, so two calls with the same prefix within one second give the
    // same path; the second is refused by the check below.
    const QString pfad = PfadZielDS + WordODerDB + Jetzt().toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss"));
    if (QFileInfo::exists(pfad)) {
        FehlerMelden(QStringLiteral("Der Sicherungsordner '%1' ist bereits vorhanden.").arg(pfad));
        return QString();
    }
    // mkdir makes the last level only, so the root must exist already. The isDir test that follows
    // decides about success.
    QDir().mkdir(pfad);
    if (!QFileInfo(pfad).isDir()) {
        MsgBox(QStringLiteral("Der Ordner '%1' wurde nicht angelegt.").arg(pfad), MsgButtons::OK);
        return QString();
    }
    return pfad + u'/';
}

bool clsDateien::OrdnerLoeschen(const QString& SOrdner)
{
    // Without this test the slash added below would turn an empty path into "/", the root of the
    // file system.
    if (SOrdner.isEmpty())
        return false;
    QString ordner = SOrdner;
    if (!ordner.endsWith(u'/'))
        ordner += u'/';
    QDir d(ordner);
    if (!d.exists())
        return true;
    // Single failures are not looked at here: a file that stays, or a subfolder, makes the final
    // rmdir fail, and that gives the result.
    for (const QString& f : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        d.remove(f);
    DoEvents();
    return QDir().rmdir(ordner);
}

bool clsDateien::LeereSichOrdnerLoeschen()
{
    QString stamm;
    try {
        stamm = SicherungsStamm();
    } catch (const std::exception&) {
        return false;
    }
    QDir root(stamm);
    if (!root.exists())
        return false;
    // The anchors at both ends keep a folder such as "DB2024_01_31_18_05_09_alt" out of the
    // cleanup; "DW" folders do not match either.
    static const QRegularExpression name(
        QStringLiteral("^(DB|WO)\\d{4}_\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{2}$"));
    for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!name.match(sub).hasMatch())
            continue;
        QDir d(root.filePath(sub));
        // Hidden and system entries are listed too, so a folder holding just a hidden file does
        // not pass as empty. For an empty list all_of is true, which covers the folder with
        // nothing in it.
        const QStringList alles = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const bool nurSperrdateien = std::all_of(alles.cbegin(), alles.cend(), [&](const QString& f) {
            return f.endsWith(QLatin1String(".ldb"), Qt::CaseInsensitive) && QFileInfo(d.filePath(f)).isFile();
        });
        if (!nurSperrdateien)
            continue;
        for (const QString& f : alles)
            d.remove(f);
        // rmdir takes empty folders only: when a lock file could not be removed, the folder stays
        // and the result is still True.
        root.rmdir(sub);
    }
    return true;
}

SicherungsEintrag SicherungsnameLesen(const QString& name)
{
    SicherungsEintrag e;
    e.Ordnername = name;
    e.Anzeige = name;
    // Both forms hold five underscores and so give six parts: "DB2004_01_31_14_05_09" has 21
    // characters, "2004_01_31_14_05_09" has 19.
    const QStringList teile = name.split(u'_');
    if (teile.size() != 6 || (name.size() != 21 && name.size() != 19))
        return e;
    QString zusatz;
    QString stempel = name;
    const QString art = name.left(2);
    if (name.size() == 21) {
        if (art == QLatin1String("DB"))
            zusatz = QStringLiteral(" (Datenbanken)");
        else if (art == QLatin1String("WO"))
            zusatz = QStringLiteral(" (Word-Dateien)");
        else if (art == QLatin1String("DW"))
            zusatz = QStringLiteral(" (Word-Dateien und Datenbanken)");
        if (!zusatz.isEmpty())
            stempel = name.mid(2);
    }
    const QStringList p = stempel.split(u'_');
    if (p.size() != 6)
        return e;
    // For "DB2004_01_31_14_05_09" the parts are 2004, 01, 31, 14, 05, 09; taken as 2, 1, 0 and
    // then 3, 4, 5 they give "31.01.2004 14:05:09".
    e.DatumZeit = p[2] + u'.' + p[1] + u'.' + p[0] + u' ' + p[3] + u':' + p[4] + u':' + p[5];
    e.Anzeige = e.DatumZeit + zusatz;
    return e;
}

bool clsDateien::VerzeichnisseEinlesen(const QString& sDatenSichPfad)
{
    // The list starts with one blank entry that the first backup found replaces, so element 0 can
    // be read at any time. LetzterSicherungsIndex is therefore 0 for no backup as well as for one;
    // the Ordnername of element 0 tells them apart.
    Sicherungsliste = {SicherungsEintrag{}};
    LetzterSicherungsIndex = 0;
    AnzahlKomplettSicherungen = 0;
    try {
        const QDir root(sDatenSichPfad);
        if (!root.exists())
            return true;
        const QString temp = db::PendingBackupFolder::tempPrefix();
        bool erster = true;
        for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
            if (name.startsWith(temp) || name.startsWith(u'.'))
                continue;
            const QDir ordner(root.filePath(name));
            if (ordner.entryList({QStringLiteral("*.doc"), QStringLiteral("*.mdb")}, QDir::Files).isEmpty())
                continue;
            SicherungsEintrag e = SicherungsnameLesen(name);
            if (ALleDBsVorhanden(root.filePath(name))) {
                e.Komplett = true;
                // Only complete folders take a number: complete, incomplete, complete in name
                // order get 1, 0 and 2.
                e.KomplettNr = ++AnzahlKomplettSicherungen;
            }
            if (erster) {
                Sicherungsliste[0] = e;
                erster = false;
            } else {
                Sicherungsliste << e;
                ++LetzterSicherungsIndex;
            }
        }
        return true;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

// Each round deletes at most one folder and then reads the disk again; with 12 candidates and a
// limit of 10, two rounds delete and the third returns True. A folder that will not go ends the
// loop, which would otherwise pick it for ever.
bool clsDateien::DS_Loeschen(const QString& SicherungsOrdner)
{
    static const QRegularExpression datenbankSicherung(
        QStringLiteral("^DB\\d{4}_\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{2}$"));
    for (;;) {
        if (!VerzeichnisseEinlesen(SicherungsOrdner))
            return false;
        QStringList kandidaten;
        // Folders left out here neither count towards the limit nor get deleted, so more than
        // AnzahlSicherungen folders may remain under the root.
        for (const SicherungsEintrag& e : std::as_const(Sicherungsliste))
            if (e.Komplett && datenbankSicherung.match(e.Ordnername).hasMatch()
                && !EnthaeltLiveDatenbank(SicherungsOrdner + e.Ordnername))
                kandidaten << e.Ordnername;
        if (kandidaten.size() <= AnzahlSicherungen)
            return true;
        // The stamp sorts by time: the smallest name is the oldest backup.
        std::sort(kandidaten.begin(), kandidaten.end());
        // The list cannot be empty here as long as AnzahlSicherungen is not negative; with 0 each
        // candidate is deleted in turn.
        const QString ordner = SicherungsOrdner + kandidaten.first();
        OrdnerLoeschen(ordner);
        if (QFileInfo::exists(ordner)) {
            MsgBox(QStringLiteral("Der Ordner ") + ordner + QStringLiteral(" konnte nicht gelöscht werden."),
                   MsgButtons::OK);
            // Read once more so that Sicherungsliste shows what is on the disk after the failed
            // deletion.
            VerzeichnisseEinlesen(SicherungsOrdner);
            return false;
        }
        DoEvents();
    }
}

bool clsDateien::OrdnerAnlegen(const QString& sPfadUndOrdner, const QString& SOrdner)
{
    Q_UNUSED(SOrdner);
    try {
        if (QFileInfo(sPfadUndOrdner).isDir())
            return true;
        // Unlike the mkdir in Ordner, mkpath also makes missing parent folders.
        QDir().mkpath(sPfadUndOrdner);
        if (QFileInfo(sPfadUndOrdner).isDir())
            return true;
        MsgBox(QStringLiteral("Fehler beim Anlegen des Systemordners ") + sPfadUndOrdner
                   + QStringLiteral(". Bitte wenden Sie sich an den Hersteller der Software."),
               MsgButtons::OK, Prog().Programmtitel);
        return false;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

bool clsDateien::ALleDBsVorhanden(const QString& sPfad)
{
    const QDir ordner(sPfad);
    auto vorhanden = [&](const QString& name) {
        // The name goes in as a name filter, which QDir compares without regard to letter case
        // even where the file system minds it.
        return !ordner.entryList({name}, QDir::Files).isEmpty();
    };
    return vorhanden(Prog().DBNameBelegung) && vorhanden(Prog().DBNameZentral);
}

bool clsDateien::EnthaeltLiveDatenbank(const QString& ordner)
{
    // The canonical path resolves links and "..", so two spellings of one folder compare equal. It
    // is empty for a folder that does not exist, which then holds no live file.
    const QString ziel = QFileInfo(ordner).canonicalFilePath();
    if (ziel.isEmpty())
        return false;
    const Programmzustand& p = Prog();
    const auto wert = [](const QString& name) {
        return GetSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection), name);
    };
    const QStringList live{wert(p.SchluesselPfad), wert(p.SchluesselZentral),
                           programFolder() + u'/' + p.DBNameLokal, programFolder() + u'/' + p.DBNameBeispiel,
                           p.PfadLokalDB, p.PfadBeispielDB};
    for (const QString& datei : live) {
        if (datei.isEmpty())
            continue;
        const QFileInfo f(datei);
        if (f.exists() && f.absoluteDir().canonicalPath() == ziel)
            return true;
    }
    return false;
}

} // namespace kv
