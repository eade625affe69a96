/*
 * Maintains the suggested discount amounts and texts in two small tables and stores three invoice
 * settings as parameter rows. Amounts are matched by cents through GleicheBetraege, for adding as
 * well as removing, while texts are matched by the database. The adding functions test and insert
 * inside one transaction and return false when the entry already exists.
 */
#include "invoices/Rabattlisten.h"

#include "common/Einstellungswerte.h"
#include "common/Programm.h"
#include "masterdata/Zahleingabe.h"
#include "platform/db/Database.h"

#include <vector>

namespace kv {

namespace {

QString JaNeinText(bool ja)
{
    return ja ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

// The keys of the stored amounts with the same number of cents. The table
// holds a handful of suggestions, so it is read whole and compared here.
std::vector<qint64> GleicheBetraege(double betrag)
{
    std::vector<qint64> ids;
    Arbeitsdatenbank().forEachRow(QStringLiteral("SELECT IDRabatt_Betrag, Rabatt_Betrag FROM tbRabatt_Betrag"), {},
                                  [&](const db::Row& r) {
                                      // Rows with a Null amount are skipped, so they neither block
                                      // an insert nor get deleted.
                                      if (!r.isNull(1) && db::money::equal(r.real(1), betrag))
                                          ids.push_back(r.integer(0));
                                  });
    return ids;
}

} // namespace

Zahlfeld Rabattfeld()
{
    return Betragsfeld(QStringLiteral("Rabatt"), Vorzeichen::Ohne);
}

std::optional<double> RabattBetragAusText(const QString& text)
{
    return ZahlLesen(text, Rabattfeld());
}

bool RabattBetragHinzufuegen(double betrag)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);
    // Leaves without a commit, as nothing has been written.
    if (!GleicheBetraege(betrag).empty())
        return false;
    // Stored rounded, so the table holds the amount in whole cents: 5.004 is stored as 5.00.
    d.execute(QStringLiteral("INSERT INTO tbRabatt_Betrag (Rabatt_Betrag) VALUES (?)"), {db::money::round2(betrag)});
    t.commit();
    return true;
}

bool RabattBetragEntfernen(double betrag)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);
    qint64 geloescht = 0;
    // Removes every row with the same cents, so duplicates disappear together; the sum tells
    // whether there was one at all.
    for (qint64 id : GleicheBetraege(betrag))
        geloescht += d.execute(QStringLiteral("DELETE FROM tbRabatt_Betrag WHERE IDRabatt_Betrag = ?"), {id});
    t.commit();
    return geloescht > 0;
}

bool RabattTextHinzufuegen(const QString& text)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);
    // An invalid result means that no row has this text.
    if (d.scalar(QStringLiteral("SELECT IDRabatt_text FROM tbRabatt_text WHERE Rabatt_Text = ?"), {text}).isValid())
        return false;
    d.execute(QStringLiteral("INSERT INTO tbRabatt_text (Rabatt_Text) VALUES (?)"), {text});
    t.commit();
    return true;
}

bool RabattTextEntfernen(const QString& text)
{
    return Arbeitsdatenbank().execute(QStringLiteral("DELETE FROM tbRabatt_text WHERE Rabatt_Text = ?"), {text}) > 0;
}

void AnzahlungVorgabeSpeichern(bool ja)
{
    ParameterZeileSchreiben(Arbeitsdatenbank(), QStringLiteral("RechnungAnzahlung"), {JaNeinText(ja)});
    // Set after the write, so the value in memory stays unchanged if storing it throws.
    Prog().RechnungAnzahlungVorgabe = JaNeinText(ja);
}

void AuchBlockSpeichern(bool nurEinzel)
{
    ParameterZeileSchreiben(Arbeitsdatenbank(), QStringLiteral("AuchBlock"), {JaNeinText(nurEinzel)});
}

void AnzBerechnungSpeichern(int Option)
{
    // Values other than 0 and 1 are stored as 2, so 5 and -1 both give "2".
    ParameterZeileSchreiben(Arbeitsdatenbank(), QStringLiteral("RechnungAnzBerechnung"),
                            {QString::number(Option == 0 ? 0 : Option == 1 ? 1 : 2)});
}

} // namespace kv
