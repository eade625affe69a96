/*
 * Writes and clears the usage marks in Address and checks which tables still refer to an address.
 * The instance number selects the field pair, whose names go into the SQL text, while IDs and
 * titles are bound as values. Setting a mark goes through the same write a caller can run inside
 * its own transaction; that write lets errors through, whereas the routines on the working
 * connection catch and report them.
 */
#include "common/Adressverwendung.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "platform/db/Database.h"

#include <array>

namespace kv {

namespace {

// The fields are chosen from this fixed table, never from outside input.
int feldNummer(int instanz)
{
    static constexpr std::array<int, 3> nummern{1, 3, 4};
    // Instance 1 gives 3, hence BenutztVon3. A negative number would turn into a huge index in the
    // cast below, so the range is tested first.
    if (instanz < 0 || instanz > 2)
        throw db::DbError(db::ErrorKind::Other,
                          QStringLiteral("Unzulässige Instanz %1.").arg(instanz));
    return nummern[std::size_t(instanz)];
}

// The seven references to an address, in the order they are looked up.
struct Verweis {
    const char* tabelle;
    const char* feld;
};
constexpr std::array<Verweis, 7> kVerweise{{
    {"tblBelegung", "GastID"},
    {"tblBelegung", "IDAdressRechnung"},
    {"tbRechnungen", "IDAdresseRe"},
    {"tbAdress_zu_Adress", "IDAdresseOber"},
    {"tbAdress_zu_Adress", "idAdresseUnter"},
    {"tbRePosten", "IDAdressePo"},
    {"WeitereGäste", "ID_Adresse"},
}};

bool gibtEs(const QString& tabelle, const QString& feld, qint32 id)
{
    // Placeholders can stand for values only, so table and field are inserted as text and must be
    // names fixed in the code.
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(tabelle, feld);
    return Arbeitsdatenbank().scalar(sql, {id}).isValid();
}

} // namespace

QString BenutztVonFeld(int instanz)
{
    return QStringLiteral("BenutztVon%1").arg(feldNummer(instanz));
}

QString HerkunftFeld(int instanz)
{
    return QStringLiteral("Herkunft%1").arg(feldNummer(instanz));
}

bool GastHatBelegung(qint32 adressId)
{
    try {
        return gibtEs(QStringLiteral("tblBelegung"), QStringLiteral("GastID"), adressId);
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

bool AdresseVerwendungSchreiben(db::Database& d, qint32 adressId)
{
    // IS NOT counts Null as different, so an empty usage field is written too, and COLLATE BINARY
    // makes a title differing only in letter case count as different. COALESCE keeps an origin
    // already entered.
    const int n = Prog().Instanz;
    // An address that carries the mark already is not written again (a
    // save that changes nothing else then writes nothing at all).
    if (d.execute(QStringLiteral("UPDATE Address SET %1 = ?, %2 = COALESCE(%2, ?) WHERE ID = ? "
                                 "AND (%1 IS NOT ? COLLATE BINARY OR %2 IS NULL)")
                      .arg(BenutztVonFeld(n), HerkunftFeld(n)),
                  {Prog().Programmtitel, Prog().Programmtitel, adressId, Prog().Programmtitel})
        > 0)
        return true;
    // No row written means either already marked or no such address; this lookup tells them apart.
    return d.scalar(QStringLiteral("SELECT 1 FROM Address WHERE ID = ?"), {adressId}).isValid();
}

void AdresseVerwendungSetzen(qint32 adressId, bool markieren)
{
    try {
        if (!markieren && GastHatBelegung(adressId))
            return;
        const int n = Prog().Instanz;
        const QString benutzt = BenutztVonFeld(n);
        qint64 geaendert = 0;
        if (markieren) {
            geaendert = AdresseVerwendungSchreiben(Arbeitsdatenbank(), adressId) ? 1 : 0;
        } else {
            // Without a test of the old value, an already empty field still counts as a changed
            // row, so 0 means the ID is missing.
            geaendert = Arbeitsdatenbank().execute(
                QStringLiteral("UPDATE Address SET %1 = NULL WHERE ID = ?").arg(benutzt), {adressId});
        }
        if (geaendert == 0)
            throw db::DbError(db::ErrorKind::Other, QStringLiteral("Kein aktueller Datensatz."), 0, 3021);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

bool AdresseInGebrauch(qint32 adressId)
{
    try {
        for (const Verweis& v : kVerweise) {
            if (gibtEs(QString::fromUtf8(v.tabelle), QString::fromUtf8(v.feld), adressId))
                return false;
        }
        // Reached only when all seven lookups found nothing; an error gives false, as a found
        // reference does.
        return true;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

void UnbenutzteAdressenMarkieren()
{
    try {
        db::Database& db = Arbeitsdatenbank();
        const QString benutzt = BenutztVonFeld(Prog().Instanz);
        db::Transaction t(db);
        db.execute(QStringLiteral("UPDATE Address SET %1 = NULL WHERE %1 IS NOT NULL AND NOT EXISTS "
                                  "(SELECT 1 FROM tblBelegung WHERE tblBelegung.GastID = Address.ID)")
                       .arg(benutzt));
        t.commit();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
