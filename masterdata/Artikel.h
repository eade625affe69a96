#pragma once
// The article catalogue (table tbArtKategorie): named templates of invoice
// items with price, VAT rate, remark and the no-date mark. The reads and
// writes of the article editor as plain functions.
//
// The name ArtKategorie is the table's primary key (letter case ignored, at
// most 50 characters, the database refuses a duplicate or a longer name);
// IDArtKategorie is the editor's key, drawn by the database for a new row.
#include "masterdata/Zahleingabe.h"
#include "platform/db/Database.h"
#include "platform/db/Zeilenstand.h"

#include <QList>
#include <QString>
#include <optional>

namespace kv {

// The article's price field 'Preis': its keys hold no minus sign, so it
// takes 0 and up.
Zahlfeld Artikelpreisfeld();

struct Artikel {
    std::optional<qint32> IDArtKategorie;   // none: a new row, or a row without key
    QString ArtKategorie;
    std::optional<double> Preis;
    std::optional<qint32> MWST_SL;           // key of a rate of tbSteuerschluessel
    QString Bemerkung;                       // Bem_ArtKategorie
    bool KeinDatum = false;
    std::optional<double> Steuersatz;        // read: the rate of MWST_SL, none when gone
};

// The grid's rows ordered by the sort column: 1 name, 2 price, 3 VAT rate
// (both by the stored numbers), 5 no-date mark, any other number the name;
// descending on request.
QList<Artikel> ArtikelZeilenLesen(db::Database& db, int sortSpalte, bool absteigend);
// One article; nullopt when no row has the key.
std::optional<Artikel> ArtikelLesen(db::Database& db, qint32 id);
// An article as the editor showed it: the values a save would have written
// right after the load, and the stored row read before the fields were
// filled (a change between the two reads counts as another workstation's).
struct Artikelstand {
    Artikel Gezeigt;
    db::Zeilenstand Zeile;
};
// The stored row of the article with the key as it is now.
db::Zeilenstand ArtikelstandLesen(db::Database& db, qint32 id);
// Saves the article in one write transaction: the row of its key, or a new
// row when it has none or its row has gone meanwhile (deleted on another
// workstation). Returns the key of the written row. Throws db::DbError (a
// duplicate or too long name, a new row the database gave no key); nothing
// is written then.
// With `geladen` (the state of the same key), only the fields the user
// changed against geladen->Gezeigt are written; a field another workstation
// changed since and the user left alone keeps the stored value, one changed
// on both sides to different values, or a row deleted since, throws a
// db::DbError (nothing written). After the write *geladen is the new state,
// read inside the transaction.
qint32 ArtikelSpeichern(db::Database& db, const Artikel& a, Artikelstand* geladen = nullptr);
// Deletes the article with the key (nothing when there is none).
void ArtikelLoeschen(db::Database& db, qint32 id);
// Gives articles without key the lowest free keys from 1; the number completed.
int ArtikeldatenErgaenzen(db::Database& db);

} // namespace kv
