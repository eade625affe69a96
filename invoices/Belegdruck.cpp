#include "invoices/Belegdruck.h"

#include "common/Druckoptionen.h"
#include "common/Programm.h"
#include "invoices/Belegdokument.h"
#include "invoices/clsRechnungDetail.h"
#include "invoices/cldWordSchnittstelle.h"
#include "platform/GermanFormat.h"
#include "platform/db/Database.h"

#include <QStringList>

#include <optional>
#include <stdexcept>

namespace kv {

namespace {

// Used both as the open state of a grid row and as the print option value.
const QString kNein = QStringLiteral("Nein");

// The whole trimmed text must be a number that fits: " 12 " gives 12, while "12a" and an empty
// text give no value.
std::optional<qint32> ganzeZahl(const QString& text)
{
    bool ok = false;
    const qint32 n = text.trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(n) : std::nullopt;
}

// The field name only serves the error message; the result is rounded to two decimals before it is
// stored.
double zahl(const QString& text, const char* feld)
{
    const std::optional<double> v = parseGermanNumber(text.trimmed());
    if (!v)
        throw std::invalid_argument(std::string("Kein Betrag in ") + feld + ": " + text.toStdString());
    return db::money::round2(*v);
}

} // namespace

std::vector<RechnungsPosition> PositionenSammeln(const std::vector<Belegzeile>& zeilen, const QString& Adresse)
{
    std::vector<RechnungsPosition> p;
    for (const Belegzeile& z : zeilen) {
        if (z.Adresse != Adresse || z.Abgerechnet != kNein)
            continue;
        const std::optional<qint32> id = ganzeZahl(z.ID);
        if (!id)
            continue;
        // Only "B" fills the first ID; any other kind lands in the second, so exactly one of the
        // two is taken from the row.
        if (z.Art == QStringLiteral("B"))
            p.push_back({*id, 0});
        else
            p.push_back({0, *id});
    }
    return p;
}

QString BelegungenAusZeilen(const std::vector<Belegzeile>& zeilen,
                            const std::function<qint32(qint32 IDPosten)>& belegungVonPosten)
{
    QStringList l;
    QString adresse;
    bool erste = true;
    for (const Belegzeile& z : zeilen) {
        if (z.Abgerechnet != kNein)
            continue;
        // The first open row fixes the address even if its own ID turns out unreadable and the row
        // is skipped below.
        if (erste) {
            adresse = z.Adresse;
            erste = false;
        }
        if (z.Adresse != adresse)
            continue;
        const std::optional<qint32> id = ganzeZahl(z.ID);
        if (!id)
            continue;
        // Repeats are kept: a "B" row with ID 7 followed by an item that belongs to stay 7 gives
        // "7,7".
        l << QString::number(z.Art == QStringLiteral("B") ? *id : belegungVonPosten(*id));
    }
    return l.isEmpty() ? QStringLiteral("0") : l.join(u',');
}

void DruckoptionenUebernehmen(const QString& art, bool FruehstueckUnterdruecken)
{
    const QString a = art == QStringLiteral("A") || art == QStringLiteral("B") ? art : QStringLiteral("R");
    AktuelleDruckoptionenSetzen(a);
    // Must follow the copy above, which would otherwise bring the kind's own breakfast setting
    // back.
    if (FruehstueckUnterdruecken)
        AktuelleDruckoptionen().TextMitFruehstueck = kNein;
}

void BelegsummenSpeichern(qint32 ReNummer, const Belegsummentexte& t)
{
    // Both totals are parsed before the first statement runs, so an unreadable one leaves the
    // stored document untouched.
    const double mwst = zahl(t.MWST, "txtMWST");
    const double brutto = zahl(t.Brutto, "txtBrutto");
    db::Database& d = Arbeitsdatenbank();
    if (t.Rabatt.trimmed().isEmpty() || t.RabattBetrag.trimmed().isEmpty()) {
        d.execute(QStringLiteral("UPDATE tbRechnungen SET BetragMWST = ?, BetragBrutto = ? WHERE ReNummer = ?"),
                  {mwst, brutto, ReNummer});
        return;
    }
    const double wert = zahl(t.RabattBetrag, "cboRabatt_betrag");
    const bool skonto = t.RabattText.toLower() == QStringLiteral("skonto");
    // Skonto_Proz is the fallback. Kind "Betrag" with label "Rabatt" selects Rabatt_Betrag,
    // "Prozent" with "Rabatt" selects Rabatt_Proz, and either kind with the label "SKONTO" stays
    // here, because the label is compared in lower case.
    QString feld = QStringLiteral("Skonto_Proz");
    if (t.Rabatt.contains(QLatin1String("Betrag"), Qt::CaseInsensitive) && !skonto)
        feld = QStringLiteral("Rabatt_Betrag");
    else if (t.Rabatt == QStringLiteral("Prozent") && !skonto)
        feld = QStringLiteral("Rabatt_Proz");
    // The column name is one of three fixed names, never typed text.
    d.execute(QStringLiteral("UPDATE tbRechnungen SET BetragMWST = ?, BetragBrutto = ?, %1 = ?, "
                             "Rabatt_Bezeichnung = ? WHERE ReNummer = ?")
                  .arg(feld),
              {mwst, brutto, wert, t.RabattText, ReNummer});
}

bool BelegzeilenVerschwunden(qint32 ReNummer)
{
    // The left joins keep link rows without a partner, and a row counts only if both partners are
    // missing; one surviving item or reservation is enough for it to pass.
    return Arbeitsdatenbank()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen_zu_Posten z "
                                      "LEFT JOIN tbRePosten p ON z.IDPostenRe = p.IDRePosten "
                                      "LEFT JOIN tblBelegung b ON z.IDBelegung = b.ID "
                                      "WHERE z.IDRechnung = ? AND p.IDRePosten IS NULL AND b.ID IS NULL"),
                       {ReNummer})
               .toLongLong() > 0;
}

std::vector<Belegausgabeaufruf>& Belegausgabeaufrufe()
{
    static std::vector<Belegausgabeaufruf> a;
    return a;
}

Belegausgabe& BelegAusgabe()
{
    // Built once on the first call and returned by reference, so a replaced function stays in
    // force for later callers.
    static Belegausgabe b = [] {
        Belegausgabe s;
        s.DruckenRechnung = [](bool KeineRechnung, bool Angebot, qint32 idRechnung) {
            // Recorded before the body is built, so the call stays listed even if building it
            // throws.
            Belegausgabeaufrufe().push_back({QStringLiteral("Daten"), idRechnung, KeineRechnung, Angebot});
            clsRechnungDetail().Reservierungsdetail(idRechnung);
            return true;
        };
        s.Zeigen = [](const QString& Hauptdokument, qint32 idRechnung, qint32) {
            Belegausgabeaufrufe().push_back({Hauptdokument, idRechnung, false, false});
        };
        return s;
    }();
    return b;
}

void BelegausgabeEinrichten()
{
    Belegausgabe& b = BelegAusgabe();
    b.DruckenRechnung = [](bool KeineRechnung, bool Angebot, qint32 idRechnung) {
        return cldWordSchnittstelle().DruckenRechnung(KeineRechnung, Angebot, idRechnung);
    };
    // The name is matched against the two other kinds and anything else is shown as an invoice.
    // The short key is looked up at this moment, from the reservation and not from the invoice ID.
    b.Zeigen = [](const QString& Hauptdokument, qint32, qint32 IDBelegung) {
        const Belegart art = Hauptdokument == kBestaetigungDoc ? Belegart::Bestaetigung
                             : Hauptdokument == kAngebotDoc    ? Belegart::Angebot
                                                               : Belegart::Rechnung;
        // A failure has shown its message already; the stored document stays.
        BelegdokumentZeigen(art, ReservierungsKuerzel(IDBelegung));
    };
}

} // namespace kv
