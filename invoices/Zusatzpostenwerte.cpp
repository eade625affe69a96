/*
 * Loads and saves the ten default texts of the extra charges and turns the dialog's boxes into a
 * Zusatzposten record. A load fills a state with the shown texts and the stored row; a save
 * compares against that state and renews it, so the same object has to be passed on from load to
 * save and to the next save. In the ten texts an even index is a label and the odd index after it
 * is that label's amount. The record's amounts are handled as whole cents until they are written
 * as text.
 */
#include "invoices/Zusatzpostenwerte.h"

#include "masterdata/Zahleingabe.h"

#include "common/Einstellungswerte.h"
#include "platform/GermanFormat.h"
#include "platform/db/Database.h"

#include <cmath>

namespace kv {

namespace {

const QString kSatz = QStringLiteral("Rechnungsposten");

// Index i of the ten texts belongs to column F(i + 1), so index 0 is F1 and index 9 is F10. Saving
// pairs texts and columns by this order alone.
QStringList postenSpalten()
{
    QStringList spalten;
    for (int i = 1; i <= 10; ++i)
        spalten << QStringLiteral("F%1").arg(i);
    return spalten;
}

db::Zeilenstand vorgabenstandLesen(db::Database& datenbank)
{
    return db::ZeilenstandLesen(datenbank, QStringLiteral("tblParameter"), QStringLiteral("Satz"), kSatz,
                                postenSpalten());
}

} // namespace

Postentexte PostenVorgabenEingebaut()
{
    const QString null = QStringLiteral("0,00");
    return {QStringLiteral("Telefon"),    null, QStringLiteral("Mini-Bar"),  null, QStringLiteral("Getränke"), null,
            QStringLiteral("Restaurant"), null, QStringLiteral("Sonstiges"), null};
}

Postentexte PostenVorgabenLaden(db::Database& datenbank, Postenvorgabenstand* stand)
{
    // The stored row first: a change between the two reads counts as
    // another workstation's.
    if (stand)
        stand->Zeile = vorgabenstandLesen(datenbank);
    const QString sql = QStringLiteral("SELECT F1, F2, F3, F4, F5, F6, F7, F8, F9, F10 FROM tblParameter "
                                       "WHERE Satz = ?");
    db::Recordset r = datenbank.openRecordset(sql, {kSatz});
    if (r.eof()) {
        const Postentexte vorgaben = PostenVorgabenEingebaut();
        QList<QVariant> felder;
        for (const QString& t : vorgaben)
            felder << t;
        ParameterZeileSicherstellen(datenbank, kSatz, felder);
        // The row read at the top predates the insert, so it is read again; the next save then
        // compares with the row that now exists.
        if (stand)
            *stand = {vorgaben, vorgabenstandLesen(datenbank)};
        return vorgaben;
    }
    Postentexte texte;
    for (int i = 0; i < 10; ++i)
        texte[std::size_t(i)] = r.field(i).toString();
    if (stand)
        stand->Gezeigt = texte;
    return texte;
}

bool PostenVorgabenSpeichern(db::Database& datenbank, const Postentexte& texte, Postenvorgabenstand* geladen)
{
    // With a loaded row the save is checked against it; without one the plain UPDATE below
    // replaces all ten texts, whatever is stored.
    if (geladen && geladen->Zeile.gefunden()) {
        // The comparison, the write and the re-read share one transaction, so the new state cannot
        // contain another workstation's later change. When the write throws, the lines that renew
        // *geladen are not reached and it still describes what the dialog loaded.
        db::Transaction t(datenbank);
        const QStringList spalten = postenSpalten();
        std::vector<db::Spaltenwert> werte;
        for (std::size_t i = 0; i < texte.size(); ++i)
            werte.push_back({spalten[qsizetype(i)], geladen->Gezeigt[i], texte[i]});
        // A label box is named by its number, an amount box by its charge's
        // label as the dialog showed it.
        const Postentexte gezeigt = geladen->Gezeigt;
        // F3 gives i = 2 and the name "Bezeichnung 2"; F4 gives i = 3 and is named through the
        // label at index 2, which is "Mini-Bar" with the built-in defaults.
        auto feldname = [&](const QString& spalte) {
            const int i = spalte.mid(1).toInt() - 1;
            return i % 2 == 0 ? QStringLiteral("Bezeichnung %1").arg(i / 2 + 1)
                              : Postenbetragsfeld(gezeigt[std::size_t(i - 1)]).Bezeichnung;
        };
        db::GegenGeladenSchreiben(
            datenbank, geladen->Zeile, werte, feldname, QStringLiteral("Die Vorgaben der Posten wurden"),
            QStringLiteral("Laden Sie die Vorgaben erneut, um den neuen Stand zu sehen."),
            QStringLiteral("Die Vorgaben der Posten wurden inzwischen an einem anderen Arbeitsplatz gelöscht."));
        geladen->Gezeigt = texte;
        geladen->Zeile = vorgabenstandLesen(datenbank);
        t.commit();
        return true;
    }
    // The binding order must follow the statement: F1 to F10, then the row's key. No row touched
    // means that the defaults row is missing.
    db::Params werte;
    for (const QString& t : texte)
        werte << t;
    werte << kSatz;
    return datenbank.execute(QStringLiteral("UPDATE tblParameter SET F1 = ?, F2 = ?, F3 = ?, F4 = ?, F5 = ?, "
                                            "F6 = ?, F7 = ?, F8 = ?, F9 = ?, F10 = ? WHERE Satz = ?"),
                             werte)
        > 0;
}

bool BeschriftungZeichenErlaubt(QChar c)
{
    return c != u';' && c != u'~';
}

Zahlfeld Postenbetragsfeld(const QString& posten)
{
    const QString name = posten.trimmed();
    // A sign is accepted, so a charge can also be a negative amount.
    return Betragsfeld(name.isEmpty() ? QStringLiteral("Betrag") : name, Vorzeichen::Mit);
}

Zahlfeld Druckanzahlfeld()
{
    return Anzahlfeld16(QStringLiteral("Anzahl der Ausdrucke"));
}

std::optional<QString> BetragNachVerlassen(const QString& text)
{
    if (text.isEmpty())
        return text;
    const std::optional<double> wert = ZahlLesen(text, Postenbetragsfeld(QString()));
    if (!wert)
        return std::nullopt;
    return germanNumber(db::money::round2(*wert), 2, false);
}

std::optional<int> DruckanzahlAusText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 1;
    const std::optional<double> n = ZahlLesen(text, Druckanzahlfeld());
    if (!n)
        return std::nullopt;
    return *n == 0 ? 1 : int(*n);
}

// All boxes are read before the copy of bisher is changed, so a refused text gives nullopt and not
// a partly filled record.
std::optional<Zusatzposten> PostenUebernehmen(const Posteneingabe& e, const Zusatzposten& bisher)
{
    const std::optional<int> druck = DruckanzahlAusText(e.Druckanzahl);
    if (!druck)
        return std::nullopt;
    // A blank box counts as 0 cents, which is a valid result and differs from nullopt, the answer
    // for a text that cannot be read.
    auto lesen = [](const QString& text) -> std::optional<qint64> {
        if (text.trimmed().isEmpty())
            return 0;
        const std::optional<double> wert = ZahlLesen(text, Postenbetragsfeld(QString()));
        if (!wert)
            return std::nullopt;
        return db::money::cents(*wert);
    };
    std::array<qint64, 5> cent{};
    for (std::size_t k = 0; k < 5; ++k) {
        // For k = 1 this reads index 3, the amount beside the label at index 2.
        const std::optional<qint64> c = lesen(e.texte[2 * k + 1]);
        if (!c)
            return std::nullopt;
        cent[k] = *c;
    }
    const std::optional<qint64> preis = lesen(e.Preis);
    if (!preis)
        return std::nullopt;

    Zusatzposten z = bisher;
    // 1250 cents become "12,50"; 0 cents become an empty text, whether the box was blank or held
    // "0,00".
    auto betrag = [](qint64 c) { return c == 0 ? QString() : germanNumber(double(c) / 100.0); };
    z.Telefon = e.texte[0];
    z.TelefonBetrag = betrag(cent[0]);
    z.MiniBar = e.texte[2];
    z.MiniBarBetrag = betrag(cent[1]);
    z.Getraenke = e.texte[4];
    z.GetraenkeBetrag = betrag(cent[2]);
    z.Restaurant = e.texte[6];
    z.RestaurantBetrag = betrag(cent[3]);
    z.Sonstiges = e.texte[8];
    z.SonstigesBetrag = betrag(cent[4]);
    z.GastName = e.GastName;
    z.AnzahlAusdruck = *druck;
    // Adding whole cents keeps the total exact: 0,10 and 0,20 are 10 + 20 = 30 cents, with no
    // binary fraction left over.
    qint64 zusatz = 0;
    for (const qint64 c : cent)
        zusatz += c;
    // The price and the sum of the extra charges go in separately because each has its own VAT
    // rate.
    ZusatzpostenSummen(z, double(*preis) / 100.0, e.MwStSatz, double(zusatz) / 100.0, e.MwStSatzZusatz);
    return z;
}

} // namespace kv
