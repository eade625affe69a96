/*
 * Reads, lists and writes payments together with the reservations and invoices they belong to.
 * Reservations mostly arrive as a text list of IDs, which is split once and bound to as many
 * placeholders as it has numbers. Open amounts are worked out in whole cents, so they can be
 * compared exactly. Editing a payment runs in a circle: its state is loaded, handed back with the
 * save, checked against what others changed meanwhile, and returned afresh for the next save. The
 * invoice list is built in blocks of three rows, and the row helpers near the end depend on that
 * block size.
 */
#include "invoices/Zahlungsdaten.h"

#include "masterdata/Zahleingabe.h"

#include "invoices/Zahlungspruefung.h"
#include "invoices/clsRechnung.h"
#include "platform/GermanFormat.h"

#include <QHash>
#include <QSet>
#include <stdexcept>

namespace kv::zahlungen {

using zahlung::IDListe;
using zahlung::Platzhalter;
using zahlung::Werte;

namespace {

// Room "12" with the own number "A7" gives "12 (A7)"; an own number that is empty or blank leaves
// "12" without brackets.
QString Zimmerteil(const QString& nummer, const QString& eigen)
{
    const QString e = eigen.trimmed();
    return e.isEmpty() ? nummer : nummer + QStringLiteral(" (") + e + QLatin1Char(')');
}

QString KurzDatum(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yy")) : QString();
}

} // namespace

// Wert means two things: for Bezug "IDRechnung", in any letter case, it is one invoice number; for
// any other Bezug it is a list of reservation IDs. Both branches select the same three columns in
// the same order, because the loop below reads them by position.
std::vector<Zimmerwahl> ZimmerlisteLesen(db::Database& d, const QString& Bezug, const QString& Wert)
{
    db::Recordset r;
    if (Bezug.compare(QStringLiteral("IDRechnung"), Qt::CaseInsensitive) == 0) {
        // Anything but exactly one number ends in std::invalid_argument, not in a database error,
        // so a caller that catches just db::DbError doesn't catch it.
        const QList<qint64> nummer = IDListe(Wert);
        if (nummer.size() != 1)
            throw std::invalid_argument("one invoice number expected");
        // An invoice line leads to a reservation in two ways: it names the reservation itself, or
        // it names an item that belongs to one. The UNION joins both ways, which is why the same
        // number is bound twice.
        r = d.openRecordset(
            QStringLiteral("SELECT b.ID, z.NeueNummer, b.BelegNummer_eigen FROM tblBelegung b "
                           "INNER JOIN tbZimmernummern z ON b.Zimmernummer = z.Zimmernummer "
                           "WHERE b.ID IN (SELECT l.IDBelegung FROM tbRechnungen_zu_Posten l WHERE l.IDRechnung = ? "
                           "UNION SELECT p.IDBelegung FROM tbRechnungen_zu_Posten l "
                           "INNER JOIN tbRePosten p ON l.IDPostenRe = p.IDRePosten WHERE l.IDRechnung = ?) "
                           "ORDER BY z.NeueNummer, b.ID"),
            {nummer.first(), nummer.first()});
    } else {
        const QList<qint64> ids = IDListe(Wert);
        r = d.openRecordset(QStringLiteral("SELECT b.ID, z.NeueNummer, b.BelegNummer_eigen FROM tblBelegung b "
                                           "INNER JOIN tbZimmernummern z ON b.Zimmernummer = z.Zimmernummer "
                                           "WHERE b.ID IN (%1) ORDER BY z.NeueNummer, b.ID")
                                .arg(Platzhalter(ids.size())),
                            Werte(ids));
    }
    std::vector<Zimmerwahl> liste;
    QSet<qint32> gesehen;
    for (; !r.eof(); r.moveNext()) {
        // A room without a display number is left out, since the choice would have nothing to show
        // for it.
        if (r.field(1).isNull())
            continue;
        const qint32 id = r.field(0).toInt();
        // A reservation appears once even if the room join returns it several times. The rows are
        // ordered by room number first, so repeats need not be neighbours, and a set is needed
        // instead of a look at the last entry.
        if (gesehen.contains(id))
            continue;
        gesehen.insert(id);
        liste.push_back({Zimmerteil(r.field(1).toString(), r.field(2).toString()), id});
    }
    return liste;
}

// Finds invoices through lines naming the reservation and lines naming one of its items, and takes
// just those marked 'R'. The inner join to Address drops an invoice whose address row is missing,
// whereas RechnungenDerBelegungen keeps it with empty name fields.
std::vector<RechnungsEintrag> RechnungenDesZimmers(db::Database& d, qint32 IDBelegung)
{
    std::vector<RechnungsEintrag> liste;
    for (db::Recordset r = d.openRecordset(
             QStringLiteral("SELECT r.ReNummer, r.ReNummer_eigen, a.FirstName, a.LastName, a.City "
                            "FROM tbRechnungen r INNER JOIN Address a ON r.IDAdresseRe = a.ID "
                            "WHERE r.IST_Rechnung = 'R' AND r.ReNummer IN ("
                            "SELECT l.IDRechnung FROM tbRechnungen_zu_Posten l WHERE l.IDBelegung = ? "
                            "UNION SELECT l.IDRechnung FROM tbRechnungen_zu_Posten l "
                            "INNER JOIN tbRePosten p ON l.IDPostenRe = p.IDRePosten WHERE p.IDBelegung = ?) "
                            "ORDER BY r.ReNummer"),
             {IDBelegung, IDBelegung});
         !r.eof(); r.moveNext()) {
        const qint32 nummer = r.field(0).toInt();
        // Rows come in order of ReNummer, so a repeated invoice directly follows its first row and
        // comparing with the last entry is enough.
        if (!liste.empty() && liste.back().ReNummer == nummer)
            continue;
        liste.push_back({nummer, r.field(1).toString(), r.field(2).toString(), r.field(3).toString(),
                         r.field(4).toString()});
    }
    return liste;
}

// The place is joined with a blank before the comma and none after it, unlike in
// RechnungszeilenBilden; text comparisons must not mix the two forms.
QString RechnungsadresseText(const RechnungsEintrag& e)
{
    QString text = e.Vorname.isEmpty() ? e.Nachname : e.Vorname + QLatin1Char(' ') + e.Nachname;
    if (!e.Ort.isEmpty())
        text += QStringLiteral(" ,") + e.Ort;
    return text;
}

// The result depends on how many reservations are found: none gives an empty text, one gives room,
// stay and guest, and several give just the rooms, such as "12, 14 (A7)". The LEFT JOINs keep a
// reservation whose room or guest is missing, so it still counts here.
QString ZimmerTextBilden(db::Database& d, const QString& Liste)
{
    const QList<qint64> ids = IDListe(Liste);
    struct Teil {
        QString zimmer;
        QDate von, bis;
        QString vorname, nachname;
    };
    QList<Teil> teile;
    for (db::Recordset r = d.openRecordset(
             QStringLiteral("SELECT z.NeueNummer, b.BelegNummer_eigen, b.Von, b.Bis, a.FirstName, a.LastName "
                            "FROM (tblBelegung b LEFT JOIN tbZimmernummern z ON b.Zimmernummer = z.Zimmernummer) "
                            "LEFT JOIN Address a ON b.GastID = a.ID WHERE b.ID IN (%1) ORDER BY z.NeueNummer, b.ID")
                 .arg(Platzhalter(ids.size())),
             Werte(ids));
         !r.eof(); r.moveNext())
        teile.push_back({Zimmerteil(r.field(0).toString(), r.field(1).toString()), r.field(2).toDate(),
                         r.field(3).toDate(), r.field(4).toString(), r.field(5).toString()});
    if (teile.isEmpty())
        return {};
    if (teile.size() > 1) {
        QStringList zimmer;
        for (const Teil& t : teile)
            zimmer << t.zimmer;
        return zimmer.join(QStringLiteral(", "));
    }
    // From here on there is exactly one reservation. Its first name is left out together with its
    // blank when empty.
    const Teil& t = teile.first();
    return t.zimmer + QStringLiteral(",  vom ") + KurzDatum(t.von) + QStringLiteral(" bis ") + KurzDatum(t.bis)
           + QStringLiteral(", ") + (t.vorname.isEmpty() ? t.nachname : t.vorname + QLatin1Char(' ') + t.nachname);
}

// Combines two independent checks into one word: open extras alone give "Zusatzposten", an
// unsettled stay alone "Reservierung", both together "ReservierungZusatzposten", and neither an
// empty text. Abrechnungswarnung compares with exactly these words, so they must be changed in
// both places. The checks go through RechnungGlobal(), not through a database passed in.
QString OffenePostenArt(const QString& Liste)
{
    QString stand;
    if (RechnungGlobal().ZusatzpostenOffen(Liste))
        stand = QStringLiteral("Zusatzposten");
    if (!RechnungGlobal().BelegungAbgerechnet(Liste))
        stand = stand.isEmpty() ? QStringLiteral("Reservierung") : QStringLiteral("ReservierungZusatzposten");
    return stand;
}

// Block chooses between the wording for a block booking and that for a single reservation. An
// empty or unknown Stand falls through to an empty text, which means there is nothing to warn
// about.
QString Abrechnungswarnung(const QString& Stand, bool Block)
{
    if (Stand == QLatin1String("Zusatzposten"))
        return Block ? QStringLiteral("Für mindestens eines der Mitglieder der Blockbuchung existieren noch offene "
                                      "Zusatzposten")
                     : QStringLiteral("Für diese Reservierung existieren noch offene Zusatzposten");
    if (Stand == QLatin1String("Reservierung"))
        return Block ? QStringLiteral("Mindestens eines der Mitglieder der Blockbuchung ist noch nicht vollständig "
                                      "abgerechnet")
                     : QStringLiteral("Die Reservierung wurde noch nicht abgerechnet.");
    if (Stand == QLatin1String("ReservierungZusatzposten"))
        return Block ? QStringLiteral("Für die Blockbuchung existieren noch nicht abgerechnete Reservierungen und "
                                      "Zusatzposten.")
                     : QStringLiteral("Die Reservierung und Zusatzposten wurden noch nicht abgerechnet.");
    return {};
}

// ---- payments ----

std::optional<ZahlungsDaten> ZahlungLesen(db::Database& d, qint32 IDZahlung)
{
    const db::Recordset r = d.openRecordset(
        QStringLiteral("SELECT IDZahlung, IdRechnung, IdBelegung, Zahlung_Bem, ZahlDatum, Betrag, Zahlart, "
                       "WasBezahlt FROM tbZahlung WHERE IDZahlung = ?"),
        {IDZahlung});
    if (r.eof())
        return std::nullopt;
    ZahlungsDaten z;
    z.IDZahlung = r.field(0).toInt();
    // Null stays an unset optional here and for the reservation and the amount below. So "no
    // invoice" differs from number 0 and "no amount" from 0.00, and Zahlungswerte can write an
    // unset reservation or amount back as Null.
    if (!r.field(1).isNull())
        z.IdRechnung = r.field(1).toInt();
    if (!r.field(2).isNull())
        z.IdBelegung = r.field(2).toInt();
    z.Zahlung_Bem = r.field(3).toString();
    z.ZahlDatum = r.field(4).toDate();
    if (!r.field(5).isNull())
        z.Betrag = r.field(5).toDouble();
    z.Zahlart = r.field(6).toString();
    z.WasBezahlt = r.field(7).toString();
    return z;
}

// Sortierspalte counts the columns of the returned rows from 0. Column 2 shows the invoice's own
// number but sorts by IdRechnung; the room (3) and the columns without a case sort by room number.
std::vector<QStringList> ZahlungslisteLesen(db::Database& d, const QString& Liste, int Sortierspalte,
                                            bool Absteigend)
{
    QString ordnung;
    switch (Sortierspalte) {
    case 2: ordnung = QStringLiteral("z.IdRechnung"); break;
    case 4: ordnung = QStringLiteral("z.ZahlDatum"); break;
    case 5: ordnung = QStringLiteral("z.Betrag"); break;
    case 6: ordnung = QStringLiteral("z.Zahlart"); break;
    case 7: ordnung = QStringLiteral("z.WasBezahlt"); break;
    default: ordnung = QStringLiteral("n.NeueNummer"); break;
    }
    // The direction is put in twice, for the chosen column and for IDZahlung, which settles ties.
    // Descending order is therefore the exact reverse of ascending, also among payments of the
    // same day. The ordering text comes from the fixed names above, since a column name can't be a
    // bound value.
    const QString richtung = Absteigend ? QStringLiteral(" DESC") : QString();
    const QList<qint64> ids = IDListe(Liste);
    std::vector<QStringList> zeilen;
    for (db::Recordset r = d.openRecordset(
             QStringLiteral("SELECT z.IDZahlung, z.IdRechnung, r.ReNummer_eigen, n.NeueNummer, b.BelegNummer_eigen, "
                            "z.ZahlDatum, z.Betrag, z.Zahlart, z.WasBezahlt, z.Zahlung_Bem, z.IdBelegung "
                            "FROM ((tbZahlung z LEFT JOIN tblBelegung b ON z.IdBelegung = b.ID) "
                            "LEFT JOIN tbZimmernummern n ON b.Zimmernummer = n.Zimmernummer) "
                            "LEFT JOIN tbRechnungen r ON r.ReNummer = z.IdRechnung "
                            "WHERE z.IdBelegung IN (%1) ORDER BY %2%3, z.IDZahlung%3")
                 .arg(Platzhalter(ids.size()), ordnung, richtung),
             Werte(ids));
         !r.eof(); r.moveNext()) {
        QStringList z;
        // "nicht zugeordnet" depends on the payment's own IdRechnung. A payment that names an
        // invoice the join doesn't find shows an empty text instead.
        z << r.field(0).toString() << r.field(1).toString()
          << (r.field(1).isNull() ? QStringLiteral("nicht zugeordnet") : r.field(2).toString());
        const QString eigen = r.field(4).toString().trimmed();
        z << (eigen.isEmpty() ? r.field(3).toString() : r.field(3).toString() + QStringLiteral(" (") + eigen + ')');
        // A missing amount stays empty, while an amount of 0 is formatted like any other. The
        // reservation's ID comes last, as column 9.
        z << germanDate(r.field(5).toDate())
          << (r.field(6).isNull() ? QString() : Betragstext(r.field(6).toDouble())) << r.field(7).toString()
          << r.field(8).toString() << r.field(9).toString() << r.field(10).toString();
        zeilen.push_back(z);
    }
    return zeilen;
}

// With several invoices the lowest number wins; with none the result is 0, which ZahlungSchreiben
// takes as "nothing found". Only lines that name the reservation itself count here, not those that
// name its items.
qint32 RechnungDerBelegung(db::Database& d, qint32 IDBelegung)
{
    return d.scalar(QStringLiteral("SELECT r.ReNummer FROM tbRechnungen_zu_Posten l "
                                   "INNER JOIN tbRechnungen r ON l.IDRechnung = r.ReNummer "
                                   "WHERE l.IDBelegung = ? AND r.IST_Rechnung = 'R' ORDER BY r.ReNummer LIMIT 1"),
                    {IDBelegung})
        .toInt();
}

// Each payment is turned into cents before adding, so the sum is exact: 0.10 and 0.20 give 10 + 20
// = 30, where adding the doubles would not give exactly 0.30.
qint64 ZahlungenCent(db::Database& d, qint32 ReNummer)
{
    qint64 summe = 0;
    for (db::Recordset r = d.openRecordset(
             QStringLiteral("SELECT Betrag FROM tbZahlung WHERE IdRechnung = ? AND Betrag IS NOT NULL"), {ReNummer});
         !r.eof(); r.moveNext())
        summe += db::money::cents(r.field(0).toDouble());
    return summe;
}

// A gross amount of 100.00 with payments of 30.00 and 50.00 leaves 10000 - 8000 = 2000. An
// overpaid invoice gives a negative rest, and an invoice number that isn't found counts as a gross
// amount of 0.
qint64 RestCent(db::Database& d, qint32 ReNummer)
{
    const double brutto =
        d.scalar(QStringLiteral("SELECT BetragBrutto FROM tbRechnungen WHERE ReNummer = ?"), {ReNummer}).toDouble();
    return db::money::cents(brutto) - ZahlungenCent(d, ReNummer);
}

QString RestGeaendertText()
{
    return QStringLiteral("Der offene Betrag dieser Rechnung hat sich inzwischen geändert. Es wurde keine Zahlung "
                          "gebucht.");
}

namespace {

// The order is a contract: Zahlungswerte returns its values in the same order, ZahlungSchreiben
// pairs the two by index, and its full UPDATE and INSERT use the positions too. IdRechnung is
// missing because the save decides it separately.
const QStringList kZahlungsspalten{QStringLiteral("IdBelegung"),  QStringLiteral("Betrag"),
                                   QStringLiteral("ZahlDatum"),   QStringLiteral("Zahlung_Bem"),
                                   QStringLiteral("Zahlart"),     QStringLiteral("WasBezahlt")};

// The written values of kZahlungsspalten.
db::Params Zahlungswerte(const ZahlungsDaten& z)
{
    // Unset optionals, an invalid date and empty texts for Zahlart and WasBezahlt become Null;
    // Zahlung_Bem is passed on as it is, even when empty.
    return {z.IdBelegung ? QVariant(*z.IdBelegung) : QVariant(),
            z.Betrag ? QVariant(*z.Betrag) : QVariant(),
            z.ZahlDatum.isValid() ? QVariant(z.ZahlDatum) : QVariant(),
            z.Zahlung_Bem,
            z.Zahlart.isEmpty() ? QVariant() : QVariant(z.Zahlart),
            z.WasBezahlt.isEmpty() ? QVariant() : QVariant(z.WasBezahlt)};
}

} // namespace

// Pairs the row state used for later comparison with the readable data. The state also covers
// IdRechnung, so a changed assignment can be noticed as well. Nothing is returned unless both
// reads found the payment.
std::optional<Zahlungsstand> ZahlungsstandLesen(db::Database& d, qint32 IDZahlung)
{
    Zahlungsstand s;
    s.Zeile = db::ZeilenstandLesen(d, QStringLiteral("tbZahlung"), QStringLiteral("IDZahlung"), IDZahlung,
                                   kZahlungsspalten + QStringList{QStringLiteral("IdRechnung")});
    const std::optional<ZahlungsDaten> z = ZahlungLesen(d, IDZahlung);
    if (!z || !s.Zeile.gefunden())
        return std::nullopt;
    s.Daten = *z;
    return s;
}

// Writes a new or changed payment in one transaction and returns its number. An empty result means
// the open amount is no longer the one the caller took; a clash with another workstation's change
// is thrown as db::DbError. Both are decided before the first write. With a matching geladen just
// the columns the comparison releases are written, without it all six and, if decided, the
// invoice.
std::optional<qint32> ZahlungSchreiben(db::Database& d, const ZahlungsDaten& z, Zuordnung zuordnung,
                                       const std::optional<GenommenerRest>& rest, const Zahlungsstand* geladen,
                                       Zahlungsstand* nachher)
{
    db::Transaction t(d);
    // The check lies inside the transaction, together with the write that relies on it. Cents are
    // whole numbers, so a difference of a single cent is enough to refuse.
    if (rest && RestCent(d, rest->ReNummer) != rest->Cent)
        return std::nullopt;

    // The invoice: written as decided, or left alone (Null in a new row).
    std::optional<QVariant> rechnung;
    // Two kinds of "nothing" are kept apart: an unset optional leaves the column alone, while a
    // set one holding an empty QVariant writes Null. Ohne gives the latter. Gewaehlt without a
    // chosen number falls through to the search by reservation, and if that finds no invoice the
    // optional stays unset.
    if (zuordnung == Zuordnung::Ohne)
        rechnung = QVariant();
    else if (zuordnung == Zuordnung::Gewaehlt && z.IdRechnung)
        rechnung = QVariant(*z.IdRechnung);
    else if (z.IdBelegung) {
        const qint32 nummer = RechnungDerBelegung(d, *z.IdBelegung);
        if (nummer != 0)
            rechnung = QVariant(nummer);
    }

    const db::Params werte = Zahlungswerte(z);

    qint32 id = z.IDZahlung;
    // A number whose row has disappeared meanwhile counts as not present, so the payment goes
    // through the INSERT below like a new one.
    const bool vorhanden =
        id != 0 && d.scalar(QStringLiteral("SELECT 1 FROM tbZahlung WHERE IDZahlung = ?"), {id}).isValid();
    // The loaded state is used only when it belongs to this very payment. A state left over from
    // another selection would compare the wrong values, so that case takes the full UPDATE
    // instead.
    if (vorhanden && geladen && geladen->Daten.IDZahlung == id && geladen->Zeile.gefunden()) {
        // Against the payment as the dialog loaded it.
        const std::optional<QStringList> seitdem = db::SeitdemGeaendert(d, geladen->Zeile);
        const db::Params vorher = Zahlungswerte(geladen->Daten);
        std::vector<db::Spaltenwert> liste;
        // Each column is listed with its loaded and its edited value, so the comparison can tell
        // the user's changes from those made elsewhere. Index i must mean the same column in all
        // three lists.
        for (int i = 0; i < kZahlungsspalten.size(); ++i)
            liste.push_back({kZahlungsspalten.at(i), vorher.at(i), werte.at(i), false,
                             kZahlungsspalten.at(i) == QLatin1String("Betrag")});
        // The invoice as decided, against the one loaded; left alone when
        // the save decides none.
        if (rechnung)
            liste.push_back({QStringLiteral("IdRechnung"),
                             geladen->Daten.IdRechnung ? QVariant(*geladen->Daten.IdRechnung) : QVariant(),
                             *rechnung, false});
        const db::Abgleich a = db::Abgleichen(d, geladen->Zeile, seitdem.value_or(QStringList()), liste);
        if (!a.Konflikte.isEmpty()) {
            // The message names the fields by words the user knows; a column without an entry here
            // appears under its own name.
            static const QHash<QString, QString> namen{
                {QStringLiteral("IdRechnung"), QStringLiteral("Rechnung")},
                {QStringLiteral("IdBelegung"), QStringLiteral("Zimmer")},
                {QStringLiteral("Betrag"), QStringLiteral("Betrag")},
                {QStringLiteral("ZahlDatum"), QStringLiteral("Zahldatum")},
                {QStringLiteral("Zahlung_Bem"), QStringLiteral("Bemerkung")},
                {QStringLiteral("Zahlart"), QStringLiteral("Zahlart")},
                {QStringLiteral("WasBezahlt"), QStringLiteral("Bezahlt als")}};
            QStringList felder;
            for (const QString& k : a.Konflikte)
                felder << namen.value(k, k);
            // Thrown before the UPDATE below, so on a clash none of the edited values is written,
            // not even those of columns without a conflict.
            throw db::DbError(db::ErrorKind::Other,
                              db::KonfliktText(QStringLiteral("Die Zahlung wurde"), felder,
                                               QStringLiteral("Wählen Sie die Zahlung erneut aus, um den neuen "
                                                              "Stand zu sehen.")),
                              0, 3197);
        }
        QStringList setzen;
        db::Params p;
        // Columns not released for writing are skipped and so keep what the table holds now. Names
        // and values grow together in this loop, which keeps the n-th question mark matched with
        // the n-th value; the ID follows last for the WHERE.
        for (const db::Spaltenwert& w : liste) {
            if (!a.Schreiben.contains(w.Spalte))
                continue;
            setzen << w.Spalte + QStringLiteral(" = ?");
            p << w.Bearbeitet;
        }
        // With nothing to write the statement is left out, as an UPDATE with an empty SET list
        // would be a syntax error.
        if (!setzen.isEmpty()) {
            p << id;
            d.execute(QStringLiteral("UPDATE tbZahlung SET %1 WHERE IDZahlung = ?").arg(setzen.join(QStringLiteral(", "))),
                      p);
        }
    } else if (vorhanden) {
        d.execute(QStringLiteral("UPDATE tbZahlung SET IdBelegung = ?, Betrag = ?, ZahlDatum = ?, Zahlung_Bem = ?, "
                                 "Zahlart = ?, WasBezahlt = ? WHERE IDZahlung = ?"),
                  werte + db::Params{id});
        // The invoice has its own statement because an undecided one must keep its stored value,
        // which the fixed column list above could not express.
        if (rechnung)
            d.execute(QStringLiteral("UPDATE tbZahlung SET IdRechnung = ? WHERE IDZahlung = ?"), {*rechnung, id});
    } else {
        // IdRechnung stands second here, between values that are neighbours in werte, so the
        // values are listed singly. An undecided invoice becomes Null in the new row.
        d.execute(QStringLiteral("INSERT INTO tbZahlung (IdBelegung, IdRechnung, Betrag, ZahlDatum, Zahlung_Bem, "
                                 "Zahlart, WasBezahlt) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {werte.at(0), rechnung.value_or(QVariant()), werte.at(1), werte.at(2), werte.at(3), werte.at(4),
                   werte.at(5)});
        id = qint32(d.lastInsertId());
    }
    // The state is read again inside the transaction, so it already contains this write and the
    // dialog's next save doesn't take its own change for someone else's. Daten are then replaced
    // by the values the caller passed in, with the final number added. If the row can't be read,
    // nachher stays untouched.
    if (nachher) {
        if (std::optional<Zahlungsstand> s = ZahlungsstandLesen(d, id)) {
            *nachher = std::move(*s);
            nachher->Daten = z;
            nachher->Daten.IDZahlung = id;
        }
    }
    t.commit();
    return id;
}

// A number that no longer exists deletes nothing and isn't reported.
void ZahlungEntfernen(db::Database& d, qint32 IDZahlung)
{
    d.execute(QStringLiteral("DELETE FROM tbZahlung WHERE IDZahlung = ?"), {IDZahlung});
}

// Gives each payment without a number the smallest free one and returns how many were filled. With
// 1, 2 and 4 taken, the first such row gets 3 and the next 5, because the search starts at 1 again
// and finds the 3 just written. No transaction is opened here: if the numbers run out, the rows
// already filled keep theirs unless the caller opened one.
int ZahlungdatenErgaenzen(db::Database& d)
{
    // Rows without number can come only from outside writers; they are told
    // by their row id.
    int gegeben = 0;
    for (db::Recordset r = d.openRecordset(QStringLiteral("SELECT rowid FROM tbZahlung WHERE IDZahlung IS NULL"));
         !r.eof(); r.moveNext()) {
        qint32 n = 1;
        while (d.scalar(QStringLiteral("SELECT 1 FROM tbZahlung WHERE IDZahlung = ?"), {n}).isValid()) {
            // Reached only when 32767 is itself taken, so that number can still be given out.
            if (n == 32767)
                throw std::runtime_error("no free payment number");
            ++n;
        }
        d.execute(QStringLiteral("UPDATE tbZahlung SET IDZahlung = ? WHERE rowid = ?"), {n, r.field(0).value()});
        ++gegeben;
    }
    return gegeben;
}

// ---- invoices list ----

std::vector<ListenRechnung> RechnungenDerBelegungen(db::Database& d, const QString& Liste)
{
    const QList<qint64> ids = IDListe(Liste);
    const QString p = Platzhalter(ids.size());
    db::Params werte = Werte(ids);
    // The placeholder list stands twice in the statement, since arg() replaces both %1, so the
    // values must be doubled too: IDs 5 and 9 are bound as 5, 9, 5, 9.
    werte += Werte(ids);
    std::vector<ListenRechnung> liste;
    for (db::Recordset r = d.openRecordset(
             QStringLiteral("SELECT r.ReNummer, r.ReNummer_eigen, a.FirstName, a.LastName, a.City, r.DatumRe, "
                            "r.BetragBrutto FROM tbRechnungen r LEFT JOIN Address a ON r.IDAdresseRe = a.ID "
                            "WHERE r.IST_Rechnung = 'R' AND r.ReNummer IN ("
                            "SELECT l.IDRechnung FROM tbRechnungen_zu_Posten l WHERE l.IDBelegung IN (%1) "
                            "UNION SELECT l.IDRechnung FROM tbRechnungen_zu_Posten l "
                            "INNER JOIN tbRePosten p ON l.IDPostenRe = p.IDRePosten WHERE p.IDBelegung IN (%1)) "
                            "ORDER BY r.DatumRe, r.ReNummer")
                 .arg(p),
             werte);
         !r.eof(); r.moveNext()) {
        const qint32 nummer = r.field(0).toInt();
        // An invoice has one date, so even with the date leading the order its repeated rows stay
        // neighbours and the last entry is enough to compare with.
        if (!liste.empty() && liste.back().ReNummer == nummer)
            continue;
        liste.push_back({nummer, r.field(1).toString(), r.field(2).toString(), r.field(3).toString(),
                         r.field(4).toString(), r.field(5).toDate(), r.field(6).toDouble()});
    }
    return liste;
}

// Makes three rows for each invoice: the head, the sum of payments and the rest. For 250.00 with
// 100.00 paid, the second row shows 100.00 and the third 150.00. The invoice number stands first
// in all three, so it can be read from whichever row is picked.
std::vector<Rechnungszeile> RechnungszeilenBilden(db::Database& d, const std::vector<ListenRechnung>& rechnungen)
{
    std::vector<Rechnungszeile> zeilen;
    int n = 0;
    for (const ListenRechnung& e : rechnungen) {
        const QString id = QString::number(e.ReNummer);
        QString name = e.Vorname.isEmpty() ? e.Nachname : e.Vorname + QLatin1Char(' ') + e.Nachname;
        if (!e.Ort.isEmpty())
            name += QStringLiteral(", ") + e.Ort;
        const qint64 gezahlt = ZahlungenCent(d, e.ReNummer);
        const qint64 rest = db::money::cents(e.BetragBrutto) - gezahlt;
        // n counts invoices, not rows, so the three rows of a block share one background and the
        // blocks alternate, beginning with yellow.
        const Rechnungszeile::Farbe farbe = n % 2 == 0 ? Rechnungszeile::Gelb : Rechnungszeile::Keine;
        zeilen.push_back({{id, e.Renummer_eigen, germanDate(e.DatumRe), Betragstext(e.BetragBrutto), name}, farbe});
        zeilen.push_back({{id, QString(), QStringLiteral("Summe Zahlungen:"), Betragstext(gezahlt / 100.0), QString()},
                          farbe});
        // Any rest other than zero is marked, an overpaid invoice with its negative rest included;
        // a settled one keeps the colour of its block.
        zeilen.push_back({{id, QString(), QStringLiteral("noch zu zahlen:"), Betragstext(rest / 100.0), QString()},
                          rest != 0 ? Rechnungszeile::Lachs : farbe, rest != 0});
        ++n;
    }
    return zeilen;
}

// Rows count from 1, so the heads are 1, 4, 7 and so on. Row 6 divides by 3 and gives 4, row 5
// gives 4 because 6 divides by 3, and row 4 is returned as it is. Row 0 belongs to no block and
// would give -2.
int Rechnungskopfzeile(int r)
{
    if (r % 3 == 0)
        return r - 2;
    if ((r + 1) % 3 == 0)
        return r - 1;
    return r;
}

// Works from any row of the block: row 5 has its head at 4 and so its rest at 6.
int Restzeile(int r)
{
    return Rechnungskopfzeile(r) + 2;
}

QString Betragstext(double betrag)
{
    // Rounding to cents first makes the shown amount the same one that the sums and rests are
    // calculated with.
    const qint64 cent = db::money::cents(betrag);
    return germanNumber(cent / 100.0, 2, true);
}

// The one description of the amount field, with a sign allowed. BetragLesen reads by it, so a
// change here also changes which typed amounts are accepted.
Zahlfeld Zahlungsbetragsfeld()
{
    return Betragsfeld(QStringLiteral("Betrag"), Vorzeichen::Mit);
}

std::optional<double> BetragLesen(const QString& text)
{
    return ZahlLesen(text, Zahlungsbetragsfeld());
}

} // namespace kv::zahlungen
