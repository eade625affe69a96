/*
 * Keeps the links of the local link database pointing at their source files and tests whether they
 * answer. Bulk changes run through VerknuepfungenFuer, which only computes a list;
 * AlleTabellenVerknuepfen and VerknuepfungenUmlegen write it with setLinks, and
 * VerknuepfungenZuruecksetzen writes back the list VerknuepfungenUmlegen returned. Single tables
 * run through TabelleVerknuepfen, which settles role and path before it adds or relinks. Both ways
 * share ZentraleVerknuepfung, so Address gets its target by the same rule.
 */
#include "common/Verknuepfung.h"
#include "common/Werkzeuge.h"

#include "common/Programm.h"
#include "common/Start.h"
#include "common/Startumgebung.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <tuple>
#include <utility>

namespace kv {

using db::LinkRole;

clsPfade PfadeGlobal;

namespace {

db::DatabasePtr lokalDBOeffnen()
{
    return db::Workspace::instance().openLinkDatabase(LokalDBPfad(), Datenbankkennwort());
}

bool gleicherPfad(const QString& a, const QString& b)
{
    // Cleaning makes two spellings of one path equal, such as /daten/./z.db and /daten/z.db; the
    // test for an empty a keeps two empty paths from counting as one file.
    return !a.isEmpty() && QDir::cleanPath(a) == QDir::cleanPath(b);
}

bool istAddress(const QString& Tabelle)
{
    return Tabelle.compare(QStringLiteral("address"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString LokalDBPfad()
{
    return ImProgrammordner(Prog().DBNameLokal);
}

QString BeispielDBPfad()
{
    return BeispielDBPfadAus(Prog().SchluesselBeispielPfad, Prog().DBNameBeispiel);
}

bool VerknuepfungenPruefen()
{
    try {
        auto db = lokalDBOeffnen();
        // One row is enough to know that both source files answer.
        db->openRecordset(QStringLiteral(
            "SELECT tblBelegung.ID, tblBelegung.Zimmernummer, tbZimmernummern.NeueNummer"
            " FROM tblBelegung INNER JOIN tbZimmernummern"
            " ON tblBelegung.Zimmernummer = tbZimmernummern.Zimmernummer LIMIT 1"));
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

// The role and file of a central link: Address of an instance that keeps its
// addresses in instance 0's central file goes there.
std::pair<LinkRole, QString> ZentraleVerknuepfung(const QString& Tabelle, const QString& Zentralpfad)
{
    // With AdressenAusHaupt set, instance 2 links address to the file under the startup value
    // Zentral instead of Zentralpfad; instance 0 falls through and uses Zentralpfad.
    if (istAddress(Tabelle) && Prog().AdressenAusHaupt && Prog().Instanz > 0)
        return {LinkRole::Central0, StartupWert(QStringLiteral("Zentral"))};
    return {LinkRole::Central, Zentralpfad};
}

} // namespace

QList<db::LinkInfo> VerknuepfungenFuer(QList<db::LinkInfo> Links, const QString& Hauptpfad,
                                      const QString& Zentralpfad)
{
    // Every link goes to the file of its stored role. Address is treated on
    // its own because it may belong to instance 0's central file; a link of
    // instance 0's central file that is not Address becomes central.
    const auto pfad = [](const QString& p) { return QFileInfo(p).absoluteFilePath(); };
    // Links is the function's own copy, so VerknuepfungenUmlegen still holds the old state to
    // compare with and return.
    for (db::LinkInfo& link : Links) {
        if (link.role == LinkRole::Central && !Zentralpfad.isEmpty())
            link.path = pfad(Zentralpfad);
        else if (link.role == LinkRole::Main && !Hauptpfad.isEmpty())
            link.path = pfad(Hauptpfad);
        // Runs after the role rules and overrides them: an address link stored as Main first gets
        // Hauptpfad, then the central role and file here. With an empty Zentralpfad this step is
        // skipped and the link keeps what it has.
        if ((link.role == LinkRole::Central0 || istAddress(link.name)) && !Zentralpfad.isEmpty()) {
            const auto [rolle, datei] = ZentraleVerknuepfung(link.name, Zentralpfad);
            link.role = rolle;
            link.path = pfad(datei);
        }
    }
    return Links;
}

void AlleTabellenVerknuepfen(const QString& Hauptpfad, const QString& Zentralpfad)
{
    try {
        auto db = lokalDBOeffnen();
        // One write and one attach of each file for all roles.
        db->setLinks(VerknuepfungenFuer(db->links(), Hauptpfad, Zentralpfad));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

std::optional<QList<db::LinkInfo>> VerknuepfungenUmlegen(const QString& Hauptpfad, const QString& Zentralpfad)
{
    try {
        auto db = lokalDBOeffnen();
        const QList<db::LinkInfo> vorher = db->links();
        const QList<db::LinkInfo> neu = VerknuepfungenFuer(vorher, Hauptpfad, Zentralpfad);
        const auto gleich = [](const db::LinkInfo& a, const db::LinkInfo& b) {
            return a.name == b.name && a.role == b.role && a.path == b.path;
        };
        // Both lists have the same order, so comparing pair by pair is enough. Equal lists skip
        // the write, and the caller has nothing to set back.
        if (std::equal(vorher.begin(), vorher.end(), neu.begin(), neu.end(), gleich))
            return std::nullopt;
        db->setLinks(neu);
        return vorher;
    } catch (...) {
        // Not written (the write is whole or not at all): the links are as
        // they were.
        return std::nullopt;
    }
}

void VerknuepfungenZuruecksetzen(const QList<db::LinkInfo>& Links)
{
    try {
        lokalDBOeffnen()->setLinks(Links);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void TabelleVerknuepfen(const QString& Tabelle, bool NeueVerknuepfung, const QString& Quellpfad,
                        std::optional<LinkRole> Rolle)
{
    if (Quellpfad.isEmpty())
        return;
    try {
        auto db = lokalDBOeffnen();
        LinkRole rolle = LinkRole::Main;
        // A given role wins. Otherwise a refresh reads the stored one; if no link has this name,
        // Main stays, but VerknuepfungErneuern then finds nothing to change either.
        if (Rolle) {
            rolle = *Rolle;
        } else if (!NeueVerknuepfung) {
            for (const db::LinkInfo& link : db->links())
                if (link.name == Tabelle)
                    rolle = link.role;
        } else if (gleicherPfad(Quellpfad, StartupWert(Prog().SchluesselZentral))) {
            rolle = LinkRole::Central;
        }
        QString pfad = Quellpfad;
        // Both central roles are settled anew, so a table other than address that comes in as
        // Central0 leaves as Central with Quellpfad.
        if (rolle == LinkRole::Central0 || rolle == LinkRole::Central)
            std::tie(rolle, pfad) = ZentraleVerknuepfung(Tabelle, Quellpfad);
        if (NeueVerknuepfung)
            VerknuepfungAnlegen(*db, Tabelle, pfad, rolle);
        else
            VerknuepfungErneuern(*db, Tabelle, pfad, rolle);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void VerknuepfungAnlegen(db::Database& Datenbank, const QString& Tabelle, const QString& Quellpfad,
                         LinkRole Rolle)
{
    try {
        // Failures end in this function, so the catch in TabelleVerknuepfen is left with those of
        // opening the database and finding the role.
        Datenbank.addLink(db::LinkInfo{Tabelle, Rolle, Quellpfad});
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void VerknuepfungErneuern(db::Database& Datenbank, const QString& Quelltabelle, const QString& Quellpfad,
                          LinkRole Rolle)
{
    try {
        for (const db::LinkInfo& link : Datenbank.links()) {
            if (link.name == Quelltabelle)
                Datenbank.relinkTable(link.name, Rolle, Quellpfad);
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

bool TabelleVorhanden(const QString& Tabelle)
{
    // Set before the open, so the path is known even when the open fails.
    Prog().PfadLokalDB = LokalDBPfad();
    try {
        auto db = lokalDBOeffnen();
        return db->tableNames().contains(Tabelle, Qt::CaseSensitive);
    } catch (const db::DbError& e) {
        // Asking for the paths does not repeat the lookup: the call still ends with false, and the
        // caller has to ask again.
        if (e.kind() == db::ErrorKind::FileMissing)
            DatenbankpfadeAbfragen();
        else
            FehlerMelden(e);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    return false;
}

QString clsPfade::DBPfad() const
{
    // The sample name goes to BeispielDBPfad because the stored value alone would lack the
    // fallback to the program folder.
    if (WelcherPfad.compare(Prog().SchluesselBeispielPfad, Qt::CaseInsensitive) == 0)
        return BeispielDBPfad();
    return StartupWert(WelcherPfad);
}

} // namespace kv
