// kv-makesample OUTPUT
//
// Writes the sample database Beispiel.mdb that the installation delivers: the
// schema of the sample file with sample rows that show what the program does
// (twelve rooms, four months of reservations of several booking kinds, guests
// with addresses, offers, waiting positions, a block booking, invoices with
// items and payments, stays paid in advance, the public holidays), and the workstation rows a fresh start reads from the
// sample file ('ZeitDarstellung', 'Räumlichkeiten'), plus the settings rows a
// working database needs, so that sample mode runs without the settings
// dialog.
//
// Everything below is plain data; the reservations are laid out by a fixed
// rule so that the file is the same at every build. The first stored
// reservation arrives in the middle of the sample period: moving the sample
// so that it arrives today puts the sample around today.
#include "common/Standardwerte.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"
#include "schema/KalvoraSchema.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace kv;
using kv::db::Database;
using kv::db::Params;

namespace {

// ---------------------------------------------------------------------------
// Master data

struct Zimmer {
    int nummer;
    const char* neueNummer;
    const char* bemerkung;
    int gaeste;
    double preis;
    QVariant zusatz1;  // extra column 1 (key of tbZusätze) or none
    QVariant zusatz2;  // extra column 2
    int raucher;       // 1 smoker room
};

const Zimmer kZimmer[] = {
    {1, "101", "Einzelzimmer mit Dusche", 1, 48, {}, {}, 0},
    {2, "102", "Doppelzimmer mit Bad", 2, 78, 1, {}, 0},
    {3, "103", "Doppelzimmer mit Dusche und WC", 2, 74, {}, {}, 1},
    {4, "104", "Einzelzimmer", 1, 42, {}, 3, 0},
    {5, "201", "Dreibettzimmer mit Dusche", 3, 96, 1, {}, 0},
    {6, "202", "Doppelzimmer mit Balkon", 2, 84, 1, 2, 0},
    {7, "203", "Einzelzimmer mit WC", 1, 45, {}, {}, 1},
    {8, "204", "Hochzeitssuite", 2, 120, 1, 2, 0},
    {9, "301", "Appartement mit Bad", 4, 110, {}, 2, 0},
    {10, "302", "Familienzimmer", 4, 105, 1, 3, 0},
    {11, "303", "Doppelzimmer unterm Dach", 2, 70, {}, {}, 0},
    {12, "304", "Ferienwohnung mit Küche", 5, 130, 1, 2, 0},
    {13, "Vorläufig", "nimmt alle Reservierungen auf, die noch nicht sicher sind.", 1, 0, {}, {},
     0},
};
constexpr int kAnzahlZimmer = 12;  // without the waiting position

struct Zusatz {
    const char* beschriftung;
    const char* bedeutung;
    int farbe;  // red in the low byte
    int spalte;
};
const Zusatz kZusaetze[] = {
    {"B", "Balkon", 0x80FF80, 1},
    {"S", "Seeblick", 0xFFC080, 2},
    {"H", "Hunde erlaubt", 0x80C0FF, 2},
};

// Booking kinds 0 to 8; an empty name leaves the kind unused.
const char* const kBelegArten[] = {"Frei",   "Übernachtung", "Halbpension", "Vollpension",
                                   "Angebot", "Gruppe",      nullptr,       nullptr,
                                   nullptr};
const char* const kFarben[] = {"9399613", "16742405", "16762112", "8454016",
                               "16056285", "12632319"};
enum Art { Uebernachtung = 1, Halbpension = 2, Vollpension = 3, Angebot = 4, Gruppe = 5 };


struct Gast {
    const char* vorname;
    const char* nachname;
    const char* strasse;
    const char* plz;
    const char* ort;
    const char* land;
    const char* telefon;
};
const Gast kGaeste[] = {
    {"Anna", "Becker", "Rosenstraße 4", "50667", "Köln", "Deutschland", "0221 483920"},
    {"Bernd", "Schäfer", "Am Markt 17", "80331", "München", "Deutschland", "089 2210455"},
    {"Claudia", "Wagner", "Lindenallee 3", "10115", "Berlin", "Deutschland", "030 7781234"},
    {"Dieter", "Hoffmann", "Bahnhofstraße 22", "70173", "Stuttgart", "Deutschland", "0711 339201"},
    {"Eva", "Müller", "Gartenweg 9", "20095", "Hamburg", "Deutschland", "040 6610032"},
    {"Frank", "Schulz", "Kirchplatz 1", "01067", "Dresden", "Deutschland", "0351 4400871"},
    {"Gisela", "Krüger", "Talstraße 56", "79098", "Freiburg", "Deutschland", "0761 292011"},
    {"Hans", "Zimmermann", "Hauptstraße 101", "60311", "Frankfurt", "Deutschland", "069 90331"},
    {"Ingrid", "Braun", "Seestraße 8", "8002", "Zürich", "Schweiz", "044 2019933"},
    {"Jürgen", "Hartmann", "Mühlgasse 5", "1010", "Wien", "Österreich", "01 5337120"},
    {"Katrin", "Lange", "Schillerstraße 14", "04109", "Leipzig", "Deutschland", "0341 998120"},
    {"Lothar", "Werner", "Waldweg 2", "79199", "Kirchzarten", "Deutschland", "07661 3301"},
    {"Monika", "Schmitt", "Goethestraße 30", "68161", "Mannheim", "Deutschland", "0621 177320"},
    {"Norbert", "Neumann", "Uferstraße 11", "78462", "Konstanz", "Deutschland", "07531 22910"},
    {"Olga", "Schwarz", "Marktgasse 7", "3011", "Bern", "Schweiz", "031 3112040"},
    {"Peter", "Zander", "Heideweg 19", "30159", "Hannover", "Deutschland", "0511 3380122"},
    {"Renate", "Fuchs", "Brunnenstraße 6", "90402", "Nürnberg", "Deutschland", "0911 201845"},
    {"Stefan", "Vogel", "Ringstraße 44", "6020", "Innsbruck", "Österreich", "0512 587733"},
    {"Tanja", "Keller", "Burgweg 12", "69117", "Heidelberg", "Deutschland", "06221 164400"},
    {"Uwe", "Roth", "Am Hang 3", "79822", "Titisee-Neustadt", "Deutschland", "07651 92040"},
    {"Vera", "Frank", "Lessingstraße 21", "55116", "Mainz", "Deutschland", "06131 228930"},
    {"Walter", "Berger", "Eichenweg 15", "28195", "Bremen", "Deutschland", "0421 3360117"},
    {"Sportverein", "Blau-Weiß", "Vereinsheim 1", "76131", "Karlsruhe", "Deutschland",
     "0721 9120020"},
    {"Xaver", "Huber", "Dorfstraße 28", "83646", "Bad Tölz", "Deutschland", "08041 79020"},
    // Guests who paid in advance: each has this one stay only, settled and
    // paid, so the plan shows "Bezahlt" for it.
    {"Yvonne", "Richter", "Parkstraße 5", "53111", "Bonn", "Deutschland", "0228 661203"},
    {"Zacharias", "Lorenz", "Kaiserweg 2", "24103", "Kiel", "Deutschland", "0431 551870"},
    {"Greta", "Sommer", "Fischergasse 9", "88131", "Lindau", "Deutschland", "08382 40217"},
};
constexpr int kErsterVorauszahler = 24;
constexpr int kVorauszahler = 3;

// ---------------------------------------------------------------------------
// Reservations: each room is filled along the sample period by a fixed
// pattern of stays (nights) and gaps (free nights); the booking kind and the
// guest follow from the position in the pattern.

const QDate kMitte(2026, 3, 2);   // the first stored reservation arrives here
const QDate kAnfang(2026, 1, 19); // first day of the sample period
const QDate kEnde(2026, 5, 18);   // last day of the sample period

const int kMuster[][2] = {{3, 1}, {5, 2}, {2, 0}, {7, 3}, {4, 1}, {1, 4}, {6, 2}, {3, 5}};

struct Belegung {
    int zimmer;
    QDate von, bis;
    int gast;  // index into kGaeste
    int art;
    int gaeste;
    bool warteposition = false;
    int block = 0;  // number of the block booking, 0 = none
};

QList<Belegung> belegungenAnlegen()
{
    QList<Belegung> liste;
    int folge = 0;
    for (int z = 0; z < kAnzahlZimmer; ++z) {
        QDate tag = kAnfang.addDays(z % 4);
        int schritt = z;
        while (tag < kEnde) {
            const int naechte = kMuster[schritt % 8][0];
            const int luecke = kMuster[(schritt + z) % 8][1];
            Belegung b;
            b.zimmer = kZimmer[z].nummer;
            b.von = tag;
            b.bis = tag.addDays(naechte);
            b.gast = (folge * 7 + z) % 22;  // the club (index 22) only books the block
            const int wahl = (folge + z) % 9;
            b.art = wahl < 4 ? Uebernachtung : wahl < 7 ? Halbpension : Vollpension;
            // Offers: some stays ahead of the sample's "today".
            if (b.von > kMitte.addDays(10) && folge % 6 == 0)
                b.art = Angebot;
            b.gaeste = qMax(1, kZimmer[z].gaeste - (folge % 2));
            if (b.bis <= kEnde)
                liste << b;
            tag = b.bis.addDays(luecke);
            ++schritt;
            ++folge;
        }
    }
    return liste;
}

// ---------------------------------------------------------------------------

QList<QVariant> texte(std::initializer_list<const char*> werte)
{
    QList<QVariant> out;
    for (const char* w : werte)
        out << QString::fromUtf8(w);
    return out;
}

void parameter(Database& d, const char* satz, const QList<QVariant>& felder)
{
    QString spalten = QStringLiteral("Satz");
    QString platz = QStringLiteral("?");
    Params werte{QString::fromUtf8(satz)};
    for (int i = 0; i < felder.size(); ++i) {
        spalten += QStringLiteral(", F%1").arg(i + 1);
        platz += QStringLiteral(", ?");
        werte << felder.at(i);
    }
    d.execute(QStringLiteral("INSERT INTO tblParameter (%1) VALUES (%2)").arg(spalten, platz), werte);
}

void stammdaten(Database& d)
{
    for (const Zusatz& z : kZusaetze)
        d.execute(QStringLiteral("INSERT INTO tbZusätze (Beschriftung, Bedeutung, Farbe, Spalte) "
                                 "VALUES (?, ?, ?, ?)"),
                  {QString::fromUtf8(z.beschriftung), QString::fromUtf8(z.bedeutung), z.farbe,
                   z.spalte});
    for (const Zimmer& z : kZimmer)
        d.execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, Bemerkungen, "
                                 "AnzahlGästeDefault, PreisDefault, Zusatz1, Zusatz2, Raucher) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {z.nummer, QString::fromUtf8(z.neueNummer), QString::fromUtf8(z.bemerkung),
                   z.gaeste, z.preis, z.zusatz1, z.zusatz2, z.raucher});
    for (int id = 0; id <= 8; ++id)
        d.execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (?, ?)"),
                  {id, kBelegArten[id] ? QVariant(QString::fromUtf8(kBelegArten[id])) : QVariant()});
    kv::StandardTexteSchreiben(d);
    d.execute(QStringLiteral("INSERT INTO TblHilfeDarstellung (WahrNichtWahr, Beschreibung) "
                             "VALUES (?, ?)"),
              {false, QStringLiteral("Nein")});
    d.execute(QStringLiteral("INSERT INTO TblHilfeDarstellung (WahrNichtWahr, Beschreibung) "
                             "VALUES (?, ?)"),
              {true, QStringLiteral("Ja")});
    d.execute(QStringLiteral("INSERT INTO tbSteuerschluessel (Steuersatz, GUeltigseit, Standard) "
                             "VALUES (?, ?, ?)"),
              {19.0, QDate(2007, 1, 1), false});
    // the standard rate is the one stays are billed at: 7 % for lodging
    d.execute(QStringLiteral("INSERT INTO tbSteuerschluessel (Steuersatz, GUeltigseit, Standard) "
                             "VALUES (?, ?, ?)"),
              {7.0, QDate(2010, 1, 1), true});
    for (const char* land : {"Deutschland", "Österreich", "Schweiz"})
        d.execute(QStringLiteral("INSERT INTO tbLänder (Länder) VALUES (?)"), {QString::fromUtf8(land)});
    for (const char* tarif : {"45", "60", "78", "120,5"})
        d.execute(QStringLiteral("INSERT INTO tblTarife (Tarif) VALUES (?)"), {QString::fromUtf8(tarif)});
    struct Artikel {
        const char* name;
        double preis;
        int mwst;
    };
    for (const Artikel& a : {Artikel{"Frühstück", 9.5, 2}, Artikel{"Kurtaxe", 2.3, 1},
                             Artikel{"Getränke", 3.5, 1}, Artikel{"Lunchpaket", 7.0, 2}})
        d.execute(QStringLiteral("INSERT INTO tbArtKategorie (ArtKategorie, Preis, MWST_SL) "
                                 "VALUES (?, ?, ?)"),
                  {QString::fromUtf8(a.name), a.preis, a.mwst});
    for (const char* art : {"Bar", "Überweisung", "EC-Karte"})
        d.execute(QStringLiteral("INSERT INTO tbZahlart (Zahlarten) VALUES (?)"), {QString::fromUtf8(art)});
}

void einstellungen(Database& d)
{
    QList<QVariant> arten;
    arten << QStringLiteral("frei");
    for (int k = 1; k <= 8; ++k)
        arten << (kBelegArten[k] ? QVariant(QString::fromUtf8(kBelegArten[k])) : QVariant());
    parameter(d, "Belegungsarten", arten);
    parameter(d, "Beschriftungen", texte({"Reserviert von:", "Zimmer"}));
    QList<QVariant> farben;
    for (const char* f : kFarben)
        farben << QString::fromUtf8(f);
    parameter(d, "Farben", farben);
    // The room count for the working database (F1) and the workstation's
    // rooms shown at once and box height (F2, F3).
    parameter(d, "Räumlichkeiten", {QString::number(kAnzahlZimmer), QStringLiteral("10"),
                                     QStringLiteral("320")});
    // The reservation list's captions (with the two headings written above)
    // and widths.
    parameter(d, "SpaltenBeschriftung",
              kv::ListenStandardUeberschriften(QStringLiteral("Zimmer"), QStringLiteral("Reserviert von:")));
    parameter(d, "Spaltenbreiten", kv::ListenStandardbreiten());
    parameter(d, "ZeitDarstellung", texte({"35", "2"}));
    parameter(d, "ZimVonBis", {QStringLiteral("1"), QString::number(kAnzahlZimmer + 1)});
    parameter(d, "Währung", texte({"€"}));
    parameter(d, "Zahlungsziele", texte({"Reiseantritt", "14", "7", "30", "20", "14", "7", "0"}));
    parameter(d, "Stammkunden", texte({"Ja"}));
    parameter(d, "AlleFreien", texte({"Nein"}));
    parameter(d, "ReNummer", texte({"", "", "-1", "Alle", "Alle"}));
    parameter(d, "BeNummer", texte({"", "", "-1", "Alle"}));
}

QList<qint64> adressen(Database& d)
{
    QList<qint64> ids;
    for (const Gast& g : kGaeste) {
        d.execute(QStringLiteral("INSERT INTO Address (FirstName, LastName, Address, PostalCode, City, "
                                 "Country, Phone) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {QString::fromUtf8(g.vorname), QString::fromUtf8(g.nachname),
                   QString::fromUtf8(g.strasse), QString::fromUtf8(g.plz), QString::fromUtf8(g.ort),
                   QString::fromUtf8(g.land), QString::fromUtf8(g.telefon)});
        ids << d.lastInsertId();
    }
    return ids;
}

// The first night of the club's block booking.
QDate blockAnfang()
{
    return kMitte.addDays(33);
}

// The sample's stays: the pattern, the stay that the shift moves to today
// first, the club's block booking and waiting positions, and the advance
// payers.
QList<Belegung> belegungsliste()
{
    QList<Belegung> liste = belegungenAnlegen();
    // The stay that arrives on kMitte goes first: the shift moves it to today.
    const Belegung erste{kAnzahlZimmer, kMitte, kMitte.addDays(7), 9, Halbpension, 4};
    for (int i = liste.size() - 1; i >= 0; --i) {
        const Belegung& b = liste[i];
        if (b.zimmer == erste.zimmer && b.von < erste.bis && b.bis > erste.von)
            liste.removeAt(i);
    }
    liste.prepend(erste);

    // A block booking of the club: three rooms for a weekend, and waiting
    // positions that are not yet firm.
    const QDate blockVon = blockAnfang();
    const QDate blockBis = blockVon.addDays(2);
    QList<Belegung> zusatz;
    for (int zimmer : {3, 5, 6})
        zusatz << Belegung{zimmer, blockVon, blockBis, 22, Gruppe, 2, false, 1};
    zusatz << Belegung{kAnzahlZimmer + 1, kMitte.addDays(5), kMitte.addDays(9), 3, Uebernachtung, 2, true, 0};
    zusatz << Belegung{kAnzahlZimmer + 1, kMitte.addDays(20), kMitte.addDays(23), 13, Halbpension, 1, true, 0};
    zusatz << Belegung{kAnzahlZimmer + 1, kMitte.addDays(40), kMitte.addDays(47), 20, Vollpension, 2, true, 0};
    // The block must not overlap the pattern's stays of its rooms.
    for (int i = liste.size() - 1; i > 0; --i) {
        const Belegung& b = liste[i];
        if ((b.zimmer == 3 || b.zimmer == 5 || b.zimmer == 6) && b.von < blockBis && b.bis > blockVon)
            liste.removeAt(i);
    }
    liste += zusatz;

    // Stays around the sample's "today" that were paid in advance: two under
    // way, one ahead.
    int vorauszahler = 0;
    for (Belegung& b : liste) {
        if (vorauszahler >= kVorauszahler || b.warteposition || b.block || b.art == Angebot || &b == &liste.first())
            continue;
        const bool unterwegs = b.von < kMitte && b.bis > kMitte;
        const bool bald = vorauszahler == 2 && b.von > kMitte.addDays(3) && b.von < kMitte.addDays(12);
        if ((vorauszahler < 2 && unterwegs) || bald)
            b.gast = kErsterVorauszahler + vorauszahler++;
    }
    return liste;
}

// The invoice of a stay (with its breakfast item when it has meals) and
// its payments: paid in advance, open, in two parts or at once.
void rechnungSchreiben(Database& d, const Belegung& b, qint64 id, qint64 gastId, int reNummer, bool vorausbezahlt)
{
    const double preisProNacht = kZimmer[b.zimmer - 1].preis;
    const int naechte = int(b.von.daysTo(b.bis));
    double brutto = preisProNacht * naechte;
    const bool mitFruehstueck = b.art != Uebernachtung;
    if (mitFruehstueck) {
        const double fr = 9.5 * b.gaeste * naechte;
        d.execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, ArtikelPo, MengePo, PreisPo, "
                                 "IDSteuerschlüssel, DatumPo, DatumPoBis, AbgerechnetPo, "
                                 "IST_Belegung, AnzGästepo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {id, QStringLiteral("Frühstück"), double(b.gaeste * naechte), 9.5, 2, b.von,
                   b.bis.addDays(-1), QStringLiteral("Ja"), QVariant(), b.gaeste});
        const qint64 posten = d.lastInsertId();
        d.execute(QStringLiteral("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, Reihenfolge, "
                                 "IDPostenRe, IDBelegung) VALUES (?, ?, ?, ?)"),
                  {reNummer, 2, posten, 0});
        brutto += fr;
    }
    d.execute(QStringLiteral("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, Reihenfolge, "
                             "IDPostenRe, IDBelegung) VALUES (?, ?, ?, ?)"),
              {reNummer, 1, 0, id});
    const double netto = db::money::round2(brutto / 1.07);
    d.execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, ReNummer_eigen, IDAdresseRe, "
                             "DatumRe, BetragMWST, BetragBrutto, BetragNetto, Zahlart, "
                             "IST_Rechnung, ReZaehler) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {reNummer, QStringLiteral("2026-%1").arg(reNummer, 4, 10, QLatin1Char('0')),
               gastId, vorausbezahlt ? b.von.addDays(-14) : b.bis, db::money::round2(brutto - netto), brutto, netto,
               QStringLiteral("Bar"), QStringLiteral("R"), reNummer});
    if (vorausbezahlt) {
        d.execute(QStringLiteral("INSERT INTO tbZahlung (IdRechnung, IdBelegung, ZahlDatum, Betrag, "
                                 "Zahlart, WasBezahlt) VALUES (?, ?, ?, ?, ?, ?)"),
                  {reNummer, id, b.von.addDays(-10), brutto, QStringLiteral("Überweisung"),
                   QStringLiteral("Gesamtzahlung")});
        return;
    }
    if (reNummer % 5 == 0)
        return;  // still open
    if (reNummer % 4 == 0) {
        d.execute(QStringLiteral("INSERT INTO tbZahlung (IdRechnung, IdBelegung, ZahlDatum, Betrag, "
                                 "Zahlart, WasBezahlt) VALUES (?, ?, ?, ?, ?, ?)"),
                  {reNummer, id, b.von.addDays(-14), db::money::round2(brutto * 0.2),
                   QStringLiteral("Überweisung"), QStringLiteral("Anzahlung")});
        d.execute(QStringLiteral("INSERT INTO tbZahlung (IdRechnung, IdBelegung, ZahlDatum, Betrag, "
                                 "Zahlart, WasBezahlt) VALUES (?, ?, ?, ?, ?, ?)"),
                  {reNummer, id, b.bis, brutto - db::money::round2(brutto * 0.2),
                   QStringLiteral("Bar"), QStringLiteral("Restzahlung")});
    } else {
        d.execute(QStringLiteral("INSERT INTO tbZahlung (IdRechnung, IdBelegung, ZahlDatum, Betrag, "
                                 "Zahlart, WasBezahlt) VALUES (?, ?, ?, ?, ?, ?)"),
                  {reNummer, id, b.bis, brutto, QStringLiteral("Bar"),
                   QStringLiteral("Gesamtzahlung")});
    }
}

void belegungen(Database& d, const QList<qint64>& adressIds)
{
    const QList<Belegung> liste = belegungsliste();
    const QDate blockVon = blockAnfang();

    int nummer = 0;
    int reNummer = 0;
    for (const Belegung& b : liste) {
        ++nummer;
        const Gast& g = kGaeste[b.gast];
        const qint64 gastId = adressIds.at(b.gast);
        const double preisProNacht = kZimmer[b.zimmer - 1].preis;
        const int naechte = int(b.von.daysTo(b.bis));
        const bool vorbei = b.bis <= kMitte;  // departed before the sample's "today"
        const bool da = b.von <= kMitte && b.bis > kMitte;
        const bool vorausbezahlt = b.gast >= kErsterVorauszahler;
        const QString kuerzel = QStringLiteral("%1 %2").arg(QString::fromUtf8(g.nachname)).arg(nummer);
        d.execute(QStringLiteral(
                      "INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Kürzel, Preis, "
                      "PreisProNacht, AnzahlÜbernachtungen, AnzahlGäste, Belegungsart, Gelöscht, "
                      "Checked, Abgerechnet, IDAdressRechnung, Frühstück, WerErstellt, WannErstellt) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {b.zimmer, b.von, b.bis, gastId, kuerzel, preisProNacht * naechte, preisProNacht,
                   naechte, b.gaeste, b.art, b.warteposition, vorbei || da, vorbei || vorausbezahlt ? 1 : 0,
                   gastId, b.art != Uebernachtung, QStringLiteral("Beispiel"),
                   b.von.addDays(-30)});
        const qint64 id = d.lastInsertId();
        if (b.block)
            d.execute(QStringLiteral("INSERT INTO tbBlockbuchung (IDBlockbuchung, IDBelegung, "
                                     "WannAngelegt, BlVorname, BlNachname, Master) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {b.block, id, blockVon.addDays(-40), QString::fromUtf8(g.vorname),
                       QString::fromUtf8(g.nachname), b.zimmer == 3});

        // Stays that are over have their invoice; most are paid. Advance
        // payers have theirs before the stay.
        if ((!vorbei && !vorausbezahlt) || b.warteposition || b.art == Angebot)
            continue;
        ++reNummer;
        rechnungSchreiben(d, b, id, gastId, reNummer, vorausbezahlt);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: kv-makesample AUSGABEDATEI\n");
        return 2;
    }
    const QString ziel = QString::fromLocal8Bit(argv[1]);

    // The delivered file carries the installed default password; read it
    // through a settings store of our own so that the builder's settings are
    // neither read nor written.
    QTemporaryDir konfig;
    qputenv("XDG_CONFIG_HOME", konfig.path().toLocal8Bit());
    const QString kennwort = databasePassword();

    // Built in a folder of its own, so that no lock file of the database
    // layer lands among the delivered files; then copied into place.
    QTemporaryDir bau;
    const QString neu = QDir(bau.path()).filePath(QStringLiteral("Beispiel.mdb"));
    try {
        {
            db::DatabasePtr d = schema::createDatabaseFile(schema::DbFile::Sample, neu, kennwort);
            db::Transaction t(*d);
            stammdaten(*d);
            einstellungen(*d);
            // Real dates: the sample shift leaves them where they are.
            StandardFeiertageSchreiben(*d, 2020, 2045);
            belegungen(*d, adressen(*d));
            t.commit();
        }
        db::Workspace::instance().closeAll();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv-makesample: %s\n", e.what());
        return 1;
    }
    QFile::remove(ziel);
    if (!QFile::copy(neu, ziel)) {
        std::fprintf(stderr, "kv-makesample: %s kann nicht geschrieben werden\n", argv[1]);
        return 1;
    }
    return 0;
}
