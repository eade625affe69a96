#pragma once
// A reservation: one row of tblBelegung read whole, and the reads the
// reservation editor makes. Every query of the editor is written here once;
// values reach SQL only as bound parameters. All of them run on the working
// database (Arbeitsdatenbank()) and throw db::DbError on a failure.
#include "common/Schluesselmodell.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

namespace db {
class Database;
}

// One row of tblBelegung. Columns whose empty value the editor shows in its
// own way are optional (nullopt = Null); texts read Null as "".
struct Reservierung {
    qint32 ID = 0;
    std::optional<qint32> Zimmernummer;
    QDate Von;
    QDate Bis;
    std::optional<qint32> GastID;
    QString Info;
    QString Kuerzel;
    std::optional<double> Preis;
    std::optional<double> PreisProNacht;
    std::optional<qint32> AnzahlUebernachtungen;
    std::optional<qint32> AnzahlGaeste;
    std::optional<qint32> Belegungsart;
    bool Geloescht = false;    // in the waiting position
    bool Checked = false;      // checked in
    std::optional<qint32> Abgerechnet;  // 0 open, 1 settled, 2 held back
    QString WerErstellt;
    QDate WannErstellt;
    QString WerGeaendert;
    QDate WannGeaendert;
    std::optional<qint32> Waesche1;
    std::optional<qint32> Waesche2;
    bool Fruehstueck = false;
    bool Mittag = false;
    bool Abendessen = false;
    QString Abg_Temp;
    QString IST_Geteilt;
    std::optional<qint32> IDAdressRechnung;
    QString Re_text;
    QString Alter_Kinder;
    QString Haustier;
    QString BelegNummer_eigen;
    std::optional<qint32> Anz_Kinder;
    std::optional<qint32> BelegNummer;
    bool FIX = false;
    QString Zahlart;
};

// The identifiers of a comma list such as "17,23, 5" in their order, each
// once; blanks and empty entries are skipped. An entry that is not a whole
// number throws std::invalid_argument (the list never becomes SQL text).
QList<qint32> ReservierungslisteLesen(const QString& liste);

// The reservations with these identifiers in ascending ID order; rows that
// do not exist (deleted meanwhile) are missing from the result.
std::vector<Reservierung> ReservierungenLesen(db::Database& d, const QList<qint32>& ids);
std::vector<Reservierung> ReservierungenLesen(const QList<qint32>& ids);

// True when the reservation is a member of a block booking.
bool IstBlockmitglied(qint32 IDBelegung);

// Salutations of tbAnreden in their order; empty when the table has none.
QStringList AnredenLesen();


// Countries of tbLänder by name: Text = Länder.
std::vector<Schluesseleintrag> LaenderLesen();


} // namespace kv
