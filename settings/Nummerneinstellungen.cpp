/*
 * Reads and writes the parameter rows behind the numbering, payment, night-word and print
 * settings. A dialog first fetches a row together with its stored state, and a later save hands
 * the new fields and that state to ZeileGegenGeladenSchreiben. The numbering, payment and
 * night-word saves then set the program-wide values from what that call returns, not from what was
 * typed. Payment fields are parsed against their limits before the write, and two validators strip
 * unwanted characters from line edits.
 */
#include "settings/Nummerneinstellungen.h"

#include "masterdata/Zahleingabe.h"

#include "common/Einstellungswerte.h"
#include "common/Nummernmuster.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "platform/GermanFormat.h"
#include "platform/db/Database.h"

#include <cmath>
#include <limits>

namespace kv {

namespace {

// Both words are stored in F4 and F5 and compared exactly on reading, so changing one alters how
// existing rows are read.
const QString kAlle = QStringLiteral("Alle");
const QString kFreilassen = QStringLiteral("Freilassen");

// Creates the invoice settings on first use, so a save works even when nothing has set them up
// before.
RechnungsEinstellungen& rechnung()
{
    auto& r = Prog().RechnungGlobal;
    if (!r)
        r = std::make_shared<RechnungsEinstellungen>();
    return *r;
}

QString text(const db::Recordset& rs, const char* feld)
{
    const db::Field f = rs.field(QLatin1String(feld));
    return f.isNull() ? QString() : f.toString();
}

// Turns F3 into a list position. Empty, negative or too large values give -1, and a fraction is
// cut, so "2,7" counts as 2. The range is tested on the double, before the cast to int could
// overflow.
int position(const db::Recordset& rs)
{
    const QString f3 = text(rs, "F3").trimmed();
    if (f3.isEmpty())
        return -1;
    const double v = Val(f3);
    return v >= 0 && v < Datumsformate().size() ? int(v) : -1;
}

// A missing row keeps the defaults of Nummernzeile, with both gap flags true. In an existing row
// an empty or differently spelled F4 or F5 reads as false.
Nummernzeile zeileLesen(db::Database& d, const QString& satz)
{
    const db::Recordset rs = d.openRecordset(
        QStringLiteral("SELECT Satz, F1, F2, F3, F4, F5 FROM tblParameter WHERE Satz = ?"), {satz});
    Nummernzeile z;
    if (rs.eof())
        return z;
    z.Vor = text(rs, "F1");
    z.Position = position(rs);
    z.Alle = text(rs, "F4") == kAlle;
    z.AlleAngebot = text(rs, "F5") == kAlle;
    return z;
}

// A position without a pattern is stored as -1, so F3 agrees with the empty F2 written beside it.
QString positionText(int position)
{
    return QString::number(DatumsmusterAn(position).isEmpty() ? -1 : position);
}

// The fields a save of the numbering tab writes ('BeNummer' has no F5).
QMap<QString, QVariant> nummernfelder(const QString& vor, int position, bool alle, std::optional<bool> alleAngebot)
{
    // F2 and F3 both come from the one position: 3 gives "mmm yyyy" and "3".
    QMap<QString, QVariant> f{{QStringLiteral("F1"), vor},
                              {QStringLiteral("F2"), DatumsmusterAn(position)},
                              {QStringLiteral("F3"), positionText(position)},
                              {QStringLiteral("F4"), alle ? kAlle : kFreilassen}};
    // Without a value the key F5 is left out altogether, rather than written empty.
    if (alleAngebot)
        f.insert(QStringLiteral("F5"), *alleAngebot ? kAlle : kFreilassen);
    return f;
}

// How the numbering tabs label the fields of their row.
QHash<QString, QString> nummernfeldnamen(const QString& luecken)
{
    // F2 and F3 share one label because a single list choice sets both.
    return {{QStringLiteral("F1"), QStringLiteral("Vor der laufenden Nummer")},
            {QStringLiteral("F2"), QStringLiteral("Nach der laufenden Nummer")},
            {QStringLiteral("F3"), QStringLiteral("Nach der laufenden Nummer")},
            {QStringLiteral("F4"), luecken},
            {QStringLiteral("F5"), QStringLiteral("Fehlende Nummern für Angebote und Bestätigungen")}};
}

// The row as stored now, then its values: a change in between counts as
// one made after the load.
Nummernzeile zeileMitStand(db::Database& d, const QString& satz, int felder)
{
    const db::Zeilenstand stand = ParameterstandLesen(d, satz, felder);
    Nummernzeile z = zeileLesen(d, satz);
    // The shown values go through the same nummernfelder as a save, so an untouched dialog
    // compares equal. A stored empty F3, for example, is shown as -1 and recorded here as "-1",
    // just as a save would give it.
    z.Stand = {stand, nummernfelder(z.Vor, z.Position, z.Alle,
                                    felder == 5 ? std::optional<bool>(z.AlleAngebot) : std::nullopt)};
    return z;
}

const QString kNummernBetreff = QStringLiteral("Die Nummerneinstellungen wurden");

} // namespace

const QList<Datumseintrag>& Datumsformate()
{
    // The index in this list is what F3 stores. Inserting or reordering entries would give stored
    // positions another meaning, so a new format belongs at the end.
    static const QList<Datumseintrag> liste = {
        {QStringLiteral("Jahr zweistellig (02)"), QStringLiteral("yy")},
        {QStringLiteral("Jahr vierstellig (2002)"), QStringLiteral("yyyy")},
        {QStringLiteral("Monatsabkürzung + Jahr (Jan 02)"), QStringLiteral("mmm yy")},
        {QStringLiteral("Monatsabkürzung + Jahr (Jan 2002)"), QStringLiteral("mmm yyyy")},
        {QStringLiteral("Monat + Jahr (01 2002)"), QStringLiteral("mm yyyy")},
        {QStringLiteral("Monat + Jahr (01 02)"), QStringLiteral("mm yy")},
        {QStringLiteral("Datum vollständig (13 01 02)"), QStringLiteral("dd mm yy")},
        {QStringLiteral("Kalenderwoche + Jahr (34 02)"), QStringLiteral("ww yy")},
        {QStringLiteral("Kalenderwoche + Jahr (34 2002)"), QStringLiteral("ww yyyy")},
    };
    return liste;
}

QString DatumsmusterAn(int position)
{
    return position >= 0 && position < Datumsformate().size() ? Datumsformate().at(position).Muster : QString();
}

Nummernzeile ReNummerOeffnen()
{
    db::Database& d = Arbeitsdatenbank();
    const QString satz = QStringLiteral("ReNummer");
    {
        // Completes the row before it is read. The update touches only an F5 that is null or
        // empty, so a stored "Freilassen" stays.
        db::Transaction t(d);
        if (!ParameterZeile(d, satz))
            ParameterZeileAnlegen(d, satz, {QString(""), QString(""), QStringLiteral("-1"), kAlle, kAlle});
        else
            d.execute(QStringLiteral("UPDATE tblParameter SET F5 = ? WHERE Satz = ? AND (F5 IS NULL OR F5 = '')"),
                      {kAlle, satz});
        t.commit();
    }
    // Read after the commit, so the recorded state already includes a row or an F5 filled in above
    // and the dialog's own addition is not taken for a foreign change.
    return zeileMitStand(d, satz, 5);
}

void ReNummerSpeichern(const QString& vor, int position, bool alle, bool alleAngebot, Zeilengezeigt& geladen)
{
    const QMap<QString, QVariant> f = ZeileGegenGeladenSchreiben(
        Arbeitsdatenbank(), QStringLiteral("ReNummer"), nummernfelder(vor, position, alle, alleAngebot), geladen,
        nummernfeldnamen(QStringLiteral("Fehlende Rechnungsnummern")), kNummernBetreff);
    // Taken from the returned fields, not the parameters: if only the prefix was changed here, an
    // F4 changed by another workstation still reaches FreieFuellen. F3 is not copied, as the
    // settings carry the pattern itself.
    RechnungsEinstellungen& r = rechnung();
    r.VorNummer = f.value(QStringLiteral("F1")).toString();
    r.NachNummer = f.value(QStringLiteral("F2")).toString();
    r.FreieFuellen = f.value(QStringLiteral("F4")).toString();
    r.FreieFuellenAngebot = f.value(QStringLiteral("F5")).toString();
}

Nummernzeile BeNummerOeffnen()
{
    db::Database& d = Arbeitsdatenbank();
    const QString satz = QStringLiteral("BeNummer");
    {
        db::Transaction t(d);
        // Four values only, since this row has no F5; zeileMitStand below is given the same count.
        if (!ParameterZeile(d, satz))
            ParameterZeileAnlegen(d, satz, {QString(""), QString(""), QStringLiteral("-1"), kAlle});
        t.commit();
    }
    return zeileMitStand(d, satz, 4);
}

void BeNummerSpeichern(const QString& vor, int position, bool alle, Zeilengezeigt& geladen)
{
    // The nullopt keeps F5 out of the fields to write, matching the state BeNummerOeffnen
    // recorded.
    const QMap<QString, QVariant> f = ZeileGegenGeladenSchreiben(
        Arbeitsdatenbank(), QStringLiteral("BeNummer"), nummernfelder(vor, position, alle, std::nullopt), geladen,
        nummernfeldnamen(QStringLiteral("Fehlende Reservierungsnummern")), kNummernBetreff);
    Prog().BeNummerVorsatz = f.value(QStringLiteral("F1")).toString();
    Prog().BeNummerDatumsformat = f.value(QStringLiteral("F2")).toString();
    Prog().BeNummerLuecken = f.value(QStringLiteral("F4")).toString();
}

QString ReBeispielnummer(const QString& vor, const QString& zaehler, int position, const QDate& datum)
{
    // Prefix "A" and counter "7" give "R A 0007"; a longer counter such as 12345 is not cut, and
    // one without a number shows 0000. The padding is done before the prefix is joined, so a "%1"
    // in the prefix stays as typed.
    QString text = QStringLiteral("R ") + vor + u' '
                   + QStringLiteral("%1").arg(qint64(Val(zaehler)), 4, 10, QLatin1Char('0'));
    const QString muster = DatumsmusterAn(position);
    if (!muster.isEmpty())
        text += u' ' + NummernDatum(muster, datum);
    return text;
}

QString BeBeispielnummer(const QString& vor, const QString& zaehler, int position, const QDate& datum)
{
    // The counter is not padded here: "A" and "7" give "A 7". An empty prefix leaves the leading
    // space.
    QString text = vor + u' ' + zaehler;
    const QString muster = DatumsmusterAn(position);
    if (!muster.isEmpty())
        text += u' ' + NummernDatum(muster, datum);
    return text;
}

Zahlungszielfelder Zahlungszielgrenzen()
{
    const double tage = std::numeric_limits<qint16>::max();
    // The order is fixed: entry i belongs to column F(i + 2), and the loops below rely on it for
    // limits, labels and values.
    return {Ganzzahlfeld(QStringLiteral("Restzahlung fällig (in Tagen) vor Reiseantritt"), 0, tage),
            Ganzzahlfeld(QStringLiteral("Zahlungsziel für Skonto (in Tagen)"), 0, tage),
            Ganzzahlfeld(QStringLiteral("Anzahlung fällig (in Tagen) vor Reiseantritt"), 0, tage),
            Prozentfeld(QStringLiteral("Anzahlung in Prozent vor Reiseantritt")),
            Ganzzahlfeld(QStringLiteral("Restzahlung fällig (in Tagen) nach Rechnungsdatum"), 0, tage),
            Ganzzahlfeld(QStringLiteral("Anzahlung fällig (in Tagen) nach Rechnungsdatum"), 0, tage),
            Prozentfeld(QStringLiteral("Anzahlung in Prozent nach Rechnungsdatum"))};
}

QMap<QString, QVariant> ZahlungszielSpalten(const Zahlungsfelder& felder)
{
    // Read before anything is written: a value the one number reader
    // refuses stores nothing (Eingabefehler names the field). An empty
    // field is 0; each value is stored as the dialog then shows it.
    const Zahlungszielfelder g = Zahlungszielgrenzen();
    // Must follow the order of Zahlungszielgrenzen, so that index 0 is F2 and index 6 is F8.
    const std::array<QString, 7> texte{felder.F2, felder.F3, felder.F4, felder.F5, felder.F6, felder.F7, felder.F8};
    QMap<QString, QVariant> spalten;
    for (std::size_t i = 0; i < 7; ++i) {
        // Blank input skips the number reader and becomes 0; anything else may throw, which ends
        // the loop before any column is returned.
        const double z = texte[i].trimmed().isEmpty() ? 0 : ZahlOderFehler(texte[i], g[i]);
        spalten.insert(QStringLiteral("F%1").arg(i + 2), Feldtext(z, g[i]));
    }
    return spalten;
}

db::Zeilenstand ZahlungszielstandLesen()
{
    // Covers eight fields, so F1 is part of the state although no save here writes it.
    return ParameterstandLesen(Arbeitsdatenbank(), QStringLiteral("Zahlungsziele"), 8);
}

void ZahlungszieleSpeichern(const Zahlungsfelder& felder, Zeilengezeigt& geladen)
{
    const Zahlungszielfelder g = Zahlungszielgrenzen();
    QHash<QString, QString> namen;
    for (std::size_t i = 0; i < 7; ++i)
        namen.insert(QStringLiteral("F%1").arg(i + 2), g[i].Bezeichnung);
    // ZahlungszielSpalten runs while the arguments are built, so a refused field throws before the
    // write begins.
    const QMap<QString, QVariant> jetzt =
        ZeileGegenGeladenSchreiben(Arbeitsdatenbank(), QStringLiteral("Zahlungsziele"), ZahlungszielSpalten(felder),
                                   geladen, namen, QStringLiteral("Die Zahlungsziele wurden"));
    // The values as stored: another workstation's where kept.
    std::array<double, 7> z{};
    // A kept value comes from the database and not from this dialog's check; one that cannot be
    // read within the limits counts as 0 instead of failing after the save.
    for (std::size_t i = 0; i < 7; ++i)
        z[i] = ZahlLesen(jetzt.value(QStringLiteral("F%1").arg(i + 2)).toString(), g[i]).value_or(0);
    RechnungsEinstellungen& r = rechnung();
    // The day counts become whole numbers, while the two percentages keep their decimals.
    r.ZahlungszielvR = int(z[0]);
    r.ZahlungszielSkonto = int(z[1]);
    r.AnzahlungvR = int(z[2]);
    r.AnzProzentvR = z[3];
    r.ZahlungsZielnR = int(z[4]);
    r.AnzahlungnR = int(z[5]);
    r.AnzProzentnR = z[6];
}

Nachtwortstand NachtwortstandLesen(const QString& eine, const QString& mehrere)
{
    db::Database& d = Arbeitsdatenbank();
    // Each state pairs the stored row with the word the caller shows, the value a later save
    // compares against.
    return {{ParameterstandLesen(d, QStringLiteral("TextÜbernachtung"), 1), {{QStringLiteral("F1"), eine}}},
            {ParameterstandLesen(d, QStringLiteral("TextÜbernachtungMZ"), 1), {{QStringLiteral("F1"), mehrere}}}};
}

void UebernachtungsworteSpeichern(const QString& eine, const QString& mehrere, Nachtwortstand& geladen)
{
    db::Database& d = Arbeitsdatenbank();
    const QString betreff = QStringLiteral("Die Vorgaben wurden");
    // Works on a copy, so an exception at the second word leaves the caller's state as it was, in
    // step with the uncommitted transaction.
    Nachtwortstand neu = geladen;
    // An empty optional marks a blank word, which is neither written nor set below.
    std::optional<QString> wortEine, wortMehrere;
    db::Transaction t(d);
    if (!eine.trimmed().isEmpty())
        wortEine = ZeileGegenGeladenSchreiben(d, QStringLiteral("TextÜbernachtung"), {{QStringLiteral("F1"), eine}},
                                              neu.Eine, {{QStringLiteral("F1"), QStringLiteral("Bezeichnung für Übernachtung")}},
                                              betreff)
                       .value(QStringLiteral("F1"))
                       .toString();
    if (!mehrere.trimmed().isEmpty())
        wortMehrere = ZeileGegenGeladenSchreiben(d, QStringLiteral("TextÜbernachtungMZ"),
                                                 {{QStringLiteral("F1"), mehrere}}, neu.Mehrere,
                                                 {{QStringLiteral("F1"), QStringLiteral("Bezeichnung für Übernachtungen (Mehrzahl)")}},
                                                 betreff)
                          .value(QStringLiteral("F1"))
                          .toString();
    t.commit();
    // The caller's state and the program-wide words change only after the commit, so they never
    // run ahead of the database.
    geladen = std::move(neu);
    if (wortEine)
        Prog().WortUebernachtung = *wortEine;
    if (wortMehrere)
        Prog().WortUebernachtungen = *wortMehrere;
}

void RechnungAnzahlungSpeichern(bool ja)
{
    const QString wort = ja ? QStringLiteral("Ja") : QStringLiteral("Nein");
    // The row goes first: if writing throws, the program-wide default keeps its old value.
    ParameterZeileSchreiben(Arbeitsdatenbank(), QStringLiteral("RechnungAnzahlung"), {wort});
    Prog().RechnungAnzahlungVorgabe = wort;
}

void DruckoptionSpeichern(const QString& art, const QString& option, bool an)
{
    ParameterJaNeinSpeichern(option + art, an ? 1 : 0);
    // The row key joins option and kind, but this map is nested by kind first; a missing entry is
    // created by the access.
    Prog().Druckoptionen[art][option] = an ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

QValidator::State Zeichensperre::validate(QString& text, int& pos) const
{
    // Runs backwards so that a removal does not shift characters still to be tested. The caret
    // moves only for those removed before it: with ';' forbidden, "a;b" and caret 3 become "ab"
    // and caret 2.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (m_verboten.contains(text.at(i))) {
            text.remove(i, 1);
            if (i < pos)
                --pos;
        }
    }
    // The text is repaired rather than refused, so the edit takes over the shortened text and the
    // caret.
    return Acceptable;
}

QValidator::State Ziffernfilter::validate(QString& text, int& pos) const
{
    // Walks backwards as Zeichensperre does: "12a,5%" with the caret at 6 becomes "12,5" with the
    // caret at 4. Only single characters are judged, so "1,,2-" passes unchanged.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if ((c < u'0' || c > u'9') && c != u',' && c != u'.' && c != u'-') {
            text.remove(i, 1);
            if (i < pos)
                --pos;
        }
    }
    return Acceptable;
}

} // namespace kv
