// The printed body of a stored document: its lines, subtotals, totals and
// payments read from the document's stays and items.
#include "invoices/clsRechnungDetail.h"

#include "common/Druckoptionen.h"
#include "common/Nachschlagen.h"
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/RechnungsKopf.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "common/Zimmer.h"
#include "common/clsMWST.h"
#include "invoices/Beleglisten.h"
#include "invoices/ReDetailDateien.h"
#include "invoices/clsRechnung.h"
#include "masterdata/clsSaisonpreis.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <stdexcept>

namespace kv {

namespace money = db::money;

// The vector lives as long as the program and is handed out by reference, so a new body replaces
// the previous one in place. A reference to one of its records is lost as soon as the vector
// grows.
std::vector<DetailZeile>& DetailZeilen()
{
    static std::vector<DetailZeile> zeilen(1);
    return zeilen;
}

// A document that does not exist is dated today, while an existing document without a valid date
// is an error. The tax rates of the body are looked up on this date, so a guess there would change
// the totals.
QString clsRechnungDetail::DatumVonIDRechnung(qint32 idRechnung)
{
    const db::Recordset r = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT DatumRe FROM tbRechnungen WHERE ReNummer = ?"), {idRechnung});
    if (r.eof())
        return germanDate(Heute());
    const QDate datum = r.field(0).toDate();
    if (!datum.isValid())
        throw std::invalid_argument(
            QStringLiteral("Das Rechnungsdatum des Belegs %1 fehlt.").arg(idRechnung).toStdString());
    return germanDate(datum);
}

namespace {

const QChar LF(10);

const QString kKeinGueltigerSatz = QStringLiteral(
    "Achtung!! Es wurde kein gültiger Steuersatz gefunden. Bitte überprüfen Sie die Einstellungen der Mehrwertsteuer.");

// An option that is empty or holds another word counts as off here. raumText tests for "Nein"
// instead, so there an unset option counts as on.
bool an(const QString& option)
{
    return option == QLatin1String("Ja");
}

// A value the body cannot do without (the room's number, the stay's dates
// and price, an item's quantity, price and article).
db::Field pflicht(const db::Recordset& r, const QString& feld)
{
    // The error names the field and ends the reading of the body, so that no line is built with a
    // zero or an empty text in place of a missing value.
    const db::Field f = r.field(feld);
    if (f.isNull())
        throw db::DbError(db::ErrorKind::Other,
                          QStringLiteral("Unzulässige Verwendung von Null (%1)").arg(feld));
    return f;
}

QString datumText(const QDate& d)
{
    return germanDate(d);
}

// A rate as a number is written: 16, 7,5.
QString satzText(double satz)
{
    // Fifteen significant digits keep the noise of the binary fraction out of the text, and the
    // 'g' format drops trailing zeros.
    return QString::number(satz, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A yes/no field tested for True and for False: Null is neither.
enum class JaNein { Ja, Nein, Leer };
JaNein janein(const db::Field& f)
{
    if (f.isNull())
        return JaNein::Leer;
    return f.toBool() ? JaNein::Ja : JaNein::Nein;
}

QString mahlzeitText(const db::Recordset& r)
{
    if (!an(AktuelleDruckoptionen().TextMitFruehstueck))
        return {};
    // Null matters in the combinations below: with breakfast and dinner set but lunch Null, none
    // of the pairs match and the text is "mit Frühstück". Without breakfast, a Null lunch beside a
    // dinner gives no text at all. A Null breakfast is treated like No.
    const JaNein f = janein(r.field(QStringLiteral("Fruehstueck")));
    const JaNein m = janein(r.field(QStringLiteral("Mittag")));
    const JaNein a = janein(r.field(QStringLiteral("Abendessen")));
    if (f == JaNein::Ja) {
        if (m == JaNein::Ja && a == JaNein::Ja)
            return QStringLiteral("mit Vollpension");
        if (m == JaNein::Nein && a == JaNein::Ja)
            return QStringLiteral("mit Halbpension");
        if (m == JaNein::Ja && a == JaNein::Nein)
            return QStringLiteral("mit Frühstück und Mittagessen");
        return QStringLiteral("mit Frühstück");
    }
    if (m == JaNein::Ja && a == JaNein::Ja)
        return QStringLiteral("mit Mittag- und Abendessen");
    if (m == JaNein::Nein && a == JaNein::Ja)
        return QStringLiteral("mit Abendessen");
    if (m == JaNein::Ja && a == JaNein::Nein)
        return QStringLiteral("mit Mittagessen");
    return {};
}

// The guest of a line is shown when someone else pays for the stay.
void gastTexte(DetailZeile& z, const db::Recordset& r, const QString& zahlerFeld)
{
    const db::Field zahler = r.field(zahlerFeld);
    const db::Field gast = r.field(QStringLiteral("GastID"));
    // Without a separate payer, or when payer and guest are the same address, the guest fields of
    // the line stay empty.
    if (zahler.isNull() || gast.isNull() || zahler.toLongLong() == gast.toLongLong())
        return;
    const bool mitName = an(AktuelleDruckoptionen().Gastname);
    if (mitName) {
        z.GastNachname = pflicht(r, QStringLiteral("LastName")).toString();
        // The line feed and the label are part of the first name field, so the field is filled
        // even when the guest has no first name. The blank after the name is added only when there
        // is one.
        z.GastVorname = QString(LF) + QStringLiteral("Gast: ") + r.field(QStringLiteral("FirstName")).toString();
        if (!r.field(QStringLiteral("FirstName")).isNull())
            z.GastVorname += QLatin1Char(' ');
    }
    // Town and address number do not depend on the Gastname option; only the two name fields do.
    z.GastOrt = r.field(QStringLiteral("City")).toString();
    z.GastAdressNr = r.field(QStringLiteral("Adressnummer")).toString();
}

// The standard rate on the day and the rate an item's tax key leads to on
// the day (False when the walk finds none).
double standardSatz(const QDate& datum)
{
    return MWSTGlobal().MwSTSSatztandardVonDatum(germanDate(datum));
}

bool gueltigerSatz(qint32 schluessel, const QDate& datum, double& satz)
{
    clsMWST& mwst = MWSTGlobal();
    // The lookup can succeed and still leave no rate behind, so both are tested before the value
    // is read. On failure satz keeps what the caller put in, and artikel then falls back to the
    // rate stored with the key.
    if (!mwst.GueltigerMwstSatzFinden(schluessel, germanDate(datum)) || !mwst.GueltSteuerSatz)
        return false;
    satz = *mwst.GueltSteuerSatz;
    return true;
}

// Builds the body lines of one document (the first half of the body) and
// keeps the state the totals and payments need.
// A stay of the document with its room and guest.
db::Recordset reservierungLesen(qint32 idRechnung, qint32 IDBelegung)
{
    // The joins are inner joins: if the room or the guest's address is missing, no record comes
    // back and reservierung leaves the stay out. The columns with umlauts get plain aliases, and
    // these are the names the field reads use, so an alias must be changed together with its
    // readers.
    return Arbeitsdatenbank().openRecordset(
        QStringLiteral(
            "SELECT z.NeueNummer AS NeueNummer, z.Bemerkungen AS Bemerkungen, z.katBlockBuchung AS katBlockBuchung, "
            "b.GastID AS GastID, b.Von AS Von, b.Bis AS Bis, a.FirstName AS FirstName, a.LastName AS LastName, "
            "a.City AS City, a.Adressnummer AS Adressnummer, b.Belegungsart AS Belegungsart, b.Info AS Info, "
            "b.Kürzel AS Kuerzel, b.PreisProNacht AS PreisProNacht, b.Preis AS Preis, "
            "b.AnzahlÜbernachtungen AS Naechte, b.IDAdressRechnung AS IDAdressRechnung, "
            "b.AnzahlGäste AS AnzahlGaeste, b.Anz_Kinder AS Anz_Kinder, b.Frühstück AS Fruehstueck, "
            "b.Mittag AS Mittag, b.Abendessen AS Abendessen, b.Zahlart AS Zahlart, b.Re_text AS Re_text, "
            "b.Zimmernummer AS Zimmernummer, b.BelegNummer_eigen AS BelegNummer_eigen "
            "FROM (tbZimmernummern z INNER JOIN (tblBelegung b INNER JOIN tbRechnungen_zu_Posten p "
            "ON b.ID = p.IDBelegung) ON z.Zimmernummer = b.Zimmernummer) INNER JOIN Address a "
            "ON b.GastID = a.ID WHERE p.IDBelegung = ? AND p.IDRechnung = ?"),
        {IDBelegung, idRechnung});
}

// An item of the document with its stay, room, guest and rate.
db::Recordset postenLesen(qint32 idRechnung, qint64 idPosten)
{
    // Tax key, stay, guest and room must all exist, or the item yields no record and is left out
    // by artikel. The Steuersatz read here is the key's own rate, used when no rate is found for
    // the document's date.
    return Arbeitsdatenbank().openRecordset(
        QStringLiteral(
            "SELECT t.MengePo AS MengePo, t.AnzGästePo AS AnzGaestePo, b.Belegungsart AS Belegungsart, "
            "t.ArtikelPo AS ArtikelPo, t.PreisPo AS PreisPo, t.KeinDatum AS KeinDatum, s.Steuersatz AS Steuersatz, "
            "b.Frühstück AS Fruehstueck, t.IDSteuerschlüssel AS Schluessel, b.Mittag AS Mittag, "
            "b.Abendessen AS Abendessen, t.BemerkungPo AS BemerkungPo, t.DatumPo AS DatumPo, "
            "t.IST_Belegung AS IST_Belegung, b.Kürzel AS Kuerzel, t.IDAdressePo AS IDAdressePo, "
            "t.DatumPoBis AS DatumPoBis, a.Adressnummer AS Adressnummer, z.Bemerkungen AS Bemerkungen, "
            "z.NeueNummer AS NeueNummer, a.FirstName AS FirstName, b.GastID AS GastID, b.Re_text AS Re_text, "
            "a.LastName AS LastName, a.City AS City "
            "FROM (((tbRechnungen_zu_Posten p INNER JOIN (tbRePosten t INNER JOIN tbSteuerschluessel s "
            "ON t.IDSteuerschlüssel = s.IDSteuerschluessel) ON p.IDPostenRe = t.IDRePosten) "
            "INNER JOIN tblBelegung b ON t.IDBelegung = b.ID) INNER JOIN Address a ON b.GastID = a.ID) "
            "INNER JOIN tbZimmernummern z ON b.Zimmernummer = z.Zimmernummer "
            "WHERE p.IDPostenRe = ? AND p.IDRechnung = ?"),
        {idPosten, idRechnung});
}

// Turns the document's lines into body records, one after the other, in a vector the caller owns.
// zaehler points to the record to be written next, which belegen must create before it is touched.
// After the last line it stands one past the final record, which is where summenZeilen puts the
// closing room subtotal. The sums and counters are not reset by zeilenLesen, so an object serves
// one document.
class Koerper {
public:
    Koerper(std::vector<DetailZeile>& zeilen, bool still) : z(zeilen), m_still(still) {}

    std::vector<DetailZeile>& z;
    int zaehler = 0;            // index of the next record
    QString letzterRaum;
    // Sum of the consecutive lines of letzterRaum. It is kept in cents so that adding many lines
    // brings no rounding drift.
    qint64 raumSumme = 0;       // cents
    // Number of room subtotals written so far. Above zero it tells summenZeilen that the last room
    // needs one as well.
    int wAnzahl = 0;
    // Counts stays, not items. With more than one, zahlungsZeilen names the room beside each
    // payment.
    int resAnzahl = 0;
    QDate ersteAnreise;         // invalid: none yet
    QDate rechDatum;
    QString ergebnis;
    QString caption;

    void zeilenLesen(qint32 idRechnung)
    {
        z.assign(1, DetailZeile{});
        // The date has to be known before the first line is read, because stays and items take
        // their rate on the document's date and not on the day of the stay.
        rechDatum = parseGermanDate(clsRechnungDetail().DatumVonIDRechnung(idRechnung));
        caption = BeschriftungLesen(QStringLiteral("F2"));
        const db::Recordset r = Arbeitsdatenbank().openRecordset(
            QStringLiteral("SELECT IDPostenRe, IDBelegung, Reihenfolge FROM tbRechnungen_zu_Posten "
                           "WHERE IDRechnung = ? ORDER BY Reihenfolge"),
            {idRechnung});
        for (db::Recordset l = r; !l.eof(); l.moveNext()) {
            const db::Field posten = l.field(QStringLiteral("IDPostenRe"));
            // An item number of 0 marks a stay. Null is not the same: it goes to artikel, which
            // raises an error for it.
            if (!posten.isNull() && posten.toLongLong() == 0)
                reservierung(idRechnung, qint32(l.field(QStringLiteral("IDBelegung")).toLongLong()));
            else
                artikel(idRechnung, posten);
        }
    }

private:
    // Set by BelegSummen, which needs the amounts alone: no message is shown and prices are not
    // split into seasons.
    bool m_still;
    clsSaisonpreis m_saison;

    // Growing the vector may move its records, so a reference obtained before a call is no longer
    // valid after it. The methods therefore take their record again from z, or from the return
    // value, once the growing is done.
    DetailZeile& belegen(int index)
    {
        // The index is held to the range of a 16-bit integer; a longer body ends with an overflow
        // error.
        if (index > 32767)
            throw db::DbError(db::ErrorKind::Other, QStringLiteral("Überlauf"));
        if (int(z.size()) <= index)
            z.resize(std::size_t(index) + 1);
        return z[std::size_t(index)];
    }

    // Room change before a line of room `raum` with amount `betrag` (cents).
    void raumwechsel(const QString& raum, qint64 betrag, bool mitCaption)
    {
        // Two lines of room 12 with 100.00 and 50.00 followed by one of room 14 with 80.00 write a
        // subtotal of 150.00 for room 12 into the current record, and the sum restarts at 8000
        // cents. Before the first line letzterRaum is empty, so the amount is just added. A room
        // that comes back later starts a new sum, as only neighbouring lines are compared.
        if (!letzterRaum.isEmpty() && letzterRaum != raum) {
            DetailZeile& w = z[std::size_t(zaehler)];
            w.Zeilenart = QStringLiteral("W");
            w.Artikel = QStringLiteral("Summe für ") + (mitCaption ? caption + QLatin1Char(' ') : QString()) + letzterRaum;
            w.Gesamtpreis = double(raumSumme) / 100.0;
            raumSumme = betrag;
            ++wAnzahl;
            ++zaehler;
            // The subtotal has used the record the caller had prepared, so the next one is created
            // here for the caller's own line.
            belegen(zaehler);
        } else {
            raumSumme += betrag;
        }
        letzterRaum = raum;
    }

    QString naechteWort(int naechte) const
    {
        return naechte > 1 ? AktuelleDruckoptionen().WortUebernachtungen : AktuelleDruckoptionen().WortUebernachtung;
    }

    QString raumText(const db::Recordset& r) const
    {
        const Druckoptionensatz& o = AktuelleDruckoptionen();
        const bool nummer = o.TextZimmerNummer != QLatin1String("Nein");
        const QString neu = r.field(QStringLiteral("NeueNummer")).toString();
        const db::Field bem = r.field(QStringLiteral("Bemerkungen"));
        // A room remark takes the place of the number. Both appear, with the remark in brackets,
        // only if numbers are wanted and the document is no offer.
        if (o.Zimmerbemerkung != QLatin1String("Nein") && !bem.isNull()) {
            if (nummer && !Rechnungskopf().Ist_Angebot)
                return caption + QLatin1Char(' ') + neu + QStringLiteral(" (") + bem.toString() + QLatin1Char(')');
            return bem.toString();
        }
        return nummer ? caption + QLatin1Char(' ') + neu : QString();
    }

    // The description line above a stay's price: the nights and meals (or
    // the stay's own text), guest, booking kind, guests and room text.
    void beschreibungszeile(const db::Recordset& r, const QString& raum, int naechte, const QString& belegungsart,
                            const QString& info, const QString& kuerzel, const QString& mahlzeit)
    {
        const Druckoptionensatz& o = AktuelleDruckoptionen();
        DetailZeile& u = z[std::size_t(zaehler)];
        u.Zeilenart = QStringLiteral("U");
        const db::Field reText = r.field(QStringLiteral("Re_text"));
        // A text stored with the stay replaces the nights and the meals together; the meals are
        // still kept in Fruehstueck.
        u.Artikel = reText.isNull() ? naechteWort(naechte) + QLatin1Char(' ') + mahlzeit : reText.toString();
        u.Zimmernummer = raum;
        gastTexte(u, r, QStringLiteral("IDAdressRechnung"));
        u.Belegungsart = belegungsart;
        u.Bemerkung = info;
        u.Kuerzel = kuerzel;
        if (an(o.MitGaestezahl)) {
            const qint64 gaeste = r.field(QStringLiteral("AnzahlGaeste")).toLongLong();
            const qint64 kinder = r.field(QStringLiteral("Anz_Kinder")).toLongLong();
            // The stored number of guests includes the children, so they are taken off for the
            // adults: 4 guests with 1 child print as "3 Erw./ 1 Kind".
            if (kinder > 0)
                u.AnzahlGaeste = QString(LF) + QStringLiteral("Gästezahl: ") + QString::number(gaeste - kinder) +
                    QStringLiteral(" Erw./ ") + QString::number(kinder) +
                    (kinder > 1 ? QStringLiteral(" Kinder") : QStringLiteral(" Kind"));
            else
                u.AnzahlGaeste = QString(LF) + QStringLiteral("Gästezahl: ") + QString::number(gaeste);
        }
        const db::Field kategorie = r.field(QStringLiteral("katBlockBuchung"));
        // The category is appended to the guest count rather than given a field, so it also
        // appears when the count is switched off. The line feed in front keeps the two apart.
        if (an(o.Blockbez) && !kategorie.isNull())
            u.AnzahlGaeste += QString(LF) + kategorie.toString();
        u.Fruehstueck = mahlzeit;
        u.Ist_Reservierung = QStringLiteral("UE");
        u.ZimBemerkung = raumText(r);
        // zaehler is left on this record. The caller, or the season split, moves on to the price
        // line.
        ++resAnzahl;
    }

    // A stay's price in its seasons, when the print options ask for it: a
    // single season names the price line; several get a line each, printed
    // only when their printed sums add up to the stay's price.
    struct Saisonteilung {
        // At most one of the two flags is set. If both stay False, the stay gets an ordinary price
        // line with its stored price per night.
        bool einzelSaison = false;
        bool teile = false;
        QString saisonName;
        double saisonPreis = 0;
    };
    Saisonteilung saisonAufteilen(const db::Recordset& r, double preis, const QDate& von, const QDate& bis,
                                  double satz)
    {
        Saisonteilung t;
        if (m_still || !an(AktuelleDruckoptionen().Saisonaufteilung))
            return t;
        // The parts and NurOhneSaison are read below as the outcome of this calculation, so the
        // call has to come before them.
        const double berechnet = m_saison.Saisonpreis_Ausrechnen(
            r.field(QStringLiteral("Zimmernummer")).toInt(), datumText(von), datumText(bis), false);
        const std::array<SaisonTeil, 5>& aufteilung = SaisonAufteilung();
        // Each part is taken in cents before adding, just as it would be printed. Three parts of
        // 33.333 give 9999 cents and not the 10000 of a stay costing 100.00, so such a stay is not
        // split.
        qint64 teilSumme = 0;
        for (const SaisonTeil& teil : aufteilung)
            if (teil.Naechte > 0)
                teilSumme += money::cents(teil.Summe);
        // A stay whose stored price differs from the calculated one, for instance after a special
        // price was agreed, fails both comparisons and is printed without seasons.
        if (money::equal(preis, berechnet) && m_saison.NurOhneSaison == 1) {
            for (const SaisonTeil& teil : aufteilung)
                if (teil.Naechte > 0) {
                    t.saisonName = teil.Saison;
                    t.saisonPreis = money::round2(teil.Preis);
                    break;
                }
            // The price line's record is created here, and reservierung skips its own step when
            // einzelSaison is set. Advancing in both places would leave an empty record in the
            // body.
            ++zaehler;
            belegen(zaehler);
            t.einzelSaison = true;
        } else if (money::equal(preis, berechnet) && m_saison.NurOhneSaison > 1 &&
                   teilSumme == money::cents(preis)) {
            // The parts are printed only when their printed sums add up
            // to the stay's price, so the body's total is that price.
            for (const SaisonTeil& teil : aufteilung) {
                if (teil.Naechte <= 0)
                    continue;
                // Advancing before each part leaves zaehler on the last one, so the step in
                // reservierung leads to the season total that follows.
                ++zaehler;
                DetailZeile& b = belegen(zaehler);
                b.Zeilenart = QStringLiteral("B");
                b.Artikel = teil.Saison;
                b.Menge = teil.Naechte;
                b.Einzelpreis = money::round2(teil.Preis);
                b.Gesamtpreis = money::round2(teil.Summe);
                // The parts carry the rate because they are what the totals add up; the season
                // total after them is skipped there.
                b.MwSt = satz;
            }
            t.teile = true;
        }
        return t;
    }

    // A plain stay takes two records, "U" and "B". One split into two seasons takes four: "U",
    // "B", "B" and the total "K". If the room changes, a "W" record comes before them.
    void reservierung(qint32 idRechnung, qint32 IDBelegung)
    {
        const db::Recordset r = reservierungLesen(idRechnung, IDBelegung);
        if (r.eof())
            return;
        // raumwechsel and beschreibungszeile write to this record directly, so it must exist
        // before either runs.
        belegen(zaehler);
        // The own document numbers are gathered with a separator after each; Reservierungsdetail
        // removes the last one and returns the list.
        if (!r.field(QStringLiteral("BelegNummer_eigen")).isNull())
            ergebnis += r.field(QStringLiteral("BelegNummer_eigen")).toString() + QStringLiteral(", ");
        const QString raum = pflicht(r, QStringLiteral("NeueNummer")).toString();
        const double preis = pflicht(r, QStringLiteral("Preis")).toDouble();
        // This must come before the description line, since the previous room's subtotal goes into
        // the current record and moves zaehler on.
        raumwechsel(raum, money::cents(preis), true);

        const int naechte = pflicht(r, QStringLiteral("Naechte")).toInt();
        const QString belegungsart = BelegungsartenLesen(pflicht(r, QStringLiteral("Belegungsart")).toInt());
        const QString kuerzel = pflicht(r, QStringLiteral("Kuerzel")).toString();
        const QString info = r.field(QStringLiteral("Info")).toString();
        const QString mahlzeit = mahlzeitText(r);

        beschreibungszeile(r, raum, naechte, belegungsart, info, kuerzel, mahlzeit);

        const QDate von = pflicht(r, QStringLiteral("Von")).toDate();
        const QDate bis = pflicht(r, QStringLiteral("Bis")).toDate();
        const double satz = standardSatz(rechDatum);

        const Saisonteilung saison = saisonAufteilen(r, preis, von, bis, satz);
        const bool einzelSaison = saison.einzelSaison, teile = saison.teile;

        // price line
        if (!einzelSaison) {
            ++zaehler;
            belegen(zaehler);
        }
        // The reference is taken after the last growth of the vector in this method and stays
        // valid to the end.
        DetailZeile& b = z[std::size_t(zaehler)];
        // "K" keeps the stay's price visible but out of the totals, where its season parts already
        // stand for it. As "B" the stay would be counted twice.
        b.Zeilenart = teile ? QStringLiteral("K") : QStringLiteral("B");
        if (teile)
            b.Artikel = QStringLiteral("Gesamtsumme ") + naechteWort(naechte);
        else if (einzelSaison)
            b.Artikel = saison.saisonName;
        b.Zimmernummer = raum;
        b.BelegtVon = datumText(von);
        b.BelegtBis = datumText(bis);
        b.Belegungsart = belegungsart;
        b.Bemerkung = info;
        b.Kuerzel = kuerzel;
        // With a single season the season's price per night is shown instead of the stored one.
        b.Einzelpreis = einzelSaison ? saison.saisonPreis : money::round2(pflicht(r, QStringLiteral("PreisProNacht")).toDouble());
        b.Gesamtpreis = money::round2(preis);
        b.Menge = naechte;
        b.Fruehstueck = mahlzeit;
        b.Zahlart = r.field(QStringLiteral("Zahlart")).toString();
        b.MwSt = satz;
        b.Ist_Reservierung = QStringLiteral("Y");
        // Holds the arrival of the first stay in line order, which need not be the earliest. The
        // payment plan counts back from it.
        if (!ersteAnreise.isValid())
            ersteAnreise = von;
        ++zaehler;
    }

    // The description line of a share of a stay billed as an item.
    void anteilZeile(const db::Recordset& r, const QString& raum, const QString& belegungsart, const QString& kuerzel,
                     const QString& mahlzeit, const db::Field& bis)
    {
        const Druckoptionensatz& o = AktuelleDruckoptionen();
        DetailZeile& u = z[std::size_t(zaehler)];
        u.Zeilenart = QStringLiteral("U");
        const db::Field reText = r.field(QStringLiteral("Re_text"));
        if (!reText.isNull()) {
            u.Artikel = reText.toString();
        } else {
            const QDate von = r.field(QStringLiteral("DatumPo")).toDate();
            // The nights are the days between the two dates, so the 3rd to the 5th gives 2 and the
            // plural. If either date is missing the result is 0 and the singular is used.
            const qint64 tage = von.isValid() && !bis.isNull() ? von.daysTo(bis.toDate()) : 0;
            u.Artikel = (tage > 1 ? QStringLiteral("Übernachtungen ") : QStringLiteral("Übernachtung ")) + mahlzeit;
        }
        u.Zimmernummer = raum;
        gastTexte(u, r, QStringLiteral("IDAdressePo"));
        u.Belegungsart = belegungsart;
        u.Kuerzel = kuerzel;
        if (an(o.MitGaestezahl)) {
            const db::Field g = r.field(QStringLiteral("AnzGaestePo"));
            // A share without a stored number of guests is taken as one person.
            u.AnzahlGaeste = QString(LF) + QStringLiteral("Gästezahl: ") +
                (g.isNull() ? QStringLiteral("1") : QString::number(g.toLongLong()));
        }
        u.Fruehstueck = mahlzeit;
        u.Ist_Reservierung = QStringLiteral("UE");
        u.ZimBemerkung = r.field(QStringLiteral("Bemerkungen")).toString();
        if (!ersteAnreise.isValid())
            ersteAnreise = pflicht(r, QStringLiteral("DatumPo")).toDate();
        // The description is finished, so the item's own record is created here; artikel writes to
        // it without a further step.
        ++zaehler;
        belegen(zaehler);
    }

    void artikel(qint32 idRechnung, const db::Field& posten)
    {
        // A line with Null for the item ends the whole body with an error, whereas an item number
        // that finds no record is passed over below.
        if (posten.isNull())
            throw db::DbError(db::ErrorKind::Other,
                              QStringLiteral("Syntaxfehler (fehlender Operator) in Abfrageausdruck "
                                             "'tbRechnungen_zu_Posten.IDPostenRe='."));
        const db::Recordset r = postenLesen(idRechnung, posten.toLongLong());
        if (r.eof())
            return;
        const Druckoptionensatz& o = AktuelleDruckoptionen();
        belegen(zaehler);
        const QString raum = pflicht(r, QStringLiteral("NeueNummer")).toString();
        const double menge = pflicht(r, QStringLiteral("MengePo")).toDouble();
        const double einzel = pflicht(r, QStringLiteral("PreisPo")).toDouble();
        const QString artikelName = pflicht(r, QStringLiteral("ArtikelPo")).toString();
        // The amount comes from the unrounded unit price. Four pieces at 0.3325 make 1.33,
        // although the printed unit price of 0.33 would suggest 1.32.
        const qint64 betrag = money::cents(menge * einzel);
        raumwechsel(raum, betrag, false);

        const db::Field istBelegung = r.field(QStringLiteral("IST_Belegung"));
        const bool anteil = istBelegung.toString() == QLatin1String("Y");
        const QString belegungsart = BelegungsartenLesen(pflicht(r, QStringLiteral("Belegungsart")).toInt());
        const QString kuerzel = pflicht(r, QStringLiteral("Kuerzel")).toString();
        const QString mahlzeit = mahlzeitText(r);
        const db::Field bis = r.field(QStringLiteral("DatumPoBis"));

        if (anteil)
            anteilZeile(r, raum, belegungsart, kuerzel, mahlzeit, bis);

        // the rate the item's key leads to on the document's date
        double satz = 0;
        const qint32 schluessel = qint32(r.field(QStringLiteral("Schluessel")).toLongLong());
        // The key may lead to a different rate on the document's date than the one stored with it.
        // If no rate is found, the stored one is used and the user is told, unless the run is
        // silent.
        if (!gueltigerSatz(schluessel, rechDatum, satz)) {
            satz = pflicht(r, QStringLiteral("Steuersatz")).toDouble();
            if (!m_still)
                MsgBox(kKeinGueltigerSatz, MsgButtons::OK);
        }

        DetailZeile& a = z[std::size_t(zaehler)];
        a.Zeilenart = QStringLiteral("Z");
        // A share already has its nights in the description line above, so the standard name is
        // not repeated; a name that was changed is kept.
        a.Artikel = anteil && artikelName == QStringLiteral("Übernachtungen") ? QString() : artikelName;
        a.Zimmernummer = raum;
        // Null in IST_Belegung marks an ordinary item. It shows its date only if the print option
        // is on, a date is stored and the item is not flagged with KeinDatum.
        if (istBelegung.isNull()) {
            const db::Field datum = r.field(QStringLiteral("DatumPo"));
            if (an(o.DatumZusatzposten) && !datum.isNull() && !r.field(QStringLiteral("KeinDatum")).toBool())
                a.BelegtVon = datumText(datum.toDate());
        } else if (anteil && ersteAnreise.isValid()) {
            a.BelegtVon = datumText(ersteAnreise);
        }
        a.BelegtBis = bis.isNull() ? QString() : datumText(bis.toDate());
        a.Belegungsart = belegungsart;
        a.Kuerzel = kuerzel;
        a.Einzelpreis = money::round2(einzel);
        a.Gesamtpreis = double(betrag) / 100.0;
        a.Menge = menge;
        a.Fruehstueck = mahlzeit;
        a.MwSt = satz;
        a.Ist_Reservierung = istBelegung.isNull() ? QStringLiteral("N") : istBelegung.toString();
        if (money::cents(a.Einzelpreis) == 0) {
            a.Menge = 0;
            a.MwSt = 0;
            if (a.Ist_Reservierung != QLatin1String("Y"))
                a.BelegtVon.clear();
        }
        const db::Field bemerkung = r.field(QStringLiteral("BemerkungPo"));
        if (an(o.Artikel_Bemerkung) && !bemerkung.isNull() && !anteil) {
            QString text = bemerkung.toString();
            // Trailing blanks and line breaks would print as empty space. A remark made of nothing
            // else ends up empty and gets no remark line below.
            while (!text.isEmpty() &&
                   (text.endsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char('\r')) || text.endsWith(LF)))
                text.chop(1);
            a.Artikelbemerkung = text;
        }
        letzterRaum = a.Zimmernummer;
        if (!a.Artikelbemerkung.isEmpty() && an(o.Artikel_Bemerkung)) {
            // The text is copied first because belegen may move the records, after which the
            // reference to the item's line must not be used.
            const QString bem = a.Artikelbemerkung;
            ++zaehler;
            DetailZeile& c = belegen(zaehler);
            c.Zeilenart = QStringLiteral("C");
            c.ZimBemerkung = bem;
        }
        ++zaehler;
    }
};

// The lines of the body that carry a rate, for the totals: every record with
// a kind other than the description, remark, room subtotal and season total.
std::vector<Summenzeile> summenzeilen(const std::vector<DetailZeile>& zeilen, std::size_t bis)
{
    std::vector<Summenzeile> s;
    // The limit bis is inclusive, so callers pass the last index. The second condition keeps the
    // loop inside the vector whatever limit is given.
    for (std::size_t i = 0; i <= bis && i < zeilen.size(); ++i) {
        const QString& k = zeilen[i].Zeilenart;
        if (k.isEmpty() || k == QLatin1String("U") || k == QLatin1String("W") || k == QLatin1String("C") ||
            k == QLatin1String("K"))
            continue;
        s.push_back(Summenzeile{zeilen[i].Gesamtpreis, zeilen[i].MwSt});
    }
    return s;
}

// Reservierungsdetail and BelegSummen both take the discount through here, so the printed totals
// and the silent ones rest on the same three values.
Rabattangabe rabattVon(const clsRechnung& kopf)
{
    return Rabattangabe{kopf.Rabatt, kopf.Rabatt_Text, kopf.Rabatt_betrag};
}

} // namespace

namespace {

// The totals, discount and editor totals of the body (its second half).
// Returns the document total and the VAT total.
Belegsummen summenZeilen(Koerper& k, const clsRechnung& kopf)
{
    std::vector<DetailZeile>& z = k.z;
    const Rabattangabe rabatt = rabattVon(kopf);
    const qint64 rabattCent = money::cents(rabatt.Rabatt_betrag);

    // the last room's subtotal
    if (rabattCent > 0 || k.wAnzahl > 0) {
        // zaehler stands one past the last record after a line was read, so the vector usually has
        // to grow by one here. A document without lines still has its first empty record.
        if (int(z.size()) <= k.zaehler)
            z.resize(std::size_t(k.zaehler) + 1);
        DetailZeile& w = z[std::size_t(k.zaehler)];
        w.Zeilenart = QStringLiteral("W");
        w.Artikel = QStringLiteral("Summe für ") + k.caption + QLatin1Char(' ') + k.letzterRaum;
        w.Gesamtpreis = double(k.raumSumme) / 100.0;
    }
    // Index of the last body record; the summary lines below are placed relative to it.
    const std::size_t b = z.size() - 1;
    // The totals are computed before the summary lines are added. The room subtotals among the
    // records are skipped by their kind, so no amount is counted twice.
    const Belegsummen s = SummenRechnen(summenzeilen(z, b), rabatt);
    const std::size_t n = s.Gruppen.size();
    // With one rate and no discount the last index is b + 4: subtotal, net, one VAT line and
    // total. Two rates add a VAT line and the VAT sum, which makes b + 6, and a discount adds two
    // more. Reserving everything at once keeps the references taken below valid.
    z.resize(b + n + (n == 1 ? 3 : 4) + (rabattCent != 0 ? 2 : 0) + 1);

    const auto zeile = [&](std::size_t i, const char* art) -> DetailZeile& {
        DetailZeile& r = z[i];
        r.Zeilenart = QString::fromLatin1(art);
        return r;
    };
    zeile(b + 1, "I").BelegtBis = QStringLiteral("Zwischensumme:");
    z[b + 1].Gesamtpreis = s.Zwischensumme;
    zeile(b + 2, "N").BelegtBis = QStringLiteral("Nettobetrag:");
    z[b + 2].Einzelpreis = s.Netto;

    // A cash discount does not lower the total; it is appended after it as an offer. Only a
    // percentage or a fixed amount puts the discount and the new net before the VAT lines.
    const bool vermindert = s.Art == Rabattart::Prozent || s.Art == Rabattart::Betrag;
    std::size_t m = b + 2;  // the record before the first VAT line
    if (vermindert) {
        DetailZeile& r = zeile(b + 3, "R");
        // For a percentage Rabatt_betrag is the rate itself and is printed as such. For a fixed
        // amount just the text is shown, as the sum stands in its own column.
        r.BelegtVon = s.Art == Rabattart::Prozent
            ? germanNumber(rabatt.Rabatt_betrag, 2, true) + QStringLiteral(" % ") + rabatt.Rabatt_Text
            : rabatt.Rabatt_Text;
        r.Einzelpreis = s.RabattNetto;
        r.Gesamtpreis = s.RabattBrutto;
        zeile(b + 4, "E").BelegtBis = QStringLiteral("Nettobetrag:");
        z[b + 4].Einzelpreis = s.NettoNachRabatt;
        m = b + 4;
    }
    for (std::size_t j = 0; j < n; ++j) {
        DetailZeile& v = zeile(m + 1 + j, "M");
        v.BelegtVon = satzText(s.Gruppen[j].Satz) + QStringLiteral("%") + QStringLiteral(" MwSt");
        // The quantity field carries the net amount of this rate, and the unit price field its
        // tax.
        v.Menge = s.Gruppen[j].Netto;
        v.Einzelpreis = s.Gruppen[j].MwSt;
    }
    std::size_t o = m + 1 + n;
    // With a single rate the VAT sum would repeat the line above it, so it is left out and the
    // total moves up.
    if (n > 1) {
        zeile(o, "G").BelegtBis = QStringLiteral("MwSt Gesamt:");
        z[o].Einzelpreis = s.MwStGesamt;
        ++o;
    }
    zeile(o, "O").BelegtBis = QStringLiteral("Gesamtbetrag:");
    z[o].Gesamtpreis = s.Gesamt;

    if (s.Art == Rabattart::Skonto) {
        DetailZeile sk;
        sk.Zeilenart = QStringLiteral("S");
        // The period for the cash discount runs from the invoice date, not from the day of
        // printing.
        sk.Artikel = QStringLiteral("Bei Zahlung bis zum ") + datumText(kopf.RechDatum.addDays(kopf.ZahlungszielSkonto));
        sk.BelegtVon = germanNumber(rabatt.Rabatt_betrag, 1, true) + QStringLiteral("% ") + rabatt.Rabatt_Text;
        sk.Einzelpreis = s.Skonto;
        z.push_back(sk);
        DetailZeile x;
        x.Zeilenart = QStringLiteral("X");
        x.BelegtBis = QStringLiteral("Gesamtbetrag incl. Skonto:");
        x.Einzelpreis = s.GesamtInclSkonto;
        z.push_back(x);
    }
    return s;
}

// A line of kind "A" appended to the body.
DetailZeile& zahlzeile(std::vector<DetailZeile>& z, const QString& artikel, const QString& betrag = {})
{
    DetailZeile a;
    a.Zeilenart = QStringLiteral("A");
    a.Artikel = artikel;
    a.BelegtVon = betrag;
    z.push_back(a);
    return z.back();
}

QDate oderNulldatum(const QDate& d)
{
    // The zero day of the OLE date count stands in for a missing arrival, for example on a
    // document with ordinary items alone. A due date counted back from it lies far in the past,
    // and the plan then raises the date of the rest to today.
    return d.isValid() ? d : QDate(1899, 12, 30);
}

// The payments booked on the document and the payment plan. T is the
// document total in cents.
void zahlungsZeilen(Koerper& k, clsRechnung& kopf, qint32 idRechnung, qint64 T)
{
    std::vector<DetailZeile>& z = k.z;
    const QString w = Prog().Waehrungstext;
    const bool mitZahlungen = an(AktuelleDruckoptionen().Zahlung);
    // Payments are added up only while they are listed. With the option off this stays 0, and the
    // plan below is worked out on the full total.
    qint64 S = 0;
    if (mitZahlungen) {
        kopf.ZahlungenAuflisten(idRechnung);
        const std::vector<ZahlungsListenEintrag>& liste = ZahlungsListe();
        // A first entry with payment number 0 is treated as no payments, so neither the heading
        // nor a sum is printed.
        if (!liste.empty() && liste.front().IdZahlung != 0) {
            z.emplace_back();
            zahlzeile(z, QStringLiteral("Zahlungen:"));
            for (const ZahlungsListenEintrag& e : liste) {
                QString titel;
                // The room is named only if the document has several stays and the payment belongs
                // to a room; otherwise the payment type alone is the title.
                if (k.resAnzahl > 1 && !e.Neuenummer.isEmpty()) {
                    titel = k.caption + QStringLiteral(": ") + e.Neuenummer;
                    if (!e.Zahlart.isEmpty())
                        titel += QStringLiteral(" (") + e.Zahlart + QLatin1Char(')');
                } else {
                    titel = e.Zahlart;
                }
                zahlzeile(z, titel,
                          w + QLatin1Char(' ') + germanNumber(e.Betrag, 2, true) + QStringLiteral(" am ") +
                              datumText(e.ZahlDatum));
                S += money::cents(e.Betrag);
            }
            if (liste.size() > 1)
                zahlzeile(z, QStringLiteral("Summe Zahlungen:"), w + QLatin1Char(' ') + germanNumber(S / 100.0, 2, true));
            // A document with a deposit plan leaves this line out, because the plan that follows
            // states what is still due.
            if (kopf.RechAnzahlung != QLatin1String("Y") && T - S != 0)
                zahlzeile(z, QStringLiteral("noch zu zahlen:"),
                          w + QLatin1Char(' ') + germanNumber((T - S) / 100.0, 2, true));
        }
    }

    // No plan is printed without the deposit flag or when the payments match the total exactly.
    if (kopf.RechAnzahlung != QLatin1String("Y") || T == S)
        return;
    const QString bezug = kopf.BezugZahlungsziel;
    // "Geteilt" counts the deposit from the invoice date and the rest from the arrival.
    // "Rechnungsdatum" counts both from the invoice date, and any other value counts both from the
    // arrival.
    const bool abRechnung = bezug == QLatin1String("Geteilt") || bezug == QLatin1String("Rechnungsdatum");
    const double q = abRechnung ? kopf.AnzProzentnR : kopf.AnzProzentvR;
    // A total of 400.00 with 30 percent gives a deposit of 120.00 and a rest of 280.00. Taking the
    // rest as a difference makes the two add up to the total whatever the rounding.
    qint64 D = money::cents(T / 100.0 * q / 100.0);
    qint64 R = T - D;
    QString dText = germanNumber(D / 100.0, 2, true);
    if (mitZahlungen) {
        // Payments are set against the deposit first. With 50.00 paid of 120.00, 70.00 of it stays
        // due and the rest is unchanged; with 150.00 paid the deposit becomes -30.00, which the
        // steps below treat as overpaid.
        D -= S;
        dText = germanNumber(D / 100.0, 2, false);
    }
    const std::size_t c = z.size() - 1;
    // Four records are added: an empty one as a gap, the heading, the deposit and the rest. The
    // deposit's record stays empty if nothing of it is due.
    z.resize(c + 5);
    z[c + 2].Zeilenart = QStringLiteral("A");
    z[c + 2].Artikel = QStringLiteral("Bitte zahlen Sie die Rechnungssumme wie folgt:");
    const QDate anreise = oderNulldatum(k.ersteAnreise);
    const QDate DD = abRechnung ? kopf.RechDatum.addDays(kopf.AnzahlungnR) : anreise.addDays(-kopf.AnzahlungvR);
    if (D > 0) {
        z[c + 3].Zeilenart = QStringLiteral("A");
        z[c + 3].Artikel = QStringLiteral("Anzahlung:   ");
        z[c + 3].BelegtVon = w + QStringLiteral("  ") + germanNumber(D / 100.0, 2, false) + QStringLiteral(" bis zum ") +
            datumText(DD);
    }
    DetailZeile& rest = z[c + 4];
    rest.Zeilenart = QStringLiteral("A");
    rest.Artikel = D > 0 ? QStringLiteral("Restzahlung: ") : D < 0 ? QStringLiteral("Restsumme: ") : QStringLiteral("Gesamtsumme: ");
    // Once more than the deposit has been paid, the surplus reduces the rest: 400.00 less 150.00
    // leaves 250.00.
    if (D < 0)
        R = T - S;
    const QDate heute = Heute();
    QDate RD;
    if (bezug == QLatin1String("Rechnungsdatum")) {
        RD = kopf.RechDatum.addDays(kopf.ZahlungsZielnR);
    } else {
        RD = anreise.addDays(-kopf.ZahlungszielvR);
        // A due date counted from the arrival is never earlier than today. When it is raised to
        // today, the next condition turns the plan into one payment.
        if (RD <= heute)
            RD = heute;
    }
    rest.BelegtVon = w + QStringLiteral("  ") + germanNumber(R / 100.0, 2, true) + QStringLiteral(" bis zum ") + datumText(RD);
    // Two instalments make no sense when the rest is due no later than the deposit, or is due
    // already. The deposit's record then takes everything unpaid, and the record of the rest is
    // emptied.
    if (RD <= DD || RD <= heute) {
        DetailZeile& eine = z[c + 3];
        eine = DetailZeile{};
        eine.Zeilenart = QStringLiteral("A");
        eine.Artikel = S == 0 ? QStringLiteral("Gesamtzahlung") : QStringLiteral("Restzahlung");
        eine.BelegtVon = w + QStringLiteral("  ") + germanNumber((T - S) / 100.0, 2, true) +
            (RD >= heute ? QStringLiteral(" sofort") : QStringLiteral(" bis zum ") + datumText(RD));
        z[c + 4] = DetailZeile{};
    } else if (DD <= heute && D > 0) {
        // The deposit's date has passed but the rest is not yet due, so the plan stays in two
        // parts and the deposit is asked for at once.
        z[c + 3].BelegtVon = w + QStringLiteral("  ") + dText + QStringLiteral(" sofort");
    }
}

} // namespace

// Builds the body in the shared records and returns the stays' own document numbers. Errors do not
// reach the caller: they are reported, and Fehlgeschlagen must be checked, since the list gathered
// up to then is returned all the same.
QString clsRechnungDetail::Reservierungsdetail(qint32 idRechnung)
{
    Fehlgeschlagen = false;
    std::vector<DetailZeile>& zeilen = DetailZeilen();
    Koerper k(zeilen, false);
    try {
        k.zeilenLesen(idRechnung);

        clsRechnung& kopf = RechnungGlobal();
        // The discount, the payment terms and the invoice date are read from this object further
        // down, so it has to be filled for the document before the totals are made.
        kopf.RechnungsdatumZahlartFinden(idRechnung);
        const Belegsummen s = summenZeilen(k, kopf);

        RechnungsKopf& editor = Rechnungskopf();
        editor.txtMWST = germanNumber(s.MwStGesamt, 2, false);
        editor.txtBrutto = germanNumber(s.Gesamt, 2, false);
        editor.txtNetto = germanNumber(s.Gesamt - s.MwStGesamt, 2, true);

        // The gross amount is stored before settling is offered, because clsRechnungAbrechnen
        // works out the open rest from the stored amount.
        Arbeitsdatenbank().execute(QStringLiteral("UPDATE tbRechnungen SET BetragBrutto = ? WHERE ReNummer = ?"),
                                   {s.Gesamt, idRechnung});
        QCoreApplication::processEvents();

        // Settling comes before the payment lines are built, so a payment booked at this point is
        // already in the list the body prints.
        if (NachDruckBezahlen() && DruckIstRechnung()) {
            AbrechnenAufruf aufruf;
            aufruf.idRechnung = idRechnung;
            aufruf.dblSummeVergl = s.Gesamt;
            aufruf.IDBelegung = qint32(Val(editor.txtIDBelegung));
            PlanFenster().Abrechnen(aufruf);
        }
        QCoreApplication::processEvents();

        zahlungsZeilen(k, kopf, idRechnung, money::cents(s.Gesamt));

        kopf.RechBrutto = s.Gesamt;
        kopf.RechMWST = s.MwStGesamt;

        // The files are written last, when the records are complete. A False from the writer is
        // reported through the flag without an exception.
        Fehlgeschlagen = !ReDetailDateienSchreiben(zeilen, ReDetailOptionenAktuell(k.caption));
    } catch (const std::exception& e) {
        // The gross amount may have been stored by now and is not taken back. The shared records
        // may be filled in part, so they are not a usable body after a failure.
        Fehlgeschlagen = true;
        FehlerMelden(e);
    }
    if (k.ergebnis.endsWith(QLatin1String(", ")))
        k.ergebnis.chop(2);
    // This also runs after an error, as the handler above does not pass it on. The rate object is
    // dropped, and the next body does not start from the rate found last here.
    Prog().MWSTGlobal.reset();
    return k.ergebnis;
}

// Gives the same totals as the printed body without touching the shared records, the editor or the
// stored amount. Leaving out the season split changes nothing, since parts are printed only if
// they add up to the stay's price. Errors go to the caller here.
Belegsummen BelegSummen(qint32 idRechnung)
{
    std::vector<DetailZeile> zeilen;
    Koerper k(zeilen, true);
    k.zeilenLesen(idRechnung);
    // The header is read into a copy, so the document the user has open in RechnungGlobal() keeps
    // its values.
    clsRechnung kopf(RechnungGlobal());
    kopf.RechnungsdatumZahlartFinden(idRechnung);
    return SummenRechnen(summenzeilen(zeilen, zeilen.size() - 1), rabattVon(kopf));
}

} // namespace kv
