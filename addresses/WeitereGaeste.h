#pragma once
// The reads and writes of the further-guests dialog (frmWeitere): the persons
// staying in the room of one reservation, stored in WeitereGäste.
//
// Everything runs on the working database connection DBBelegung; texts reach
// SQL only as bound values. None catches a database failure: db::DbError
// reaches the calling handler.
#include "addresses/GastAdresse.h"
#include "platform/db/Zeilenstand.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace kv {

// The number of rows of the dialog: the room's default guest count, or the
// reservation's guest count when that is a larger number (a text that is no
// number counts as none); at least 1, at most 99.
int WeitereZeilenAnzahl(const QString& zimmer, const QString& anzahlGaeste);

// The further guests of a reservation, by last name. A linked row shows the
// linked address's current data; a row whose link points to no address shows
// its stored texts and keeps the link.
QList<WeitererGastZeile> WeitereGaesteLaden(qint32 idBelegung);

// What the dialog loaded: each stored row as shown and as stored, by ID_Gast;
// each linked address as shown and as stored, by its ID.
struct WeitereGeladen {
    QHash<QString, WeitererGastZeile> Zeilen;
    QHash<QString, db::Zeilenstand> Staende;
    QHash<qint32, GastAdressstand> Adressen;
};

// The further guests of a reservation (WeitereGaesteLaden) with the state a
// later save compares with: the stored rows are read first, so a change
// that falls between the two reads counts as another workstation's.
QList<WeitererGastZeile> WeitereGaesteLaden(qint32 idBelegung, WeitereGeladen& geladen);

// Adds a row just stored by this dialog (the take-over of the guest) to what
// it loaded, with its linked address as stored now and shown as the row.
void WeitereGeladenErgaenzen(WeitereGeladen& geladen, const WeitererGastZeile& zeile);

// The address buttons: turns the rows into addresses in one transaction
// (GastAdressenSpeichern: a linked address gets only what the user changed,
// a conflict with another workstation refuses all of them and throws) and
// links each row to its address (ID_Adresse). A stored row that was linked
// to the address written counts from then on as showing what was written,
// so that the dialog's next save keeps the link.
void WeitereAdressenSpeichern(QList<WeitererGastZeile>& zeilen, WeitereGeladen& geladen);

// Stores the rows in one transaction: a named row is inserted (no ID_Gast)
// or rewritten, an unnamed stored row is deleted, the rest is skipped. The
// seven texts are stored never Null; ID_Adresse is the row's link (Null
// when it has none). On success the inserted rows get their ID_Gast. A
// refused row (a text too long, a further guest deleted meanwhile) throws,
// and nothing of the save is stored and no row is changed.
// With `geladen`, a stored row shown unchanged is not written, and one the
// user changed or cleared is refused (throws) when another workstation
// changed or deleted it since the load.
void WeitereGaesteSpeichern(qint32 idBelegung, QList<WeitererGastZeile>& zeilen,
                            const WeitereGeladen* geladen = nullptr);

// True when the texts of a row (salutation, names, street, postcode, town,
// country) are the same.
bool GleicheAngaben(const WeitererGastZeile& a, const WeitererGastZeile& b);

// Deletes the stored further guests with these ID_Gast.
void WeitereGaesteLoeschen(const QList<qint32>& ids);

QStringList WeitereAnreden();   // tbAnreden.Anrede, alphabetically
QStringList WeitereLaender();   // tbLänder.Länder, alphabetically

// The country check of a typed text: the first list entry equal to it
// ignoring case, as the list holds it; empty when none is.
QString LandAusListe(const QStringList& liste, const QString& text);

// The text after a key typed into a row field: the apostrophe, the tilde and
// the semicolon are dropped.
QString OhneSperrzeichen(const QString& text);

} // namespace kv
