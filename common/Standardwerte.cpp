/*
 * Fills a database with the defaults a new house starts from and answers one question from them,
 * whether Word is used. StandardwerteEinrichten opens the transaction and lets schreiben empty and
 * refill the tables from the constant lists below. schreiben also changes two counts in Prog(),
 * which no rollback covers, so its caller restores them after a failure. Holidays and tax rates
 * are written separately, each in a transaction of its own, and their errors go to the caller.
 */
#include "common/Standardwerte.h"

#include "common/Einstellungswerte.h"
#include "common/Werkzeuge.h"
#include "common/Programm.h"

namespace kv {

namespace {

struct Zimmer {
    int nummer;
    const char* neueNummer;
    const char* bemerkung;
    int gaeste;
};

// Nine rooms plus row 10, which collects the tentative reservations; the default room count of 9
// in schreiben leaves that row out.
const Zimmer kZimmer[] = {
    {1, "101", "Einzelzimmer mit Bad", 1},
    {2, "102", "Doppelzimmer ohne Bad", 2},
    {3, "103", "Doppelzimmer mit Dusche und WC", 2},
    {4, "104", "Einzelzimmer", 1},
    {5, "201", "Dreibettzimmer mit Dusche", 3},
    {6, "202", "Doppelzimmer mit Bad", 2},
    {7, "203", "Einzelzimmer mit WC", 1},
    {8, "204", "Hochzeitssuite", 2},
    {9, "301", "Appartement mit Bad", 4},
    {10, "Vorläufig", "nimmt alle Reservierungen auf, die noch nicht sicher sind.", 1},
};

// A text block as written to tblTexte. With Absendertexte::Leer the rows marked absender are still
// inserted, only with empty content.
struct Text {
    const char* baustein;
    const char* inhalt;
    bool absender;  // the sample house's sender, address, telephone or bank line
};

// Two entries are tied to code: schreiben sets the print count in memory to the 2 of
// 'DruckAnzahl', and WordProgrammBenutzen compares 'WordProgramm' with exactly "Ja".
const Text kTexte[] = {
    {"Absender1", "Hotel und Restaurant", true},
    {"Absender2", "Pension Lindenhof", true},
    {"Absender3", "Lindenweg 12", true},
    {"Absender4", "07661 904512", true},
    {"Absender5", "Kirchzarten", true},
    {"Grußformel", "Mit freundlichen Grüßen", false},
    {"Brieftext", "Wir wünschen Ihnen eine angenehme Heimreise.", false},
    {"Betreff", "Zimmerreservierung", false},
    {"Adresse", "An", false},
    {"Anrede", "Sehr geehrte(r) Frau/Herr", false},
    {"PLZ", "79199", true},
    {"EMAIL", "info@pension-lindenhof.example", true},
    {"FAX", "07661 904513", true},
    {"Internet", "www.pension-lindenhof.example", true},
    {"Telefon", "07661 904512", true},
    {"Bank", "Sparkasse Hochschwarzwald (680 510 04) 4 012 345", true},
    {"DruckAnzahl", "2", false},
    {"WordProgramm", "Ja", false},
};

// The settings rows the defaults write; the house name is the settings row
// 'titel', which the defaults never replace.
const char* const kParameterzeilen[] = {"Belegungsarten", "Beschriftungen", "Farben", "Räumlichkeiten",
                                        "SpaltenBeschriftung", "Spaltenbreiten", "ZeitDarstellung",
                                        "ZimVonBis"};

QList<QVariant> texte(std::initializer_list<const char*> werte)
{
    QList<QVariant> out;
    for (const char* w : werte)
        out << QString::fromUtf8(w);
    return out;
}

// Runs inside the caller's transaction and does not commit. The tables are emptied before they are
// filled, so a failure halfway relies on the caller's rollback to bring the old rows back.
void schreiben(db::Database& d, bool zimmerzahlBehalten)
{
    d.execute(QStringLiteral("DELETE FROM tbZusätze"));

    d.execute(QStringLiteral("DELETE FROM tbZimmernummern"));
    for (const Zimmer& z : kZimmer)
        d.execute(QStringLiteral("INSERT INTO tbZimmernummern "
                                 "(Zimmernummer, NeueNummer, Bemerkungen, AnzahlGästeDefault) "
                                 "VALUES (?, ?, ?, ?)"),
                  {z.nummer, QString::fromUtf8(z.neueNummer), QString::fromUtf8(z.bemerkung),
                   z.gaeste});

    d.execute(QStringLiteral("DELETE FROM tblTexte"));
    // A real house: its sender lines start empty, never as the sample house.
    StandardTexteSchreiben(d, Absendertexte::Leer);
    // The default text blocks hold 'DruckAnzahl' with 2 copies.
    Prog().AnzahlAusdrucke = 2;

    d.execute(QStringLiteral("DELETE FROM tbBelegArten"));
    const char* const arten[] = {"Frei", "Meier", "Schulze", "Tresen", "Angebot"};
    // Writes the keys 0 to 8. Only 0 to 4 have a name; the test id < 5 also keeps the index inside
    // arten, and 5 to 8 get Null.
    for (int id = 0; id <= 8; ++id)
        d.execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (?, ?)"),
                  {id, id < 5 ? QVariant(QString::fromUtf8(arten[id])) : QVariant()});

    // The room count of the old row (the key compared case-blind, as every
    // reader of the row does). Without a usable count the current one stays.
    int zimmerzahl = Prog().AnzahlZimmer > 0 ? Prog().AnzahlZimmer : 9;
    // Has to be read before the deletions below, since both branches remove this row.
    db::Recordset alt = d.openRecordset(
        QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = ?"), {QStringLiteral("Räumlichkeiten")});
    if (!alt.eof()) {
        const db::Field f1 = alt.field(0);
        // A stored "12" gives 12. Null or a result of 0 gives 9; the current count is used only
        // when there is no row at all.
        const int wert = f1.isNull() ? 0 : FuehrendeZahl(f1.toString());
        zimmerzahl = wert == 0 ? 9 : wert;
    }
    if (zimmerzahlBehalten) {
        // The reset of the settings: every settings row goes but the house name.
        d.execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz <> ?"), {QStringLiteral("titel")});
    } else {
        // The first run: only the rows written below are replaced; the
        // house name and whatever else was chosen already stay.
        for (const char* satz : kParameterzeilen)
            d.execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz = ?"), {QString::fromUtf8(satz)});
    }

    // A further row written from here on also needs its name in kParameterzeilen, or the first run
    // does not delete its predecessor.
    ParameterZeileAnlegen(d, QStringLiteral("Belegungsarten"),
                          texte({"frei", "Meier", "Schulze", "Tresen", "Angebot"}));
    ParameterZeileAnlegen(d, QStringLiteral("Beschriftungen"), texte({"Reserviert von:", "Zimmer"}));
    ParameterZeileAnlegen(d, QStringLiteral("Farben"),
                          texte({"9399613", "16742405", "16762112", "16773888", "16056285"}));
    const int geschrieben = zimmerzahlBehalten ? zimmerzahl : 9;
    ParameterZeileAnlegen(d, QStringLiteral("Räumlichkeiten"), {QString::number(geschrieben)});
    // The two headings repeat the texts of the 'Beschriftungen' row above and have to change
    // together with them.
    ParameterZeileAnlegen(d, QStringLiteral("SpaltenBeschriftung"),
                          ListenStandardUeberschriften(QStringLiteral("Zimmer"), QStringLiteral("Reserviert von:")));
    ParameterZeileAnlegen(d, QStringLiteral("Spaltenbreiten"), ListenStandardbreiten());
    ParameterZeileAnlegen(d, QStringLiteral("ZeitDarstellung"), texte({"35", "2"}));
    ParameterZeileAnlegen(d, QStringLiteral("ZimVonBis"), texte({"1", "10"}));
    // Not listed in kParameterzeilen, so a currency already chosen survives the first run. The
    // reset has deleted it by now, and it starts again as €.
    if (!ParameterZeile(d, QStringLiteral("Währung")))
        ParameterZeileAnlegen(d, QStringLiteral("Währung"), texte({"€"}));

    Prog().AnzahlZimmer = geschrieben;
}

} // namespace

QList<QVariant> ListenStandardUeberschriften(const QString& Zimmerueberschrift,
                                             const QString& Belegungsartueberschrift)
{
    // The position decides the column: 5 captions, the room heading as number 6, 10 captions for 7
    // to 16, the booking-kind heading as 17, then 11 more up to 28.
    QList<QVariant> t = texte({"Checked in", "Reservierungsnummer", "Abg.", "Gästezahl", "Frühstück"});
    t << Zimmerueberschrift;
    t << texte({"Vorname", "Nachname", "Name 2", "Straße", "PLZ", "Ort", "Land", "E-Mail", "Telefon", "Fax"});
    t << Belegungsartueberschrift;
    t << texte({"Von", "Bis", "Zusatzspalte links", "Zusatzspalte rechts", "Adress Bemerkungen",
                "Res. Bemerkungen", "Abkürzung", "Einzelpreis", "GesamtPreis", "Anzahl der Tage",
                "vorläufige Reservierung"});
    return t;
}

QList<QVariant> ListenStandardbreiten()
{
    QList<QVariant> breiten;
    // k counts from 1 like the fields F1 to F28, so it matches the caption positions: 6 is the
    // room, 7 'Vorname', 11 'PLZ'. The Null entries keep the list at 28.
    for (int k = 1; k <= 28; ++k) {
        if (k > 21)
            breiten << QVariant();
        else
            breiten << QString::number(k == 6 ? 660 : k == 7 ? 1275 : k == 11 ? 1650 : 1200);
    }
    return breiten;
}

// Only appends and opens no transaction; schreiben empties tblTexte first and supplies the
// transaction.
void StandardTexteSchreiben(db::Database& d, Absendertexte absender)
{
    for (const Text& t : kTexte) {
        const bool leer = t.absender && absender == Absendertexte::Leer;
        d.execute(QStringLiteral("INSERT INTO tblTexte (Textbaustein, Inhalt) VALUES (?, ?)"),
                  {QString::fromUtf8(t.baustein), leer ? QStringLiteral("") : QString::fromUtf8(t.inhalt)});
    }
}

QList<Feiertag> BundesweiteFeiertage(int vonJahr, int bisJahr)
{
    return FeiertageBerechnen(BundesweiteFeiertagsregeln(vonJahr, bisJahr));
}

void StandardFeiertageSchreiben(db::Database& d, int vonJahr, int bisJahr)
{
    FeiertageSchreiben(d, BundesweiteFeiertage(vonJahr, bisJahr));
}

void StandardSteuersaetzeSchreiben(db::Database& d)
{
    // The German rates since 01.01.2007: 19 % and 7 %. The standard rate
    // is the one stays are billed at: 7 % for lodging. Articles keep the
    // rate they name.
    db::Transaction t(d);
    const QDate seit(2007, 1, 1);
    // The parameters fill both rows in turn: key 1 gets the date and false, key 2 the date and
    // true.
    d.execute(QStringLiteral("INSERT INTO tbSteuerschluessel (IDSteuerschluessel, Steuersatz, GUeltigseit, "
                             "Standard) VALUES (1, 19, ?, ?), (2, 7, ?, ?)"),
              {seit, false, seit, true});
    t.commit();
}

// Keys restart at 1 on every call and nothing is deleted, so a table that still holds holidays
// would be given the same keys again.
void FeiertageSchreiben(db::Database& d, const QList<Feiertag>& feiertage)
{
    db::Transaction t(d);
    int id = 0;
    for (const Feiertag& f : feiertage)
        d.execute(QStringLiteral("INSERT INTO tbFeiertage (IDFeiertage, FTBezeichnung, FTDatum) VALUES (?, ?, ?)"),
                  {++id, f.Bezeichnung, f.Datum});
    t.commit();
}

void StandardwerteEinrichten(bool zimmerzahlBehalten)
{
    // Saved before anything is written: if the print count was 3 and an insert fails after
    // schreiben set it to 2, the handler puts the 3 back, in step with the tables.
    const int ausdruckeVorher = Prog().AnzahlAusdrucke;
    const int zimmerVorher = Prog().AnzahlZimmer;
    try {
        db::Database& d = Arbeitsdatenbank();
        db::Transaction t(d);
        schreiben(d, zimmerzahlBehalten);
        t.commit();
    } catch (const std::exception& e) {
        Prog().AnzahlAusdrucke = ausdruckeVorher;
        Prog().AnzahlZimmer = zimmerVorher;
        FehlerMelden(e);
    }
}

bool WordProgrammBenutzen()
{
    try {
        const auto zeile = TextbausteinZeile(Arbeitsdatenbank(), QStringLiteral("WordProgramm"));
        if (!zeile)
            return true;
        const db::Field inhalt = zeile->field(QStringLiteral("Inhalt"));
        // The comparison is exact, so "ja" gives false, and so does Null; only a missing row
        // counts as yes.
        return !inhalt.isNull() && inhalt.toString() == QLatin1String("Ja");
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

} // namespace kv
