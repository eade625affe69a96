/*
 * Turns the reservations of one day into semicolon-separated merge records and hands them to the
 * word processor output. Each builder joins its own column string with the shared kTabellen and
 * reads the rows back by the positions in the matching enum, so string, enum and record order have
 * to change together. A run writes the data source with DatenquelleSchreiben before it calls
 * ListeAusgeben, and an empty result ends it with a message before anything is written. The runs
 * go through lauf, which turns a standard exception into the failure message. The default-day
 * functions at the end stand outside lauf, so their exceptions reach the caller.
 */
#include "lists/Gaestelisten.h"

#include "common/Einstellungswerte.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/word/MergeData.h"

#include <stdexcept>

namespace kv {

namespace {

// The tables of every guest list: the guest, the room with its two extra
// columns, the booking kind (a kind without a row leaves its columns empty)
// and the yes/no words of the waiting position and the check-in.
const QString kTabellen = QStringLiteral(
    " FROM ((((((Address INNER JOIN tblBelegung ON Address.ID = tblBelegung.GastID)"
    " INNER JOIN tbZimmernummern ON tblBelegung.Zimmernummer = tbZimmernummern.Zimmernummer)"
    " LEFT JOIN tbBelegArten ON tblBelegung.Belegungsart = tbBelegArten.BelegungsID)"
    " LEFT JOIN tbZusätze ON tbZimmernummern.Zusatz1 = tbZusätze.ZusatzFeld)"
    " LEFT JOIN tbZusätze AS tbZusätze_1 ON tbZimmernummern.Zusatz2 = tbZusätze_1.ZusatzFeld)"
    " INNER JOIN TblHilfeDarstellung ON tblBelegung.Gelöscht = TblHilfeDarstellung.WahrNichtWahr)"
    " INNER JOIN TblHilfeDarstellung AS TblHilfeDarstellung_1"
    " ON tblBelegung.Checked = TblHilfeDarstellung_1.WahrNichtWahr");

// Bound as ?2 by the breakfast and laundry queries, which leave this booking kind out. The meal
// and day lists have no such condition. In SQL a comparison with Null is not true, so a
// reservation whose kind has no row in tbBelegArten also fails the <> test.
const QString kAngebot = QStringLiteral("Angebot");

// Columns of the meal lists' query, in the order of the breakfast record.
enum MahlSpalte {
    // The values are field positions counted from 0: mVon is 17 because tblBelegung.Von is the
    // eighteenth column of kMahlSpalten. A column inserted in the middle of the string needs its
    // enumerator at the same place, or every later field shifts.
    mInfo, mCheck, mAbg, mGaeste, mFruehstueck, mZimmer,
    mVorname, mNachname, mFirma, mStrasse, mPLZ, mOrt, mLand, mEMail, mTelefon, mFax,
    mBelegArt, mVon, mBis, mZ1, mZ2, mBemerkAdr, mKuerzel, mPreisProNacht, mPreis, mTage,
    mVorlaeufig, mZahlart, mID, mKinder
};

// tblBelegung.ID is among the columns, so DISTINCT can only drop repeated rows of one reservation
// and never merges two reservations that look alike.
const QString kMahlSpalten = QStringLiteral(
    "SELECT DISTINCT tblBelegung.Info, TblHilfeDarstellung_1.Beschreibung, tblBelegung.Abg_Temp,"
    " tblBelegung.AnzahlGäste, tblBelegung.Frühstück, tbZimmernummern.NeueNummer,"
    " Address.FirstName, Address.LastName, Address.CompanyName, Address.Address, Address.PostalCode,"
    " Address.City, Address.Country, Address.Email, Address.Phone, Address.[Tele-Fax],"
    " tbBelegArten.BelegungsArt, tblBelegung.Von, tblBelegung.Bis, tbZusätze.Beschriftung,"
    " tbZusätze_1.Beschriftung, Address.BemerkAdr, tblBelegung.Kürzel, tblBelegung.PreisProNacht,"
    " tblBelegung.Preis, tblBelegung.AnzahlÜbernachtungen, TblHilfeDarstellung.Beschreibung,"
    " tblBelegung.Zahlart, tblBelegung.ID, tblBelegung.Anz_Kinder");

// A value as the lists write it: Null is the empty text; a value holding a
// separator, a line break or a quote is quoted so it cannot shift the fields.
QString wert(const db::Field& f)
{
    return mergeValue(f.toString());
}
// A free text the lists always quote.
QString zitiert(const db::Field& f)
{
    return mergeQuoted(f.toString());
}
QString datum(const db::Field& f)
{
    return ListenDatum(f.toDate());
}
QString betrag(const db::Field& f)
{
    // A Null price leaves the field blank, while a stored 0 is still written as an amount.
    return f.isNull() ? QString() : ListenBetrag(f.toDouble());
}

// A whole count of a column (Null and text without a number: 0).
int anzahl(const db::Field& f)
{
    if (f.isNull())
        return 0;
    bool ok = false;
    // A value that converts as a whole is cut to an integer, so 2.7 counts as 2. Text that does
    // not convert is passed to FuehrendeZahl instead.
    const double d = f.value().toDouble(&ok);
    return ok ? int(d) : FuehrendeZahl(f.toString());
}

// One record of a meal list from the current row; layout D moves the room
// behind the departure.
QString mahlDatensatz(const db::Recordset& r, bool layoutD)
{
    // Both layouts give 34 fields. The room is the 6th field in the breakfast layout and the 19th
    // in layout D, where the fields between move one place forward. Info is written twice, as the
    // 1st and the 23rd field.
    QStringList f;
    f << zitiert(r.field(mInfo)) << wert(r.field(mCheck)) << wert(r.field(mAbg)) << wert(r.field(mGaeste))
      << (r.field(mFruehstueck).toBool() ? QStringLiteral("Ja") : QStringLiteral("Nein"));
    if (!layoutD)
        f << wert(r.field(mZimmer));
    // Relies on the enumerators from mVorname to mBelegArt being contiguous; they yield eleven
    // fields.
    for (int s = mVorname; s <= mBelegArt; ++s)
        f << wert(r.field(s));
    f << datum(r.field(mVon)) << datum(r.field(mBis));
    if (layoutD)
        f << wert(r.field(mZimmer));
    // The three empty fields near the end keep their places in the record, so the number of
    // children stays the 34th field.
    f << wert(r.field(mZ1)) << wert(r.field(mZ2)) << zitiert(r.field(mBemerkAdr)) << zitiert(r.field(mInfo))
      << wert(r.field(mKuerzel)) << betrag(r.field(mPreisProNacht)) << betrag(r.field(mPreis))
      << wert(r.field(mTage)) << wert(r.field(mVorlaeufig)) << wert(r.field(mZahlart)) << wert(r.field(mID))
      << QString() << QString() << QString() << wert(r.field(mKinder));
    return f.join(u';') + u'~';
}

// The records and the head count of a meal list's rows; nullopt for none.
std::optional<QString> mahlliste(db::Recordset r, bool layoutD, const QString& titel,
                                 const QString& datumText, const PlanUeberschriften& u)
{
    // Tested before anything is built, so a day without rows gives nullopt and not a text made of
    // headers alone.
    if (r.eof())
        return std::nullopt;
    QString daten;
    Gaestezaehlung z;
    for (; !r.eof(); r.moveNext()) {
        daten += mahlDatensatz(r, layoutD);
        // The count uses the numeric reading of both columns, while the record shows the guest
        // number as it is stored.
        z.hinzufuegen(anzahl(r.field(mGaeste)), anzahl(r.field(mKinder)));
    }
    // The header contains the head count, which is complete only after the last row; therefore the
    // records are collected first and the header is put in front of them.
    return ListenKopfBilden(titel, datumText, z.zusammenfassung(), u) + daten;
}

QString langesDatum(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// Columns of the day list's query (the first 29 are written in order).
enum TagSpalte {
    // The explicit values skip columns that have no name here: 6 to 13 are reached only by the
    // loop from tZimmer to tBelegArt, and 29 to 34 repeat or add columns the record does not use.
    // A change to kTagSpalten has to adjust 14 and 35 by hand.
    tCheck = 0, tAbg, tGaeste, tFruehstueck, tZimmer, tVorname, tFax = 14, tBelegArt, tVon, tBis, tZ1, tZ2,
    tBemerkAdr, tInfo, tKuerzel, tPreisProNacht, tPreis, tTage, tVorlaeufig, tZahlart, tID,
    tZimBemerkung = 35, tKinder, tMittag, tAbend
};

const QString kTagSpalten = QStringLiteral(
    "SELECT TblHilfeDarstellung_1.Beschreibung, tblBelegung.Abg_Temp AS Abg, tblBelegung.AnzahlGäste,"
    " tblBelegung.Frühstück AS G, tbZimmernummern.NeueNummer, Address.FirstName, Address.LastName,"
    " Address.CompanyName, Address.Address, Address.Postalcode, Address.City, Address.Country,"
    " Address.Email, Address.Phone, Address.[Tele-Fax], tbBelegArten.BelegungsArt, tblBelegung.Von,"
    " tblBelegung.Bis, tbZusätze.Beschriftung, tbZusätze_1.Beschriftung, Address.BemerkAdr,"
    " tblBelegung.Info, tblBelegung.Kürzel, tblBelegung.PreisProNacht, tblBelegung.Preis,"
    " tblBelegung.AnzahlÜbernachtungen, TblHilfeDarstellung.Beschreibung, tblBelegung.Zahlart,"
    " tblBelegung.ID, tblBelegung.Info, Address.BemerkAdr, tblBelegung.AnzahlGäste, tblBelegung.Wäsche1,"
    " tblBelegung.Wäsche2, tblBelegung.Frühstück, tbZimmernummern.Bemerkungen AS ZimBemerkung,"
    " tblBelegung.Anz_Kinder, tblBelegung.Mittag AS Mittag, tblBelegung.Abendessen AS Abend");

QString jaNein(const db::Field& f)
{
    return f.toBool() ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

// Columns of the laundry query.
enum WaescheSpalte {
    // Von and Bis are selected twice: wVon and wBis go into the printed record, wVonDatum and
    // wBisDatum into the calculation of the change. wFax = 9 jumps over the columns that only the
    // loop in WaeschelisteBilden reads.
    wCheck = 0, wVorname, wFax = 9, wBelegArt, wVon, wBis, wZimmer, wZ1, wZ2, wInfo, wKuerzel,
    wPreisProNacht, wPreis, wTage, wVorlaeufig, wID, wBemerkAdr, wGaeste, wWaesche1, wWaesche2,
    wFruehstueck, wZimmernummer, wGeloescht, wInfo2, wVonDatum, wBisDatum
};

const QString kWaescheSpalten = QStringLiteral(
    "SELECT DISTINCT TblHilfeDarstellung_1.Beschreibung, Address.FirstName, Address.LastName,"
    " Address.CompanyName, Address.Address, Address.City, Address.Country, Address.Email,"
    " Address.Phone, Address.[Tele-Fax], tbBelegArten.BelegungsArt, tblBelegung.Von AS VonText,"
    " tblBelegung.Bis AS BisText, tbZimmernummern.NeueNummer, tbZusätze.Beschriftung,"
    " tbZusätze_1.Beschriftung, tblBelegung.Info, tblBelegung.Kürzel, tblBelegung.PreisProNacht,"
    " tblBelegung.Preis, tblBelegung.AnzahlÜbernachtungen, TblHilfeDarstellung.Beschreibung,"
    " tblBelegung.ID, Address.BemerkAdr, tblBelegung.AnzahlGäste, tblBelegung.Wäsche1,"
    " tblBelegung.Wäsche2, tblBelegung.Frühstück, tblBelegung.Zimmernummer, tblBelegung.Gelöscht,"
    " tblBelegung.Info AS Info2, tblBelegung.Von, tblBelegung.Bis");

// The failure of a run: the standard message.
template <typename F>
auto lauf(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const std::exception& e) {
        FehlerMelden(e);
        // Yields the empty value of the run's result type after the message: false for the
        // breakfast run, nothing for the void runs. Only exceptions derived from std::exception
        // end here; others pass through.
        return decltype(f())();
    }
}

} // namespace

void Gaestezaehlung::hinzufuegen(int g, int c)
{
    gaeste += g;
    kinder += c;
    // Keeps counts below 1 away from the arrays: a negative number converted to std::size_t would
    // be a huge index.
    if (g < 1)
        return;
    // Sizes above 10 share slot 11. A party of 12 with 2 children raises parteien[11] by 1 and
    // kinderJe[11] by 2.
    const std::size_t s = g > 10 ? 11 : std::size_t(g);
    parteien[s] += 1;
    kinderJe[s] += c;
}

QString Gaestezaehlung::zusammenfassung() const
{
    // Sizes without a party are left out. A party of 4 without children and one of 12 with 3 give
    // the totals 16 and 3, then "1 x 4 Personen, 1 x mehr als 10 Personen (davon 3 Kind(er))".
    // Without any sized party the text ends at the carriage return.
    QStringList teile;
    for (std::size_t k = 1; k <= 11; ++k) {
        if (parteien[k] <= 0)
            continue;
        QString t = QString::number(parteien[k]);
        if (k == 1)
            t += QStringLiteral(" x 1 Person");
        else if (k <= 10)
            t += QStringLiteral(" x %1 Personen").arg(k);
        else
            t += QStringLiteral(" x mehr als 10 Personen");
        if (kinderJe[k] >= 1)
            t += QStringLiteral(" (davon %1 Kind(er))").arg(kinderJe[k]);
        teile << t;
    }
    return QStringLiteral("Gäste insgesamt: %1 (davon %2 Kind(er))").arg(gaeste).arg(kinder) + u'\r'
           + teile.join(QStringLiteral(", "));
}

QString MahlzeitFeld(Mahlzeit m)
{
    return m == Mahlzeit::Mittag ? QStringLiteral("Mittag") : QStringLiteral("Abendessen");
}

std::optional<QString> FruehstueckslisteBilden(db::Database& datenbank, const QDate& tag,
                                               const PlanUeberschriften& u)
{
    // A stay from the 10th to the 12th is found on the 11th by the second half of the date
    // condition and on the 12th by Bis = ?1, but not on the 10th. The day is bound once and used
    // in all three comparisons.
    const db::Recordset r = datenbank.openRecordset(
        kMahlSpalten + kTabellen
            + QStringLiteral(" WHERE tblBelegung.Frühstück <> 0 AND tblBelegung.Gelöscht = 0"
                             " AND tbBelegArten.BelegungsArt <> ?2"
                             " AND (tblBelegung.Bis = ?1 OR (tblBelegung.Von < ?1 AND tblBelegung.Bis > ?1))"
                             " ORDER BY tbZimmernummern.NeueNummer, tblBelegung.ID"),
        {tag, kAngebot});
    return mahlliste(r, false, QStringLiteral("Frühstücksliste"),
                     QStringLiteral("für den ") + langesDatum(tag), u);
}

std::optional<QString> MahlzeitenlisteBilden(db::Database& datenbank, Mahlzeit m, const QDate& tag,
                                             const PlanUeberschriften& u)
{
    // The meal's column is one of two fixed names, never outside text.
    const QString feld = m == Mahlzeit::Mittag ? QStringLiteral("tblBelegung.Mittag")
                                               : QStringLiteral("tblBelegung.Abendessen");
    // A column name cannot be a bound value, so it is joined into the statement, while the day
    // stays a parameter. The date condition mirrors the breakfast query: a stay from the 10th to
    // the 12th is listed on the 10th and 11th, not on the 12th.
    const db::Recordset r = datenbank.openRecordset(
        kMahlSpalten + kTabellen + QStringLiteral(" WHERE tblBelegung.Gelöscht = 0 AND ") + feld
            + QStringLiteral(" <> 0 AND (tblBelegung.Von = ?1 OR (tblBelegung.Von < ?1 AND tblBelegung.Bis > ?1))"
                             " ORDER BY tbZimmernummern.NeueNummer, tblBelegung.ID"),
        {tag});
    // The title differs from MahlzeitFeld for lunch: the list is headed "Mittagessen", while the
    // prompt and the message say "Mittag".
    const QString titel = m == Mahlzeit::Mittag ? QStringLiteral("Mittagessen") : QStringLiteral("Abendessen");
    return mahlliste(r, true, titel, QStringLiteral(" für den ") + langesDatum(tag), u);
}

std::optional<QString> TageslisteBilden(db::Database& datenbank, const QDate& tag, const PlanUeberschriften& u)
{
    // A stay from the 10th to the 12th appears on all three days. Rows are sorted by
    // tbZimmernummern.Zimmernummer but show NeueNummer, so the printed room numbers need not be in
    // ascending order. Offers are included, as no booking kind is excluded.
    db::Recordset r = datenbank.openRecordset(
        kTagSpalten + kTabellen
            + QStringLiteral(" WHERE tblBelegung.Gelöscht = 0"
                             " AND ((tblBelegung.Von < ?1 AND tblBelegung.Bis > ?1)"
                             " OR tblBelegung.Von = ?1 OR tblBelegung.Bis = ?1)"
                             " ORDER BY tbZimmernummern.Zimmernummer, tblBelegung.ID"),
        {tag});
    if (r.eof())
        return std::nullopt;
    QString daten;
    for (; !r.eof(); r.moveNext()) {
        QStringList f;
        // Up to the 34th field the record has the order of the breakfast list, except that the
        // room's remark takes the first place instead of Info. Lunch and dinner follow as fields
        // 35 and 36.
        f << zitiert(r.field(tZimBemerkung)) << wert(r.field(tCheck)) << wert(r.field(tAbg))
          << wert(r.field(tGaeste)) << jaNein(r.field(tFruehstueck));
        for (int s = tZimmer; s <= tBelegArt; ++s)
            f << wert(r.field(s));
        f << datum(r.field(tVon)) << datum(r.field(tBis)) << wert(r.field(tZ1)) << wert(r.field(tZ2))
          << zitiert(r.field(tBemerkAdr)) << zitiert(r.field(tInfo)) << wert(r.field(tKuerzel))
          << betrag(r.field(tPreisProNacht)) << betrag(r.field(tPreis)) << wert(r.field(tTage))
          << wert(r.field(tVorlaeufig)) << wert(r.field(tZahlart)) << wert(r.field(tID)) << QString()
          << QString() << QString() << wert(r.field(tKinder)) << jaNein(r.field(tMittag))
          << jaNein(r.field(tAbend));
        daten += f.join(u';') + u'~';
    }
    // The empty third argument is the place of the head count, which this list does not have.
    return ListenKopfBilden(QStringLiteral("Tagesliste"), QStringLiteral("für den ") + langesDatum(tag),
                            QString(), u)
        + daten;
}

std::optional<QString> Waeschewechsel(const QDate& von, const QDate& bis, int intervall, const QDate& tag)
{
    // Tested before the interval, so the departure day gives "XX" even when the interval is 0 or
    // would also fall on that day.
    if (bis == tag)
        return QStringLiteral("XX");
    const qint64 n = von.daysTo(tag);
    // With arrival on the 1st and interval 3, n is 3 on the 4th and 6 on the 7th, and both get
    // "X". The first test keeps the remainder from dividing by 0; the second excludes the arrival
    // day, where 0 % 3 is 0 as well, and days before it.
    if (intervall > 0 && n >= intervall && n % intervall == 0)
        return QStringLiteral("X");
    return std::nullopt;
}

QString WaeschelisteKopfBilden(const QString& titel, const QString& datumText, const QString& legende,
                               const PlanUeberschriften& u, const Waescheeinstellungen& w)
{
    // Both records have 32 fields, and so does each row of WaeschelisteBilden. The second record
    // carries title, day and legend under the names WasDrucken, VonWann and BisWann, and the names
    // of the two laundry items under Wäsche1 and Wäsche2. The legend contains a line break and is
    // therefore always quoted.
    return QStringLiteral("ZimBemerkung;Check;Vorname;Nachname;Firma;Strasse;Ort;Land;EMail;Telefon;Fax;"
                          "BelegArt;Von;Bis;Zimmer;Z1;Z2;ResBemerkung;Kürzel;Einzelpreis;Gesamtpreis;"
                          "TageAnzahl;Vorläufig;ID;Adressbemerkung;Gästezahl;WasDrucken;VonWann;BisWann;"
                          "Wäsche1;Wäsche2;Frühstück~")
        + QStringLiteral("Zimmerbemerkung;Status;Vorname;Nachname;Name 2;Straße;Ort;Land;e-Mail;Telefon;Fax;")
        + mergeValue(u.belegart) + QStringLiteral(";Von;Bis;") + mergeValue(u.zimmer)
        + QStringLiteral(";Z1;Z2;Reservierungsbem.;Kurzinfo;Einzelpreis;Gesamtpreis;Tage;Vorläufig;ID;"
                         "Adressbemerkung;G;")
        + mergeValue(titel) + u';' + mergeValue(datumText) + u';' + mergeQuoted(legende) + u';'
        + mergeValue(w.Waesche1Name) + u';' + mergeValue(w.Waesche2Name) + QStringLiteral(";F~");
}

Waescheliste WaeschelisteBilden(db::Database& datenbank, const QDate& tag, const PlanUeberschriften& u,
                                const Waescheeinstellungen& w)
{
    db::Recordset r = datenbank.openRecordset(
        kWaescheSpalten + kTabellen
            + QStringLiteral(" WHERE tblBelegung.Gelöscht = 0 AND tbBelegArten.BelegungsArt <> ?2"
                             " AND (tblBelegung.Bis = ?1 OR (tblBelegung.Von < ?1 AND tblBelegung.Bis > ?1))"
                             " ORDER BY tbZimmernummern.NeueNummer, tblBelegung.ID"),
        {tag, kAngebot});
    Waescheliste l;
    // Counts all rows of the query before any is skipped, so the caller can tell a day without
    // matching reservations from one where no item is due.
    l.gefunden = r.recordCount();
    QString daten;
    for (; !r.eof(); r.moveNext()) {
        const QDate von = r.field(wVonDatum).toDate();
        const QDate bis = r.field(wBisDatum).toDate();
        const auto w1 = Waeschewechsel(von, bis, anzahl(r.field(wWaesche1)), tag);
        const auto w2 = Waeschewechsel(von, bis, anzahl(r.field(wWaesche2)), tag);
        // One due item is enough for a row; the other one then leaves its mark empty.
        if (!w1 && !w2)
            continue;
        QStringList f;
        // Info is written as the 1st and again as the 18th field. The three empty fields after the
        // guest number stand under title, day and legend, which only the header record fills.
        f << zitiert(r.field(wInfo2)) << wert(r.field(wCheck));
        for (int s = wVorname; s <= wBelegArt; ++s)
            f << wert(r.field(s));
        f << datum(r.field(wVon)) << datum(r.field(wBis)) << wert(r.field(wZimmer)) << wert(r.field(wZ1))
          << wert(r.field(wZ2)) << zitiert(r.field(wInfo)) << wert(r.field(wKuerzel))
          << betrag(r.field(wPreisProNacht)) << betrag(r.field(wPreis)) << wert(r.field(wTage))
          << wert(r.field(wVorlaeufig)) << wert(r.field(wID)) << zitiert(r.field(wBemerkAdr))
          << wert(r.field(wGaeste)) << QString() << QString() << QString() << w1.value_or(QString())
          << w2.value_or(QString()) << mergeBool(r.field(wFruehstueck).toBool());
        daten += f.join(u';') + u'~';
    }
    // Returns without headers, so an empty text means that nothing is due while gefunden still
    // holds the number of rows.
    if (daten.isEmpty())
        return l;
    const QString titel = QStringLiteral("Wäschewechsel: am ") + langesDatum(tag);
    const QString legende = QStringLiteral("W1 = ") + w.Waesche1Name + u'\n' + QStringLiteral("W2 = ")
        + w.Waesche2Name;
    l.text = WaeschelisteKopfBilden(titel, langesDatum(tag), legende, u, w) + daten;
    return l;
}

bool FruehstueckslisteDrucken(bool drucken)
{
    return lauf([&]() -> bool {
        // Any nonzero setting suggests tomorrow, 0 suggests today. It is only the suggestion; the
        // list uses the day that ListenDatumFragen returns.
        const QDate vorschlag = Heute().addDays(Prog().EssenVorgabeDatum != 0 ? 1 : 0);
        const auto tag = ListenDatumFragen(QStringLiteral("Frühstücksliste"), vorschlag);
        if (!tag)
            return false;
        std::optional<QString> text;
        {
            // The block limits the life of the cursor object to reading and building, so it is
            // gone before a message or the output starts. The text is declared outside because it
            // is needed afterwards.
            BusyCursor warten;
            text = FruehstueckslisteBilden(Arbeitsdatenbank(), *tag, PlanUeberschriftenLesen());
        }
        if (!text) {
            MsgBox(QStringLiteral("Keine Gäste zum Frühstück."), MsgButtons::OK);
            return false;
        }
        // The output starts only when the data source was written, and the answer is true only
        // when both steps succeed.
        return DatenquelleSchreiben(*text)
            && ListeAusgeben(drucken, QStringLiteral("frühdru.doc"), QStringLiteral("frueherg.doc"));
    });
}

void MahlzeitenlisteDrucken(Mahlzeit m, bool drucken)
{
    lauf([&] {
        const QDate vorschlag = Heute().addDays(Prog().EssenVorgabeDatum != 0 ? 1 : 0);
        const auto tag = ListenDatumFragen(MahlzeitFeld(m), vorschlag);
        if (!tag)
            return;
        std::optional<QString> text;
        {
            BusyCursor warten;
            text = MahlzeitenlisteBilden(Arbeitsdatenbank(), m, *tag, PlanUeberschriftenLesen());
        }
        if (!text) {
            MsgBox(QStringLiteral("Keine Gäste zum ") + MahlzeitFeld(m) + u'.', MsgButtons::OK);
            return;
        }
        // Lunch, dinner and breakfast share this pair of documents, so a change to one of them
        // affects all three lists.
        if (DatenquelleSchreiben(*text))
            ListeAusgeben(drucken, QStringLiteral("frühdru.doc"), QStringLiteral("frueherg.doc"));
    });
}

void TageslisteDrucken(bool drucken)
{
    lauf([&] {
        // Suggests today regardless of EssenVorgabeDatum, which only the meal runs consult.
        const auto tag = ListenDatumFragen(QStringLiteral("Tagesliste"), Heute());
        if (!tag)
            return;
        std::optional<QString> text;
        {
            BusyCursor warten;
            text = TageslisteBilden(Arbeitsdatenbank(), *tag, PlanUeberschriftenLesen());
        }
        if (!text) {
            MsgBox(QStringLiteral("Keine Daten gefunden"), MsgButtons::OK);
            return;
        }
        if (DatenquelleSchreiben(*text))
            ListeAusgeben(drucken, QStringLiteral("tages.doc"), QStringLiteral("AusdruckErg.doc"));
    });
}

void WaeschelisteDrucken(bool drucken)
{
    lauf([&] {
        const auto tag = ListenDatumFragen(QStringLiteral("Wäscheliste"), Heute());
        if (!tag)
            return;
        Waescheliste l;
        {
            BusyCursor warten;
            l = WaeschelisteBilden(Arbeitsdatenbank(), *tag, PlanUeberschriftenLesen(), Prog().Waesche);
        }
        // No reservation matched the day at all. The next test covers reservations that were found
        // but have no item due; its message differs only in the missing full stop and the added
        // caption.
        if (l.gefunden == 0) {
            MsgBox(QStringLiteral("Kein Wäschewechsel."), MsgButtons::OK);
            return;
        }
        if (l.text.isEmpty()) {
            MsgBox(QStringLiteral("Kein Wäschewechsel"), MsgButtons::OK, QStringLiteral("Wäsche"));
            return;
        }
        if (DatenquelleSchreiben(l.text))
            ListeAusgeben(drucken, QStringLiteral("waschdru.doc"), QStringLiteral("wascherg.doc"));
    });
}

void GaestelisteMenue(Gaesteliste liste, bool drucken)
{
    switch (liste) {
    case Gaesteliste::Tagesliste:
        // For an export the left side is already true, so ListenWordPruefen is not called; for
        // printing, a negative answer skips the run.
        if (!drucken || ListenWordPruefen())
            TageslisteDrucken(drucken);
        break;
    case Gaesteliste::Fruehstueck:
        if (!drucken || ListenWordPruefen())
            FruehstueckslisteDrucken(drucken);
        break;
    case Gaesteliste::Mittagessen:
        // Passes true whatever drucken holds, and so does the dinner entry below.
        MahlzeitenlisteDrucken(Mahlzeit::Mittag, true);
        break;
    case Gaesteliste::Abendessen:
        MahlzeitenlisteDrucken(Mahlzeit::Abendessen, true);
        break;
    case Gaesteliste::Waesche:
        if (!drucken || ListenWordPruefen())
            WaeschelisteDrucken(drucken);
        break;
    }
}

namespace {

const QString kVorgabeDatum = QStringLiteral("VorgabeDatum");

int vorgabeIndex(const db::Field& f)
{
    // Spaces around the number are accepted, so " 1 " gives 1, while an empty text, "2" or
    // "morgen" throws. The message quotes the stored text untrimmed.
    const QString t = f.toString().trimmed();
    bool ok = false;
    const int i = t.toInt(&ok);
    if (!ok || (i != 0 && i != 1))
        throw std::runtime_error(
            QStringLiteral("Die Einstellung 'VorgabeDatum' enthält keinen gültigen Wert (\"%1\").")
                .arg(f.toString())
                .toStdString());
    return i;
}

} // namespace

int VorgabeDatumLesen(db::Database& datenbank)
{
    // Reading can write: when the row is missing, it is created below, so the database must accept
    // changes even for this call.
    if (const auto z = ParameterZeile(datenbank, kVorgabeDatum))
        return vorgabeIndex(z->field(QStringLiteral("F1")));
    ParameterZeileAnlegen(datenbank, kVorgabeDatum, {QStringLiteral("0")});
    return 0;
}

int VorgabeDatumSetzen(db::Database& datenbank, int index)
{
    // The index is stored without a check and has to be 0 or 1; with any other value the next
    // VorgabeDatumLesen throws. Callers should go on with the returned value, which can differ
    // from the index they passed.
    if (ParameterZeile(datenbank, kVorgabeDatum)) {
        ParameterZeileSchreiben(datenbank, kVorgabeDatum, {QString::number(index)});
        return index;
    }
    ParameterZeileAnlegen(datenbank, kVorgabeDatum, {QStringLiteral("0")});
    return 0;
}

} // namespace kv
