// The invoice and payment statistics: the lines of the merge file for the
// chosen period, payment kind and kind of statistics, with their sums.
#include "zaehlwerk/Rechnungsstatistik.h"

#include "common/DatumPruefen.h"
#include "platform/GermanFormat.h"
#include "platform/ProgramFolder.h"
#include "platform/word/MergeData.h"

#include <QDir>
#include <optional>

namespace kv {

namespace {

// The 20 field names fix the layout of every later line: 1 to 8 identify the invoice or payment, 9
// to 14 hold discount, net and tax, 15 the amount, and 16 to 20 the common tail. A field added or
// removed here has to change in the caption line, the readers and the total line as well.
const QString Kopf = QStringLiteral(
    "Nr.;Adressnr.;Vorname;Nachname;Ort;Datum;bezahlt am;Zahlart;RabattinProzent;RabattBetrag;"
    "SkontoInProzent;Rabattbezeichnung;BetragNetto;BetragMwSt;BetragBrutto;von;bis;ZahlartUeberschrift;"
    "WelcheAuswertung;ZahlSorte");

QDate DatumAusFeld(const QString& text)
{
    // The check and the conversion work on the same copy, while the message quotes the text as it
    // was entered.
    QString t = text;
    if (!DatumPruefen(t))
        throw db::DbError(db::ErrorKind::Other,
                          QStringLiteral("'%1' ist kein gültiges Datum.").arg(text.trimmed()));
    return DatumLesen(t);
}

// Null is kept apart from 0 because both mean something different later: Null leaves a field
// empty, and Rabatt works a discount back only when the amount is Null, not when it is 0.
std::optional<double> Zahl(const db::Field& f)
{
    if (f.isNull())
        return std::nullopt;
    return f.toDouble();
}

// "0.0" and "#,##0.00" in the German form; Null gives the empty field.
QString EineStelle(const std::optional<double>& v)
{
    return v ? germanNumber(*v, 1, false) : QString();
}
QString Betrag(const std::optional<double>& v)
{
    return v ? germanNumber(*v, 2, true) : QString();
}
// A missing amount adds nothing to the sums, while Betrag leaves its field empty.
qint64 Cent(const std::optional<double>& v)
{
    return v ? db::money::cents(*v) : 0;
}
QString Summe(qint64 cent)
{
    // The sums are added up in whole cents, so many small amounts bring no floating-point drift;
    // 123456 becomes "1.234,56" only here.
    return germanNumber(double(cent) / 100.0, 2, true);
}

QString Kurzdatum(const db::Field& f)
{
    const QDate d = f.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// The discount of an invoice: worked back from the net amount when only the
// percent is stored (a percent of 100 or more gives none), else the stored
// amount, else 0.
double Rabatt(const std::optional<double>& prozent, const std::optional<double>& betrag,
              const std::optional<double>& netto)
{
    if (prozent && !betrag) {
        if (*prozent >= 100 || !netto)
            return 0;
        // The percent refers to the price before the discount: 90 net at 10 percent gives 90 * 10
        // / 90 = 10, so the price was 100. At 100 percent the divisor would be 0, hence the limit
        // above.
        return *netto * *prozent / (100 - *prozent);
    }
    return betrag ? *betrag : 0;
}

// All four are in cents. rechnungsfelder adds to the first three, while brutto is added where
// field 15 is written, since that field holds the invoice total in one kind of statistics and the
// single payment in the others.
struct Summen {
    qint64 rabatt = 0, netto = 0, mwst = 0, brutto = 0;
};

} // namespace

// RechnungsstatistikBauen recognises the two choices for all kinds by index 0 and 1, not by these
// texts. Their place in the selection therefore matters to the filter, their wording does not.
QString ZahlartAlleNachDatum() { return QStringLiteral("Alle Zahlarten (nach Datum sortiert)"); }
QString ZahlartAlleMitZwischensummen() { return QStringLiteral("Alle Zahlarten (mit Zwischensummen)"); }

QStringList GezahlteZahlartenLesen(db::Database& d)
{
    QStringList arten;
    db::Recordset rs = d.openRecordset(
        QStringLiteral("SELECT DISTINCT Zahlart FROM tbZahlung WHERE Zahlart IS NOT NULL AND Zahlart <> '' "
                       "ORDER BY Zahlart"));
    for (; !rs.eof(); rs.moveNext())
        arten << rs.field(0).toString();
    return arten;
}

QString ZahlartMuster(const QString& zahlart)
{
    // The user's wildcards * and ? become those of LIKE, and characters that LIKE would read as
    // special are escaped: "Karte*" gives "Karte%", and "5%" gives "5\%". The backslash must stay
    // the one named in the ESCAPE clause of artFilter.
    QString m;
    for (QChar c : zahlart) {
        if (c == u'*')
            m += u'%';
        else if (c == u'?')
            m += u'_';
        else if (c == u'%' || c == u'_' || c == u'\\')
            m += u'\\' + QString(c);
        else
            m += c;
    }
    return m;
}

QString ReStatDateipfad()
{
    return QDir(programFolder()).filePath(QStringLiteral("ReStat.rtf"));
}

QString StatistikHauptdokument(Statistikart art)
{
    // The three kinds of payment statistics share one main document, so their lines must keep the
    // same fields.
    return art == Statistikart::Rechnungen ? QStringLiteral("staRech.doc") : QStringLiteral("staZahl.doc");
}

namespace {

// One statistics file being built: the period, the payment-kind filter, the
// fields every line ends with, the lines so far and their sums.
struct Statistiklauf {
    explicit Statistiklauf(db::Database& datenbank) : d(datenbank) {}

    // Only borrowed: the database must outlive the run. The members below have to be set before
    // one of the reading methods is called, as these take their statements, parameters and line
    // tail from them.
    db::Database& d;
    // Set for the combined file of all payments, where reservation numbers get a prefix and the
    // discount fields are filled even when they are zero.
    bool alle = false;
    // Sorts by payment kind before the date, so that the payments of one kind stand together.
    bool nachArt = false;
    // Begins with a semicolon, so it can be put straight behind the joined fields 1 to 15.
    QString hinten;
    // First day, day after the last, and the pattern only when artFilter is in use; the order
    // follows the placeholders of both payment statements.
    db::Params zahlParams;
    // Both statements are kept without ORDER BY: the single readers append their own, and
    // alleZahlungenLesen sorts in memory.
    QString zahlungRechnung;
    QString zahlungAnzahlung;
    QStringList zeilen;
    Summen s;

    void rechnungsfelder(const db::Recordset& rs, bool rabattImmer, QStringList& f);
    QString name(const db::Field& f) const;
    void anzahlungsfelder(const db::Recordset& rs, QStringList& f);
    void rechnungenLesen(const QString& rechnungSpalten, const QDate& S, const QDate& E);
    void rechnungszahlungenLesen();
    void anzahlungenLesen();
    void alleZahlungenLesen();
};

// The invoice columns of a record: fields 9 to 14 and the sums.
void Statistiklauf::rechnungsfelder(const db::Recordset& rs, bool rabattImmer, QStringList& f)
{
    // The caller must have put exactly eight fields into f and adds field 15 afterwards, because
    // only the caller knows which amount belongs there.
    const auto prozent = Zahl(rs["Rabatt_Proz"]);
    const auto betrag = Zahl(rs["Rabatt_Betrag"]);
    const auto brutto = Zahl(rs["BetragBrutto"]);
    const auto mwst = Zahl(rs["BetragMWST"]);
    // Without both gross and tax there is no net amount: its field stays empty, and a discount
    // known only by percent becomes 0.
    std::optional<double> netto;
    if (brutto && mwst)
        netto = *brutto - *mwst;
    const double rabatt = Rabatt(prozent, betrag, netto);
    const QString rabattText = germanNumber(rabatt, 2, true);
    // The comparison is made in cents, so a discount that comes to no whole cent counts as none.
    // Amount and label are then left empty together, unless rabattImmer asks for them.
    const bool rabattLeer = !rabattImmer && db::money::cents(rabatt) == 0;
    f << EineStelle(prozent) << (rabattLeer ? QString() : rabattText) << EineStelle(Zahl(rs["Skonto_Proz"]))
      << (rabattLeer ? QString() : mergeValue(rs["Rabatt_Bezeichnung"].toString())) << Betrag(netto)
      << Betrag(mwst);
    s.rabatt += db::money::cents(rabatt);
    s.netto += Cent(netto);
    s.mwst += Cent(mwst);
}

QString Statistiklauf::name(const db::Field& f) const
{
    return alle ? mergeValue(f.toString()) : mergeQuoted(f.toString());
}

// The columns of a payment on a reservation without invoice.
void Statistiklauf::anzahlungsfelder(const db::Recordset& rs, QStringList& f)
{
    // Field 6 holds the stay here, for example "01.03.2024 - 05.03.2024", where invoice lines have
    // their date.
    const QString aufenthalt = Kurzdatum(rs["Von"]) + QStringLiteral(" - ") + Kurzdatum(rs["Bis"]);
    f << mergeValue(alle ? QStringLiteral("---/") + rs["NeueNummer"].toString() : rs["NeueNummer"].toString())
      << mergeValue(rs["Adressnummer"].toString()) << name(rs["FirstName"]) << name(rs["LastName"])
      << mergeValue(alle ? rs["Kürzel"].toString() : rs["City"].toString()) << aufenthalt
      << Kurzdatum(rs["ZahlDatum"]) << mergeValue(rs["Zahlart"].toString()) << QStringLiteral("0,0")
      << (alle ? QStringLiteral("0,00") : QString()) << QStringLiteral("0,0")
      << (alle ? QStringLiteral("0") : QString()) << QStringLiteral("0,00") << QStringLiteral("0,00");
    // This method fills field 15 itself, so the callers add only the tail. Only brutto grows,
    // since discount, net and tax are written as fixed zeros or left empty.
    const auto betrag = Zahl(rs["Betrag"]);
    f << Betrag(betrag);
    s.brutto += Cent(betrag);
}

// The invoices settled in the period.
void Statistiklauf::rechnungenLesen(const QString& rechnungSpalten, const QDate& S, const QDate& E)
{
    // The period is tested on DatumRe, so an invoice without a payment date is listed too, with
    // field 7 empty. The upper bound is the day after E, exclusive: with E = 31 March, an invoice
    // stored with 31 March 18:00 still counts.
    db::Recordset rs = d.openRecordset(
        QStringLiteral("SELECT %1 FROM tbRechnungen r INNER JOIN Address ad ON r.IDAdresseRe = ad.ID "
                       "WHERE (r.IST_Rechnung = 'Y' OR r.IST_Rechnung = 'R') AND r.DatumRe >= ? AND r.DatumRe < ? "
                       "ORDER BY r.ReNummer_eigen, r.ReNummer")
            .arg(rechnungSpalten),
        {S, E.addDays(1)});
    for (; !rs.eof(); rs.moveNext()) {
        QStringList f{mergeValue(rs["ReNummer_eigen"].toString()), mergeValue(rs["Adressnummer"].toString()),
                      mergeQuoted(rs["FirstName"].toString()), mergeQuoted(rs["LastName"].toString()),
                      mergeValue(rs["City"].toString()), Kurzdatum(rs["DatumRe"]), Kurzdatum(rs["BezahltDatumRe"]),
                      mergeValue(rs["ReZahlart"].toString())};
        rechnungsfelder(rs, false, f);
        // Field 15 is the gross total of the invoice here, not a payment.
        const auto brutto = Zahl(rs["BetragBrutto"]);
        f << Betrag(brutto);
        s.brutto += Cent(brutto);
        zeilen << f.join(u';') + hinten;
    }
}

// The payments of invoices in the period.
void Statistiklauf::rechnungszahlungenLesen()
{
    // The payment ID comes last so that payments with equal date and number keep a fixed order.
    const QString ordnung = nachArt ? QStringLiteral(" ORDER BY z.Zahlart, z.ZahlDatum, r.ReNummer_eigen, z.IDZahlung")
                                    : QStringLiteral(" ORDER BY z.ZahlDatum, r.ReNummer_eigen, z.IDZahlung");
    db::Recordset rs = d.openRecordset(zahlungRechnung + ordnung, zahlParams);
    for (; !rs.eof(); rs.moveNext()) {
        QStringList f{mergeValue(rs["ReNummer_eigen"].toString()), mergeValue(rs["Adressnummer"].toString()),
                      mergeQuoted(rs["FirstName"].toString()), mergeQuoted(rs["LastName"].toString()),
                      mergeValue(rs["City"].toString()), Kurzdatum(rs["DatumRe"]), Kurzdatum(rs["ZahlDatum"]),
                      mergeValue(rs["Zahlart"].toString())};
        rechnungsfelder(rs, false, f);
        // Field 15 shows the single payment: 50 paid on an invoice of 200 gives "50,00".
        const auto betrag = Zahl(rs["Betrag"]);
        f << Betrag(betrag);
        s.brutto += Cent(betrag);
        zeilen << f.join(u';') + hinten;
    }
}

// The payments of reservations without invoice in the period.
void Statistiklauf::anzahlungenLesen()
{
    const QString ordnung = nachArt ? QStringLiteral(" ORDER BY z.Zahlart, z.ZahlDatum, zi.NeueNummer, z.IDZahlung")
                                    : QStringLiteral(" ORDER BY z.ZahlDatum, zi.NeueNummer, z.IDZahlung");
    db::Recordset rs = d.openRecordset(zahlungAnzahlung + ordnung, zahlParams);
    for (; !rs.eof(); rs.moveNext()) {
        QStringList f;
        // anzahlungsfelder has already added the amount to the sums, so nothing more is added
        // here.
        anzahlungsfelder(rs, f);
        zeilen << f.join(u';') + hinten;
    }
}

// Every payment once: the payments of invoices and those of reservations
// without invoice, merged by payment date (or kind, date) and number text.
void Statistiklauf::alleZahlungenLesen()
{
    // A finished line together with its sort keys. The two sources come from separate statements,
    // so their common order can only be made after both have been read.
    struct Eintrag {
        QString art;
        QDate datum;
        QString nummer;
        qint64 id;
        QString zeile;
    };
    QList<Eintrag> eintraege;
    {
        // The block ends the life of this recordset before the second one is opened.
        db::Recordset rs = d.openRecordset(zahlungRechnung, zahlParams);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList f{mergeValue(rs["ReNummer_eigen"].toString()), mergeValue(rs["Adressnummer"].toString()),
                          name(rs["FirstName"]), name(rs["LastName"]), mergeValue(rs["City"].toString()),
                          Kurzdatum(rs["DatumRe"]), Kurzdatum(rs["ZahlDatum"]), mergeValue(rs["Zahlart"].toString())};
            // With true, a discount of zero is written out as "0,00", to match the lines without
            // invoice.
            rechnungsfelder(rs, true, f);
            // The label as stored, whatever the amount.
            f[11] = mergeValue(rs["Rabatt_Bezeichnung"].toString());
            const auto betrag = Zahl(rs["Betrag"]);
            f << Betrag(betrag);
            s.brutto += Cent(betrag);
            // A payment without a kind gets an empty sort key and so comes first when the order is
            // by kind.
            eintraege.append({rs["Zahlart"].isNull() ? QString() : rs["Zahlart"].toString(),
                              rs["ZahlDatum"].toDate(), rs["ReNummer_eigen"].toString(),
                              rs["IDZahlung"].toLongLong(), f.join(u';') + hinten});
        }
    }
    {
        db::Recordset rs = d.openRecordset(zahlungAnzahlung, zahlParams);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList f;
            anzahlungsfelder(rs, f);
            // The key carries the same prefix as the printed number. A hyphen sorts before digits,
            // so on the same date "---/12" comes before an invoice number such as "2024".
            eintraege.append({rs["Zahlart"].isNull() ? QString() : rs["Zahlart"].toString(),
                              rs["ZahlDatum"].toDate(), QStringLiteral("---/") + rs["NeueNummer"].toString(),
                              rs["IDZahlung"].toLongLong(), f.join(u';') + hinten});
        }
    }
    // Numbers are compared as text, so "10" comes before "9"; the payment ID decides between equal
    // numbers.
    std::stable_sort(eintraege.begin(), eintraege.end(), [this](const Eintrag& x, const Eintrag& y) {
        if (nachArt && x.art != y.art)
            return QString::compare(x.art, y.art, Qt::CaseInsensitive) < 0;
        if (x.datum != y.datum)
            return x.datum < y.datum;
        if (x.nummer != y.nummer)
            return x.nummer < y.nummer;
        return x.id < y.id;
    });
    for (const Eintrag& e : eintraege)
        zeilen << e.zeile;
}

} // namespace

Statistikdatei RechnungsstatistikBauen(db::Database& d, Statistikart art, const Statistikauftrag& a)
{
    // Both dates are converted before anything is read, so an invalid entry throws without a query
    // having run.
    const QDate S = DatumAusFeld(a.anfang), E = DatumAusFeld(a.ende);
    Statistiklauf lauf(d);
    const bool alle = art == Statistikart::AlleZahlungen;
    lauf.alle = alle;
    const bool anzahlung = art == Statistikart::Anzahlungen;
    const QString datumsart = art == Statistikart::Rechnungen ? QStringLiteral("Abrechnungsdatum")
                                                              : QStringLiteral("Zahlungsdatum");
    // For invoices the text stays empty, but its field is still written, which keeps the line at
    // 20 fields.
    const QString sorte = art == Statistikart::Rechnungszahlungen ? QStringLiteral("Rechnungszahlungen")
                          : anzahlung                             ? QStringLiteral("Zahlungen ohne Rechnung")
                          : alle                                  ? QStringLiteral("Alle Zahlungen")
                                                                  : QString();
    const QString kurzS = S.toString(QStringLiteral("dd.MM.yy")), kurzE = E.toString(QStringLiteral("dd.MM.yy"));
    // Five fields, the last of every line except the field names and the total. The two dates have
    // a two-digit year, such as "01.03.24", unlike those in fields 6 and 7.
    lauf.hinten = u';' + kurzS + u';' + kurzE + u';' + mergeValue(a.zahlartText) + u';' + datumsart + u';' + sorte;
    QString ueberschrift =
        alle ? QStringLiteral("Rech-Nr./Zimmer;Adressnr.;Vorname;Nachname;Ort;Re.-Datum/ Von Bis;bezahlt am;Zahlart;"
                              "Rabatt %;Rabattbetr.;")
        : anzahlung ? QStringLiteral("Zimmer;Adressnr.;Vorname;Nachname;Ort;Von Bis;bezahlt am;Zahlart;Rabatt %;"
                                     "Rabattbetr.;")
                    : QStringLiteral("Rech-Nr.;Adressnr.;Vorname;Nachname;Ort;Re.-Datum;bezahlt am;Zahlart;Rabatt %;"
                                     "Rabattbetr.;");
    // The caption is the second record. The ten captions chosen above, these five and the tail
    // make up its 20 fields.
    ueberschrift += QStringLiteral("Skonto %;Bez.;Netto;MwSt;Betrag") + lauf.hinten;
    lauf.zeilen = QStringList{Kopf, ueberschrift};

    // The payment-kind filter: the first two entries (or nothing chosen) take
    // every payment, also those without a kind.
    const bool jedeArt = a.zahlartText.trimmed().isEmpty() || a.zahlartIndex == 0 || a.zahlartIndex == 1;
    // Index 0 or an empty choice sorts by date, index 1 by kind. A chosen kind also sorts by kind
    // first, because a pattern like "K*" can match several.
    lauf.nachArt = !jedeArt || a.zahlartIndex == 1;
    // LIKE does not match Null, so payments without a kind can appear only when this filter is
    // left out. The filter and the third parameter below depend on the same condition and must
    // stay together.
    const QString artFilter = jedeArt ? QString() : QStringLiteral(" AND z.Zahlart LIKE ? ESCAPE '\\'");
    lauf.zahlParams = db::Params{S, E.addDays(1)};
    if (!jedeArt)
        lauf.zahlParams << ZahlartMuster(a.zahlartText);
    // The same half-open period as for the invoices. The text starts with a space because it is
    // set directly behind WHERE or AND.
    const QString zeitraum = QStringLiteral(" z.ZahlDatum IS NOT NULL AND z.ZahlDatum >= ? AND z.ZahlDatum < ?");

    // Shared by the invoice and the invoice payment statements, so that rechnungsfelder finds the
    // same names in both. The kind on the invoice is named ReZahlart because the payment brings
    // its own Zahlart.
    const QString rechnungSpalten = QStringLiteral(
        "r.ReNummer_eigen AS ReNummer_eigen, ad.Adressnummer AS Adressnummer, ad.FirstName AS FirstName, "
        "ad.LastName AS LastName, ad.City AS City, r.DatumRe AS DatumRe, r.BezahltDatumRe AS BezahltDatumRe, "
        "r.Zahlart AS ReZahlart, r.Rabatt_Proz AS Rabatt_Proz, r.Rabatt_Betrag AS Rabatt_Betrag, "
        "r.Skonto_Proz AS Skonto_Proz, r.Rabatt_Bezeichnung AS Rabatt_Bezeichnung, r.BetragMWST AS BetragMWST, "
        "r.BetragBrutto AS BetragBrutto");
    // Payments are joined through ReNummer, while ReNummer_eigen is the number that is printed and
    // sorted by.
    lauf.zahlungRechnung = QStringLiteral(
        "SELECT %1, z.IDZahlung AS IDZahlung, z.ZahlDatum AS ZahlDatum, z.Zahlart AS Zahlart, z.Betrag AS Betrag "
        "FROM tbZahlung z "
        "INNER JOIN (tbRechnungen r INNER JOIN Address ad ON r.IDAdresseRe = ad.ID) ON z.IdRechnung = r.ReNummer "
        "WHERE%2%3")
                                        .arg(rechnungSpalten, zeitraum, artFilter);
    // Taking only payments whose IdRechnung is Null keeps this result apart from zahlungRechnung,
    // which needs a matching invoice. That is why alleZahlungenLesen can put both together without
    // listing a payment twice.
    lauf.zahlungAnzahlung = QStringLiteral(
        "SELECT z.IDZahlung AS IDZahlung, b.Kürzel AS Kürzel, zi.NeueNummer AS NeueNummer, "
        "ad.Adressnummer AS Adressnummer, ad.FirstName AS FirstName, ad.LastName AS LastName, ad.City AS City, "
        "b.Von AS Von, b.Bis AS Bis, z.ZahlDatum AS ZahlDatum, z.Zahlart AS Zahlart, z.Betrag AS Betrag FROM ((tbZahlung z INNER JOIN tblBelegung b ON z.IdBelegung = b.ID) "
        "INNER JOIN Address ad ON b.GastID = ad.ID) INNER JOIN tbZimmernummern zi ON b.Zimmernummer = zi.Zimmernummer "
        "WHERE z.IdRechnung IS NULL AND%1%2")
                                         .arg(zeitraum, artFilter);

    if (art == Statistikart::Rechnungen)
        lauf.rechnungenLesen(rechnungSpalten, S, E);
    else if (art == Statistikart::Rechnungszahlungen)
        lauf.rechnungszahlungenLesen();
    else if (art == Statistikart::Anzahlungen)
        lauf.anzahlungenLesen();
    else
        lauf.alleZahlungenLesen();

    const Summen& s = lauf.s;
    QStringList& zeilen = lauf.zeilen;
    Statistikdatei datei;
    // The two lines taken off are the field names and the caption, so five lines mean three
    // records. This has to be counted before the total line is added.
    datei.datensaetze = int(zeilen.size()) - 2;
    // An empty result gets no total line. In the total, nine semicolons lead to field 10 for the
    // discount, then net, tax and amount go into 13 to 15. A discount sum of 0 is left empty
    // except in the combined file. The fixed words "von" and "bis" fill 16 and 17 in place of the
    // tail.
    if (datei.datensaetze > 0)
        zeilen << QStringLiteral(";;;;;;;;;") + ((s.rabatt == 0 && !alle) ? QString() : Summe(s.rabatt))
                      + QStringLiteral(";;;") + Summe(s.netto) + u';' + Summe(s.mwst) + u';' + Summe(s.brutto)
                      + QStringLiteral(";von;bis;;;");
    datei.text = mergeLines(zeilen);
    return datei;
}

} // namespace kv
