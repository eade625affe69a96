/*
 * Fills the address object with what a printed invoice document needs. One joined query reads the
 * invoice head together with its billing address, and the columns are then copied into the
 * members. The billing address is an inner join, so without it there is no row and the result is
 * false; country table and card kind are left joins and may be absent. Values a letter needs are
 * fetched last and throw when blank.
 */
#include "invoices/clsADresse.h"

#include "addresses/Anrede.h"
#include "common/Programm.h"
#include "platform/GermanFormat.h"
#include "platform/db/Database.h"

namespace kv {

namespace {

// A card number as a printed document may show it: only its last four
// digits, the rest masked. A document data file lies in the program folder
// and a letter leaves the house, so the whole number never goes there.
QString KartennummerMaskiert(const QString& nummer)
{
    QString ziffern;
    for (const QChar c : nummer)
        if (c.isDigit())
            ziffern += c;
    if (ziffern.isEmpty())
        return QString();
    // Separators were dropped above, so "1234 5678-9012" gives "**** 9012".
    return QStringLiteral("**** ") + ziffern.right(4);
}

} // namespace

bool clsADresse::Adressdaten(qint32 idRechnung)
{
    // The assignment below discards everything a previous call left behind, so no value of another
    // invoice can remain. Suchname does not come from the query and is carried across the reset.
    const QString gesucht = Suchname;
    *this = clsADresse();
    Suchname = gesucht;

    const db::Recordset r = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT tbRechnungen.ReNummer, tbRechnungen.Renummer_eigen, tbRechnungen.DatumRe, "
                       "tbRechnungen.Zahlart, Address.Country, ") + AnredeAusdruck() + QStringLiteral(" AS Anrede, "
                       "Address.ID, Address.FirstName, "
                       "Address.LastName, Address.CompanyName, Address.Address, Address.PostalCode, Address.City, "
                       "tbLänder.Länder, Address.Email, Address.KKNummer, Address.KKGültigBis, Address.BemerkAdr, "
                       "Address.[Tele-Fax] AS FAX, Address.PLZPostfach, Address.Postfach, tbKreditkarte.Kreditkarte, "
                       "Address.Adressnummer, tbRechnungen.Re_TEXT1, tbRechnungen.BezahltDatumRe "
                       "FROM ((tbRechnungen INNER JOIN Address ON tbRechnungen.IDAdresseRe = Address.ID) "
                       "LEFT JOIN tbLänder ON Address.IDLand = tbLänder.ID) "
                       "LEFT JOIN tbKreditkarte ON Address.IDKreditkarte = tbKreditkarte.IDKreditkarte "
                       "WHERE tbRechnungen.ReNummer = ?"),
        {idRechnung});
    if (r.eof())
        return false;
    auto text = [&r](const char* feld) { return r.field(QString::fromUtf8(feld)).toString(); };
    // The values a letter cannot do without.
    auto pflicht = [&](const char* feld, const QString& was) {
        // NULL and blank text both count as missing. The optional members are already assigned
        // when this throws, so a caller that catches the error holds a partly filled object.
        const db::Field f = r.field(QString::fromUtf8(feld));
        if (f.isNull() || f.toString().trimmed().isEmpty())
            throw db::DbError(db::ErrorKind::Other,
                              QStringLiteral("%1 des Belegs %2 fehlt.").arg(was).arg(idRechnung), 0, 94);
        return f;
    };

    // An address without a number of its own is printed with its record ID.
    const QString nummer = text("Adressnummer");
    AdressNummer = nummer.isEmpty() ? text("ID") : nummer;
    Anrede = text("Anrede");
    EMAIL = text("Email");
    FAX = text("FAX");
    GueltigBIS = germanDate(r.field(QStringLiteral("KKGültigBis")).toDate());
    KKNummer = KartennummerMaskiert(text("KKNummer"));
    Kreditkarte = text("Kreditkarte");
    Name2 = text("CompanyName");
    Ort = text("City");
    PLZ = text("PostalCode");
    PLZPostfach = text("PLZPostfach");
    Postfach = text("Postfach");
    Strasse = text("Address");
    Vorname = text("FirstName");
    Zahlart = text("Zahlart");
    BezahltAm = germanDate(r.field(QStringLiteral("BezahltDatumRe")).toDate());
    Bemerkungen = text("BemerkAdr");
    RE_TEXT1 = text("Re_TEXT1");
    // The linked country table wins; the free text in Country serves only when the link gives
    // nothing.
    const QString land = text("Länder");
    Land = land.isEmpty() ? text("Country") : land;
    Nachname = pflicht("LastName", QStringLiteral("Der Nachname der Rechnungsadresse")).toString();
    Renummer_eigen = pflicht("Renummer_eigen", QStringLiteral("Die Belegnummer")).toString();
    RechnungsDatum = germanDate(pflicht("DatumRe", QStringLiteral("Das Datum")).toDate());
    RechnungsNummer = QString::number(r.field(QStringLiteral("ReNummer")).toLongLong());
    return true;
}

} // namespace kv
