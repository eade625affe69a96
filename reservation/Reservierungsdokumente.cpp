/*
 * Builds the merge data source for a reservation's offer, registration form or confirmation: a
 * header line and one record, fields separated by semicolons. The caller prepares the Zusatzposten
 * first, where PostenOhneDialog starts from emptied items and so belongs before WaehrungSetzen.
 * ReservierungsDatenquelle then joins these with the stored reservation, the sender's text blocks
 * and the payments received. The small functions around it supply the document names, the data
 * source path and the texts for documents already saved. Header and record match by position
 * alone, so they must change together.
 */
#include "reservation/Reservierungsdokumente.h"

#include "addresses/Anrede.h"
#include "common/Einstellungswerte.h"
#include "common/Programm.h"
#include "invoices/clsAbsender.h"
#include "invoices/clsRechnung.h"
#include "invoices/Beleglisten.h"
#include "platform/GermanFormat.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"
#include "platform/word/MergeData.h"

#include <QDir>

namespace kv {

namespace {

// A number field as plain digits; empty without a value.
QString Ziffern(const db::Field& f)
{
    // Null gives an empty field, while a stored 0 still goes through mergeWhole as a number.
    return f.isNull() ? QString() : mergeWhole(f.toLongLong());
}

// Null stays a third state, because Verpflegungstext treats a meal without a value as neither
// booked nor declined.
std::optional<bool> JaNein(const db::Field& f)
{
    if (f.isNull())
        return std::nullopt;
    return f.toBool();
}

// The content of a text block; empty when it is missing.
QString Textbaustein(const QString& name)
{
    // A missing block is no error: the document is still made, with that field left empty.
    const auto z = TextbausteinZeile(Arbeitsdatenbank(), name);
    return z ? z->field(QStringLiteral("Inhalt")).toString() : QString();
}

} // namespace

QString DokumentArtText(Reservierungsdokument art)
{
    // Bestaetigung leaves the switch and takes the return at the end, as would any value outside
    // the three names. The texts begin with their own backslash, so a folder put in front must not
    // end with one.
    switch (art) {
    case Reservierungsdokument::Angebot:
        return QStringLiteral("\\Angebot.doc");
    case Reservierungsdokument::Anmeldung:
        return QStringLiteral("\\Anmeldung.doc");
    case Reservierungsdokument::Bestaetigung:
        break;
    }
    return QStringLiteral("\\ResBestätigung.doc");
}

QString DatenquellenPfad(Reservierungsdokument art)
{
    // Only the offer has a data source of its own; registration form and confirmation share
    // Best.doc, so its content belongs to whichever of the two was written last.
    return QDir(programFolder()).filePath(art == Reservierungsdokument::Angebot ? QStringLiteral("angeb.doc")
                                                                                 : QStringLiteral("Best.doc"));
}

QString DatenquellenKopf()
{
    // 64 names: the first 62 pair with the list werte in ReservierungsDatenquelle, the last two
    // with the payment dates and sums appended after it. The spelling is what the documents' merge
    // fields refer to.
    return QStringLiteral(
        "Anrede;Zimmernummer;VorName;Nachname;Name2;Firma;Strasse;Ort;PLZ;Land;Telefon;FAX;Email;Beginn;Ende;"
        "Kuerzel;BelegungsArt;Bemerkungen;GesamtPreis;PreisProNacht;AnzahlUebernachtungen;TEXT5;BAnk;TEXT1;"
        "TEXT2;TEXT3;Getraenke;GetraenkeText;MiniBar;MiniBarTExt;Restaurant;RestaurantText;Sonstiges;"
        "SonstigesText;TelefonBetrag;TelefonText;TelefonAbs;FaxAbs;EmailAbs;InternetAbs;Druckanzahl;GesamtDM;"
        "GesamtEuro;MWSTDM;MWSTEuro;PLZAbs;Waehrung;Einheiten;Vorschau;AnzahlGäste;MitAbsender;AktDatum;"
        "Frühstück;Zimmerbemerkung;NettoBEtragDM;NettobetragEUro;Zahlart;BuchungsNummer;Kinder;Datum;Anz_Erw;"
        "Verpflegung;ZahlDatum;ZahlSumme");
}

QString Verpflegungstext(std::optional<bool> Fruehstueck, std::optional<bool> Mittag,
                         std::optional<bool> Abendessen, bool Anmeldung)
{
    // Breakfast without a value counts as not booked, unlike the other two meals below.
    const bool f = Fruehstueck.value_or(false);
    // A rule that tests a field for true or false fails when it has no value.
    const bool mWahr = Mittag.has_value() && *Mittag;
    // Null makes both the Wahr and the Falsch flag false. With breakfast, lunch Null and dinner
    // true, no combination matches and the text is " mit Frühstück"; without breakfast it stays
    // empty.
    const bool mFalsch = Mittag.has_value() && !*Mittag;
    const bool aWahr = Abendessen.has_value() && *Abendessen;
    const bool aFalsch = Abendessen.has_value() && !*Abendessen;
    QString t;
    if (f) {
        if (mWahr && aFalsch)
            t = QStringLiteral(" mit Frühstück und Mittagessen");
        else if (mWahr && aWahr)
            t = QStringLiteral(" mit Vollpension");
        else if (mFalsch && aWahr)
            t = QStringLiteral(" mit Halbpension");
        else
            t = QStringLiteral(" mit Frühstück");
    } else {
        // There is no final else here: with no meal booked the text stays empty.
        if (mWahr && aFalsch)
            t = QStringLiteral(" mit Mittagessen");
        else if (mWahr && aWahr)
            t = QStringLiteral(" mit Mittag- und Abendessen");
        else if (mFalsch && aWahr)
            t = QStringLiteral(" mit Abendessen");
    }
    // The registration form takes the meals without the preposition, the leading blank stays: "
    // mit Halbpension" becomes " Halbpension". The removal is case-sensitive, so " mit
    // Mittagessen" loses only its first word and gives " Mittagessen".
    if (Anmeldung)
        t.remove(QStringLiteral(" mit"));
    return t;
}

bool AbsenderDruckenLesen()
{
    return MitAbsenderLesen();
}

void PostenOhneDialog(Zusatzposten& z, const QString& Preis, double MwStSatz, int Druckanzahl)
{
    // Emptied first, so that nothing entered for an earlier document is carried over; the print
    // count is set after it for the same reason of order.
    ZusatzpostenLeeren(z);
    z.AnzahlAusdruck = Druckanzahl;
    // A price text that cannot be read counts as 0, so the sums are still formed.
    ZusatzpostenSummen(z, parseGermanNumber(Preis).value_or(0.0), MwStSatz);
}

void WaehrungSetzen(Zusatzposten& z, const QString& Preisrahmen, const QString& Waehrungstext)
{
    // Without "DM" in the text, in either letter case, the Euro pair is emptied; the net Euro
    // amount formed from it later is then empty too.
    if (!Preisrahmen.contains(QStringLiteral("DM"), Qt::CaseInsensitive)) {
        z.GesamtEuro.clear();
        z.MWSTEuro.clear();
    }
    z.Waehrung = Waehrungstext;
}

QString ReservierungsDatenquelle(qint32 IDBelegung, const Zusatzposten& z, const DokumentAngaben& a)
{
    // All joins are inner: the reservation needs its guest, its room and its booking kind, or no
    // row comes back and the error below is thrown. The fields are read by position, 0 for the
    // salutation up to 27 for Anz_Kinder, so a new column goes at the end.
    db::Recordset r = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT ") + AnredeAusdruck() +
            QStringLiteral(
            ", tbZimmernummern.NeueNummer, Address.FirstName, Address.LastName, "
            "Address.CompanyName, Address.Address, Address.City, Address.PostalCode, Address.Country, "
            "Address.Phone, Address.[Tele-Fax], Address.EMAIL, tblBelegung.Von, tblBelegung.Bis, "
            "tblBelegung.Kürzel, tbBelegArten.BelegungsArt, tblBelegung.Info, tblBelegung.Preis, "
            "tblBelegung.PreisProNacht, tblBelegung.AnzahlÜbernachtungen, tblBelegung.AnzahlGäste, "
            "tblBelegung.Frühstück, tblBelegung.Mittag, tblBelegung.Abendessen, tbZimmernummern.Bemerkungen, "
            "tblBelegung.Zahlart, tblBelegung.BelegNummer_eigen, tblBelegung.Anz_Kinder "
            "FROM ((tblBelegung INNER JOIN Address ON tblBelegung.GastID = Address.ID) "
            "INNER JOIN tbZimmernummern ON tblBelegung.Zimmernummer = tbZimmernummern.Zimmernummer) "
            "INNER JOIN tbBelegArten ON tblBelegung.Belegungsart = tbBelegArten.BelegungsID "
            "WHERE tblBelegung.ID = ?"),
        {IDBelegung});
    if (r.eof())
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Kein aktueller Datensatz."), 0, 3021);
    auto text = [&r](int i) { return r.field(i).toString(); };

    const bool anmeldung = a.art == Reservierungsdokument::Anmeldung;
    // The tax number has no field of its own in the header and therefore travels in BAnk, added
    // only when its block has content.
    QString bank = Textbaustein(QStringLiteral("Bank"));
    const QString steuer = Textbaustein(QStringLiteral("Steuernummer"));
    if (!steuer.isEmpty())
        bank += QStringLiteral(", Steuernummer: ") + steuer;

    const db::Field preis = r.field(17);
    const db::Field proNacht = r.field(18);
    // Also the base of Anz_Erw: 4 guests with 1 child give 3. Without a guest count that field
    // stays empty.
    const db::Field gaeste = r.field(20);
    const db::Field kinder = r.field(27);
    const db::Field fruehstueck = r.field(21);
    // Net is gross less tax: "119,00" and "19,00" give 100. An empty gross amount stays empty
    // instead of turning into a zero; an empty or unreadable tax counts as 0. Rounding comes after
    // the subtraction, to clear the remainder of the floating-point numbers.
    auto netto = [](const QString& brutto, const QString& mwst) {
        if (brutto.isEmpty())
            return QString();
        return germanNumber(db::money::round2(parseGermanNumber(brutto).value_or(0.0)
                                              - parseGermanNumber(mwst).value_or(0.0)));
    };

    // Must run before the loop: it fills the list for this reservation that ZahlungsListe then
    // returns.
    RechnungGlobal().ZahlungenAuflisten_Belegung(IDBelegung);
    QStringList daten, summen;
    for (const ZahlungsListenEintrag& e : ZahlungsListe()) {
        // A payment of zero cents is skipped for both lists at once, so the n-th date always
        // belongs to the n-th sum.
        if (db::money::cents(e.Betrag) == 0)
            continue;
        daten.append(germanDate(e.ZahlDatum));
        summen.append(germanNumber(e.Betrag));
    }

    // The day comes from the caller and not from the clock; it fills both AktDatum and Datum.
    const QString heute = germanDate(a.heute);
    // The values in the order of the header; the always quoted fields are
    // quoted here, every other one is checked by mergeValue below.
    const QStringList werte = {
        text(0), text(1), text(2), text(3), text(4), text(4), text(5), text(6), text(7), text(8), text(9),
        text(10), text(11),
        germanDate(r.field(12).toDate()), germanDate(r.field(13).toDate()),
        text(14), text(15),
        QString(), // 18, quoted below
        preis.isNull() || db::money::cents(preis.toDouble()) == 0 ? QString() : germanNumber(preis.toDouble()),
        // A stay priced as a whole (a season price, a lump sum) has no rate:
        // empty as the total price is, never "0,00" beside the real price.
        proNacht.isNull() || db::money::cents(proNacht.toDouble()) == 0 ? QString()
                                                                        : germanNumber(proNacht.toDouble()),
        Ziffern(r.field(19)),
        Textbaustein(QStringLiteral("Absender5")), bank, Textbaustein(QStringLiteral("Absender1")),
        Textbaustein(QStringLiteral("Absender2")), Textbaustein(QStringLiteral("Absender3")),
        z.GetraenkeBetrag, z.Getraenke, z.MiniBarBetrag, z.MiniBar, z.RestaurantBetrag, z.Restaurant,
        z.SonstigesBetrag, z.Sonstiges, z.TelefonBetrag, z.Telefon,
        Textbaustein(QStringLiteral("Telefon")), Textbaustein(QStringLiteral("FAX")),
        Textbaustein(QStringLiteral("EMAIL")), Textbaustein(QStringLiteral("Internet")),
        mergeWhole(z.AnzahlAusdruck), z.GesamtDM, z.GesamtEuro, z.MWSTDM, z.MWSTEuro,
        Textbaustein(QStringLiteral("PLZ")), z.Waehrung, a.Einheiten, mergeBool(a.Vorschau),
        Ziffern(gaeste), mergeBool(a.MitAbsender), heute,
        fruehstueck.isNull() ? QString() : mergeBool(fruehstueck.toBool()),
        QString(), // 54, quoted below
        netto(z.GesamtDM, z.MWSTDM), netto(z.GesamtEuro, z.MWSTEuro),
        text(25), text(26), Ziffern(kinder), heute,
        gaeste.isNull() ? QString() : QString::number(gaeste.toLongLong() - kinder.toLongLong()),
        Verpflegungstext(JaNein(fruehstueck), JaNein(r.field(22)), JaNein(r.field(23)), anmeldung),
    };
    // One value too many or too few would shift every field after it under a wrong name. The check
    // runs only in builds with assertions on and sees the count, not a swapped order.
    Q_ASSERT(werte.size() == 62);
    QStringList zeile;
    zeile.reserve(64);
    // i counts from 0, so 17 is the 18th field, Bemerkungen, and 53 the 54th, Zimmerbemerkung.
    // Their empty entries in werte only hold the place; the text is taken from the row here.
    for (int i = 0; i < werte.size(); ++i) {
        if (i == 17)
            zeile.append(mergeQuoted(text(16)));
        else if (i == 53)
            zeile.append(mergeQuoted(text(24)));
        else
            zeile.append(mergeValue(werte.at(i)));
    }
    // All payments share one record: two of them make two lines inside one quoted field, and the
    // sums below break at the same places. With no payments both fields are empty but still
    // present, which keeps the record at 64.
    zeile.append(mergeQuoted(daten.join(QStringLiteral("\r\n"))));
    zeile.append(mergeQuoted(summen.join(QStringLiteral("\r\n"))));
    return mergeLines({DatenquellenKopf(), zeile.join(u';')});
}

VorhandenesDokument VorhandenesAngebot()
{
    // Name first, message second, as in the two functions below. Both are plain texts, so the
    // compiler would not notice a swap.
    return {QStringLiteral("Angebote"),
            QStringLiteral("Auf diesem Computer ist kein Angebot mit dieser Kurzinfo gespeichert.")};
}

VorhandenesDokument VorhandeneBestaetigung()
{
    return {QStringLiteral("Bestätigungen"),
            QStringLiteral("Auf diesem Computer ist keine Reservierung mit dieser Kurzinfo gespeichert.")};
}

VorhandenesDokument VorhandeneRechnung()
{
    return {QStringLiteral("Rechnungen"),
            QStringLiteral("Auf diesem Computer ist keine Rechnung mit dieser Kurzinfo gespeichert.")};
}

} // namespace kv
