/*
 * Loads rows of tblParameter and tblTexte into plain values for the settings dialog and writes
 * some of them back. Shared data comes from the working store and per-workstation data from a
 * second store, so the caller must pass the two databases in the right order. Some loads also
 * write: FarbenLesen, MitAdresseLesen and WaescheLesen store defaults for what they find missing.
 * The laundry and currency saves go through ZeileGegenGeladenSchreiben, which compares against the
 * Zeilengezeigt taken before the fields were filled and renews it, so the same object must be
 * carried from one save to the next.
 */
#include "settings/Tabdaten.h"

#include "common/Einstellungswerte.h"
#include "common/Werkzeuge.h"
#include "platform/GermanFormat.h"

namespace kv {

namespace {

// Both stores have a row with this key, holding different fields: AnzeigeLesen takes F1 from the
// working store, F2 and F3 from the workstation store.
const QString kRaeume = QStringLiteral("Räumlichkeiten");

// Tells an empty field apart from a number, so that the caller can put its own default in place of
// Null, "" or blanks only.
std::optional<int> zahlOderNichts(const db::Field& f)
{
    if (f.isNull() || f.toString().trimmed().isEmpty())
        return std::nullopt;
    return FuehrendeZahl(f.toString());
}

} // namespace

// A missing row leaves the members of Anzeigewerte at their initial values: nullopt for the
// optional ones, 320 and 10 for the other two.
Anzeigewerte AnzeigeLesen(db::Database& arbeit, db::Database& arbeitsplatz)
{
    Anzeigewerte w;
    if (const auto z = ParameterZeile(arbeit, kRaeume))
        w.AnzahlZimmer = FuehrendeZahl(z->field(QStringLiteral("F1")).toString());
    if (const auto z = ParameterZeile(arbeit, QStringLiteral("ErsterTag")))
        w.ErsterTag = FuehrendeZahl(z->field(QStringLiteral("F1")).toString());
    if (const auto z = ParameterZeile(arbeitsplatz, QStringLiteral("Zeitdarstellung"))) {
        w.PlanTage = FuehrendeZahl(z->field(QStringLiteral("F1")).toString());
        w.MarkierterWochentag = FuehrendeZahl(z->field(QStringLiteral("F2")).toString());
    }
    if (const auto z = ParameterZeile(arbeitsplatz, kRaeume)) {
        // The default replaces an empty field only: "   " gives 320, while "0" goes through
        // FuehrendeZahl and is not replaced.
        w.Kastenhoehe = zahlOderNichts(z->field(QStringLiteral("F3"))).value_or(320);
        w.ZimmerSichtbar = zahlOderNichts(z->field(QStringLiteral("F2"))).value_or(10);
    }
    return w;
}

// The two rows are read independently, and the flags FarbenVorhanden and NamenVorhanden tell a
// missing row from one whose fields are Null.
Farbwerte FarbenLesen(db::Database& arbeit)
{
    Farbwerte w;
    if (const auto z = ParameterZeile(arbeit, QStringLiteral("Farben"))) {
        w.FarbenVorhanden = true;
        // Index k belongs to column F(k+1), so Farbe[0] is F1 and Farbe[8] is F9; a Null column
        // stays nullopt.
        for (int k = 0; k <= 8; ++k) {
            const db::Field f = z->field(QStringLiteral("F%1").arg(k + 1));
            if (!f.isNull())
                w.Farbe[std::size_t(k)] = qint32(Val(f.toString()));
        }
        // F1 is the base from which an empty weekend colour is derived.
        const qint32 grund = qint32(Val(z->field(QStringLiteral("F1")).toString()));
        const db::Field f10 = z->field(QStringLiteral("F10"));
        const db::Field f11 = z->field(QStringLiteral("F11"));
        w.Wochenende1 = f10.isNull() ? FarbeVerschieben(grund, 60) : qint32(Val(f10.toString()));
        w.Wochenende2 = f11.isNull() ? FarbeVerschieben(grund, 30) : qint32(Val(f11.toString()));
        // One UPDATE sets both columns, so the one already filled is written back with the value
        // just read. With F10 Null and F11 "255", F10 gets the derived colour and F11 "255" again.
        // The next load finds neither Null and writes nothing.
        if (f10.isNull() || f11.isNull()) {
            db::Transaction t(arbeit);
            arbeit.execute(QStringLiteral("UPDATE tblParameter SET F10 = ?, F11 = ? WHERE Satz = ?"),
                           {QString::number(w.Wochenende1), QString::number(w.Wochenende2), QStringLiteral("Farben")});
            t.commit();
        }
    }
    if (const auto z = ParameterZeile(arbeit, QStringLiteral("Belegungsarten"))) {
        w.NamenVorhanden = true;
        for (int k = 0; k <= 8; ++k) {
            const db::Field f = z->field(QStringLiteral("F%1").arg(k + 1));
            if (!f.isNull())
                w.Name[std::size_t(k)] = f.toString();
        }
    }
    return w;
}

// Only the row's existence counts; a row whose fields are all Null still gives true.
bool BelegungsartenVorhanden(db::Database& arbeit)
{
    return ParameterZeile(arbeit, QStringLiteral("Belegungsarten")).has_value();
}

// Each row is tested on its own, so an existing one keeps its contents even when the other has to
// be added. Names and colours belong together by position: the first colour goes with "Nicht
// belegt".
void StandardZeilenAnlegen(db::Database& arbeit)
{
    db::Transaction t(arbeit);
    if (!ParameterZeile(arbeit, QStringLiteral("Belegungsarten")))
        ParameterZeileAnlegen(arbeit, QStringLiteral("Belegungsarten"),
                              {QStringLiteral("Nicht belegt"), QStringLiteral("Einzel"), QStringLiteral("Doppel")});
    if (!ParameterZeile(arbeit, QStringLiteral("Farben")))
        ParameterZeileAnlegen(arbeit, QStringLiteral("Farben"),
                              {QStringLiteral("8388613"), QStringLiteral("16742405"), QStringLiteral("16762112")});
    t.commit();
}

// TexteLesen uses this list as its filter, so a key missing here is not loaded; 'WordProgramm' is
// one such key and has its own writer.
QStringList TextbausteineDesRegisters()
{
    return {QStringLiteral("Absender1"), QStringLiteral("Absender2"), QStringLiteral("Absender3"),
            QStringLiteral("Absender5"), QStringLiteral("Bank"),      QStringLiteral("Steuernummer"),
            QStringLiteral("DruckAnzahl"), QStringLiteral("PLZ"),     QStringLiteral("Brieftext"),
            QStringLiteral("Telefon"),   QStringLiteral("FAX"),       QStringLiteral("EMAIL"),
            QStringLiteral("Internet")};
}

QMap<QString, QString> TexteLesen(db::Database& arbeit)
{
    const QStringList schluessel = TextbausteineDesRegisters();
    QMap<QString, QString> texte;
    // In the table's order; the comparison counts letter case.
    arbeit.forEachRow(QStringLiteral("SELECT Textbaustein, Inhalt FROM tblTexte ORDER BY ID"), {},
                      [&](const db::Row& r) {
                          const QString k = r.text(0);
                          // insert replaces an earlier entry, which together with ORDER BY ID lets
                          // the later row win: 'Bank' with "A" at ID 4 and "B" at ID 9 gives "B".
                          // A key without a row is absent from the map.
                          if (schluessel.contains(k))
                              texte.insert(k, r.text(1));
                      });
    return texte;
}

void WordProgrammSchreiben(db::Database& arbeit, bool an)
{
    // Every row of the key, so that the reader, which takes the last one,
    // sees the new value too.
    const QString wert = an ? QStringLiteral("Ja") : QStringLiteral("Nein");
    db::Transaction t(arbeit);
    // The row is added only when the UPDATE reports 0 rows; both statements share the transaction.
    if (arbeit.execute(QStringLiteral("UPDATE tblTexte SET Textbaustein = 'WordProgramm', Inhalt = ? "
                                      "WHERE Textbaustein = 'WordProgramm'"),
                       {wert})
        == 0)
        arbeit.execute(QStringLiteral("INSERT INTO tblTexte (Textbaustein, Inhalt) VALUES ('WordProgramm', ?)"),
                       {wert});
    t.commit();
}

bool MitAdresseLesen(db::Database& arbeitsplatz)
{
    const auto z = ParameterZeile(arbeitsplatz, QStringLiteral("mitAdresse"));
    if (!z) {
        ParameterZeileAnlegen(arbeitsplatz, QStringLiteral("mitAdresse"), {QStringLiteral("0")});
        return true;
    }
    const QString f1 = z->field(QStringLiteral("F1")).toString();
    // The blank test comes first so that an empty F1 gives false instead of being judged by Val. A
    // missing row, in contrast, is created with "0" above and gives true.
    return !f1.trimmed().isEmpty() && Val(f1) == 0;
}

std::optional<std::array<QString, 9>> WaescheLesen(db::Database& arbeit)
{
    const auto z = ParameterZeile(arbeit, QStringLiteral("Wäsche"));
    if (!z) {
        // Eight values are handed over for the new row, none for F9. The caller gets nullopt this
        // time and the stored fields on the next load.
        ParameterZeileAnlegen(arbeit, QStringLiteral("Wäsche"),
                              {QStringLiteral("Handtücher"), QStringLiteral("3"), QStringLiteral("Bettwäsche"),
                               QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
                               QStringLiteral("true")});
        return std::nullopt;
    }
    std::array<QString, 9> f;
    for (int i = 0; i < 9; ++i)
        f[std::size_t(i)] = z->field(QStringLiteral("F%1").arg(i + 1)).toString();
    return f;
}

// The column names made here must match the keys of the label table in WaescheSchreiben: felder[0]
// becomes F1, felder[8] becomes F9.
QMap<QString, QVariant> WaescheFelder(const std::array<QString, 9>& felder)
{
    QMap<QString, QVariant> f;
    for (std::size_t i = 0; i < felder.size(); ++i)
        f.insert(QStringLiteral("F%1").arg(i + 1), felder[i]);
    return f;
}

void WaescheSchreiben(db::Database& arbeit, const std::array<QString, 9>& felder, Zeilengezeigt& geladen)
{
    // Labels for the conflict message. F1 and F3 share one, as do F2 and F4, so a message naming
    // "Wäsche" can mean either of the two columns.
    static const QHash<QString, QString> namen{
        {QStringLiteral("F1"), QStringLiteral("Wäsche")},
        {QStringLiteral("F2"), QStringLiteral("Wäsche: Wechsel alle … Tage")},
        {QStringLiteral("F3"), QStringLiteral("Wäsche")},
        {QStringLiteral("F4"), QStringLiteral("Wäsche: Wechsel alle … Tage")},
        {QStringLiteral("F5"), QStringLiteral("Frühstück")},
        {QStringLiteral("F6"), QStringLiteral("Mittagessen")},
        {QStringLiteral("F7"), QStringLiteral("Abendessen")},
        {QStringLiteral("F8"), QStringLiteral("Verhalten der rechten Maustaste in der Übersicht")},
        {QStringLiteral("F9"), QStringLiteral("Anzeige der Zahlungskontrolle")}};
    ZeileGegenGeladenSchreiben(arbeit, QStringLiteral("Wäsche"), WaescheFelder(felder), geladen, namen,
                               QStringLiteral("Die Einstellungen wurden"));
}

std::optional<QString> WaehrungSchreiben(db::Database& arbeit, const QString& text, Zeilengezeigt& geladen)
{
    // ZeileGegenGeladenSchreiben would add a missing row; this test returns first, so that no
    // 'Währung' row is created here.
    if (!ParameterZeile(arbeit, QStringLiteral("Währung")))
        return std::nullopt;
    const QMap<QString, QVariant> jetzt =
        ZeileGegenGeladenSchreiben(arbeit, QStringLiteral("Währung"), {{QStringLiteral("F1"), text}}, geladen,
                                   {{QStringLiteral("F1"), QStringLiteral("aktuelle Währung")}},
                                   QStringLiteral("Die Einstellungen wurden"));
    // Taken from the stored state, not from `text`: if the user left "EUR" alone and another
    // workstation stored "CHF", "CHF" is returned for the dialog to show.
    return jetzt.value(QStringLiteral("F1")).toString();
}

} // namespace kv
