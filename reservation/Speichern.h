#pragma once
// Writing a reservation: the short key Kürzel, and the write itself with its
// binding tests. The editor asks every question and shows every dialog before
// it calls BelegungSchreiben; the write then runs in one write transaction
// (BEGIN IMMEDIATE) that holds, for a new row, the overlap test, the Kürzel
// test, the counter test, the insert and the re-test, and for a stored row
// the overlap test, the update and the fixed mark of its block booking. Two
// workstations saving the same room and nights are thereby serialised: the
// second one waits for the first, then sees its row and writes nothing.
#include "platform/db/Zeilenstand.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace kv {

namespace db {
class Database;
}

// The short key proposed from the guest's name and the dates: the first six
// characters of the name without commas, then arrival day_month "-"
// departure day_month ("Mayer, Hans", 05.03.–09.03. -> "Mayer05_03-09_03").
// Characters no file name may hold on Windows or Linux (< > : " / \ | ? *
// and control characters) are left out of the name first. Empty when a date
// is invalid or the name is empty.
QString KuerzelVorschlag(const QString& gast, const QDate& von, const QDate& bis);

// True when the key is usable for reservation idBelegung: at least four
// characters (trimmed) and no other reservation has it (letter case and
// accents ignored, as the unique index compares). Throws db::DbError.
bool KuerzelPruefen(db::Database& d, const QString& kuerzel, qint32 idBelegung);

// The key made free by appending "/1", then "/2", ... to the text so far
// (Kürzel/1, Kürzel/1/2, ...) until KuerzelPruefen accepts it. Nullopt when
// no free key fits the column (255 characters) or a test fails.
std::optional<QString> KuerzelFreiMachen(db::Database& d, const QString& kuerzel, qint32 idBelegung);

// The columns the save writes. QVariant() stands for Null.
struct Belegungswerte {
    qint32 ID = 0;                      // 0 for a new reservation; set by the insert
    std::optional<qint32> Zimmernummer; // nullopt: the room box is empty
    QDate Von;
    QDate Bis;
    QVariant GastID;
    QVariant IDAdressRechnung;
    qint32 Belegungsart = 1;
    QVariant Waesche1;
    QVariant Waesche2;
    bool Fruehstueck = false;
    bool Mittag = false;
    bool Abendessen = false;
    QString Alter_Kinder;
    QVariant BelegNummer;
    QString BelegNummer_eigen;
    qint32 AnzahlGaeste = 1;
    QDate WannErstellt;                 // invalid: the box is empty
    qint32 Anz_Kinder = 0;
    bool FIX = false;
    QString WerErstellt;
    QString WerGeaendert;
    QString Info;
    QString Kuerzel;
    double PreisProNacht = 0;
    double Preis = 0;
    qint32 AnzahlUebernachtungen = 0;
    bool Checked = false;
    bool Geloescht = false;             // the waiting position
    // Set by the write: the guest's usage mark found no address with GastID.
    bool GastUnbekannt = false;
    // Set by a refused write (Schreibergebnis::Veraendert): the columns
    // changed here and by another workstation since the editor loaded them.
    QStringList Konflikte;
};

// What the editor showed when it loaded a stored row: the values a save
// would have written then (Werte, as the editor reads its fields), the row
// as stored then, and whether the stay was settled and whether it was on an
// invoice then (each on its own: a stay on an invoice whose settled mark was
// set back is refused when another workstation settles it again). A save
// given this writes only the columns its user changed against Werte.
struct Belegungsstand {
    Belegungswerte Werte;
    db::Zeilenstand Zeile;
    bool Abgerechnet = false;
    bool Berechnet = false;
};

// The stored row of reservation `id` as a save compares it later, with its
// settled state (Werte stays for the caller to fill). Throws db::DbError.
Belegungsstand BelegungsstandLesen(db::Database& d, qint32 id);

// How the own number is formed anew when the counter the save assigned was
// taken meanwhile by another workstation.
struct Nummernregel {
    QString Vorsatz;
    QString Datumsformat;
    QString Luecken;
    QDate Datum;
};

enum class Schreibergebnis {
    Geschrieben,            // the row is written and kept
    Ueberschneidung,        // another firm reservation holds the room: nothing written
    KuerzelVorhanden,       // a new row's Kürzel exists: nothing written
    NichtGefunden,          // the stored row no longer exists: nothing written
    NachtraeglichEntfernt,  // the re-test found a conflict: the new row was removed
    Veraendert,             // another workstation changed columns the user changed too (w.Konflikte): nothing written
    Abgerechnet,            // the stay was settled since the editor loaded it: nothing written
    Berechnet,              // the stay was put on an invoice since the editor loaded it: nothing written
};

// Writes the reservation as one transaction, with the guest's usage mark of
// this instance (AdresseVerwendungSchreiben) whenever a row was written. neu: insert, else update the
// row w.ID, in the columns whose stored value differs (a row saved as it is
// is not written again, and the transaction then writes nothing). A waiting-position save (w.Geloescht) is not tested for
// overlaps. zaehlerNeu: the save assigned w.BelegNummer itself; when another
// reservation carries it by now, the next free counter is taken and the
// number text formed anew with the rule (w is updated). zuerst: runs first
// inside the transaction (the editor writes the guest's address there and
// sets w.GastID); what it wrote is kept when the reservation itself is not
// written (Ueberschneidung, KuerzelVorhanden, NichtGefunden) too. Throws
// db::DbError (the transaction is rolled back, zuerst's writes with it).
// The transaction locks only the central file's tables it writes
// (tblBelegung, Address), so that a save commits one file.
//
// stand: for an update, the row as the editor loaded it (see
// Belegungsstand). Then only the columns whose value in w differs from
// stand->Werte are written; a column another workstation changed since is
// kept, and one changed on both sides (to different values) refuses the
// save (Veraendert), as does a stay settled or invoiced since (both tested
// inside the transaction). The overlap test takes the row as it will be.
// After a write (insert or update) *stand holds the new state for the next
// save. Without stand, every column whose stored value differs is written.
Schreibergebnis BelegungSchreiben(db::Database& d, Belegungswerte& w, bool neu,
                                  const std::optional<Nummernregel>& zaehlerNeu = std::nullopt,
                                  const std::function<void(db::Database&)>& zuerst = {},
                                  Belegungsstand* stand = nullptr);

// Test hook: runs inside the write transaction right after an insert, before
// the re-test (tests put a colliding row there). Empty in the program.
std::function<void(db::Database&, qint32 neueID)>& NachDemEinfuegen();

} // namespace kv
