/*
 * Reads the lists shown for one address: its reservations, its invoices with their payments,
 * payments with and without invoice, and items not yet billed. Invoice numbers travel as one
 * joined text from fktRechnungenDerAdresse to RechnungenMitZahlungen and ZahlungenMitRechnung,
 * which split it again and bind each number. Each list reader turns its sort value into a constant
 * ORDER BY text, or has a fixed order, and returns plain rows from the shared booking database.
 * The sum functions add such rows in whole cents, and the finder functions turn a record ID into a
 * row index.
 */
#include "invoices/Adressuebersicht.h"

#include "common/Einstellungswerte.h"
#include "common/Programm.h"
#include "platform/GermanFormat.h"
#include "platform/db/Database.h"

#include <QStringList>
#include <algorithm>
#include <map>

namespace kv {

namespace {

// Prog().DBBelegung is dereferenced directly, so it must be set before a function here reads or
// writes data.
db::Database& datenbank()
{
    return *Prog().DBBelegung;
}

const QString VorgabeSatz = QStringLiteral("Vorgabe_Weitere");

// The numbers of a ", "-joined list; anything that is no whole number is
// left out, so the list reaches SQL only as bound numbers.
std::vector<qint32> Nummernliste(const QString& liste)
{
    std::vector<qint32> nummern;
    for (const QString& teil : liste.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool zahl = false;
        // A number too large for 32 bits fails here as well. "12, x, 7" gives 12 and 7; duplicates
        // are kept, in the order of the text.
        const qint32 n = teil.trimmed().toInt(&zahl);
        if (zahl)
            nummern.push_back(n);
    }
    return nummern;
}

// Builds the inside of an IN list: 3 gives "?,?,?". The count must equal the number of values
// bound for it; 0 gives an empty text, so the callers leave early on an empty list.
QString Platzhalter(std::size_t n)
{
    QStringList teile;
    for (std::size_t i = 0; i < n; ++i)
        teile << QStringLiteral("?");
    return teile.join(QLatin1Char(','));
}

} // namespace

QString fktAdressText(qint32 IDAdresse)
{
    const db::Recordset rs = datenbank().openRecordset(
        QStringLiteral("SELECT ID, FirstName, LastName, City FROM Address WHERE ID = ?"), {IDAdresse});
    if (rs.eof())
        return QString();
    // "Anna", "Berg" and "Köln" give "Anna Berg, Köln"; with first name and city NULL the text is
    // just "Berg", without stray blank or comma.
    QString text = rs.field(QStringLiteral("FirstName")).isNull()
                       ? rs.field(QStringLiteral("LastName")).toString()
                       : rs.field(QStringLiteral("FirstName")).toString() + QLatin1Char(' ')
                             + rs.field(QStringLiteral("LastName")).toString();
    if (!rs.field(QStringLiteral("City")).isNull())
        text += QStringLiteral(", ") + rs.field(QStringLiteral("City")).toString();
    return text;
}

QString fktRechnungenDerAdresse(qint32 IDAdresse)
{
    // The join leaves out invoices whose address record is gone. An address without invoices gives
    // an empty text, which the readers of this list answer with an empty result.
    db::Recordset rs = datenbank().openRecordset(
        QStringLiteral("SELECT r.ReNummer FROM tbRechnungen AS r INNER JOIN Address ON r.IDAdresseRe = Address.ID "
                       "WHERE r.IDAdresseRe = ? ORDER BY r.ReNummer"),
        {IDAdresse});
    QStringList nummern;
    for (; !rs.eof(); rs.moveNext())
        nummern << QString::number(rs.field(0).toLongLong());
    return nummern.join(QStringLiteral(", "));
}

bool fktVorgabeWeitereLesen()
{
    const std::optional<db::Recordset> zeile = ParameterZeile(datenbank(), VorgabeSatz);
    // Reading can write: when the row is missing it is created with "Nein", the same answer this
    // call returns.
    if (!zeile) {
        ParameterZeileSicherstellen(datenbank(), VorgabeSatz, {QStringLiteral("Nein")});
        return false;
    }
    // The comparison is exact, so any stored text other than "Ja" means no.
    return zeile->field(QStringLiteral("F1")).toString() == QStringLiteral("Ja");
}

void VorgabeWeitereSpeichern(bool Weitere)
{
    ParameterZeileSchreiben(datenbank(), VorgabeSatz,
                            {Weitere ? QStringLiteral("Ja") : QStringLiteral("Nein")});
}

// --- reservations list ---

int BelegungSortwert(int Spalte)
{
    // Translates a clicked column into the sort values of BelegungenDerAdresse: 0 to 9 stay as
    // they are, 10 becomes 12 (total price), and 11 and above become 13 (price per night). The
    // shift is needed because sort value 10 there means the number of nights.
    if (Spalte >= 11)
        return 13;
    if (Spalte == 10)
        return 12;
    // A negative column becomes 0, which selects the default order.
    return std::max(Spalte, 0);
}

std::vector<BelegungZeile> BelegungenDerAdresse(qint32 IDAdresse, bool Weitere, int Sortwert, bool Absteigend)
{
    // A reservation counts through its guest, billing address or further
    // guests only while it is not split into shares; through an item billed
    // to the address always. Each source is served by its own index.
    const QString ungeteilt = QStringLiteral("(x.IST_Geteilt IS NULL OR x.IST_Geteilt <> 'Y')");
    // UNION drops duplicate IDs, so a reservation whose guest is also its billing address appears
    // once. The question marks are filled by position: every branch added to this text needs its
    // value appended to werte in the same order.
    QString quellen = QStringLiteral("SELECT x.ID FROM tblBelegung AS x WHERE x.GastID = ? AND %1 "
                                     "UNION SELECT x.ID FROM tblBelegung AS x WHERE x.IDAdressRechnung = ? AND %1 ")
                          .arg(ungeteilt);
    db::Params werte{IDAdresse, IDAdresse};
    // Branch and value are added together; with only one of them the count of placeholders and
    // bound values would differ.
    if (Weitere) {
        quellen += QStringLiteral("UNION SELECT x.ID FROM WeitereGäste AS w INNER JOIN tblBelegung AS x "
                                  "ON w.ID_Belegung = x.ID WHERE w.ID_Adresse = ? AND %1 ")
                       .arg(ungeteilt);
        werte << IDAdresse;
    }
    quellen += QStringLiteral("UNION SELECT p.IDBelegung FROM tbRePosten AS p INNER JOIN Address AS a2 "
                              "ON p.IDAdressePo = a2.ID WHERE p.IDAdressePo = ?");
    werte << IDAdresse;

    QString ordnung;
    // A column cannot be bound as a parameter, so the order is picked from constant texts and the
    // caller's number never enters the SQL. Text columns use the DE collation. The default branch
    // overrides the caller's direction.
    switch (Sortwert) {
    case 1: ordnung = QStringLiteral("b.ID"); break;  // the constant offer column: no visible order
    case 2: ordnung = QStringLiteral("z.NeueNummer COLLATE DE"); break;
    case 3: ordnung = QStringLiteral("b.BelegNummer_eigen COLLATE DE"); break;
    case 4: ordnung = QStringLiteral("CASE WHEN b.Abgerechnet = 1 THEN 'Ja' ELSE 'Nein' END"); break;
    case 5: ordnung = QStringLiteral("b.Von"); break;
    case 6: ordnung = QStringLiteral("b.Bis"); break;
    case 7: ordnung = QStringLiteral("(COALESCE(g.FirstName, '') || ' ' || COALESCE(g.LastName, '')) COLLATE DE"); break;
    case 8: ordnung = QStringLiteral("(COALESCE(r.FirstName, '') || ' ' || COALESCE(r.LastName, '')) COLLATE DE"); break;
    case 9: ordnung = QStringLiteral("b.AnzahlGäste"); break;
    case 10: ordnung = QStringLiteral("b.AnzahlÜbernachtungen"); break;
    case 11:
    case 13: ordnung = QStringLiteral("b.PreisProNacht"); break;
    case 12: ordnung = QStringLiteral("b.Preis"); break;
    default: ordnung = QStringLiteral("b.Von"); Absteigend = true; break;  // newest first
    }
    // The direction belongs to the chosen column only. The ID appended in the query stays
    // ascending and gives rows with equal values a fixed order.
    ordnung += Absteigend ? QStringLiteral(" DESC") : QString();

    // Room, guest and booking kind are inner joins, so a reservation lacking one of these records
    // is not listed. The billing address is a left join because a reservation may have none.
    db::Recordset rs = datenbank().openRecordset(
        QStringLiteral("SELECT b.ID, b.Gelöscht, k.BelegungsArt, z.NeueNummer, b.BelegNummer_eigen, b.Abgerechnet, "
                       "b.Von, b.Bis, g.FirstName, g.LastName, r.FirstName, r.LastName, b.AnzahlGäste, "
                       "b.AnzahlÜbernachtungen, b.PreisProNacht, b.Preis "
                       "FROM tblBelegung AS b INNER JOIN tbZimmernummern AS z ON b.Zimmernummer = z.Zimmernummer "
                       "INNER JOIN Address AS g ON b.GastID = g.ID "
                       "LEFT JOIN Address AS r ON b.IDAdressRechnung = r.ID "
                       "INNER JOIN tbBelegArten AS k ON b.Belegungsart = k.BelegungsID "
                       "WHERE b.ID IN (")
            + quellen + QStringLiteral(") ORDER BY ") + ordnung + QStringLiteral(", b.ID"),
        werte);
    std::vector<BelegungZeile> zeilen;
    zeilen.reserve(std::size_t(rs.recordCount()));
    for (; !rs.eof(); rs.moveNext()) {
        const auto f = [&](int i) { return rs.field(i); };
        BelegungZeile z;
        z.ID = qint32(f(0).toLongLong());
        // Marks rows that are listed but must not count as revenue: a set Gelöscht flag or the
        // kind "Angebot". BelegungenSumme skips them.
        z.AngebotOderWarten = f(1).toBool() || f(2).toString() == QStringLiteral("Angebot");
        z.Zimmer = f(3).toString();
        z.Reservierungsnummer = f(4).toString();
        // Only the value 1 counts as billed, the same test that sort value 4 uses, so the sorted
        // groups match the shown text.
        z.Abgerechnet = f(5).toLongLong() == 1 ? QStringLiteral("Ja") : QStringLiteral("Nein");
        z.Von = f(6).toDate();
        z.Bis = f(7).toDate();
        z.ReserviertVon = f(8).toString() + QLatin1Char(' ') + f(9).toString();
        z.Rechnungsadresse = f(10).toString() + QLatin1Char(' ') + f(11).toString();
        // These four keep the raw database value instead of a number, so NULL stays distinct from
        // 0; BelegungenSumme relies on that for Preis.
        z.Gaestezahl = f(12).value();
        z.Menge = f(13).value();
        z.PreisProNacht = f(14).value();
        z.Preis = f(15).value();
        zeilen.push_back(std::move(z));
    }
    return zeilen;
}

double BelegungenSumme(const std::vector<BelegungZeile>& Zeilen)
{
    // Adding whole cents keeps long lists exact: 0.10 and 0.20 are 10 + 20 = 30 cents, returned as
    // 0.30. A row without price is passed over.
    qint64 cent = 0;
    for (const BelegungZeile& z : Zeilen)
        if (!z.AngebotOderWarten && !z.Preis.isNull())
            cent += db::money::cents(z.Preis.toDouble());
    return double(cent) / 100.0;
}

int BelegungZeileFinden(const std::vector<BelegungZeile>& Zeilen, qint32 ID)
{
    // The result is -1 only for an empty list. ID 0 means no particular row and gives the first;
    // an ID that is not in the list gives the last, so 5 rows and an unknown ID give index 4.
    if (Zeilen.empty())
        return -1;
    if (ID == 0)
        return 0;
    for (std::size_t i = 0; i < Zeilen.size(); ++i)
        if (Zeilen[i].ID == ID)
            return int(i);
    return int(Zeilen.size()) - 1;
}

// --- invoices list ---

double RechnungEintrag::Rest() const
{
    // Positive while money is owed, negative after an overpayment: 100.00 gross with 120.00 paid
    // gives -20.00.
    return double(db::money::cents(BetragBrutto) - db::money::cents(Zahlungen)) / 100.0;
}

std::vector<RechnungEintrag> RechnungenMitZahlungen(const QString& ReNummern)
{
    const std::vector<qint32> nummern = Nummernliste(ReNummern);
    std::vector<RechnungEintrag> liste;
    if (nummern.empty())
        return liste;
    // Both queries below share these values and the placeholder text, so each must contain the IN
    // list exactly once and no further parameter.
    db::Params werte;
    for (const qint32 n : nummern)
        werte << n;
    const QString in = Platzhalter(nummern.size());

    // The payments of all listed documents in one grouped read.
    std::map<qint32, double> zahlungen;
    {
        db::Recordset rs = datenbank().openRecordset(
            QStringLiteral("SELECT IdRechnung, SUM(Betrag) FROM tbZahlung WHERE IdRechnung IN (%1) "
                           "GROUP BY IdRechnung")
                .arg(in),
            werte);
        // SUM adds binary fractions, so the total is rounded to the cent. A document without
        // payments gets no entry in the map.
        for (; !rs.eof(); rs.moveNext())
            zahlungen[qint32(rs.field(0).toLongLong())] = db::money::round2(rs.field(1).toDouble());
    }

    // Only documents marked 'R' or 'Y' are returned, so the result can be shorter than the list of
    // numbers passed in. The newest date comes first, and on the same date the higher number.
    db::Recordset rs = datenbank().openRecordset(
        QStringLiteral("SELECT r.ReNummer, r.ReNummer_eigen, r.DatumRe, r.BetragBrutto, a.FirstName, a.LastName, "
                       "a.City FROM tbRechnungen AS r INNER JOIN Address AS a ON r.IDAdresseRe = a.ID "
                       "WHERE r.ReNummer IN (%1) AND r.IST_Rechnung IN ('R', 'Y') "
                       "ORDER BY r.DatumRe DESC, r.ReNummer DESC")
            .arg(in),
        werte);
    for (; !rs.eof(); rs.moveNext()) {
        RechnungEintrag e;
        e.ReNummer = qint32(rs.field(0).toLongLong());
        e.Renummer_eigen = rs.field(1).toString();
        e.DatumRe = rs.field(2).toDate();
        e.BetragBrutto = rs.field(3).toDouble();
        const QString vorname = rs.field(4).toString();
        const QString nachname = rs.field(5).toString();
        const QString ort = rs.field(6).toString();
        // An empty first name must not leave a blank in front of the last name.
        e.Adresse = vorname.isEmpty() ? nachname : vorname + QLatin1Char(' ') + nachname;
        if (!ort.isEmpty())
            e.Adresse += QStringLiteral(", ") + ort;
        const auto z = zahlungen.find(e.ReNummer);
        // No map entry means nothing was paid, so Rest() then equals the gross amount.
        e.Zahlungen = z == zahlungen.end() ? 0.0 : z->second;
        liste.push_back(std::move(e));
    }
    return liste;
}

QColor Bandfarbe()
{
    // Pale yellow background for every second invoice block.
    return QColor(255, 255, 192);
}

QColor Warnfarbe()
{
    // Light red background for the row of a rest that is not zero.
    return QColor(255, 187, 164);
}

// Turns each invoice into three consecutive rows: the document, the sum of its payments and the
// rest. RechnungErsteZeile depends on this count of three, so both must change together.
std::vector<RechnungsZeile> RechnungsZeilen(const std::vector<RechnungEintrag>& Rechnungen)
{
    std::vector<RechnungsZeile> zeilen;
    zeilen.reserve(Rechnungen.size() * 3);
    for (std::size_t i = 0; i < Rechnungen.size(); ++i) {
        const RechnungEintrag& e = Rechnungen[i];
        // The number is the first cell of all three rows, so the invoice can be told from
        // whichever of them is picked.
        const QString id = QString::number(e.ReNummer);
        // The band follows the invoice, not the row: rows of invoice 0 are coloured, those of
        // invoice 1 get an invalid QColor, meaning no colour of their own, and those of invoice 2
        // are coloured again.
        const QColor band = i % 2 == 0 ? Bandfarbe() : QColor();
        RechnungsZeile beleg{{id, e.Renummer_eigen, e.DatumRe.toString(QStringLiteral("dd.MM.yy")),
                              Kontobetrag(e.BetragBrutto), e.Adresse},
                             band};
        RechnungsZeile summe{{id, QString(), QStringLiteral("Summe Zahlungen:"), Kontobetrag(e.Zahlungen), QString()},
                             band};
        // Compared in cents, so a fraction below one cent raises no warning. An overpaid invoice
        // differs from zero too and is highlighted like an unpaid one.
        const bool offen = db::money::cents(e.Rest()) != 0;
        RechnungsZeile rest{{id, QString(), QStringLiteral("noch zu zahlen:"), Kontobetrag(e.Rest()), QString()},
                            offen ? Warnfarbe() : band};
        zeilen.push_back(std::move(beleg));
        zeilen.push_back(std::move(summe));
        zeilen.push_back(std::move(rest));
    }
    return zeilen;
}

RechnungsSummen RechnungenSummieren(const std::vector<RechnungEintrag>& Rechnungen)
{
    // The rest comes from the two cent totals rather than from rounded amounts, so the three
    // returned figures always fit together: 30000 and 12050 cents give 300.00, 120.50 and 179.50.
    qint64 rechnungen = 0;
    qint64 zahlungen = 0;
    for (const RechnungEintrag& e : Rechnungen) {
        rechnungen += db::money::cents(e.BetragBrutto);
        zahlungen += db::money::cents(e.Zahlungen);
    }
    return {double(rechnungen) / 100.0, double(zahlungen) / 100.0, double(rechnungen - zahlungen) / 100.0};
}

// Gives the first row of the invoice block that a row belongs to, with rows counted from 1.
int RechnungErsteZeile(int Zeile)
{
    if (Zeile < 1)
        return 1;
    // Rows 4, 5 and 6 form the second block: 6 - (5 % 3) = 4, 5 - (4 % 3) = 4 and 4 - (3 % 3) = 4.
    return Zeile - (Zeile - 1) % 3;
}

qint32 BelegungDesBelegs(qint32 ReNummer)
{
    // A reservation linked directly to the document (Quelle 0) wins over one reached through a
    // billed item (Quelle 1); within a source the lowest Reihenfolge decides. The document number
    // is bound once for each half of the union.
    const QVariant id = datenbank().scalar(
        QStringLiteral("SELECT IDBelegung FROM ("
                       "SELECT z.IDBelegung, 0 AS Quelle, z.Reihenfolge AS Folge FROM tbRechnungen_zu_Posten AS z "
                       "WHERE z.IDRechnung = ? AND z.IDBelegung IS NOT NULL AND z.IDBelegung <> 0 "
                       "UNION ALL SELECT p.IDBelegung, 1, z.Reihenfolge FROM tbRechnungen_zu_Posten AS z "
                       "INNER JOIN tbRePosten AS p ON z.IDPostenRe = p.IDRePosten "
                       "WHERE z.IDRechnung = ? AND z.IDPostenRe <> 0 AND p.IDBelegung IS NOT NULL "
                       "AND p.IDBelegung <> 0) ORDER BY Quelle, Folge LIMIT 1"),
        {ReNummer, ReNummer});
    // The query filters out NULL and 0, so a result of 0 can only mean that no reservation was
    // found.
    return id.isValid() && !id.isNull() ? qint32(id.toLongLong()) : 0;
}

// --- payments with and without invoice ---

namespace {

// The column order is fixed by ZahlungenLesen, which reads by index 0 to 10. A query built on this
// text must define the aliases z, r, n and b in its FROM part.
const char* const ZahlungSpalten =
    "SELECT z.IDZahlung, z.IdRechnung, r.ReNummer_eigen, n.NeueNummer, b.BelegNummer_eigen, z.ZahlDatum, "
    "z.Betrag, z.Zahlart, z.WasBezahlt, z.Zahlung_Bem, z.IdBelegung ";

// Shared by both payment lists. The statement must begin with ZahlungSpalten, otherwise the
// indexes below pick up the wrong columns.
std::vector<ZahlungZeile> ZahlungenLesen(const QString& sql, const db::Params& werte)
{
    db::Recordset rs = datenbank().openRecordset(sql, werte);
    std::vector<ZahlungZeile> zeilen;
    zeilen.reserve(std::size_t(rs.recordCount()));
    for (; !rs.eof(); rs.moveNext()) {
        ZahlungZeile z;
        z.IDZahlung = qint32(rs.field(0).toLongLong());
        z.IdRechnung = qint32(rs.field(1).toLongLong());
        z.ReNummerEigen = rs.field(2).toString();
        z.Zimmer = rs.field(3).toString();
        z.Reservierungsnummer = rs.field(4).toString();
        z.Datum = rs.field(5).toDate();
        z.Betrag = rs.field(6).toDouble();
        z.Zahlart = rs.field(7).toString();
        z.BezahltAls = rs.field(8).toString();
        z.Bemerkung = rs.field(9).toString();
        z.IdBelegung = qint32(rs.field(10).toLongLong());
        zeilen.push_back(std::move(z));
    }
    return zeilen;
}

// The leading blank lets the word be appended straight to a column name; ascending is the SQL
// default and needs no text.
QString Richtung(bool Absteigend)
{
    return Absteigend ? QStringLiteral(" DESC") : QString();
}

} // namespace

std::vector<ZahlungZeile> ZahlungenMitRechnung(const QString& ReNummern, int Sortwert, bool Absteigend)
{
    const std::vector<qint32> nummern = Nummernliste(ReNummern);
    // Without a usable number there is nothing to look up, and the IN list would be empty.
    if (nummern.empty())
        return {};
    db::Params werte;
    for (const qint32 n : nummern)
        werte << n;
    QString ordnung;
    // Values 2 to 9 follow the selected columns from the invoice number to the remark. Any other
    // value gives the newest payment first, whatever direction was passed. The payment ID takes
    // the same direction as the column, so payments of one day are reversed as well.
    switch (Sortwert) {
    case 2: ordnung = QStringLiteral("r.ReNummer_eigen COLLATE DE"); break;
    case 3: ordnung = QStringLiteral("n.NeueNummer COLLATE DE"); break;
    case 4: ordnung = QStringLiteral("b.BelegNummer_eigen COLLATE DE"); break;
    case 5: ordnung = QStringLiteral("z.ZahlDatum"); break;
    case 6: ordnung = QStringLiteral("z.Betrag"); break;
    case 7: ordnung = QStringLiteral("z.Zahlart COLLATE DE"); break;
    case 8: ordnung = QStringLiteral("z.WasBezahlt COLLATE DE"); break;
    case 9: ordnung = QStringLiteral("z.Zahlung_Bem COLLATE DE"); break;
    default: ordnung = QStringLiteral("z.ZahlDatum"); Absteigend = true; break;
    }
    return ZahlungenLesen(QString::fromUtf8(ZahlungSpalten)
                              + QStringLiteral("FROM tbZahlung AS z INNER JOIN tbRechnungen AS r ON r.ReNummer = "
                                               "z.IdRechnung INNER JOIN tblBelegung AS b ON z.IdBelegung = b.ID "
                                               "INNER JOIN tbZimmernummern AS n ON b.Zimmernummer = n.Zimmernummer "
                                               "WHERE z.IdRechnung IN (%1) ORDER BY ")
                                    .arg(Platzhalter(nummern.size()))
                              + ordnung + Richtung(Absteigend) + QStringLiteral(", z.IDZahlung") + Richtung(Absteigend),
                          werte);
}

// Finds payments whose invoice is NULL or 0, through the reservations of the address. The address
// is bound twice, first as billing address, then as guest. Room and invoice are left joins, so a
// payment stays listed when its room record is missing; ZahlungenMitRechnung requires those
// records.
std::vector<ZahlungZeile> ZahlungenOhneRechnung(qint32 IDAdresse, int Sortwert, bool Absteigend)
{
    QString ordnung;
    // The values lie two below those of ZahlungenMitRechnung for the same column: the room is 1
    // here and 3 there, the date 3 here and 5 there.
    switch (Sortwert) {
    case 1: ordnung = QStringLiteral("n.NeueNummer COLLATE DE"); break;
    case 2: ordnung = QStringLiteral("b.BelegNummer_eigen COLLATE DE"); break;
    case 3: ordnung = QStringLiteral("z.ZahlDatum"); break;
    case 4: ordnung = QStringLiteral("z.Betrag"); break;
    case 5: ordnung = QStringLiteral("z.Zahlart COLLATE DE"); break;
    case 6: ordnung = QStringLiteral("z.WasBezahlt COLLATE DE"); break;
    case 7: ordnung = QStringLiteral("z.Zahlung_Bem COLLATE DE"); break;
    default: ordnung = QStringLiteral("z.ZahlDatum"); Absteigend = true; break;
    }
    // The reservations of the address: billed to it, or without billing
    // address with it as guest; each through its own index.
    return ZahlungenLesen(
        QString::fromUtf8(ZahlungSpalten)
            + QStringLiteral("FROM tbZahlung AS z INNER JOIN tblBelegung AS b ON z.IdBelegung = b.ID "
                             "LEFT JOIN tbZimmernummern AS n ON b.Zimmernummer = n.Zimmernummer "
                             "LEFT JOIN tbRechnungen AS r ON r.ReNummer = z.IdRechnung "
                             "WHERE (z.IdRechnung IS NULL OR z.IdRechnung = 0) AND z.IdBelegung IN ("
                             "SELECT ID FROM tblBelegung WHERE IDAdressRechnung = ? "
                             "UNION SELECT ID FROM tblBelegung WHERE GastID = ? AND IDAdressRechnung IS NULL) "
                             "ORDER BY ")
            + ordnung + Richtung(Absteigend) + QStringLiteral(", z.IDZahlung") + Richtung(Absteigend),
        {IDAdresse, IDAdresse});
}

double ZahlungenSumme(const std::vector<ZahlungZeile>& Zahlungen)
{
    // Added in cents, so the result does not depend on the order of the rows.
    qint64 cent = 0;
    for (const ZahlungZeile& z : Zahlungen)
        cent += db::money::cents(z.Betrag);
    return double(cent) / 100.0;
}

int ZahlungZeileFinden(const std::vector<ZahlungZeile>& Zahlungen, qint32 IDZahlung)
{
    // Follows the same rule as BelegungZeileFinden: -1 for an empty list, the first row for ID 0,
    // the last row for an unknown ID.
    if (Zahlungen.empty())
        return -1;
    if (IDZahlung == 0)
        return 0;
    for (std::size_t i = 0; i < Zahlungen.size(); ++i)
        if (Zahlungen[i].IDZahlung == IDZahlung)
            return int(i);
    return int(Zahlungen.size()) - 1;
}

// --- items not yet billed ---

int OffeneSortwert(int Spalte)
{
    // Columns 0 to 10 keep their number, 11 becomes 13 (unit price), and 12 and above become 14
    // (total). OffenePosten accepts 11 and 12 with these same meanings.
    if (Spalte >= 12)
        return 14;
    if (Spalte == 11)
        return 13;
    return std::max(Spalte, 0);
}

std::vector<OffenZeile> OffenePosten(qint32 IDAdresse, int Sortwert, bool Absteigend)
{
    // Result columns: 1 ID, 2 kind, 3 room, 4 reservation number, 5 item,
    // 6 guest, 7 address, 8 from, 9 to, 10 guests, 11 quantity, 12 unit
    // price, 13 missing-total flag, 14 total, 15 reservation.
    QString ordnung;
    // The order applies to the union of two queries, so it names result columns by position. Up to
    // sort value 10 the position is one higher: value 7 sorts by column 8, the start date.
    // Inserting a column into the SELECT lists shifts these positions.
    switch (Sortwert) {
    case 1: ordnung = QStringLiteral("2"); break;
    case 2: ordnung = QStringLiteral("3 COLLATE DE"); break;
    case 3: ordnung = QStringLiteral("4 COLLATE DE"); break;
    case 4: ordnung = QStringLiteral("5 COLLATE DE"); break;
    case 5: ordnung = QStringLiteral("6 COLLATE DE"); break;
    case 6: ordnung = QStringLiteral("7 COLLATE DE"); break;
    case 7: ordnung = QStringLiteral("8"); break;
    case 8: ordnung = QStringLiteral("9"); break;
    case 9: ordnung = QStringLiteral("10"); break;
    case 10: ordnung = QStringLiteral("11"); break;
    case 11:
    case 13: ordnung = QStringLiteral("12"); break;
    case 12:
    case 14: ordnung = QStringLiteral("14"); break;
    default: ordnung = QStringLiteral("8"); Absteigend = true; break;
    }
    // Goes into both halves of the query, so neither offers and deleted reservations nor their
    // items are listed. COALESCE is needed because a comparison with NULL would drop the row.
    const QString nichtAngebot = QStringLiteral("COALESCE(k.BelegungsArt, '') <> 'Angebot' AND COALESCE(b.Gelöscht, 0) = 0");
    // The first half lists reservations neither split nor billed, the second extra items without a
    // link to an invoice. An item is found through its own address or through the guest of its
    // reservation; the inner UNION keeps one reached both ways from appearing twice. The four
    // placeholders stand for guest, billing address, item address and guest, and all take the same
    // ID.
    const QString sql =
        QStringLiteral(
            "SELECT b.ID, 'Reservierung', n.NeueNummer, b.BelegNummer_eigen, 'Übernachtung', "
            "COALESCE(g.FirstName, '') || ' ' || COALESCE(g.LastName, ''), "
            "COALESCE(r.FirstName, '') || ' ' || COALESCE(r.LastName, ''), b.Von, b.Bis, b.AnzahlGäste, "
            "b.AnzahlÜbernachtungen, b.PreisProNacht, b.Preis IS NULL, b.Preis, b.ID "
            "FROM tblBelegung AS b INNER JOIN tbZimmernummern AS n ON b.Zimmernummer = n.Zimmernummer "
            "INNER JOIN Address AS g ON b.GastID = g.ID LEFT JOIN Address AS r ON b.IDAdressRechnung = r.ID "
            "INNER JOIN tbBelegArten AS k ON b.Belegungsart = k.BelegungsID "
            "WHERE b.ID IN (SELECT ID FROM tblBelegung WHERE GastID = ? "
            "UNION SELECT ID FROM tblBelegung WHERE IDAdressRechnung = ?) "
            "AND (b.IST_Geteilt IS NULL OR b.IST_Geteilt <> 'Y') AND %1 "
            "AND (b.Abgerechnet IS NULL OR b.Abgerechnet <> 1) "
            "UNION ALL "
            "SELECT p.IDRePosten, 'Zusatzposten', n.NeueNummer, b.BelegNummer_eigen, p.ArtikelPo, "
            "COALESCE(g.FirstName, '') || ' ' || COALESCE(g.LastName, ''), "
            "COALESCE(a2.FirstName, '') || ' ' || COALESCE(a2.LastName, ''), p.DatumPo, p.DatumPoBis, "
            "p.AnzGästepo, p.MengePo, p.PreisPo, (p.MengePo IS NULL OR p.PreisPo IS NULL), "
            "p.MengePo * p.PreisPo, b.ID "
            "FROM tbRePosten AS p INNER JOIN tblBelegung AS b ON p.IDBelegung = b.ID "
            "INNER JOIN tbZimmernummern AS n ON b.Zimmernummer = n.Zimmernummer "
            "INNER JOIN Address AS g ON b.GastID = g.ID INNER JOIN Address AS a2 ON p.IDAdressePo = a2.ID "
            "INNER JOIN tbBelegArten AS k ON b.Belegungsart = k.BelegungsID "
            "WHERE p.IDRePosten IN (SELECT IDRePosten FROM tbRePosten WHERE IDAdressePo = ? "
            "UNION SELECT p2.IDRePosten FROM tblBelegung AS b2 INNER JOIN tbRePosten AS p2 "
            "ON p2.IDBelegung = b2.ID WHERE b2.GastID = ?) AND %1 "
            "AND NOT EXISTS (SELECT 1 FROM tbRechnungen_zu_Posten AS l WHERE l.IDPostenRe = p.IDRePosten "
            "AND l.IDRechnung IS NOT NULL) ")
            .arg(nichtAngebot);
    // Rows that compare equal are ordered by kind, which puts "Reservierung" before
    // "Zusatzposten", and then by ID.
    db::Recordset rs = datenbank().openRecordset(sql + QStringLiteral("ORDER BY ") + ordnung + Richtung(Absteigend)
                                                     + QStringLiteral(", 2, 1"),
                                                 {IDAdresse, IDAdresse, IDAdresse, IDAdresse});
    std::vector<OffenZeile> zeilen;
    zeilen.reserve(std::size_t(rs.recordCount()));
    for (; !rs.eof(); rs.moveNext()) {
        // The index counts from 0, while the column list above and the ORDER BY count from 1:
        // f(13) is column 14, the total.
        const auto f = [&](int i) { return rs.field(i); };
        OffenZeile z;
        z.ID = qint32(f(0).toLongLong());
        // ID holds a reservation ID or an item ID depending on this flag, so ID alone does not
        // identify a row.
        z.IstReservierung = f(1).toString() == QStringLiteral("Reservierung");
        z.Zimmer = f(2).toString();
        z.Reservierungsnummer = f(3).toString();
        z.Posten = f(4).toString();
        z.ReserviertVon = f(5).toString();
        z.Rechnungsadresse = f(6).toString();
        z.Von = f(7).toDate();
        z.Bis = f(8).toDate();
        z.Gaestezahl = f(9).value();
        z.Menge = f(10).value();
        z.Einzelpreis = f(11).value();
        z.GesamtpreisFehlt = f(12).toBool();
        // A line without price counts 0; an item's quantity × price is
        // rounded to the cent as the printed invoice rounds its line.
        if (!z.GesamtpreisFehlt)
            z.Gesamtpreis = db::money::round2(f(13).toDouble());
        // For a reservation this equals ID; for an item it is the reservation the item belongs to,
        // which OffenZeileFinden uses as a second choice.
        z.IDBelegung = qint32(f(14).toLongLong());
        zeilen.push_back(std::move(z));
    }
    return zeilen;
}

double OffenePostenSumme(const std::vector<OffenZeile>& Zeilen)
{
    // Each total is already rounded to the cent, so the sum matches what adding up the displayed
    // lines gives.
    qint64 cent = 0;
    for (const OffenZeile& z : Zeilen)
        cent += db::money::cents(z.Gesamtpreis);
    return double(cent) / 100.0;
}

int OffenZeileFinden(const std::vector<OffenZeile>& Zeilen, bool IstReservierung, qint32 ID)
{
    if (Zeilen.empty())
        return -1;
    if (ID == 0)
        return 0;
    // Kind and ID must both match, because reservation 12 and item 12 can stand in the same list.
    for (std::size_t i = 0; i < Zeilen.size(); ++i)
        if (Zeilen[i].IstReservierung == IstReservierung && Zeilen[i].ID == ID)
            return int(i);
    // A reservation may have left the list while its items are still open; the first of those
    // items is then chosen before falling back to the last row.
    if (IstReservierung)
        for (std::size_t i = 0; i < Zeilen.size(); ++i)
            if (Zeilen[i].IDBelegung == ID)
                return int(i);
    return int(Zeilen.size()) - 1;
}

QString Kontobetrag(double Betrag)
{
    // Rounding to cents first keeps the text in line with the sums. It also means that -0.001
    // becomes 0 cents and is shown without a minus sign.
    return germanNumber(double(db::money::cents(Betrag)) / 100.0, 2, true);
}

} // namespace kv
