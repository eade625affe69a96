// The benchmark's database set: 60 rooms, ten years of reservations (about
// 60,000) with their guests, invoices, invoice lines, items and payments,
// and the settings rows a working installation needs to show the plan.
#include "bench/Bench.h"
#include "platform/db/Database.h"
#include "schema/KalvoraSchema.h"
#include "zaehlwerk/Zaehlwerk.h"

#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>

namespace kv::bench {

using namespace kv::db;

namespace {

// pick() draws from these tables through count(), so adding or removing an entry changes the range
// of the draw and with it the values of the set, even though the seed stays the same.
const char* const kLastNames[] = {
    "Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker",
    "Schulz", "Hoffmann", "Schäfer", "Koch", "Bauer", "Richter", "Klein", "Wolf",
    "Schröder", "Neumann", "Schwarz", "Zimmermann", "Braun", "Krüger", "Hofmann", "Hartmann",
    "Lange", "Schmitt", "Werner", "Schmitz", "Krause", "Meier", "Lehmann", "Schmid",
    "Schulze", "Maier", "Köhler", "Herrmann", "König", "Walter", "Mayer", "Huber",
    "Kaiser", "Fuchs", "Peters", "Lang", "Scholz", "Möller", "Weiß", "Jung",
    "Hahn", "Schubert", "Vogel", "Friedrich", "Keller", "Günther", "Frank", "Berger"};
const char* const kFirstNames[] = {
    "Anna", "Paul", "Maria", "Lukas", "Sophie", "Jonas", "Lena", "Felix", "Laura", "Max",
    "Julia", "Leon", "Sarah", "Tim", "Lea", "Jan", "Hannah", "Finn", "Emma", "Niklas",
    "Jürgen", "Ursula", "Klaus", "Renate", "Günter", "Brigitte", "Horst", "Monika"};
// Postal code and city are drawn as one pair so that they match. The codes are text, because a
// number would lose the leading zero of "04109" or "01067".
const char* const kCities[][2] = {
    {"10115", "Berlin"}, {"20095", "Hamburg"}, {"80331", "München"}, {"50667", "Köln"},
    {"60311", "Frankfurt am Main"}, {"70173", "Stuttgart"}, {"40213", "Düsseldorf"},
    {"04109", "Leipzig"}, {"44135", "Dortmund"}, {"45127", "Essen"}, {"28195", "Bremen"},
    {"01067", "Dresden"}, {"30159", "Hannover"}, {"90402", "Nürnberg"}, {"47051", "Duisburg"},
    {"44787", "Bochum"}, {"42103", "Wuppertal"}, {"33602", "Bielefeld"}, {"53111", "Bonn"},
    {"48143", "Münster"}, {"24103", "Kiel"}, {"18055", "Rostock"}, {"99084", "Erfurt"}};
const char* const kStreets[] = {"Hauptstraße", "Schulstraße", "Gartenstraße", "Bahnhofstraße",
                                "Dorfstraße", "Bergstraße", "Birkenweg", "Lindenstraße",
                                "Kirchstraße", "Waldstraße", "Ringstraße", "Am Markt"};

// The length comes from the array's type, so a plain pointer does not compile here. It is returned
// as int because the callers use count(...) - 1 as the upper bound of pick(), which takes int.
template <typename T, std::size_t N>
constexpr int count(const T (&)[N]) { return int(N); }

// Colours of the booking kinds 0..8 and of the two weekend nights, as the
// decimal text of red + 256 * green + 65536 * blue.
const char* const kColours[] = {"9399613", "16742405", "16762112", "16773888", "16056285",
                                "12632256", "8421631", "65535", "16711935", "12336193",
                                "10362403"};

// Writes one complete database set for a given number of years. All random values come from one
// engine with a fixed seed, so an added, removed or moved draw changes everything written after
// it. The set also depends on the day it is made: some draws happen only for stays that end today
// or later. One object serves one folder, since its counters and id lists are never reset.
class Generator {
public:
    Generator(const QString& dir, const QString& password, int years)
        : m_dir(dir), m_pw(password), m_years(years), m_rng(20240611u) {}

    // Creates the files, fills the main and the sample file with the same master data, then fills
    // the central file. An exception at any point leaves the files already created in the folder,
    // and the check below then refuses the next attempt until they are removed.
    void generateAll()
    {
        QDir().mkpath(m_dir);
        for (const QString& f : {QStringLiteral("Zentral.mdb"), QStringLiteral("Kalvora.mdb"),
                                 QStringLiteral("Lokal.mdb"), QStringLiteral("Beispiel.mdb"),
                                 QStringLiteral("Feiertag.mdb")}) {
            // The check covers all five files before the first one is created, so an existing set
            // is neither overwritten nor mixed with new files.
            if (QFile::exists(QDir(m_dir).filePath(f)))
                throw std::runtime_error(
                    QStringLiteral("%1 exists in %2").arg(f, m_dir).toStdString());
        }
        m_paths = schema::createDatabaseSet(m_dir, m_pw);
        Workspace& ws = Workspace::instance();
        m_central = ws.openDatabase(m_paths.central, m_pw);
        m_main = ws.openDatabase(m_paths.main, m_pw);
        m_sample = ws.openDatabase(m_paths.sample, m_pw);

        inTransaction(m_main, [&] { writeMasterData(*m_main, false); });
        inTransaction(m_sample, [&] { writeMasterData(*m_sample, true); });
        // The order matters: reservations need the VAT ids and the address ids of the two steps
        // before them, and the regular payer is assigned to invoices that must already be written.
        inTransaction(m_central, [&] {
            writeVatRates();
            writeAddresses();
            writeReservations();
            writeRegularPayer();
        });
        ws.closeAll();
    }

    int addresses() const { return m_addresses; }
    int reservations() const { return m_reservations; }
    int invoices() const { return m_invoices; }
    int payments() const { return m_payments; }

private:
    // Runs the work as one transaction, which also spares the many thousand inserts a commit each.
    // An exception from the work passes commit() by, so a partly written file is not committed.
    template <typename F>
    static void inTransaction(const DatabasePtr& db, F work)
    {
        db::Transaction t(*db);
        work();
        t.commit();
    }

    // Both bounds are inclusive, and lo must not be greater than hi. The standard does not fix how
    // the distribution maps the engine's output, so another standard library may produce a
    // different set from the same seed.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    // Uses one pick() per call whatever the result. Behind a && or in a branch the call may be
    // skipped, and then the later values shift.
    bool chance(int percent) { return pick(1, 100) <= percent; }

    static QString s(const char* utf8) { return QString::fromUtf8(utf8); }

    // Rooms, booking kinds and the settings rows the plan needs. The sample
    // file gets the same, plus the workstation rows it keeps for the plan.
    void writeMasterData(Database& db, bool workstation)
    {
        // One row more than there are rooms: the last is the waiting position for provisional
        // stays. writeReservations() runs over the same range.
        for (int room = 1; room <= kRooms + 1; ++room) {
            const bool waiting = room == kRooms + 1;
            // Twenty rooms to a floor: room 20 gives floor 1 and the number 120, room 21 gives
            // floor 2 and the number 201.
            const int floor = (room - 1) / 20 + 1;
            // Room sizes go round from 1 to 4 guests: room 3 takes 4 guests at 40 + 15 * 4 = 100 a
            // night, room 4 takes 1 at 55. writeReservations() repeats both formulas, so a change
            // here must be made there too.
            const int guests = waiting ? 1 : 1 + (room % 4);
            db.execute("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, Bemerkungen, "
                       "AnzahlGästeDefault, PreisDefault, Raucher, Reihenfolge_Hilf) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)",
                       {room,
                        waiting ? s("Vorläufig")
                                : QString::number(floor * 100 + (room - 1) % 20 + 1),
                        waiting ? s("nimmt alle Reservierungen auf, die noch nicht sicher sind.")
                                : QStringLiteral("%1-Bett-Zimmer").arg(guests),
                        guests, waiting ? 0.0 : 40.0 + 15.0 * guests, 2, room});
        }
        // The country table with the statistics office's codes.
        for (const Laendercode& c : Laendercodes())
            db.execute("INSERT INTO tbLänder (Länder, LänderSchlüssel) VALUES (?, ?)",
                       {QString::fromUtf8(c.land), QString::fromUtf8(c.schluessel)});
        const char* const kinds[] = {"Frei", "Einzel", "Doppel", "Gruppe", "Angebot"};
        // Only the kinds 0 to 4 have a name; 5 to 8 get a row with NULL in its place.
        for (int k = 0; k <= 8; ++k)
            db.execute("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (?, ?)",
                       {k, k < count(kinds) ? QVariant(s(kinds[k])) : QVariant()});

        // The row name and the eleven colours make the twelve values of the statement below, so a
        // colour more or less in kColours needs the column list and the placeholders changed with
        // it.
        Params farben{s("Farben")};
        for (const char* c : kColours)
            farben << s(c);
        db.execute("INSERT INTO tblParameter (Satz, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, "
                   "F11) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   farben);
        db.execute("INSERT INTO tblParameter (Satz, F1, F2, F3, F4, F5) VALUES (?, ?, ?, ?, ?, ?)",
                   {s("Belegungsarten"), s("frei"), s("Einzel"), s("Doppel"), s("Gruppe"),
                    s("Angebot")});
        // The room count of the working file; the workstation keeps rows
        // shown and box height in F2/F3 of its own row.
        if (workstation) {
            db.execute("INSERT INTO tblParameter (Satz, F1, F2, F3) VALUES (?, ?, ?, ?)",
                       {s("Räumlichkeiten"), QString::number(kRooms), QString::number(kRowsShown), s("320")});
            db.execute("INSERT INTO tblParameter (Satz, F1, F2) VALUES (?, ?, ?)",
                       {s("ZeitDarstellung"), s("40"), s("2")});
        } else {
            db.execute("INSERT INTO tblParameter (Satz, F1) VALUES (?, ?)",
                       {s("Räumlichkeiten"), QString::number(kRooms)});
        }
    }

    void writeVatRates()
    {
        // The rates begin five years before the period, so they are already valid on the date of
        // every item written here.
        const QDate since = periodStart(m_years).addYears(-5);
        m_central->execute("INSERT INTO tbSteuerschluessel (Steuersatz, GUeltigseit, Standard) "
                           "VALUES (?, ?, ?)",
                           {19.0, since, true});
        // The id must be read before the next insert replaces it. The item rows refer to the rates
        // by these two ids.
        m_vatStandard = m_central->lastInsertId();
        m_central->execute("INSERT INTO tbSteuerschluessel (Steuersatz, GUeltigseit, Standard) "
                           "VALUES (?, ?, ?)",
                           {7.0, since, false});
        m_vatReduced = m_central->lastInsertId();
    }

    void writeAddresses()
    {
        // The number of addresses grows with the period: ten years give 25,000.
        m_addresses = 2500 * m_years;
        m_addressIds.reserve(m_addresses);
        for (int i = 0; i < m_addresses; ++i) {
            const auto& city = kCities[pick(0, count(kCities) - 1)];
            const QDate created = periodStart(m_years).addDays(pick(-400, 300 * m_years));
            // The values of a braced list are evaluated from left to right, so the draws happen in
            // column order. Moving a column together with its value changes the generated set.
            m_central->execute(
                "INSERT INTO Address (LastName, FirstName, Anrede, Address, PostalCode, City, "
                "Country, Phone, EMAIL, OwnerID, BenutztVon1, Herkunft1, WerErstellt, "
                "WannErstellt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {s(kLastNames[pick(0, count(kLastNames) - 1)]),
                 s(kFirstNames[pick(0, count(kFirstNames) - 1)]),
                 chance(50) ? s("Herr") : s("Frau"),
                 QStringLiteral("%1 %2").arg(s(kStreets[pick(0, count(kStreets) - 1)])).arg(pick(1, 120)),
                 s(city[0]), s(city[1]), guestCountry(i),
                 QStringLiteral("0%1 %2").arg(pick(200, 999)).arg(pick(100000, 999999)),
                 QStringLiteral("gast%1@example.org").arg(i + 1), chance(20) ? 0 : 1,
                 s("Kalvora"), s("Kalvora"), s("Rezeption"), created});
            m_addressIds << m_central->lastInsertId();
        }
        // The category of the usage mark every address carries, as the
        // preparation of older data makes it.
        m_central->execute("INSERT INTO tbAdresskategorie (AdressKatName, AdressKatBemerkung) "
                           "VALUES ('Kalvora', 'importiert')");
    }

    // The country of the i-th address, without drawing a random number (the
    // rest of the set stays as it was): most guests from "Deutschland", one
    // in 25 without a country, one in five from one of the other countries
    // of the statistics office's code table.
    static QString guestCountry(int i)
    {
        // Of every 25 addresses one has no country, five (r from 1 to 5) have one from the code
        // table and nineteen have "Deutschland".
        const int r = i % 25;
        if (r == 0)
            return QString();
        if (r <= 5) {
            // Adding i / 25 moves each block of 25 one entry further through the table: address 52
            // has r = 2 and takes entry 2 + 2 = 4. The modulus of size - 1 leaves out the last
            // entry and needs a table of at least two.
            const auto& codes = Laendercodes();
            return QString::fromUtf8(codes.at((i / 25 + r) % (codes.size() - 1)).land);
        }
        return s("Deutschland");
    }

    // A stay of 1 to 14 nights, short stays the most common.
    int stayLength()
    {
        // Each entry has a chance of one in sixteen, so repeats act as weights: one and two nights
        // come in a quarter of the stays each, 5, 7 and 14 nights in a sixteenth each. The average
        // is 55 / 16, about 3.4 nights.
        static const int nights[] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 5, 7, 14};
        return nights[pick(0, count(nights) - 1)];
    }

    // A stay is kept in memory until all rooms are planned, because it is written in booking order
    // and invoiced in departure order. bis is the day of departure, so nights equals the days from
    // von to bis.
    struct Stay {
        int room;
        QDate von, bis, created;
        int nights, kind, guests;
        double rate;
        qint64 guest;
        // The id of the billing address, or null for none; it is stored as NULL then, and the
        // invoice goes to the guest.
        QVariant billing;
        bool waiting, offer;
        // Zero until the row is inserted; the invoicing pass needs the real id.
        qint64 id = 0;
    };

    // The stays of every room over the period, then written in the order
    // they were booked (as a real file grows), then invoiced and paid in the
    // order of departure.
    void writeReservations()
    {
        // Read once, so that a run passing midnight judges all stays by the same day.
        const QDate today = QDate::currentDate();
        const QDate end = periodEnd(m_years);
        QList<Stay> stays;
        for (int room = 1; room <= kRooms + 1; ++room) {
            const bool waiting = room == kRooms + 1;
            const int guestsDefault = waiting ? 1 : 1 + (room % 4);
            QDate d = periodStart(m_years).addDays(pick(0, 3));
            // A stay follows on the day the last guest leaves, or one day later in one case of
            // four, as pick(0, 3) / 3 is an integer division that gives 1 only for 3. Stays of one
            // room therefore never overlap. Only the arrival must lie before the end: 14 nights
            // from the day before it run 13 days past it.
            while (d < end) {
                Stay st;
                st.room = room;
                st.waiting = waiting;
                st.nights = stayLength();
                st.von = d;
                st.bis = d.addDays(st.nights);
                st.created = st.von.addDays(-pick(1, 120));
                // the waiting position holds a few provisional stays only
                d = waiting ? st.bis.addDays(pick(5, 40)) : st.bis.addDays(pick(0, 3) / 3);
                st.guest = m_addressIds[pick(0, m_addresses - 1)];
                // The draw comes last, so it is made only for stays in real rooms that end today
                // or later.
                st.offer = st.bis >= today && !waiting && chance(3);
                // The numbers are those of writeMasterData(): 4 is "Angebot", 1 "Einzel", 2
                // "Doppel" and 3 "Gruppe". A room for one guest is "Einzel" without a draw.
                st.kind = st.offer ? 4 : (guestsDefault == 1 ? 1 : (chance(85) ? 2 : 3));
                st.guests = pick(1, guestsDefault);
                st.rate = 40.0 + 15.0 * guestsDefault;
                st.billing = chance(90) ? QVariant(st.guest) : QVariant();
                stays << st;
            }
        }
        // Many stays share a booking day. The stable sort keeps these in room order, so the row
        // order, and the draws made while writing, do not depend on the sort's implementation.
        std::stable_sort(stays.begin(), stays.end(),
                         [](const Stay& a, const Stay& b) { return a.created < b.created; });

        qint64 seq = 0;
        // Taken by reference, because the id of the inserted row is stored in the stay for the
        // second pass.
        for (Stay& st : stays) {
            ++seq;
            // A stay that ends today is neither past nor current: it is not invoiced yet and no
            // longer marked as checked.
            const bool past = st.bis < today;
            const bool current = st.von <= today && today < st.bis;
            // One past stay in forty of two nights or more is split into
            // two overnight shares (without a random number).
            const bool split = past && !st.waiting && st.nights >= 2 && seq % 40 == 0;
            // Stays of the waiting position are stored with Gelöscht set. Abgerechnet is set under
            // the same condition by which the loop below writes invoices, so the two must change
            // together. Kürzel is the booking number padded to six digits: 42 gives "B000042".
            m_central->execute(
                "INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Info, Kürzel, "
                "Preis, PreisProNacht, AnzahlÜbernachtungen, AnzahlGäste, Belegungsart, "
                "Gelöscht, Checked, Abgerechnet, WerErstellt, WannErstellt, Frühstück, "
                "IDAdressRechnung, BelegNummer, BelegNummer_eigen, IST_Geteilt, FIX) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {st.room, st.von, st.bis, st.guest,
                 chance(10) ? QVariant(s("Anreise spät")) : QVariant(),
                 QStringLiteral("B%1").arg(seq, 6, 10, QChar('0')), st.rate * st.nights, st.rate,
                 st.nights, st.guests, st.kind, st.waiting, current,
                 past && !st.waiting ? 1 : 0, s("Rezeption"), st.created, chance(70), st.billing,
                 seq, QStringLiteral("B-%1").arg(seq), s(split ? "Y" : "N"), false});
            // Must come before writeShares() and writePayment(), whose own inserts would change
            // the last id.
            st.id = m_central->lastInsertId();
            if (split)
                writeShares(st);
            ++m_reservations;
            // A quarter of the open, firm stays have a deposit of 30 percent: three nights at 70
            // give 63.00. There is no invoice yet, so its number is null.
            if (!past && !st.waiting && !st.offer && chance(25))
                writePayment(QVariant(), st.id, st.created.addDays(pick(1, 10)),
                             money::round2(st.rate * st.nights * 0.3), s("Anzahlung"));
        }

        // Invoice numbers are handed out in the order of this list, so sorting by departure makes
        // them rise with the invoice date.
        std::stable_sort(stays.begin(), stays.end(),
                         [](const Stay& a, const Stay& b) { return a.bis < b.bis; });
        // Counts on over all invoices instead of starting anew for each; writeInvoice() advances
        // it by reference.
        int reihenfolge = 0;
        for (const Stay& st : stays) {
            if (st.bis >= today || st.waiting)
                continue;
            const qint64 payer = st.billing.isNull() ? st.guest : st.billing.toLongLong();
            writeInvoice(st.id, payer, st.bis, st.rate * st.nights, st.nights, reihenfolge);
        }
        // Comes after the invoicing loop and is not in its list, so this stay remains without an
        // invoice.
        writeInvoiceEditorStay();
    }

    // The two overnight shares of a split stay: the first night, then the
    // rest, the second share with one guest less.
    void writeShares(const Stay& st)
    {
        // Needs a stay of at least two nights, or the second share would have none. Four nights
        // with three guests become one night with three and three nights with two; a single guest
        // stays one in both shares.
        const QDate mitte = st.von.addDays(1);
        const struct {
            QDate von, bis;
            int gaeste;
        } teile[] = {{st.von, mitte, st.guests}, {mitte, st.bis, std::max(1, st.guests - 1)}};
        // Both shares carry the full nightly rate and their nights add up to the stay's, so
        // together they come to its price.
        for (const auto& t : teile)
            m_central->execute("INSERT INTO tbRePosten (IDBelegung, ArtikelPo, MengePo, PreisPo, "
                               "IDSteuerschlüssel, DatumPo, DatumPoBis, AnzGästepo, IST_Belegung, "
                               "AbgerechnetPo, KeinDatum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               {st.id, s("Übernachtung"), t.von.daysTo(t.bis), st.rate, m_vatReduced, t.von,
                                t.bis, t.gaeste, s("Y"), s("Ja"), false});
    }

    // The stay the invoice editor opens on (Kürzel "RE-BENCH"): after the
    // period in room 1, not yet invoiced, with nine items at the two VAT
    // rates, so that its invoice has ten lines.
    void writeInvoiceEditorStay()
    {
        const QDate von = periodEnd(m_years).addDays(10);
        const qint64 guest = m_addressIds.first();
        m_central->execute(
            "INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Kürzel, Preis, PreisProNacht, "
            "AnzahlÜbernachtungen, AnzahlGäste, Belegungsart, Gelöscht, Abgerechnet, IDAdressRechnung, "
            "BelegNummer_eigen, IST_Geteilt) VALUES (1, ?, ?, ?, ?, 240, 60, 4, 2, 2, 0, 0, ?, ?, ?)",
            {von, von.addDays(4), guest, s("RE-BENCH"), guest, s("RE-BENCH"), s("N")});
        const qint64 stay = m_central->lastInsertId();
        ++m_reservations;
        const char* const articles[] = {"Frühstück", "Getränke", "Parkplatz", "Sauna", "Wein",
                                        "Halbpension", "Fahrrad", "Wäsche", "Kurtaxe"};
        // Quantities go round from 1 to 3 and prices rise by one: the fifth item (i = 4) is 2 at
        // 8.50. Even positions take the standard rate and odd ones the reduced rate, and the dates
        // stay within the four nights.
        for (int i = 0; i < count(articles); ++i)
            m_central->execute("INSERT INTO tbRePosten (IDBelegung, ArtikelPo, MengePo, PreisPo, "
                               "IDSteuerschlüssel, DatumPo, AbgerechnetPo, KeinDatum) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                               {stay, s(articles[i]), 1 + i % 3, 4.5 + i, i % 2 ? m_vatReduced : m_vatStandard,
                                von.addDays(i % 4), s("Nein"), false});
    }

    // A firm that pays for 50 invoiced stays of other guests (the account
    // overview's figure): the billing address of 50 past stays spread over
    // the period, and the recipient of their invoices. Uses no random
    // numbers, so the rest of the set stays as it was.
    void writeRegularPayer()
    {
        m_central->execute("INSERT INTO Address (LastName, FirstName, City, Country, WerErstellt) "
                           "VALUES ('Stammfirma Konto', NULL, 'Kiel', 'Deutschland', 'Rezeption')");
        const qint64 payer = m_central->lastInsertId();
        // Only the count grows, not m_addressIds. writeReservations() draws an index below
        // m_addresses, so it must have finished before this.
        ++m_addresses;
        // Item lines carry IDBelegung 0, so this counts the stay lines, one for each invoice.
        const qint64 invoiced =
            m_central->scalar("SELECT COUNT(*) FROM tbRechnungen_zu_Posten WHERE IDBelegung <> 0").toLongLong();
        // The offset is multiplied before it is divided, which spreads the picks evenly: with
        // 1,000 invoiced stays and 50 picks it runs 0, 20, 40 up to 980. With fewer invoices than
        // picks some offsets repeat and the payer gets fewer stays.
        for (int i = 0; i < kRegularPayerStays; ++i) {
            const QVariant stay = m_central->scalar(
                "SELECT IDBelegung FROM tbRechnungen_zu_Posten WHERE IDBelegung <> 0 ORDER BY IDRechnung "
                "LIMIT 1 OFFSET ?",
                {invoiced * i / kRegularPayerStays});
            // The stay and its invoice are changed together, so that billing address and invoice
            // recipient name the same payer.
            m_central->execute("UPDATE tblBelegung SET IDAdressRechnung = ? WHERE ID = ?", {payer, stay});
            m_central->execute("UPDATE tbRechnungen SET IDAdresseRe = ? WHERE ReNummer IN (SELECT IDRechnung "
                               "FROM tbRechnungen_zu_Posten WHERE IDBelegung = ?)",
                               {payer, stay});
        }
    }

    void writeInvoice(qint64 reservation, qint64 address, const QDate& day, double price,
                      int nights, int& reihenfolge)
    {
        // The counter doubles as the invoice number, so numbers start at 1 without gaps.
        const qint64 number = ++m_invoices;
        double gross = price;
        // Prices include VAT, so the tax is taken out of the gross amount: 107.00 holds 107 - 107
        // / 1.07 = 7.00. The factors 1.07 and 1.19 repeat the rates of writeVatRates() and must
        // follow them.
        double vat = price - price / 1.07;
        // A line points either to a stay or to an item and has 0 in the other column.
        // writeRegularPayer() finds the stay lines by this.
        m_central->execute("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, Reihenfolge, "
                           "IDPostenRe, IDBelegung) VALUES (?, ?, ?, ?)",
                           {number, ++reihenfolge, 0, reservation});
        // Four invoices in ten have extra items: first drinks in a drawn quantity, then, if there
        // are two, parking for each night.
        const int items = chance(40) ? pick(1, 2) : 0;
        for (int i = 0; i < items; ++i) {
            const bool drinks = i == 0;
            const double quantity = drinks ? pick(1, 6) : nights;
            const double each = drinks ? 4.5 : 8.0;
            m_central->execute(
                "INSERT INTO tbRePosten (IDBelegung, ArtikelPo, MengePo, PreisPo, "
                "IDSteuerschlüssel, DatumPo, AbgerechnetPo, KeinDatum) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {reservation, drinks ? s("Getränke") : s("Parkplatz"), quantity, each,
                 m_vatStandard, day.addDays(-1), s("Ja"), false});
            // Read before the link row is inserted, since that insert would replace it.
            const qint64 item = m_central->lastInsertId();
            m_central->execute("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, Reihenfolge, "
                               "IDPostenRe, IDBelegung) VALUES (?, ?, ?, ?)",
                               {number, ++reihenfolge, item, 0});
            gross += quantity * each;
            vat += quantity * each - quantity * each / 1.19;
        }
        // Rounded once after the last item, so that no rounding differences add up. The net amount
        // is the difference of the two rounded values, so net and VAT give the gross amount.
        gross = money::round2(gross);
        vat = money::round2(vat);
        m_central->execute(
            "INSERT INTO tbRechnungen (ReNummer, ReNummer_eigen, IDAdresseRe, DatumRe, "
            "BetragMWST, BetragBrutto, BetragNetto, Zahlart, Anzahlung, IST_Rechnung, ReZaehler, "
            "Anz_Vor_Reise) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {number, QStringLiteral("R %1 %2").arg(number, 4, 10, QChar('0')).arg(day.year()),
             address, day, vat, gross, money::round2(gross - vat),
             chance(60) ? s("Bar") : s("Überweisung"), s("N"), s("R"), number, s("Y")});
        // Pays the rounded gross amount in full, within two weeks of departure, so every invoice
        // of the set is settled.
        writePayment(number, reservation, day.addDays(pick(0, 14)), gross, s("Gesamtzahlung"));
    }

    void writePayment(const QVariant& invoice, qint64 reservation, const QDate& day,
                      double amount, const QString& what)
    {
        // The way of payment is drawn here anew and may differ from the one on the invoice.
        m_central->execute("INSERT INTO tbZahlung (IdRechnung, ZahlDatum, Betrag, Zahlart, "
                           "WasBezahlt, IdBelegung) VALUES (?, ?, ?, ?, ?, ?)",
                           {invoice, day, amount, chance(60) ? s("Bar") : s("Überweisung"),
                            what, reservation});
        ++m_payments;
    }

    QString m_dir;
    QString m_pw;
    int m_years;
    // The order of all calls on this engine is part of the generated data.
    std::mt19937 m_rng;
    schema::DatabaseSetPaths m_paths;
    DatabasePtr m_central, m_main, m_sample;
    QList<qint64> m_addressIds;
    // Zero until writeVatRates() has run.
    qint64 m_vatStandard = 0, m_vatReduced = 0;
    int m_addresses = 0, m_reservations = 0, m_invoices = 0, m_payments = 0;
};

} // namespace

// Writes the main set into the folder itself and the long and the short set into subfolders.
// Failures leave as exceptions. If a later set fails, the earlier ones are complete, and a new run
// stops at the first folder because its files exist.
int generate(const QString& dir)
{
    for (const auto& [folder, years] : {std::pair{dir, kYears},
                                        std::pair{QDir(dir).filePath(QString::fromLatin1(kLongSetFolder)), kLongYears},
                                        std::pair{QDir(dir).filePath(QString::fromLatin1(kShortSetFolder)), kShortYears}}) {
        QElapsedTimer timer;
        timer.start();
        // A new generator for each set starts again from the seed, so no set depends on how many
        // numbers the one before it drew.
        Generator g(folder, databasePassword(), years);
        g.generateAll();
        std::printf("generated in %s: %d years, %d reservations, %d addresses, %d invoices, "
                    "%d payments (%.1f s)\n",
                    qPrintable(QDir::toNativeSeparators(folder)), years, g.reservations(),
                    g.addresses(), g.invoices(), g.payments(), timer.elapsed() / 1000.0);
        // Shows the line at once even when the output goes to a pipe or a file, as the next set
        // may take a while.
        std::fflush(stdout);
    }
    return 0;
}

} // namespace kv::bench
