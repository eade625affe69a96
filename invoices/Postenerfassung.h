#pragma once
// The item entry of the invoice editor ("Zusatzposten anlegen oder ändern"):
// the checks of the typed item, reading one stored item into the entry,
// writing and deleting items, the line total and the article templates
// saved or deleted from the entry. Plain functions on the working database;
// values reach SQL only as bound parameters. Database failures throw
// db::DbError (with the layer's German message).
#include "masterdata/Zahleingabe.h"
#include "platform/db/Zeilenstand.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

// One stored item (tbRePosten) as the entry takes it over.
struct PostenDaten {
    qint64 IDRePosten = 0;
    qint32 IDBelegung = 0;
    QString ArtikelPo;
    double MengePo = 0;
    double PreisPo = 0;
    qint32 IDSteuerschluessel = 0;
    QString BemerkungPo;
    QDate DatumPo;
    std::optional<QDate> DatumPoBis;
    std::optional<QString> AbgerechnetPo;   // nullopt: Null
    std::optional<int> AnzGaeste;
    std::optional<QString> IST_Belegung;    // "Y" a share of a split stay; nullopt: an extra item
    bool KeinDatum = false;
    std::optional<qint32> IDAdressePo;      // the item's billing address; nullopt: Null
};
// nullopt when no item has the key.
std::optional<PostenDaten> PostenDatenLesen(qint64 IDRePosten);

// The entry's texts the checks before saving read.
struct PostenEingabe {
    QString Datum;
    QString DatumBis;
    bool DatumBisAktiv = false;
    QString Artikel;
    QString Menge;
    QString Preis;
};
// The field a failed check puts the focus on.
enum class Postenfeld { Datum, DatumBis, Artikel, Preis };
struct Postenfehler {
    QString Meldung;
    Postenfeld Feld;
};
// The checks in their order: date, end date of a share, equal dates (as
// dates: "01.05.2024" and "01.05.24" are equal), end before start, article,
// price. An empty quantity or one of value 0 becomes "1" in e (no message).
// nullopt when every check passed.
std::optional<Postenfehler> PostenPruefen(PostenEingabe& e);

// The item's quantity 'Menge' (0 and up: its keys hold no minus sign) and
// its price 'Einzelpreis' (a sign allowed: a credit item is negative).
Zahlfeld Mengenfeld();
Zahlfeld Postenpreisfeld();
// A quantity or price as typed ("1.250,00" is 1250, "12,5"; a price also
// "-5"): nullopt when the text is no number or lies beyond the field's
// limits (99.999.999,99; a negative quantity).
std::optional<double> PostenmengeLesen(const QString& text);
std::optional<double> PostenpreisLesen(const QString& text);
// A price as the field shows it after leaving: "#,##0.00", rounded to cents.
QString PreisText(double preis);
// The line total quantity × price in whole cents (halves away from zero), as
// "#,##0.00"; "0,00" while either text is empty or no number yet.
QString Gesamtpreis(const QString& Menge, const QString& Preis);
// The whole days from one date text to the other (both checked dates).
std::optional<qint64> TageZwischen(const QString& von, const QString& bis);

// The billing address of the reservation (tblBelegung.IDAdressRechnung);
// nullopt when it has none. Throws when there is no such reservation.
std::optional<qint32> RechnungsadresseDerBelegung(qint32 IDBelegung);

// What the entry writes into one item.
struct PostenWerte {
    qint32 IDBelegung = 0;
    QDate Datum;
    std::optional<QDate> DatumBis;
    QString Artikel;
    double Menge = 1;
    double Preis = 0;
    bool KeinDatum = false;
    QString Abgerechnet;                  // "Ja" is never written
    qint32 IDSteuerschluessel = 0;
    QString Bemerkung;
    std::optional<int> Gaeste;
    std::optional<qint32> IDAdresse;
};

// A stored item as the entry took it over: the values a save would have
// written then (as the entry shows them), the row as stored then, and
// whether the item was settled ("Ja") or on an invoice then.
struct Postenstand {
    PostenWerte Werte;
    db::Zeilenstand Zeile;
    bool Abgerechnet = false;
    bool Berechnet = false;
};
// The stored row first, then the item: Daten for the entry's fields, Stand
// for a later save (a change that falls between the two reads counts as
// another workstation's). nullopt when no item has the key.
struct PostenUebernahme {
    PostenDaten Daten;
    Postenstand Stand;
};
std::optional<PostenUebernahme> PostenUebernehmen(qint64 IDRePosten);

// Writes a new item (IDRePosten 0) or the item with the key in one write
// transaction and returns the key of the written row. The kind of a changed
// item (IST_Belegung) is kept, a new item is an extra item; a state "Ja" is
// not written (a settled item keeps its state, a new one stays Null). Throws
// when the item has gone meanwhile.
// stand: the item as the entry took it over (same key). Then only the
// columns the user changed against stand->Werte are written; a column
// another workstation changed since is kept, one changed on both sides (to
// different values) throws a DbError naming the fields, and an item settled
// or put on an invoice since is refused with a runtime_error; nothing is
// written then (all tested inside the transaction). After a write *stand is
// the new state, read inside the transaction.
qint64 PostenSchreiben(const PostenWerte& w, qint64 IDRePosten, Postenstand* stand = nullptr);
// Deletes the item, its document lines and the documents left without a
// line (their payments lose the document) in one write transaction:
// a failure leaves all of it as it was.
void PostenLoeschen(qint64 IDRePosten);

// The index of the first rate in the list equal to the typed rate, both
// rounded to two decimals ("16", "16,0", "16,00" are equal); -1 when none
// is or the text is no number.
int MwStEintragFinden(const QStringList& Saetze, const QString& text);

// Saves the typed article as a template: the row of that name (letter case
// ignored) changed, else a new row, tested and written in one write
// transaction. The no-date mark and the key are left alone.
void ArtikelvorgabeSchreiben(const QString& Name, double Preis, qint32 MWST_SL, const QString& Bemerkung);
// Deletes the template of that name; stored items keep their copy.
void ArtikelvorgabeLoeschen(const QString& Name);

} // namespace kv
