#include "lists/Filterabfrage.h"

#include "common/DatumPruefen.h"

#include <QHash>
#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace kv {

namespace {
// The short text: a field of the stay with an index of its own (in the
// German order, the field's collation).
const QString kKuerzel = QStringLiteral("tblBelegung.Kürzel");
const QString kKuerzelindex = QStringLiteral("tblBelegung.KUERZEL");
// The stays not settled ("Abg." "Nein"). The second term, implied by the
// first, lets the engine read them through the index of the stays whose
// mark is not "Ja" (a small share, the latest stays), where it would walk
// every stay in arrival order or sort them all.
const QString kNichtAbgerechnet =
    QStringLiteral("tblBelegung.Abg_Temp = 'Nein' AND tblBelegung.Abg_Temp IS NOT 'Ja'");
// The reservation's own number: the same (Null admitted).
const QString kBelegnummer = QStringLiteral("tblBelegung.BelegNummer_eigen");
const QString kBelegnummerindex = QStringLiteral("tblBelegung.BelegNummer_eigen");
// The index of the stays a field of the stay is read through in its order
// (empty: none of its own).
QString eigenerIndex(const QString& Feld)
{
    if (Feld == kKuerzel)
        return kKuerzelindex;
    if (Feld == kBelegnummer)
        return kBelegnummerindex;
    return QString();
}
// The list's index of a column of numbers or of departure, which holds the
// column's whole order (SortierOrdnung: the value, arrival, departure, the
// key); empty for any other column.
QString wertindex(int Spalte)
{
    switch (Spalte) {
    case 4: return QStringLiteral("tblBelegung.Liste_AnzahlGäste");
    case SpalteBis: return QStringLiteral("tblBelegung.Liste_Abreisetag");
    case 25: return QStringLiteral("tblBelegung.Liste_PreisProNacht");
    case 26: return QStringLiteral("tblBelegung.Liste_Preis");
    case 27: return QStringLiteral("tblBelegung.Liste_AnzahlÜbernachtungen");
    default: return QString();
    }
}
// The value of a typed text of digits that does not begin with 0, up to
// fifteen of them; none for any other text.
std::optional<qint64> ziffernwert(const QString& Text)
{
    if (Text.isEmpty() || Text.size() > 15 || Text.at(0) == QLatin1Char('0'))
        return std::nullopt;
    for (const QChar c : Text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return Text.toLongLong();
}
// The text of a column that comes from a short table by a key, as the
// list's query names it (empty for any other column).
QString kurztextFeld(int Spalte)
{
    switch (Spalte) {
    case 1: return QStringLiteral("TblHilfeDarstellung_1.Beschreibung");
    case 6: return QStringLiteral("tbZimmernummern.NeueNummer");
    case 17: return QStringLiteral("tbBelegArten.BelegungsArt");
    case 20: return QStringLiteral("tbZusätze.Beschriftung");
    case 21: return QStringLiteral("tbZusätze_1.Beschriftung");
    case 28: return QStringLiteral("TblHilfeDarstellung.Beschreibung");
    default: return QString();
    }
}
} // namespace

namespace {

// The German text of a number field as Jet shows it: whole numbers without
// decimals, a comma before the decimals.
QString zahlText(const QString& feld)
{
    return QStringLiteral("(CASE WHEN %1 = CAST(%1 AS INTEGER) THEN CAST(CAST(%1 AS INTEGER) AS TEXT) "
                          "ELSE replace(CAST(%1 AS TEXT), '.', ',') END)")
        .arg(feld);
}

// The plain letter a second typed character stands for in a case-blind
// German order: a-z itself, a Latin-1 letter made of one with a mark (ü, É,
// ÿ) that letter, whose weight it shares but for the mark; 0 for anything
// else (æ, ß, ø, digits, signs, wildcards).
char16_t grundbuchstabe(QChar x)
{
    char16_t u = x.toLower().unicode();
    if (u >= 0xE0 && u <= 0xFF && u != 0xF7) {
        if (x.decompositionTag() != QChar::Canonical)
            return 0;
        u = x.decomposition().at(0).toLower().unicode();
    }
    return u >= u'a' && u <= u'z' ? u : 0;
}

// A text whose first character is a letter of Latin-1 (not "%", a digit or
// anything else): the values a prefix filter with it finds begin with a
// letter too, whatever the letter case.
bool beginntMitBuchstabe(const QString& Text)
{
    if (Text.isEmpty())
        return false;
    const char16_t c = Text.at(0).unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}

class Bauer {
public:
    void und(const QString& teil, const db::Params& werte = {}) { m_teile.push_back({teil, werte}); }
    void und(const QString& teil, const QVariant& wert) { und(teil, db::Params{wert}); }
    // A typed text: values beginning with it; an empty text keeps only
    // the rows whose value exists (or every row when Null is admitted too).
    // An indexed field (bereich) also gets the stretch of its index that
    // such values lie in, so the engine need not test every row.
    // A shown text made of a stored field (vorhanden: the field) is Null
    // exactly when the field is: the test for an empty text then reads the
    // field alone, not the text made of it for every row.
    void praefix(const QString& feld, const QString& text, bool nullZulassen, bool bereich = false,
                 const QString& vorhanden = QString())
    {
        if (text.isEmpty() || text == QLatin1String("%")) {
            if (!nullZulassen) {
                und((vorhanden.isEmpty() ? feld : vorhanden) + QStringLiteral(" IS NOT NULL"));
                m_spaltenterm.insert(feld, m_teile.back());
            }
            return;
        }
        QString like = feld + QStringLiteral(" LIKE ? ESCAPE '\\'");
        db::Params werte;
        const auto b = bereich ? Anfangsbereich(text) : std::nullopt;
        if (b) {
            like = QStringLiteral("(%1 >= ?%2 AND %3)")
                       .arg(feld, b->second.isEmpty() ? QString() : QStringLiteral(" AND %1 < ?").arg(feld), like);
            werte << b->first;
            if (!b->second.isEmpty())
                werte << b->second;
        }
        werte << Praefixmuster(text);
        if (nullZulassen && b)
            m_geteilt.insert(feld, Geteilt{int(m_teile.size()), like, werte});
        QString term = nullZulassen ? QStringLiteral("(%1 OR %2 IS NULL)").arg(like, feld) : like;
        if (!b && feld.startsWith(QLatin1String("Address.")))
            term = Gasttest(term);
        und(term, werte);
        m_spaltenterm.insert(feld, m_teile.back());
    }
    // The term the text of the field's column added (none: empty).
    std::pair<QString, db::Params> spaltenterm(const QString& feld) const
    {
        const auto t = m_spaltenterm.constFind(feld);
        return t == m_spaltenterm.cend() ? std::pair<QString, db::Params>() : std::pair{t->text, t->werte};
    }
    // A Yes/No column's text: "n" in it keeps the rows the term nein
    // keeps, else "j" those of ja. 'n' or 'j' for the term added, 0: none.
    char jaNein(const QString& text, const QString& nein, const QString& ja)
    {
        const QString t = text.toLower();
        if (t.contains(QLatin1Char('n'))) {
            und(nein);
            return 'n';
        }
        if (t.contains(QLatin1Char('j'))) {
            und(ja);
            return 'j';
        }
        return 0;
    }
    void datum(const QString& feld, const QString& text)
    {
        if (text.isEmpty())
            return;
        const QString tag = QStringLiteral("substr(%1, 1, 10)").arg(feld);
        QString op = QStringLiteral("=");
        QString geprueft = text;
        if (text.startsWith(QLatin1Char('<')) || text.startsWith(QLatin1Char('>'))) {
            op = text.left(1);
            geprueft = text.mid(1).trimmed();
        }
        QString pruefen = geprueft;
        if (DatumPruefen(pruefen)) {
            const QDate d = DatumLesen(pruefen);
            // The day's stretch of the field's own values besides, which its
            // index serves: a text whose first ten characters are the day
            // lies between the day and the next, one whose day is earlier
            // below the day (a number below any text either way). The term
            // on the day decides as before; these only let the engine seek.
            if (op == QLatin1String("="))
                und(QStringLiteral("%1 = ? AND %2 >= ? AND %2 < ?").arg(tag, feld),
                    db::Params{QVariant(db::toDbText(d)), QVariant(db::toDbText(d)),
                               QVariant(db::toDbText(d.addDays(1)))});
            else if (op == QLatin1String("<"))
                und(QStringLiteral("%1 < ? AND %2 < ?").arg(tag, feld),
                    db::Params{QVariant(db::toDbText(d)), QVariant(db::toDbText(d))});
            else
                und(QStringLiteral("%1 %2 ?").arg(tag, op), QVariant(db::toDbText(d)));
            return;
        }
        und(QStringLiteral("(strftime('%d.%m.%Y', %1) LIKE ? ESCAPE '\\')").arg(feld), QVariant(Praefixmuster(geprueft)));
    }
    // The query; for a field whose index stretch was written (feld not
    // empty) and whose text is the order (ordnung: TextSortierOrdnung) also
    // its two parts: the rows whose value is Null, first in that order, and
    // the others in the field's own order, which its index serves, so that
    // the first page of the list is read from the first index entries.
    Listenabfrage fertig(const QString& ordnung, const QString& feld = QString()) const
    {
        Listenabfrage a = bauen(m_teile, ordnung);
        const auto g = m_geteilt.constFind(feld);
        if (feld.isEmpty() || g == m_geteilt.cend())
            return a;
        const QString eigene = QStringLiteral("%1 COLLATE DE, tblBelegung.Von, tblBelegung.Bis, tblBelegung.ID").arg(feld);
        std::vector<Term> teile = m_teile;
        teile[size_t(g->index)] = {feld + QStringLiteral(" IS NULL"), {}};
        a.Teile.push_back(bauen(teile, eigene));
        teile[size_t(g->index)] = {g->bereich, g->werte};
        a.Teile.push_back(bauen(teile, eigene));
        if (feld.startsWith(QLatin1String("Address.")))
            a.Teile.back().Gruppen = Listenabfrage::Gastfeld{feld, g->bereich, g->werte};
        return a;
    }

    // The query as one part of its own, in the order of a field of the stay
    // (ordnung) that the field's index (index) serves, so that the list
    // reads it a page at a time and the rows around a reservation by its
    // key, as a query in parts.
    Listenabfrage alsEinTeil(const QString& ordnung, const QString& index, bool ganzGeordnet = false) const
    {
        Listenabfrage a = bauen(m_teile, ordnung);
        a.Teile.push_back(bauen(m_teile, ordnung));
        a.Teile.back().Index = index;
        a.Teile.back().IndexGeordnet = ganzGeordnet;
        return a;
    }

    // A column of numbers (feld) sorted by its value through its index,
    // with a typed text of digits whose value is zahl: the values whose
    // text begins with it lie in [zahl, zahl + 1), [10 zahl, 10 zahl + 10)
    // and so on, as the index orders them, and the query is read as one
    // part for each stretch, so that the index seeks each instead of
    // walking every smaller value. Each stretch begins a little below its
    // number: the engine writes a value to fifteen digits, so a sum just
    // below 17 (0.2 + 16.4 + 0.4) reads "17.0". Before them Null (which a
    // column that admits Null keeps) and the values below 0.0001 (written
    // with an exponent, "1.5e-05"); from 10^15 on one part to the end (an
    // exponent again, and texts, which sort after every number). The typed
    // text still decides which rows are listed.
    Listenabfrage inWertbereichen(const QString& ordnung, const QString& index, const QString& feld, qint64 zahl) const
    {
        Listenabfrage a = bauen(m_teile, ordnung);
        const auto teil = [&](const QString& term, const db::Params& werte) {
            a.Teile.push_back(mitTerm({term, werte}, ordnung));
            a.Teile.back().Index = index;
            a.Teile.back().IndexGeordnet = true;
        };
        teil(feld + QStringLiteral(" IS NULL"), {});
        teil(feld + QStringLiteral(" < 0.0001"), {});
        const auto knappDarunter = [](qint64 n) { return double(n) * (1.0 - 1e-13); };
        constexpr qint64 ab = 1000000000000000;   // 10^15
        qint64 stelle = 1;
        for (; zahl * stelle < ab; stelle *= 10)
            teil(QStringLiteral("%1 >= ? AND %1 < ?").arg(feld), {knappDarunter(zahl * stelle), (zahl + 1) * stelle});
        teil(feld + QStringLiteral(" >= ?"), {knappDarunter(zahl * stelle)});
        return a;
    }

    // The query in its order (ordnung) as parts one after another, each with
    // one term more (terme, in the order's sequence), read in arrival order
    // through the arrival index: for terms that each keep rows of one text
    // of the sorted column, whose order within a part is then arrival order.
    Listenabfrage nachAnkunftGeteilt(const QString& ordnung, const QStringList& terme) const
    {
        Listenabfrage a = bauen(m_teile, ordnung);
        for (const QString& term : terme) {
            a.Teile.push_back(mitTerm({term, {}}, Listenabfrage().Ordnung));
            a.Teile.back().Index = QStringLiteral("tblBelegung.Von");
        }
        return a;
    }

    // The query in the full order of a text field with an index of its own
    // (ordnung: SortierOrdnung of its column) when no typed text selects in
    // it, also as three parts in that order's three classes, read one after
    // another: the rows whose value is Null or weighs nothing (ordered by
    // it: Null first); the values that sort as numbers, which begin with a
    // digit and so lie between "0" and "a" of the German order (by their
    // number); every other value, in the field's own order, which its index
    // serves, so that the first page is read from the first index entries
    // instead of sorting the whole list. The third part takes every row the
    // first two leave, so none is lost whatever the order; the hint
    // (likelihood) tells the engine that the stretch "> ''" is worth
    // reading through the index, which it would otherwise leave for a
    // scan of every reservation and a sort.
    Listenabfrage nachKlassen(const QString& ordnung, const QString& feld) const
    {
        Listenabfrage a = bauen(m_teile, ordnung);
        const QString eigene = QStringLiteral("%1 COLLATE DE, tblBelegung.Von, tblBelegung.Bis, tblBelegung.ID").arg(feld);
        const QString zahl = QStringLiteral("(%1 >= '0' AND %1 < 'a' AND %2)").arg(feld, Zahltextbedingung(feld));
        const auto teil = [&](const QString& term, const QString& teilordnung) {
            a.Teile.push_back(mitTerm({term, {}}, teilordnung));
        };
        teil(QStringLiteral("(%1 IS NULL OR %1 = '')").arg(feld), eigene);
        teil(zahl, QStringLiteral("val_de(%1), ").arg(feld) + eigene);
        teil(QStringLiteral("likelihood(%1 > '', 0.01) AND NOT %2").arg(feld, zahl), eigene);
        // A field of the stay: its parts read through its own index.
        for (Listenabfrage& t : a.Teile)
            t.Index = eigenerIndex(feld);
        return a;
    }

private:
    struct Term {
        QString text;
        db::Params werte;
    };
    // A part: the query's terms and one more, in its own order.
    Listenabfrage mitTerm(const Term& term, const QString& ordnung) const
    {
        std::vector<Term> terme = m_teile;
        terme.push_back(term);
        return bauen(terme, ordnung);
    }
    // A Null-admitting term with its index stretch: where it stands, and
    // its form without Null.
    struct Geteilt {
        int index = 0;
        QString bereich;
        db::Params werte;
    };

    static Listenabfrage bauen(const std::vector<Term>& terme, const QString& ordnung)
    {
        Listenabfrage a;
        QStringList texte;
        for (const Term& t : terme) {
            texte << t.text;
            a.Werte += t.werte;
        }
        a.Bedingung = texte.join(QStringLiteral(" AND "));
        a.Ordnung = ordnung;
        // The terms empty texts of columns 6, 28 and 1 add, each a whole
        // part without bound values, taken out for reads that test the
        // room and display rows by their keys.
        Listenabfrage_OhneVerbund ohne;
        QStringList rest;
        for (const QString& teil : std::as_const(texte)) {
            if (teil == QLatin1String("tbZimmernummern.NeueNummer IS NOT NULL"))
                ohne.NeueNummer = true;
            else if (teil == QLatin1String("TblHilfeDarstellung.Beschreibung IS NOT NULL"))
                ohne.Geloescht = true;
            else if (teil == QLatin1String("TblHilfeDarstellung_1.Beschreibung IS NOT NULL"))
                ohne.Checked = true;
            else
                rest << teil;
        }
        ohne.Bedingung = rest.join(QStringLiteral(" AND "));
        a.OhneVerbund = ohne;
        return a;
    }

    std::vector<Term> m_teile;
    QHash<QString, Geteilt> m_geteilt;
    QHash<QString, Term> m_spaltenterm;
};

} // namespace

// From the text's first character to the next one. Only for a plain first
// letter or digit: the characters the pattern matches there are its upper
// and lower case and, for "k" and "s", the Kelvin sign and the long s, the
// only others that fold to a plain letter. Those two weigh as "k" and "s"
// in the German order (the Kelvin sign is "K" itself, the long s differs
// from "s" only as a variant, after the letters), so the stretch of every
// character that matches lies in the letter's own: from "k" to "l", from
// "s" to "t". When the second character is a letter too (grundbuchstabe),
// the stretch is that of the first two: "Mü" from "mu" to "mv", "Sch" from
// "sc" to "sd", as a common first letter leaves a long stretch to test. A
// plain digit second is taken so too ("B2" from "b2" to "b3"): the German
// order weighs digits before letters and without their number's value, and
// a digit has no other case; after "9" the first character's stretch ends.
std::optional<std::pair<QString, QString>> Anfangsbereich(const QString& Text)
{
    if (Text.isEmpty())
        return std::nullopt;
    const char16_t c = Text.at(0).toLower().unicode();
    const bool buchstabe = c >= u'a' && c <= u'z';
    const bool ziffer = c >= u'0' && c <= u'9';
    if (!buchstabe && !ziffer)
        return std::nullopt;
    const bool letzter = c == u'z' || c == u'9';
    const QString naechster = letzter ? QString() : QString(QChar(char16_t(c + 1)));
    char16_t b = Text.size() > 1 ? grundbuchstabe(Text.at(1)) : 0;
    if (!b && Text.size() > 1 && Text.at(1).unicode() >= u'0' && Text.at(1).unicode() <= u'9')
        b = Text.at(1).unicode();
    if (b)
        return std::make_pair(QString(QChar(c)) + QChar(b),
                              b == u'z' || b == u'9' ? naechster : QString(QChar(c)) + QChar(char16_t(b + 1)));
    return std::make_pair(QString(QChar(c)), naechster);
}

QString Praefixmuster(const QString& Text)
{
    QString m;
    m.reserve(Text.size() + 4);
    for (const QChar c : Text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('_'))
            m += QLatin1Char('\\');
        m += c;
    }
    return m + QLatin1Char('%');
}

QString Kundennummermuster(const QString& Text)
{
    QString m;
    for (const QChar c : Text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('_'))
            m += QLatin1Char('\\');
        m += c == QLatin1Char('*') ? QLatin1Char('%') : c;
    }
    return m;
}

Listenabfrage FilterAbfrageBauen(const Filterangaben& Angaben, const QDate& Heute)
{
    auto t = [&](int k) { return Angaben.Texte.value(k - 1); };
    Bauer b;
    b.praefix(kurztextFeld(1), t(1), false);
    if (!t(2).isEmpty())
        b.und(kBelegnummer + QStringLiteral(" LIKE ? ESCAPE '\\'"),
              QStringLiteral("%") + Praefixmuster(t(2)));
    const char abgerechnet =
        b.jaNein(t(3), kNichtAbgerechnet, QStringLiteral("tblBelegung.Abg_Temp = 'Ja'"));
    b.praefix(QStringLiteral("CAST(tblBelegung.AnzahlGäste AS TEXT)"), t(4), true);
    const char fruehstueck =
        b.jaNein(t(5), QStringLiteral("tblBelegung.Frühstück = 0"), QStringLiteral("tblBelegung.Frühstück <> 0"));
    static const char* const adresse[] = {"Address.FirstName", "Address.LastName", "Address.Companyname",
                                          "Address.Address", "Address.PostalCode", "Address.City",
                                          "Address.Country", "Address.Email", "Address.Phone",
                                          "Address.\"Tele-Fax\"", "tbBelegArten.BelegungsArt"};
    // The address fields with an index of their own.
    static const int mitIndex[] = {7, 8, 10, 12, 13};
    const auto indiziert = [](int k) { return std::find(std::begin(mitIndex), std::end(mitIndex), k) != std::end(mitIndex); };
    // The columns whose text selects, through the same field the column
    // sorts by, the values that begin with it (Null admitted or not).
    static const int praefixSpalten[] = {1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22, 23, 24, 28};
    for (int k = 7; k <= 17; ++k)
        b.praefix(QString::fromUtf8(adresse[k - 7]), t(k), true, indiziert(k));
    b.datum(QStringLiteral("tblBelegung.Von"), t(18));
    b.datum(QStringLiteral("tblBelegung.Bis"), t(19));
    b.praefix(kurztextFeld(6), t(6), false);
    b.praefix(kurztextFeld(20), t(20), true);
    b.praefix(kurztextFeld(21), t(21), true);
    b.praefix(QStringLiteral("Address.BemerkAdr"), t(22), true);
    b.praefix(QStringLiteral("tblBelegung.Info"), t(23), true);
    // The short text has an index of its own (in the German order), over
    // the stays themselves.
    b.praefix(kKuerzel, t(24), false, true);
    // The number columns' texts are Null only where the number is (CAST and
    // replace of a value that exists give a text).
    b.praefix(zahlText(QStringLiteral("tblBelegung.PreisProNacht")), t(25), false, false,
              QStringLiteral("tblBelegung.PreisProNacht"));
    b.praefix(zahlText(QStringLiteral("tblBelegung.Preis")), t(26), false, false, QStringLiteral("tblBelegung.Preis"));
    b.praefix(QStringLiteral("CAST(tblBelegung.AnzahlÜbernachtungen AS TEXT)"), t(27), false, false,
              QStringLiteral("tblBelegung.AnzahlÜbernachtungen"));
    b.praefix(kurztextFeld(28), t(28), false);

    QString ordnung = SortierOrdnung(Angaben.Spalte, false);
    // The reads below by a column's texts or its index with a typed text
    // are for the range "Alle" while no other column selects: another
    // column's text could leave most of their parts without a row, and a
    // range keeps few stays, which one sort orders at once.
    bool nurDieseSpalte = !AnzeigeGrenze(Angaben.Anzeige, Heute);
    for (int k = 1; k <= SichtbareSpalten; ++k)
        if (k != Angaben.Spalte && !t(k).isEmpty())
            nurDieseSpalte = false;
    // The field of a column sorted by its text, read in two parts when it
    // has an index stretch (fertig).
    QString textfeld;
    // The field of an indexed column sorted without a typed text in it (as
    // when the filter is removed again): read in three parts (nachKlassen).
    // So too the two indexed fields of the stay with a text that does not
    // begin with a letter (the short text's beginning, a part of the
    // reservation number), over "Alle" while no other column selects: the
    // parts walk that field's index, which holds the value the text is
    // tested on, until a page is full.
    QString klassenfeld;
    const bool ohneText = t(Angaben.Spalte).isEmpty() || t(Angaben.Spalte) == QLatin1String("%");
    if (indiziert(Angaben.Spalte) && ohneText)
        klassenfeld = QString::fromUtf8(adresse[Angaben.Spalte - 7]);
    else if (Angaben.Spalte == 24 && (ohneText || (nurDieseSpalte && !beginntMitBuchstabe(t(24)))))
        klassenfeld = kKuerzel;
    else if (Angaben.Spalte == 2 && (t(2).isEmpty() || nurDieseSpalte))
        klassenfeld = kBelegnummer;
    // A letter typed into the short text's column, sorted by it: one part in
    // that index's order (the index seeks the letter's stretch).
    bool einTeil = false;
    if (beginntMitBuchstabe(t(Angaben.Spalte)) && std::find(std::begin(praefixSpalten), std::end(praefixSpalten), Angaben.Spalte) != std::end(praefixSpalten)) {
        ordnung = TextSortierOrdnung(Angaben.Spalte);
        if (Angaben.Spalte >= 7 && Angaben.Spalte <= 17)
            textfeld = QString::fromUtf8(adresse[Angaben.Spalte - 7]);
        einTeil = Angaben.Spalte == 24;
    }
    // Arrival order, the list's own.
    const QString nachAnkunftOrdnung = Listenabfrage().Ordnung;
    if (ordnung.isEmpty())
        ordnung = nachAnkunftOrdnung;
    // A column whose text comes from a short table, sorted by it: read in
    // parts of one text each (Listenabfrage::Kurztext). "Abg." and the
    // breakfast, whose texts a column of the stay makes, are read so too
    // while their text selects nothing, and the remark of the stay, which
    // most stays leave empty. A text typed into a guest column without an
    // index carries its term the same way: where it keeps most guests, the
    // guests' keys are read with it and the list in the column's full order
    // by them (its text order is the same for such a result).
    const bool jaNeinSpalte = Angaben.Spalte == 3 || Angaben.Spalte == 5;
    const char jaNeinTerm = Angaben.Spalte == 3 ? abgerechnet : Angaben.Spalte == 5 ? fruehstueck : 0;
    QString gastfeld;
    if (Angaben.Spalte == 22)
        gastfeld = QStringLiteral("Address.BemerkAdr");
    else if (Angaben.Spalte >= 7 && Angaben.Spalte <= 16 && !indiziert(Angaben.Spalte))
        gastfeld = QString::fromUtf8(adresse[Angaben.Spalte - 7]);
    if (ohneText)
        gastfeld.clear();
    bool kurztext = nurDieseSpalte
                    && (!kurztextFeld(Angaben.Spalte).isEmpty() || (jaNeinSpalte && !jaNeinTerm)
                        || Angaben.Spalte == 23 || !gastfeld.isEmpty());
    // Their text keeping one value ("Ja" or "Nein" for "Abg.", the stored
    // texts; "Nein" for the breakfast, whose term keeps only a stored 0):
    // every row then shows one text, so the column's order is arrival
    // order, which the index over arrival and departure serves.
    if (jaNeinTerm && (Angaben.Spalte == 3 || jaNeinTerm == 'n'))
        ordnung = nachAnkunftOrdnung;
    // In arrival order: the arrival column itself, "Abg." "Ja" and the
    // breakfast "Nein" (texts most stays show, so that the walk along
    // arrival finds them at once) as one part through the index over
    // arrival and departure, so that the reservation selected before is
    // found by its key and its row counted after the first screen, where a
    // read of every row up to it and a count of the whole would come first.
    bool nachAnkunft = nurDieseSpalte && ordnung == nachAnkunftOrdnung
                       && (Angaben.Spalte == SpalteVon || (Angaben.Spalte == 3 && abgerechnet == 'j')
                           || (Angaben.Spalte == 5 && fruehstueck == 'n'));
    // "Abg." "Nein" so too, through the index of the stays not marked "Ja"
    // (a small share, sorted by arrival at each read).
    bool nichtAbgerechnet = nurDieseSpalte && Angaben.Spalte == 3 && abgerechnet == 'n';
    // The breakfast "Ja" keeps every stored value but 0, Null aside: the
    // numbers show "Ja", a stored text shows what it means as a number. So
    // in two parts by arrival: the stays that show "Ja" (most, so that the
    // walk along arrival finds a page at once), then those that show "Nein"
    // (a text, normally none; read only at the list's end).
    bool fruehstueckJa = nurDieseSpalte && Angaben.Spalte == 5 && fruehstueck == 'j';
    // A column of numbers or departure sorted by it: one part through its
    // index, which yields the column's whole order, so that the first page,
    // of all stays or of those its typed text keeps (tested on the index's
    // own value while it walks), comes from the index's first entries.
    QString nachWertindex = nurDieseSpalte && ordnung == SortierOrdnung(Angaben.Spalte, false)
                                ? wertindex(Angaben.Spalte) : QString();
    // A quick filter's word has an order of its own: the query is read whole.
    const auto nurGanz = [&] {
        nachWertindex.clear();
        fruehstueckJa = false;
        textfeld.clear();
        klassenfeld.clear();
        einTeil = false;
        kurztext = false;
        nachAnkunft = false;
        nichtAbgerechnet = false;
    };
    const QString nachName = QStringLiteral("Address.LastName COLLATE DE, tblBelegung.Von, tblBelegung.ID");
    const QString nachZimmer = QStringLiteral("tbZimmernummern.Zimmernummer, tblBelegung.Von, tblBelegung.ID");
    const QString& w = Angaben.Wort;
    if (w == QLatin1String("AlleMitChecked")) {
        b.und(QStringLiteral("tblBelegung.Checked <> 0 AND tblBelegung.Gelöscht = 0"));
        ordnung = nachZimmer;
        nurGanz();
    } else if (w == QLatin1String("Anreise") || w == QLatin1String("Abreise")) {
        const bool an = w == QLatin1String("Anreise");
        // A day the caller did not check matches nothing.
        const QDate d = DatumLesen(Angaben.Datum);
        b.und(QStringLiteral("substr(tblBelegung.%1, 1, 10) = ? AND tblBelegung.Gelöscht = 0 "
                             "AND tbBelegArten.BelegungsArt <> 'Angebot'")
                  .arg(an ? QStringLiteral("Von") : QStringLiteral("Bis")),
              d.isValid() ? QVariant(db::toDbText(d)) : QVariant(QString()));
        ordnung = an ? nachName : nachZimmer;
        nurGanz();
    } else if (w == QLatin1String("Kundennummer")) {
        b.und(Gasttest(QStringLiteral("CAST(Address.AdressNr AS TEXT) LIKE ? ESCAPE '\\'")),
              Kundennummermuster(Angaben.Datum));
        ordnung = nachName;
        nurGanz();
    } else if (w == QLatin1String("Offene")) {
        b.und(kNichtAbgerechnet + QStringLiteral(" AND substr(tblBelegung.Von, 1, 10) <= ?"),
              db::toDbText(Heute));
        ordnung = nachName;
        nurGanz();
    }
    if (const auto grenze = AnzeigeGrenze(Angaben.Anzeige, Heute))
        b.und(QStringLiteral("tblBelegung.Bis >= ?"), *grenze);
    if (!klassenfeld.isEmpty())
        return b.nachKlassen(ordnung, klassenfeld);
    if (einTeil)
        return b.alsEinTeil(ordnung, eigenerIndex(kKuerzel));
    if (nachAnkunft)
        return b.alsEinTeil(ordnung, QStringLiteral("tblBelegung.Von"));
    if (nichtAbgerechnet)
        return b.alsEinTeil(ordnung, QStringLiteral("tblBelegung.Abg_nicht_Ja"));
    if (!nachWertindex.isEmpty()) {
        // The number columns' index leads with the field itself, the
        // departure's with its day.
        const std::optional<qint64> zahl = ziffernwert(t(Angaben.Spalte));
        if (zahl && Angaben.Spalte != SpalteBis)
            return b.inWertbereichen(ordnung, nachWertindex, SpaltenAusdruck(Angaben.Spalte), *zahl);
        return b.alsEinTeil(ordnung, nachWertindex, true);
    }
    if (fruehstueckJa) {
        const QString text = SpaltenAusdruck(5);
        return b.nachAnkunftGeteilt(ordnung, {text + QStringLiteral(" = 'Ja'"), text + QStringLiteral(" = 'Nein'")});
    }
    if (kurztext && !gastfeld.isEmpty())
        ordnung = SortierOrdnung(Angaben.Spalte, false);
    Listenabfrage a = b.fertig(ordnung, textfeld);
    if (kurztext) {
        const auto [term, werte] = b.spaltenterm(gastfeld.isEmpty() ? kurztextFeld(Angaben.Spalte) : gastfeld);
        a.Kurztext = Listenabfrage::Kurztextauswahl{Angaben.Spalte, term, werte};
    }
    return a;
}

bool ListeLeer(db::Database& Datenbank, const Listenabfrage& Abfrage)
{
    const bool zusatz = Abfrage.Bedingung.contains(QLatin1String("tbBelegArten"))
                        || Abfrage.Bedingung.contains(QStringLiteral("tbZusätze"));
    QString sql = QStringLiteral("SELECT 1 FROM ") + ListenQuelle(zusatz);
    if (!Abfrage.Bedingung.isEmpty())
        sql += QStringLiteral(" WHERE ") + Abfrage.Bedingung;
    sql += QStringLiteral(" LIMIT 1");
    bool leer = true;
    Datenbank.forEachRow(sql, Abfrage.Werte, [&](const db::Row&) { leer = false; });
    return leer;
}

} // namespace kv
