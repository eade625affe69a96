/*
 * Loads the print options from tblParameter into the map Prog().Druckoptionen, keyed by kind
 * letter and then by option name, and hands one kind's texts on through a single shared record.
 * The option table drives the load, one row per option and kind. Filling the shared record reads
 * memory only, so the load has to come first; without it every option comes out as "Nein".
 */
#include "common/Druckoptionen.h"

#include "common/Programm.h"
#include "platform/db/Database.h"

#include <optional>

namespace kv {

// The option names recur as literals in AktuelleDruckoptionenSetzen, and the loader looks for
// "Zahlung" by name. A name changed only here makes the copied option "Nein" without any error.
const QList<DruckoptionVorgabe>& DruckoptionenListe()
{
    static const QList<DruckoptionVorgabe> liste = {
        {QStringLiteral("MitGästezahl"), QStringLiteral("ABR"), QStringLiteral("Ja")},
        {QStringLiteral("Gastname"), QStringLiteral("ABR"), QStringLiteral("Ja")},
        {QStringLiteral("Blockbez"), QStringLiteral("BR"), QStringLiteral("Nein")},
        {QStringLiteral("Zwischen"), QStringLiteral("ABR"), QStringLiteral("Ja")},
        {QStringLiteral("Zimmerbemerkung"), QStringLiteral("ABR"), QStringLiteral("Ja")},
        {QStringLiteral("TextMitFrühstück"), QStringLiteral("ABR"), QStringLiteral("Ja")},
        {QStringLiteral("Saisonaufteilung"), QStringLiteral("ABR"), QStringLiteral("Ja")},
        {QStringLiteral("TextZimmerNummer"), QStringLiteral("ABR"), QStringLiteral("Ja")},
        {QStringLiteral("Artikel_Bemerkung"), QStringLiteral("ABR"), QStringLiteral("Ja")},
        {QStringLiteral("Keine_MWST"), QStringLiteral("AB"), QStringLiteral("Ja")},
        {QStringLiteral("Zahlung"), QStringLiteral("BR"), QStringLiteral("Ja")},
        {QStringLiteral("DatumZusatzposten"), QStringLiteral("ABR"), QStringLiteral("Ja")},
    };
    return liste;
}

namespace {

// F1 of a settings row as stored, nullopt when the row is missing. An F1
// that is Null cannot be taken as text: that fails the load.
std::optional<QString> zeileLesen(db::Database& datenbank, const QString& satz)
{
    const db::Recordset rs = datenbank.openRecordset(
        QStringLiteral("SELECT Satz, F1 FROM tblParameter WHERE Satz = ?"), {satz});
    if (rs.eof())
        return std::nullopt;
    const db::Field f1 = rs.field(QStringLiteral("F1"));
    if (f1.isNull())
        throw db::DbError(db::ErrorKind::Other,
                          QStringLiteral("Unzulässige Verwendung von Null (Einstellung '%1')")
                              .arg(satz));
    return f1.toString();
}

// The stored key is name plus letter: "Zahlung" with kinds "BR" reads "ZahlungB" and "ZahlungR",
// and kind "A" gets no entry. The default replaces a missing row only; an empty F1 stays empty and
// so counts as off.
void optionLaden(db::Database& datenbank, const DruckoptionVorgabe& o)
{
    for (const QChar art : o.arten) {
        const std::optional<QString> wert = zeileLesen(datenbank, o.option + art);
        Prog().Druckoptionen[QString(art)][o.option] = wert.value_or(o.vorgabe);
    }
}

} // namespace

void DokumentEinstellungenLaden()
{
    db::Database& datenbank = *Prog().DBBelegung;
    const QList<DruckoptionVorgabe>& liste = DruckoptionenListe();
    // The night words are read between 'Keine_MWST' and 'Zahlung'.
    for (const DruckoptionVorgabe& o : liste) {
        // The night words hang on this one entry: without "Zahlung" in the list they would never
        // be read.
        if (o.option == QLatin1String("Zahlung")) {
            Prog().WortUebernachtung = zeileLesen(datenbank, QStringLiteral("TextÜbernachtung"))
                                           .value_or(QStringLiteral("Übernachtung"));
            Prog().WortUebernachtungen =
                zeileLesen(datenbank, QStringLiteral("TextÜbernachtungMZ"))
                    .value_or(QStringLiteral("Übernachtungen"));
            // Also set here so that the shared record has the words before a kind is first copied
            // in.
            AktuelleDruckoptionen().WortUebernachtung = Prog().WortUebernachtung;
            AktuelleDruckoptionen().WortUebernachtungen = Prog().WortUebernachtungen;
        }
        optionLaden(datenbank, o);
    }

    // Read directly because zeileLesen throws on a Null F1, while here Null means "Nein".
    const db::Recordset rs = datenbank.openRecordset(
        QStringLiteral("SELECT Satz, F1 FROM tblParameter WHERE Satz = ?"),
        {QStringLiteral("RechnungAnzahlung")});
    if (!rs.eof()) {
        const db::Field f1 = rs.field(QStringLiteral("F1"));
        // Exactly "Ja" (letter case counts) switches it on.
        Prog().RechnungAnzahlungVorgabe = !f1.isNull() && f1.toString() == QLatin1String("Ja")
            ? QStringLiteral("Ja")
            : QStringLiteral("Nein");
    }
}

Druckoptionensatz& AktuelleDruckoptionen()
{
    static Druckoptionensatz satz;
    return satz;
}

// Assigns every field of the record, so nothing of the previous document's kind carries over. An
// unknown kind yields an empty map and thus "Nein" throughout.
void AktuelleDruckoptionenSetzen(const QString& art)
{
    const QMap<QString, QString> werte = Prog().Druckoptionen.value(art);
    const auto wert = [&](const char* option) {
        // The keys contain umlauts, so the literal must be decoded as UTF-8; otherwise
        // "MitGästezahl" would miss its entry and fall back to "Nein".
        return werte.value(QString::fromUtf8(option), QStringLiteral("Nein"));
    };
    Druckoptionensatz& o = AktuelleDruckoptionen();
    o.MitGaestezahl = wert("MitGästezahl");
    o.Zimmerbemerkung = wert("Zimmerbemerkung");
    o.Zwischen = wert("Zwischen");
    o.Gastname = wert("Gastname");
    o.TextMitFruehstueck = wert("TextMitFrühstück");
    o.Saisonaufteilung = wert("Saisonaufteilung");
    o.Artikel_Bemerkung = wert("Artikel_Bemerkung");
    o.Keine_MWST = wert("Keine_MWST");
    o.WortUebernachtung = Prog().WortUebernachtung;
    o.WortUebernachtungen = Prog().WortUebernachtungen;
    o.TextZimmerNummer = wert("TextZimmerNummer");
    o.Zahlung = wert("Zahlung");
    o.DatumZusatzposten = wert("DatumZusatzposten");
    o.Blockbez = wert("Blockbez");
}

// Callers read and assign through the reference; a value set stays until it is assigned again.
bool& DruckIstRechnung()
{
    static bool wert = false;
    return wert;
}

bool& NachDruckBezahlen()
{
    static bool wert = false;
    return wert;
}

bool DruckoptionAn(const QString& art, const QString& option)
{
    // Looks in the loaded map, not in the shared record, so it does not depend on which kind was
    // copied last. A missing entry gives an empty text and is not inserted; "ja" counts as off.
    return Prog().Druckoptionen.value(art).value(option) == QLatin1String("Ja");
}

} // namespace kv
