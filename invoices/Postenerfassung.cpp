/*
 * Reads one row of tbRePosten into the entry, checks the typed texts, and writes or deletes the
 * row. PostenUebernehmen hands out the item together with a Postenstand, the state a later save
 * compares with; PostenSchreiben takes that state back, writes the columns the user changed and
 * renews it for the next save. Both sides of that comparison go through postenSpalten, so they
 * line up column by column. The remaining functions parse and format quantities, prices and rates,
 * and keep the article templates in tbArtKategorie. Nothing is cached here apart from two constant
 * name tables.
 */
#include "invoices/Postenerfassung.h"

#include "common/DatumPruefen.h"
#include "common/Programm.h"
#include "invoices/Statuspruefung.h"
#include "invoices/clsDatenpflege.h"
#include "masterdata/Zahleingabe.h"
#include "platform/GermanFormat.h"
#include "platform/db/Database.h"

#include <cmath>
#include <stdexcept>

namespace kv {

namespace {

QVariant oderNull(const std::optional<QDate>& d) { return d ? QVariant(*d) : QVariant(); }

// The columns an item's save writes, in the order of postenSpalten(); the
// settled state among them, so that a settling meanwhile is always seen.
const QStringList& postenSpaltennamen()
{
    // The list is read by position: postenSpalten addresses it as n[0] to n[11], so a column moved
    // or inserted here must be moved there too, or values end up under the wrong column. The same
    // names tell ZeilenstandLesen which columns to record.
    static const QStringList namen{
        QStringLiteral("IDAdressePo"), QStringLiteral("DatumPo"),           QStringLiteral("IDBelegung"),
        QStringLiteral("ArtikelPo"),   QStringLiteral("MengePo"),           QStringLiteral("PreisPo"),
        QStringLiteral("KeinDatum"),   QStringLiteral("AbgerechnetPo"),     QStringLiteral("IDSteuerschlüssel"),
        QStringLiteral("BemerkungPo"), QStringLiteral("DatumPoBis"),        QStringLiteral("AnzGästePo")};
    return namen;
}

// The value each column gets from w. A state "Ja" is never written: as Null
// with "keep the stored one".
std::vector<db::Spaltenwert> postenSpalten(const PostenWerte& w)
{
    const QStringList& n = postenSpaltennamen();
    const bool ja = w.Abgerechnet == QStringLiteral("Ja");
    // The empty second member is the loaded value, which PostenSchreiben fills in later; the third
    // is the value to write. For a state "Ja" the value stays Null and the flag behind it says to
    // keep what is stored, so saving a settled item does not overwrite its state.
    return {{n[0], {}, w.IDAdresse ? QVariant(*w.IDAdresse) : QVariant()},
            {n[1], {}, w.Datum},
            {n[2], {}, w.IDBelegung},
            {n[3], {}, w.Artikel},
            {n[4], {}, w.Menge},
            {n[5], {}, w.Preis, false, true},  // an amount: compared in cents
            {n[6], {}, w.KeinDatum},
            {n[7], {}, ja ? QVariant() : QVariant(w.Abgerechnet), ja},
            {n[8], {}, w.IDSteuerschluessel},
            {n[9], {}, w.Bemerkung},
            {n[10], {}, oderNull(w.DatumBis)},
            {n[11], {}, w.Gaeste ? QVariant(*w.Gaeste) : QVariant()}};
}

// How the entry labels each column.
QString postenFeldname(const QString& spalte)
{
    static const QHash<QString, QString> namen{
        {QStringLiteral("IDAdressePo"), QStringLiteral("Rechnungsadresse")},
        {QStringLiteral("DatumPo"), QStringLiteral("Datum")},
        {QStringLiteral("IDBelegung"), QStringLiteral("Reservierung")},
        {QStringLiteral("ArtikelPo"), QStringLiteral("Artikel")},
        {QStringLiteral("MengePo"), QStringLiteral("Menge")},
        {QStringLiteral("PreisPo"), QStringLiteral("Einzelpreis")},
        {QStringLiteral("KeinDatum"), QStringLiteral("kein Datum")},
        {QStringLiteral("AbgerechnetPo"), QStringLiteral("Abgerechnet")},
        {QStringLiteral("IDSteuerschlüssel"), QStringLiteral("MwSt")},
        {QStringLiteral("BemerkungPo"), QStringLiteral("Bemerkung")},
        {QStringLiteral("DatumPoBis"), QStringLiteral("Datum (Bis)")},
        {QStringLiteral("AnzGästePo"), QStringLiteral("Gäste")}};
    // A column without a label is shown under its own name, so a conflict message never has an
    // empty entry.
    return namen.value(spalte, spalte);
}

struct Postenabrechnung {
    bool abgerechnet = false;  // AbgerechnetPo "Ja"
    bool berechnet = false;    // a line of an invoice names the item
};

// Gets both facts in one statement. The key is bound twice, first for the invoice lines in the
// subquery and then for the item itself. Documents count only with IST_Rechnung 'R', and a Null
// state counts as not settled. When no item has the key, no row arrives and both flags stay false.
Postenabrechnung postenabrechnungLesen(db::Database& d, qint64 id)
{
    Postenabrechnung a;
    d.forEachRow(QStringLiteral("SELECT IFNULL(AbgerechnetPo, '') = 'Ja', EXISTS (SELECT 1 FROM "
                                "tbRechnungen_zu_Posten z JOIN tbRechnungen r ON r.ReNummer = z.IDRechnung "
                                "WHERE z.IDPostenRe = ? AND r.IST_Rechnung = 'R') FROM tbRePosten WHERE IDRePosten = ?"),
                 {id, id}, [&](const db::Row& r) {
                     a.abgerechnet = r.integer(0) != 0;
                     a.berechnet = r.integer(1) != 0;
                 });
    return a;
}

// The values the entry shows for a stored item, as a save reads them back
// from its fields: the price in cents, the end date in its two-digit year,
// the guests only for a share with an end date.
PostenWerte gezeigteWerte(const PostenDaten& p)
{
    PostenWerte w;
    w.IDBelegung = p.IDBelegung;
    w.Datum = p.DatumPo;
    // The date goes through the text and back on purpose: the comparison needs the date a save
    // would read from the field. For example 01.05.2024 becomes "01.05.24" and is then read by the
    // same DatumLesen that handles typed dates.
    if (p.DatumPoBis)
        w.DatumBis = DatumLesen(p.DatumPoBis->toString(QStringLiteral("dd.MM.yy")));
    w.Artikel = p.ArtikelPo;
    w.Menge = p.MengePo;
    w.Preis = db::money::round2(p.PreisPo);
    w.KeinDatum = p.KeinDatum;
    // PostenWerte has no Null state of its own, so Null becomes an empty text here.
    w.Abgerechnet = p.AbgerechnetPo.value_or(QString());
    w.IDSteuerschluessel = p.IDSteuerschluessel;
    w.Bemerkung = p.BemerkungPo;
    // A stored guest count without an end date is left out, because the save carries none in that
    // case either. Otherwise the column would look changed by the user although nobody touched it.
    if (p.DatumPoBis)
        w.Gaeste = p.AnzGaeste;
    w.IDAdresse = p.IDAdressePo;
    return w;
}

} // namespace

// Columns whose Null has a meaning of its own are tested with isNull and kept as optionals, so
// that Null stays distinct from 0 or an empty text. The others are converted directly.
std::optional<PostenDaten> PostenDatenLesen(qint64 IDRePosten)
{
    db::Recordset r = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT IDRePosten, DatumPo, AbgerechnetPo, AnzGästePo, IDBelegung, DatumPoBis, ArtikelPo, "
                       "MengePo, PreisPo, IDSteuerschlüssel, BemerkungPo, IST_Belegung, KeinDatum, IDAdressePo "
                       "FROM tbRePosten WHERE IDRePosten = ?"),
        {IDRePosten});
    if (r.eof())
        return std::nullopt;
    PostenDaten p;
    p.IDRePosten = r.field(QStringLiteral("IDRePosten")).toLongLong();
    p.IDBelegung = r.field(QStringLiteral("IDBelegung")).toInt();
    p.ArtikelPo = r.field(QStringLiteral("ArtikelPo")).toString();
    p.MengePo = r.field(QStringLiteral("MengePo")).toDouble();
    p.PreisPo = r.field(QStringLiteral("PreisPo")).toDouble();
    p.IDSteuerschluessel = r.field(QStringLiteral("IDSteuerschlüssel")).toInt();
    p.BemerkungPo = r.field(QStringLiteral("BemerkungPo")).toString();
    p.DatumPo = r.field(QStringLiteral("DatumPo")).toDate();
    if (const db::Field f = r.field(QStringLiteral("DatumPoBis")); !f.isNull())
        p.DatumPoBis = f.toDate();
    if (const db::Field f = r.field(QStringLiteral("AbgerechnetPo")); !f.isNull())
        p.AbgerechnetPo = f.toString();
    if (const db::Field f = r.field(QStringLiteral("AnzGästePo")); !f.isNull())
        p.AnzGaeste = f.toInt();
    if (const db::Field f = r.field(QStringLiteral("IST_Belegung")); !f.isNull())
        p.IST_Belegung = f.toString();
    p.KeinDatum = r.field(QStringLiteral("KeinDatum")).toBool();
    if (const db::Field f = r.field(QStringLiteral("IDAdressePo")); !f.isNull())
        p.IDAdressePo = f.toInt();
    return p;
}

std::optional<PostenUebernahme> PostenUebernehmen(qint64 IDRePosten)
{
    db::Database& d = Arbeitsdatenbank();
    PostenUebernahme u;
    // Must stay ahead of PostenDatenLesen. In the reverse order a change between the two reads
    // would already be part of the recorded row while the entry still shows the older values, and
    // the save could no longer notice it.
    u.Stand.Zeile = db::ZeilenstandLesen(d, QStringLiteral("tbRePosten"), QStringLiteral("IDRePosten"), IDRePosten,
                                         postenSpaltennamen());
    const Postenabrechnung a = postenabrechnungLesen(d, IDRePosten);
    u.Stand.Abgerechnet = a.abgerechnet;
    u.Stand.Berechnet = a.berechnet;
    std::optional<PostenDaten> p = PostenDatenLesen(IDRePosten);
    // Both reads must have found the item; it may have been deleted between them.
    if (!p || !u.Stand.Zeile.gefunden())
        return std::nullopt;
    u.Daten = std::move(*p);
    // Reads u.Daten, so it has to follow the move above; p is not to be used any more from there
    // on.
    u.Stand.Werte = gezeigteWerte(u.Daten);
    return u;
}

// Stops at the first failed check, so the order of the tests decides which message and which focus
// the user gets. The quantity is corrected in e rather than reported, and that happens after the
// date and article checks: a missing price is still reported, but the "1" then already stands in
// e.
std::optional<Postenfehler> PostenPruefen(PostenEingabe& e)
{
    if (e.Datum.trimmed().isEmpty())
        return Postenfehler{QStringLiteral("Das Feld 'Datum' darf zum Speichern nicht leer sein"), Postenfeld::Datum};
    if (e.DatumBisAktiv && e.DatumBis.trimmed().isEmpty())
        return Postenfehler{QStringLiteral("Das Feld 'Datum (Bis)' darf zum Speichern nicht leer sein."),
                            Postenfeld::DatumBis};
    const QDate von = DatumLesen(e.Datum);
    if (!von.isValid())
        return Postenfehler{QStringLiteral("Bitte überprüfen Sie das Datum."), Postenfeld::Datum};
    // A filled end date must be a valid date and differ from the start even while DatumBisAktiv is
    // false; the test for the right order applies only while it is true.
    if (!e.DatumBis.trimmed().isEmpty()) {
        const QDate bis = DatumLesen(e.DatumBis);
        if (!bis.isValid())
            return Postenfehler{QStringLiteral("Bitte überprüfen Sie das Datum."), Postenfeld::DatumBis};
        if (bis == von)
            return Postenfehler{
                QStringLiteral("Das Anfangs- und das Enddatum sind gleich. Bitte korrigieren Sie die Einträge."),
                Postenfeld::DatumBis};
        if (e.DatumBisAktiv && von > bis)
            return Postenfehler{
                QStringLiteral("Das Enddatum liegt vor dem Anfangsdatum. Bitte korrigieren Sie die Einträge."),
                Postenfeld::DatumBis};
    }
    if (e.Artikel.isEmpty())
        return Postenfehler{QStringLiteral("Das Feld 'Artikel' darf zum Speichern nicht leer sein"),
                            Postenfeld::Artikel};
    if (e.Menge.trimmed().isEmpty())
        e.Menge = QStringLiteral("1");
    // The value is tested in cents, so "0" and "0,00" both turn into "1". A text that gives no
    // number is left as typed.
    if (const std::optional<double> m = PostenmengeLesen(e.Menge); m && db::money::cents(*m) == 0)
        e.Menge = QStringLiteral("1");
    if (e.Preis.trimmed().isEmpty())
        return Postenfehler{QStringLiteral("Das Feld 'Preis' darf zum Speichern nicht leer sein"), Postenfeld::Preis};
    return std::nullopt;
}

Zahlfeld Mengenfeld()
{
    return Betragsfeld(QStringLiteral("Menge"), Vorzeichen::Ohne);
}

Zahlfeld Postenpreisfeld()
{
    return Betragsfeld(QStringLiteral("Einzelpreis"), Vorzeichen::Mit);
}

std::optional<double> PostenmengeLesen(const QString& text)
{
    return ZahlLesen(text, Mengenfeld());
}

std::optional<double> PostenpreisLesen(const QString& text)
{
    return ZahlLesen(text, Postenpreisfeld());
}

QString PreisText(double preis)
{
    // Rounded before formatting, so the text shows the same cents a rounded comparison uses:
    // 1234.5 becomes "1.234,50".
    return germanNumber(db::money::round2(preis), 2, true);
}

QString Gesamtpreis(const QString& Menge, const QString& Preis)
{
    const std::optional<double> m = PostenmengeLesen(Menge);
    const std::optional<double> p = PostenpreisLesen(Preis);
    // An empty quantity is tested on its own, so the total is "0,00" whatever the parser makes of
    // an empty text.
    if (Menge.trimmed().isEmpty() || !m || !p)
        return QStringLiteral("0,00");
    // The product is rounded once, in PreisText, and not factor by factor: "2,5" times "1,50" is
    // 3.75 and gives "3,75".
    return PreisText(*m * *p);
}

std::optional<qint64> TageZwischen(const QString& von, const QString& bis)
{
    const QDate a = DatumLesen(von), b = DatumLesen(bis);
    if (!a.isValid() || !b.isValid())
        return std::nullopt;
    // The result is signed: 28.02.2024 to 01.03.2024 gives 2, the same two dates swapped give -2,
    // and equal dates give 0.
    return a.daysTo(b);
}

std::optional<qint32> RechnungsadresseDerBelegung(qint32 IDBelegung)
{
    db::Recordset r = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT IDAdressRechnung FROM tblBelegung WHERE ID = ?"), {IDBelegung});
    // A missing reservation is an error, while a reservation without a billing address is a normal
    // case and gives nullopt below; callers can tell the two apart.
    if (r.eof())
        throw std::runtime_error("Die Reservierung " + std::to_string(IDBelegung) + " gibt es nicht mehr.");
    const db::Field f = r.field(0);
    if (f.isNull())
        return std::nullopt;
    return f.toInt();
}

// Takes one of three ways: key 0 inserts; a key with a matching stand compares with the stored row
// and writes the changed columns; a key without a usable stand overwrites the whole set of
// columns. A stand counts as usable when its row was found and carries the same key.
qint64 PostenSchreiben(const PostenWerte& w, qint64 IDRePosten, Postenstand* stand)
{
    db::Database& d = Arbeitsdatenbank();
    // Opened before the first read, so that the tests and the write see the same state. Every
    // throw below leaves before the commit.
    db::Transaction t(d);
    const QVariant gaeste = w.Gaeste ? QVariant(*w.Gaeste) : QVariant();
    const QVariant adresse = w.IDAdresse ? QVariant(*w.IDAdresse) : QVariant();
    qint64 id = IDRePosten;
    if (IDRePosten == 0) {
        const QVariant abgerechnet = w.Abgerechnet == QStringLiteral("Ja") ? QVariant() : QVariant(w.Abgerechnet);
        d.execute(QStringLiteral("INSERT INTO tbRePosten (IDAdressePo, DatumPo, IDBelegung, ArtikelPo, MengePo, "
                                 "PreisPo, KeinDatum, AbgerechnetPo, IDSteuerschlüssel, BemerkungPo, DatumPoBis, "
                                 "AnzGästePo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {adresse, w.Datum, w.IDBelegung, w.Artikel, w.Menge, w.Preis, w.KeinDatum, abgerechnet,
                   w.IDSteuerschluessel, w.Bemerkung, oderNull(w.DatumBis), gaeste});
        // For a new item the parameter is still 0; the key assigned here is needed for reading the
        // state back and for the return value.
        id = d.lastInsertId();
    } else if (stand && stand->Zeile.gefunden() && stand->Zeile.ID.toLongLong() == IDRePosten) {
        // Against the item as the entry took it over.
        const std::optional<QStringList> seitdem = db::SeitdemGeaendert(d, stand->Zeile);
        // No list at all means the row has gone; an empty list would mean that nobody changed it.
        if (!seitdem)
            throw std::runtime_error("Der Posten wurde inzwischen gelöscht.");
        const Postenabrechnung a = postenabrechnungLesen(d, IDRePosten);
        // An invoice names the item: said first, it settled it too.
        if (a.berechnet && !stand->Berechnet)
            throw std::runtime_error(
                InzwischenAbgerechnetText(QStringLiteral("Der Posten wurde"), true).toStdString());
        // Only the change from open to settled is refused. An item that was already settled when
        // it was taken over passes, and its state is kept by the flag set in postenSpalten.
        if (a.abgerechnet && !stand->Abgerechnet)
            throw std::runtime_error(
                InzwischenAbgerechnetText(QStringLiteral("Der Posten wurde"), false).toStdString());
        // Both lists come from postenSpalten, so index i is the same column in each. With the
        // stored row this makes a three-way comparison: if the price was loaded as 10,00 and typed
        // as 12,00 while another workstation set the quantity from 1 to 2, PreisPo alone is
        // written and the quantity 2 stays.
        std::vector<db::Spaltenwert> werte = postenSpalten(w);
        const std::vector<db::Spaltenwert> geladen = postenSpalten(stand->Werte);
        for (std::size_t i = 0; i < werte.size(); ++i)
            werte[i].Geladen = geladen[i].Bearbeitet;
        const db::Abgleich ab = db::Abgleichen(d, stand->Zeile, *seitdem, werte);
        // One conflicting column is enough to refuse the whole save, including the columns that
        // could have been written. The column names are turned into the labels the user knows from
        // the entry.
        if (!ab.Konflikte.isEmpty()) {
            QStringList felder;
            for (const QString& k : ab.Konflikte)
                felder << postenFeldname(k);
            throw db::DbError(db::ErrorKind::Other,
                              db::KonfliktText(QStringLiteral("Der Posten wurde"), felder,
                                               QStringLiteral("Wählen Sie den Posten erneut aus, um den neuen "
                                                              "Stand zu sehen.")),
                              0, 3197);
        }
        // The assignments and their values are collected in the same loop, so placeholders and
        // parameters keep the same order. A changed price and remark give "PreisPo = ?,
        // BemerkungPo = ?" with the two values, followed by the key for the WHERE clause.
        QStringList setzen;
        db::Params p;
        for (const db::Spaltenwert& s : werte) {
            if (!ab.Schreiben.contains(s.Spalte))
                continue;
            setzen << s.Spalte + QStringLiteral(" = ?");
            p << s.Bearbeitet;
        }
        // When no column is to be written, the statement is skipped, as an UPDATE with an empty
        // SET list is not valid SQL.
        if (!setzen.isEmpty()) {
            p << IDRePosten;
            d.execute(QStringLiteral("UPDATE tbRePosten SET %1 WHERE IDRePosten = ?").arg(setzen.join(u", ")), p);
        }
    } else {
        // Without a state to compare with, the last writer wins. The state is bound twice because
        // the CASE needs it once for the test and once as the value; with "Ja" the stored state
        // remains.
        const qint64 n = d.execute(
            QStringLiteral("UPDATE tbRePosten SET IDAdressePo = ?, DatumPo = ?, IDBelegung = ?, ArtikelPo = ?, "
                           "MengePo = ?, PreisPo = ?, KeinDatum = ?, "
                           "AbgerechnetPo = CASE WHEN ? = 'Ja' THEN AbgerechnetPo ELSE ? END, "
                           "IDSteuerschlüssel = ?, BemerkungPo = ?, DatumPoBis = ?, AnzGästePo = ? "
                           "WHERE IDRePosten = ?"),
            {adresse, w.Datum, w.IDBelegung, w.Artikel, w.Menge, w.Preis, w.KeinDatum, w.Abgerechnet,
             w.Abgerechnet, w.IDSteuerschluessel, w.Bemerkung, oderNull(w.DatumBis), gaeste, IDRePosten});
        if (n == 0)
            throw std::runtime_error("Der Posten wurde inzwischen gelöscht.");
    }
    if (stand) {
        // What was saved is what the next save compares with: read inside
        // the transaction.
        stand->Werte = w;
        // Read with id, not IDRePosten, so that the state of a new item carries its real key. With
        // it, the next save under that key takes the comparing way.
        stand->Zeile = db::ZeilenstandLesen(d, QStringLiteral("tbRePosten"), QStringLiteral("IDRePosten"), id,
                                            postenSpaltennamen());
        const Postenabrechnung a = postenabrechnungLesen(d, id);
        stand->Abgerechnet = a.abgerechnet;
        stand->Berechnet = a.berechnet;
    }
    t.commit();
    return id;
}

void PostenLoeschen(qint64 IDRePosten)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);
    // The lines go first, because the cleanup below looks for documents without lines and would
    // miss this item's documents while their lines still exist. It works on the same database
    // object, hence inside this transaction.
    d.execute(QStringLiteral("DELETE FROM tbRechnungen_zu_Posten WHERE IDPostenRe = ?"), {IDRePosten});
    d.execute(QStringLiteral("DELETE FROM tbRePosten WHERE IDRePosten = ?"), {IDRePosten});
    clsDatenpflege::OhneZeilenLoeschen(d);
    t.commit();
}

int MwStEintragFinden(const QStringList& Saetze, const QString& text)
{
    const std::optional<double> gesucht = ZahlAusEingabe(text);
    if (!gesucht)
        return -1;
    // A list entry that is no number is skipped but still counted, so the result remains an index
    // into the full list. With "7,00" and "19,00" in the list, the text "19" gives 1.
    for (int i = 0; i < Saetze.size(); ++i) {
        const std::optional<double> satz = ZahlAusEingabe(Saetze.at(i));
        if (satz && db::money::equal(*satz, *gesucht))
            return i;
    }
    return -1;
}

void ArtikelvorgabeSchreiben(const QString& Name, double Preis, qint32 MWST_SL, const QString& Bemerkung)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);
    // The name is written as well as searched for: when the stored name differs in letter case,
    // the template takes over the spelling just typed.
    const qint64 n = d.execute(QStringLiteral("UPDATE tbArtKategorie SET ArtKategorie = ?, Preis = ?, MWST_SL = ?, "
                                              "Bem_ArtKategorie = ? WHERE ArtKategorie = ?"),
                               {Name, Preis, MWST_SL, Bemerkung, Name});
    // No row of that name was changed, so the template is new. Update and insert share the
    // transaction, so no other writer can add the same name between them.
    if (n == 0)
        d.execute(QStringLiteral("INSERT INTO tbArtKategorie (ArtKategorie, Preis, MWST_SL, Bem_ArtKategorie) "
                                 "VALUES (?, ?, ?, ?)"),
                  {Name, Preis, MWST_SL, Bemerkung});
    t.commit();
}

void ArtikelvorgabeLoeschen(const QString& Name)
{
    // A single statement, so it needs no transaction of its own. A name without a template deletes
    // nothing and raises no error.
    Arbeitsdatenbank().execute(QStringLiteral("DELETE FROM tbArtKategorie WHERE ArtKategorie = ?"), {Name});
}

} // namespace kv
