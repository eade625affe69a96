/*
 * Loads the further guests of a reservation, remembers them as loaded, and on saving uses that to
 * skip untouched rows and to refuse rows changed or deleted elsewhere. WeitereGaesteLaden fills
 * the WeitereGeladen: shown rows and stored states by ID_Gast, linked addresses by address ID.
 * WeitereAdressenSpeichern writes the rows' addresses, sets their ID_Adresse and adjusts the
 * loaded rows; WeitereGaesteSpeichern compares with these, so it has to run second when addresses
 * are saved too. A row without ID_Gast is new.
 */
#include "addresses/WeitereGaeste.h"

#include "common/Programm.h"
#include "common/Zimmer.h"
#include "platform/db/Database.h"

#include <algorithm>

namespace kv {

namespace {

// A null QString is turned into an explicit empty text, so the guest's text columns receive '' and
// not Null.
QVariant gastText(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// Null becomes the empty text, which the rest of the code reads as "not stored" for ID_Gast and
// "no link" for ID_Adresse.
QString zahltext(const QVariant& v)
{
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

QStringList liste(const QString& sql)
{
    QStringList l;
    for (db::Recordset r = Arbeitsdatenbank().openRecordset(sql); !r.eof(); r.moveNext())
        l << r.field(0).toString();
    return l;
}

} // namespace

// The larger of the room's default and the typed guest count, kept within 1 to 99. With a default
// of 2, "4" gives 4, while "1" or a text that is no number gives 2; without a room, an empty count
// gives 1.
int WeitereZeilenAnzahl(const QString& zimmer, const QString& anzahlGaeste)
{
    int n = 0;
    if (!zimmer.isEmpty()) {
        const qint32 intern = ZimmernummerVonNeueNummer(zimmer);
        const auto& vorgaben = Prog().ZimmerVorgaben;
        // The internal room number is the index into the presets; 0 and numbers past the end leave
        // n at 0, which the clamp raises to 1.
        if (intern > 0 && std::size_t(intern) < vorgaben.size())
            n = vorgaben[std::size_t(intern)].AnzahlGaesteDefault;
    }
    bool ok = false;
    const int gaeste = anzahlGaeste.trimmed().toInt(&ok);
    if (ok && gaeste > n)
        n = gaeste;
    return std::clamp(n, 1, 99);
}

// The left joins keep guests that have no address, salutation or country row, so each stored guest
// yields one line.
QList<WeitererGastZeile> WeitereGaesteLaden(qint32 idBelegung)
{
    QList<WeitererGastZeile> zeilen;
    db::Recordset r = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT W.ID_Gast, W.Name, W.Vorname, W.Strasse, W.PLZ, W.Ort, W.Land, W.Anrede, "
                       "W.ID_Adresse, Address.ID, Address.Anrede, tbAnreden.Anrede, Address.FirstName, "
                       "Address.LastName, Address.Address, Address.PostalCode, Address.City, Address.Country, "
                       "tbLänder.Länder "
                       "FROM ((WeitereGäste AS W LEFT JOIN Address ON Address.ID = W.ID_Adresse) "
                       "LEFT JOIN tbAnreden ON Address.IDAnrede = tbAnreden.IDAnrede) "
                       "LEFT JOIN tbLänder ON Address.IDLand = tbLänder.ID "
                       "WHERE W.ID_Belegung = ? ORDER BY W.Name, Address.LastName, W.ID_Gast"),
        {idBelegung});
    for (; !r.eof(); r.moveNext()) {
        WeitererGastZeile z;
        z.ID_Gast = zahltext(r.field(0).value());
        z.ID_Adresse = zahltext(r.field(8).value());
        // Address.ID is Null when there is no link or the linked address is gone; the guest's own
        // texts are shown then. The ID_Adresse read above stays even if its address no longer
        // exists.
        if (r.field(9).isNull()) {
            z.Name = r.field(1).toString();
            z.Vorname = r.field(2).toString();
            z.Strasse = r.field(3).toString();
            z.PLZ = r.field(4).toString();
            z.Ort = r.field(5).toString();
            z.Land = r.field(6).toString();
            z.Anrede = r.field(7).toString();
        } else {
            z.Name = r.field(13).toString();
            z.Anrede = !r.field(11).isNull() ? r.field(11).toString() : r.field(10).toString();
            z.Vorname = r.field(12).toString();
            z.Strasse = r.field(14).toString();
            z.PLZ = r.field(15).toString();
            z.Ort = r.field(16).toString();
            // The country named by IDLand comes first, then the address's own Country text, then
            // the fixed default.
            z.Land = !r.field(18).isNull()   ? r.field(18).toString()
                     : !r.field(17).isNull() ? r.field(17).toString()
                                              : QStringLiteral("Deutschland");
        }
        zeilen << z;
    }
    return zeilen;
}

namespace {

// The columns WeitereGaesteSpeichern writes, and therefore the ones compared for changes made
// elsewhere. A column added to its statements belongs here too, or a foreign change to it goes
// unnoticed.
const QStringList kStandSpalten{QStringLiteral("ID_Belegung"), QStringLiteral("Name"),   QStringLiteral("Vorname"),
                                QStringLiteral("Strasse"),     QStringLiteral("PLZ"),    QStringLiteral("Ort"),
                                QStringLiteral("Anrede"),      QStringLiteral("Land"),   QStringLiteral("ID_Adresse")};

} // namespace

// Leaves out both IDs, so a caller that cares about the link must compare ID_Adresse itself. A
// null and an empty text count as equal.
bool GleicheAngaben(const WeitererGastZeile& a, const WeitererGastZeile& b)
{
    return a.Anrede == b.Anrede && a.Name == b.Name && a.Vorname == b.Vorname && a.Strasse == b.Strasse
           && a.PLZ == b.PLZ && a.Ort == b.Ort && a.Land == b.Land;
}

QList<WeitererGastZeile> WeitereGaesteLaden(qint32 idBelegung, WeitereGeladen& geladen)
{
    db::Database& d = Arbeitsdatenbank();
    geladen = {};
    QList<qint64> ids;
    QHash<qint32, db::Zeilenstand> adressen;
    // The stored states are read before the texts to be shown. If another workstation writes in
    // between, the state is the older one and a later save of that row is refused; in the reverse
    // order the newer state would hide the change and the save would overwrite it.
    d.forEachRow(QStringLiteral("SELECT ID_Gast, ID_Adresse FROM WeitereGäste WHERE ID_Belegung = ?"), {idBelegung},
                 [&](const db::Row& r) {
                     ids << r.integer(0);
                     if (!r.isNull(1))
                         adressen.insert(qint32(r.integer(1)), db::Zeilenstand{});
                 });
    for (const qint64 id : ids)
        geladen.Staende.insert(QString::number(id), db::ZeilenstandLesen(d, QStringLiteral("WeitereGäste"),
                                                                         QStringLiteral("ID_Gast"), id, kStandSpalten));
    // Keyed by address ID, so an address shared by several guests is read once.
    for (auto a = adressen.begin(); a != adressen.end(); ++a)
        a.value() = GastAdresszeileLesen(a.key());
    const QList<WeitererGastZeile> zeilen = WeitereGaesteLaden(idBelegung);
    for (const WeitererGastZeile& z : zeilen) {
        geladen.Zeilen.insert(z.ID_Gast, z);
        // A linked row shows its address: what it shows is the address as loaded.
        const auto a = adressen.constFind(z.ID_Adresse.toInt());
        // A link to a deleted address gets no entry, so GastAdressenSpeichern later finds no
        // loaded state for it.
        if (!z.ID_Adresse.isEmpty() && a != adressen.cend() && a->gefunden())
            geladen.Adressen.insert(a.key(), GastAdressstand{z, *a});
    }
    return zeilen;
}

// Adds a single row to the loaded state. The row must already carry its ID_Gast and match what is
// stored, because its state is read from the database now and becomes the basis of later
// comparisons.
void WeitereGeladenErgaenzen(WeitereGeladen& geladen, const WeitererGastZeile& zeile)
{
    const QString id = zeile.ID_Gast.trimmed();
    geladen.Zeilen.insert(id, zeile);
    geladen.Staende.insert(id, db::ZeilenstandLesen(Arbeitsdatenbank(), QStringLiteral("WeitereGäste"),
                                                    QStringLiteral("ID_Gast"), id.toLongLong(), kStandSpalten));
    const qint32 adresse = zeile.ID_Adresse.trimmed().toInt();
    if (adresse != 0) {
        const db::Zeilenstand stand = GastAdresszeileLesen(adresse);
        if (stand.gefunden())
            geladen.Adressen.insert(adresse, GastAdressstand{zeile, stand});
    }
}

void WeitereAdressenSpeichern(QList<WeitererGastZeile>& zeilen, WeitereGeladen& geladen)
{
    // The IDs come back in the order of the rows, which is why index i pairs them below. If this
    // throws, neither the rows nor the loaded state has been touched.
    const QList<qint32> ids = GastAdressenSpeichern(zeilen, geladen.Adressen);
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        WeitererGastZeile& z = zeilen[i];
        const QString id = QString::number(ids.at(i));
        const auto vorher = geladen.Zeilen.find(z.ID_Gast.trimmed());
        // The guest was already linked to this address, so the edits now live in the address that
        // the row shows. Taking them over as loaded lets WeitereGaesteSpeichern skip the guest.
        // With a loaded link "12" and a returned ID 40 the entry stays as it was, the links
        // differ, and the guest row is written.
        if (vorher != geladen.Zeilen.end() && !z.ID_Gast.trimmed().isEmpty() && vorher->ID_Adresse == id) {
            // Copied first, because the assignment below overwrites the entry it comes from.
            const QString idGast = vorher->ID_Gast;
            *vorher = z;
            vorher->ID_Gast = idGast;
            vorher->ID_Adresse = id;
        }
        z.ID_Adresse = id;
    }
}

// All rows are written in one transaction, and a refusal leaves before the commit. Without geladen
// nothing is compared and every row is written.
void WeitereGaesteSpeichern(qint32 idBelegung, QList<WeitererGastZeile>& zeilen, const WeitereGeladen* geladen)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);
    // New IDs wait here until the commit, so a failed save does not leave rows carrying IDs that
    // were never stored.
    QList<QString> neu(zeilen.size());
    // The refusal of a row another workstation changed or deleted: it names
    // the person as loaded (not as typed over since) and says what to do.
    const auto andersText = [&](const WeitererGastZeile& z, const char* was) {
        const QString geladenerName = geladen ? geladen->Zeilen.value(z.ID_Gast.trimmed()).Name : QString();
        return QStringLiteral("Die weitere Person \"%1\" wurde inzwischen an einem anderen Arbeitsplatz %2.")
                   .arg(geladenerName.isEmpty() ? z.Name : geladenerName, QString::fromUtf8(was))
               + QStringLiteral(" Ihre Eingaben wurden nicht gespeichert und stehen weiter im Fenster. Schließen Sie "
                                "das Fenster und öffnen Sie es erneut, um den neuen Stand zu sehen.");
    };
    // A stored row the user changed: refused when another workstation
    // changed or deleted it since the load.
    const auto unveraendertDort = [&](const WeitererGastZeile& z) {
        const auto stand = geladen->Staende.constFind(z.ID_Gast.trimmed());
        // No value means the row is gone, an empty list means it is unchanged, and a filled list
        // names the columns changed since.
        const std::optional<QStringList> seitdem =
            stand == geladen->Staende.cend() ? std::nullopt : db::SeitdemGeaendert(d, *stand);
        if (seitdem && seitdem->isEmpty())
            return;
        throw db::DbError(db::ErrorKind::Other, andersText(z, seitdem ? "geändert" : "gelöscht"), 0, 3021);
    };
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const WeitererGastZeile& z = zeilen.at(i);
        const qint64 idGast = z.ID_Gast.trimmed().toLongLong();
        if (idGast != 0 && geladen) {
            const auto vorher = geladen->Zeilen.constFind(z.ID_Gast.trimmed());
            if (vorher != geladen->Zeilen.cend() && GleicheAngaben(*vorher, z)
                && vorher->ID_Adresse == z.ID_Adresse)
                continue;  // shown as loaded: nothing of the user's to write
            // Stands before the deletion below as well, so clearing a name cannot remove a row
            // that someone else has changed.
            unveraendertDort(z);
        }
        // An empty name deletes a stored guest and ignores a new one.
        if (z.Name.isEmpty()) {
            if (idGast != 0)
                d.execute(QStringLiteral("DELETE FROM WeitereGäste WHERE ID_Gast = ?"), {idGast});
            continue;
        }
        // The order must match both statements below. A new guest binds 8 values, or 9 with a
        // link; a stored one binds 10, the link or Null and then its ID_Gast.
        db::Params werte = {idBelegung,      gastText(z.Name), gastText(z.Vorname), gastText(z.Strasse), gastText(z.PLZ),
                            gastText(z.Ort),     gastText(z.Anrede), gastText(z.Land)};
        const QString adresse = z.ID_Adresse.trimmed();
        const bool verknuepft = !adresse.isEmpty();
        if (verknuepft)
            werte << adresse.toLongLong();
        const QString adressspalte = verknuepft ? QStringLiteral(", ID_Adresse") : QString();
        // The UPDATE always sets ID_Adresse and needs a value for it, whereas the INSERT simply
        // omits the column.
        if (idGast != 0 && !verknuepft)
            werte << QVariant();  // a row without a link (any more) stores none
        if (idGast == 0) {
            d.execute(QStringLiteral("INSERT INTO WeitereGäste (ID_Belegung, Name, Vorname, Strasse, PLZ, Ort, "
                                     "Anrede, Land%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?%2)")
                          .arg(adressspalte, verknuepft ? QStringLiteral(", ?") : QString()),
                      werte);
            neu[i] = QString::number(d.lastInsertId());
        } else {
            werte << idGast;
            const qint64 n = d.execute(QStringLiteral("UPDATE WeitereGäste SET ID_Belegung = ?, Name = ?, Vorname = ?, "
                                                      "Strasse = ?, PLZ = ?, Ort = ?, Anrede = ?, Land = ?, "
                                                      "ID_Adresse = ? WHERE ID_Gast = ?"),
                                       werte);
            // No row hit means the guest was deleted; without geladen this is the only check that
            // notices.
            if (n == 0)
                throw db::DbError(db::ErrorKind::Other, andersText(z, "gelöscht"), 0, 3021);
        }
    }
    t.commit();
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        if (!neu.at(i).isEmpty())
            zeilen[i].ID_Gast = neu.at(i);
}

// An ID that no longer exists deletes nothing and raises no error here.
void WeitereGaesteLoeschen(const QList<qint32>& ids)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);
    for (const qint32 id : ids)
        d.execute(QStringLiteral("DELETE FROM WeitereGäste WHERE ID_Gast = ?"), {id});
    t.commit();
}

QStringList WeitereAnreden()
{
    return liste(QStringLiteral("SELECT Anrede FROM tbAnreden ORDER BY Anrede"));
}

QStringList WeitereLaender()
{
    return liste(QStringLiteral("SELECT Länder FROM tbLänder ORDER BY Länder"));
}

// Returns the list's own spelling, so "deutschland" gives "Deutschland"; a text not in the list
// gives a null string.
QString LandAusListe(const QStringList& liste, const QString& text)
{
    for (const QString& l : liste)
        if (l.compare(text, Qt::CaseInsensitive) == 0)
            return l;
    return QString();
}

// Drops the characters without replacement: "O'Neil;" becomes "ONeil".
QString OhneSperrzeichen(const QString& text)
{
    QString s = text;
    s.remove(u'\'');
    s.remove(u'~');
    s.remove(u';');
    return s;
}

} // namespace kv
