#include "common/Ladefunktionen.h"

#include "common/Einstellungsgrenzen.h"
#include "common/Einstellungswerte.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "platform/GermanFormat.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kv {

namespace {

// The numeric value of an amount in German form ("120,5", "1.234,50", "45").
std::optional<double> zahlAusText(const QString& text)
{
    return parseGermanNumber(text.trimmed());
}

[[noreturn]] void typFehler()
{
    throw db::DbError(db::ErrorKind::Other, QStringLiteral("Typen unverträglich"));
}

[[noreturn]] void nullFehler()
{
    throw db::DbError(db::ErrorKind::Other, QStringLiteral("Unzulässige Verwendung von Null"));
}

bool feldLeer(const db::Field& f)
{
    return f.isNull() || f.toString().isEmpty();
}

// A settings field as text; an empty (Null) field is a failure.
QString alsText(const db::Field& f)
{
    if (f.isNull())
        nullFehler();
    return f.toString();
}

// A settings field as a 16-bit whole number: a number text in German form,
// rounded to the nearest whole number (halves to even); anything else fails.
int alsGanzzahl(const db::Field& f)
{
    if (f.isNull())
        nullFehler();
    const std::optional<double> wert = zahlAusText(f.toString());
    if (!wert)
        typFehler();
    const double gerundet = std::nearbyint(*wert);
    if (gerundet < -32768.0 || gerundet > 32767.0)
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Überlauf"));
    return int(gerundet);
}

// A settings field read as a truth value: "true"/"false" in any letter case,
// or a number (non-zero is true).
bool alsWahrheitswert(const db::Field& f)
{
    const QString text = alsText(f).trimmed();
    // The truth words in English and German ("Wahr"/"Falsch": the settings
    // dialog writes the laundry row's options so).
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("wahr"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("falsch"), Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<double> wert = zahlAusText(text);
    if (!wert)
        typFehler();
    return *wert != 0.0;
}

} // namespace

void TarifeLaden()
{
    QStringList& liste = Prog().TarifListe;
    liste = QStringList{QString()};

    db::Recordset rs =
        Prog().DBBelegung->openRecordset(QStringLiteral("SELECT Tarif FROM tblTarife"));
    // The amounts are German number texts, which SQL cannot order by value:
    // convert and sort here. A text that is not a number fails the load.
    std::vector<double> werte;
    werte.reserve(std::size_t(rs.recordCount()));
    for (; !rs.eof(); rs.moveNext()) {
        const db::Field tarif = rs.field(0);
        const std::optional<double> wert =
            tarif.isNull() ? std::nullopt : zahlAusText(tarif.toString());
        if (!wert)
            throw db::DbError(db::ErrorKind::Other,
                              QStringLiteral("Datentypen in Kriterienausdruck unverträglich."));
        werte.push_back(*wert);
    }
    if (werte.empty())
        return;
    std::stable_sort(werte.begin(), werte.end());

    liste = QStringList(qsizetype(werte.size()), QString());
    qsizetype stelle = 0;
    for (double wert : werte) {
        if (wert == 0.0)
            continue;
        liste[stelle++] = germanNumber(wert, 2, true);
    }
}

void ResGroesseLesen()
{
    try {
        // The workspace keeps one connection per file for the whole run, so
        // the workstation store is not closed again here.
        db::DatabasePtr beispiel =
            db::Workspace::instance().openDatabase(Prog().PfadBeispielDB, databasePassword());
        const db::Recordset rs = beispiel->openRecordset(
            QStringLiteral("SELECT Satz, F1 FROM tblParameter WHERE Satz = ?"),
            {QStringLiteral("Res_Groesse")});
        Prog().ResGroesse =
            rs.eof() ? QStringLiteral("gross") : alsText(rs.field(QStringLiteral("F1")));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void WaescheEinstellungenLaden()
{
    Waescheeinstellungen& w = Prog().Waesche;
    try {
        db::Database& datenbank = *Prog().DBBelegung;
        const QString satz = QStringLiteral("Wäsche");
        const db::Recordset rs = datenbank.openRecordset(
            QStringLiteral("SELECT * FROM tblParameter WHERE Satz = ?"), {satz});
        if (rs.eof()) {
            ParameterZeileSicherstellen(datenbank, satz,
                                        {QStringLiteral("Wäsche 1"), QStringLiteral("7"), QStringLiteral("Wäsche 2"),
                                         QStringLiteral("3"), QStringLiteral("1")});
            // The first run shows what it stored, as every later start does.
            w.Waesche1Name = QStringLiteral("Wäsche 1");
            w.Waesche1Intervall = 7;
            w.Waesche2Name = QStringLiteral("Wäsche 2");
            w.Waesche2Intervall = 3;
            w.FruehstueckVorgabe = 1;
            w.MittagVorgabe = 0;
            w.AbendessenVorgabe = 0;
            w.RechteMaustaste = QStringLiteral("false");
            w.ZahlstatusAnzeigen = true;
            return;
        }
        auto feld = [&rs](const char* name) { return rs.field(QString::fromLatin1(name)); };
        // A value the load cannot use takes its default and is named once
        // at the end of the load.
        auto tage = [&](const char* name, const Einstellungsgrenze& g) {
            const db::Field f = feld(name);
            return ZahlOderVorgabe(g.Name(), g.Kleinste, g.Groesste, g.Vorgabe, [&] { return alsGanzzahl(f); });
        };
        auto mahlzeit = [&](const char* name, int vorgabe) {
            const db::Field f = feld(name);
            return ZahlOderVorgabe(QStringLiteral("Vorgaben (Mahlzeiten)"), 0, 32767, vorgabe,
                                   [&] { return alsGanzzahl(f); });
        };
        w.Waesche1Name = TextOderLeer(QStringLiteral("Wäsche"), feld("F1"));
        w.Waesche1Intervall = tage("F2", kGrenzeWaesche1);
        w.Waesche2Name = TextOderLeer(QStringLiteral("Wäsche"), feld("F3"));
        w.Waesche2Intervall = tage("F4", kGrenzeWaesche2);
        w.FruehstueckVorgabe = mahlzeit("F5", 1);
        w.MittagVorgabe = feldLeer(feld("F6")) ? 0 : mahlzeit("F6", 0);
        w.AbendessenVorgabe = feldLeer(feld("F7")) ? 0 : mahlzeit("F7", 0);
        w.RechteMaustaste = feldLeer(feld("F8")) ? QStringLiteral("false") : alsText(feld("F8"));
        w.ZahlstatusAnzeigen = true;
        if (!feldLeer(feld("F9"))) {
            try {
                w.ZahlstatusAnzeigen = alsWahrheitswert(feld("F9"));
            } catch (const db::DbError&) {
                EinstellungUnbrauchbar(QStringLiteral("Anzeige der Zahlungskontrolle"));
            }
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
