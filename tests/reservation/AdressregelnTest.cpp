// The address block's decisions without a window: the type-ahead keys, the
// save target, what the block hands over to the reservation, the checks and
// the postcode rules.
#include "addresses/Adressblock.h"
#include "common/Adressnamen.h"
#include "reservation/Adressregeln.h"

#include <gtest/gtest.h>

using kv::Adressmodus;
using Art = kv::Namenstaste::Art;

// Feeds literal arguments to the address block's free functions and compares what they return, so
// no form or database is needed and the tests can run in any order. The larger rule sets are
// tables of a local struct, walked by one loop that puts the row's inputs into each failure
// message; single rules are plain expectations. The mode derived from two flags in the first test
// is the input that steers the key and save-target tests.
TEST(Adressregeln, ModeFromTheFormsFlags)
{
    EXPECT_EQ(kv::AdressmodusAus(false, false), Adressmodus::Anzeigen);
    EXPECT_EQ(kv::AdressmodusAus(true, false), Adressmodus::NeueAdresse);
    EXPECT_EQ(kv::AdressmodusAus(false, true), Adressmodus::AdresseAendern);
    EXPECT_EQ(kv::AdressmodusAus(true, true), Adressmodus::NeueAdresse);
}

// The key is joined to the first p characters of the text; what follows them is the completed part
// and is dropped. "Meier" with p = 2 and 'y' gives "Me" + "y" = "Mey", so n = 3.
TEST(Adressregeln, TypeAheadKeys)
{
    // Character codes, not Qt::Key values, which are different numbers for these two keys.
    constexpr int rueck = 8;
    constexpr int enter = 13;
    struct Fall {
        const char* text;
        int p;
        int taste;
        Adressmodus modus;
        Art art;
        const char* s;
        int n;
    };
    // Backspace cuts the typed part by one: p = 3 leaves "Me", while p = 1 or 0 leaves nothing and
    // asks for clearing. A position of 9 in "Meier" counts as 5, hence "Meierx". The wait for a
    // third letter applies to a field just being filled; 'S' at the start of a filled one searches
    // at once.
    const Fall faelle[] = {
        {"", 0, 'M', Adressmodus::Anzeigen, Art::Durchlassen, "", 0},          // the first two letters as typed
        {"M", 1, 'e', Adressmodus::Anzeigen, Art::Durchlassen, "", 0},
        {"Me", 2, 'i', Adressmodus::Anzeigen, Art::Suchen, "Mei", 3},          // the third searches
        {"Meier", 2, 'y', Adressmodus::Anzeigen, Art::Suchen, "Mey", 3},       // the key replaces the selection
        {"Meier", 0, 'S', Adressmodus::Anzeigen, Art::Suchen, "S", 1},         // at the start: the key alone
        {"Meier", 3, rueck, Adressmodus::Anzeigen, Art::Suchen, "Me", 2},      // Backspace shortens the typed part
        {"Meier", 1, rueck, Adressmodus::Anzeigen, Art::Leeren, "", 0},        // on the only typed letter
        {"Meier", 0, rueck, Adressmodus::Anzeigen, Art::Leeren, "", 0},
        {"Meier", 9, 'x', Adressmodus::Anzeigen, Art::Suchen, "Meierx", 6},    // a position past the end
        {"Me", 2, enter, Adressmodus::Anzeigen, Art::Verwerfen, "", 0},
        {"M", 1, enter, Adressmodus::Anzeigen, Art::Durchlassen, "", 0},       // too short to be a name yet
        {"", 0, '\'', Adressmodus::Anzeigen, Art::Verwerfen, "", 0},          // separators never
        {"Me", 2, '~', Adressmodus::NeueAdresse, Art::Verwerfen, "", 0},
        {"Me", 2, ';', Adressmodus::AdresseAendern, Art::Verwerfen, "", 0},
        {"Me", 2, 'i', Adressmodus::NeueAdresse, Art::Durchlassen, "", 0},     // a typed address: no search
        {"Me", 2, 'i', Adressmodus::AdresseAendern, Art::Durchlassen, "", 0},
        {"Me", 2, enter, Adressmodus::NeueAdresse, Art::Verwerfen, "", 0},
    };
    for (const Fall& f : faelle) {
        const kv::Namenstaste t = kv::NamenstasteBestimmen(QString::fromUtf8(f.text), f.p, f.taste, f.modus);
        EXPECT_EQ(t.art, f.art) << f.text << " " << f.p << " " << f.taste;
        // Checked for every row, so a result other than a search must come back with empty text
        // and a count of 0.
        EXPECT_EQ(t.S, QString::fromUtf8(f.s)) << f.text << " " << f.p << " " << f.taste;
        EXPECT_EQ(t.N, f.n) << f.text << " " << f.p << " " << f.taste;
    }
}

TEST(Adressregeln, SaveTarget)
{
    struct Fall {
        Adressmodus modus;
        // In all three IDs 0 means that there is none.
        qint32 idFeld, gebunden, geladen;
        // A target of 0 occurs both for a new row and for nothing chosen; only the ask flag tells
        // them apart.
        qint32 ziel;
        bool idNeu, laden, fragen;
    };
    // While showing, a bound ID other than 0 wins over the ID field: 7, 9, 7 saves to 9, moves the
    // field to 9 and reloads. With 7, 0, 3 the target stays 7, but the loaded 3 differs from it,
    // so a reload is due. While editing, the bound 9 is ignored.
    const Fall faelle[] = {
        {Adressmodus::NeueAdresse, 7, 7, 7, 0, false, false, false},   // always a new row
        {Adressmodus::AdresseAendern, 7, 9, 7, 7, false, false, false}, // the address being edited
        {Adressmodus::Anzeigen, 7, 7, 7, 7, false, false, false},       // the shown address as it is
        {Adressmodus::Anzeigen, 7, 9, 7, 9, true, true, false},         // a completed name: its own fields
        {Adressmodus::Anzeigen, 7, 0, 3, 7, false, true, false},        // fields of another address shown
        {Adressmodus::Anzeigen, 0, 0, 0, 0, false, false, true},        // nothing chosen: ask
    };
    for (const Fall& f : faelle) {
        const kv::Adressziel z = kv::AdressSpeicherziel(f.modus, f.idFeld, f.gebunden, f.geladen);
        const auto fall = ::testing::Message() << int(f.modus) << " " << f.idFeld << " " << f.gebunden << " "
                                               << f.geladen;
        EXPECT_EQ(z.Ziel, f.ziel) << fall;
        EXPECT_EQ(z.IDNeuSetzen, f.idNeu) << fall;
        EXPECT_EQ(z.Laden, f.laden) << fall;
        EXPECT_EQ(z.NeuFragen, f.fragen) << fall;
    }

    // A reload needs the showing mode and a bound ID that is neither 0 nor the one already loaded;
    // in the other modes it would overwrite typed fields.
    EXPECT_TRUE(kv::AdresseNachladen(Adressmodus::Anzeigen, 9, 7));
    EXPECT_FALSE(kv::AdresseNachladen(Adressmodus::Anzeigen, 7, 7));
    EXPECT_FALSE(kv::AdresseNachladen(Adressmodus::Anzeigen, 0, 7));
    EXPECT_FALSE(kv::AdresseNachladen(Adressmodus::NeueAdresse, 9, 7));
    EXPECT_FALSE(kv::AdresseNachladen(Adressmodus::AdresseAendern, 9, 7));
}

TEST(Adressregeln, HandOverToTheReservation)
{
    kv::Belegungsadressen a = kv::AdressenUebergeben(QStringLiteral("12"), QStringLiteral("30"), true);
    EXPECT_EQ(a.GastID, QVariant(12));
    EXPECT_EQ(a.IDAdressRechnung, QVariant(30));
    EXPECT_FALSE(a.LetzteAnbieten);

    // No billing address: a new reservation is offered the last one, a
    // stored one keeps none.
    a = kv::AdressenUebergeben(QStringLiteral("12"), QString(), true);
    // A QVariant holding 0 is not null, so this tells Null from 0, which comparing toInt() could
    // not.
    EXPECT_TRUE(a.IDAdressRechnung.isNull());
    EXPECT_TRUE(a.LetzteAnbieten);
    a = kv::AdressenUebergeben(QStringLiteral("12"), QString(), false);
    EXPECT_TRUE(a.IDAdressRechnung.isNull());
    EXPECT_FALSE(a.LetzteAnbieten);

    // A guest combo bound to nothing writes Null, never 0.
    a = kv::AdressenUebergeben(QString(), QStringLiteral("30"), true);
    EXPECT_TRUE(a.GastID.isNull());
    EXPECT_EQ(a.IDAdressRechnung, QVariant(30));
}

TEST(Adressregeln, ChecksAndSmallRules)
{
    // Four characters with the blanks, but two once trimmed, so below the minimum of three.
    EXPECT_EQ(kv::AdressblockPruefen(QStringLiteral(" Li "), QStringLiteral("Deutschland")),
              QStringLiteral("Bitte den Namen des Gastes eingeben. Der Name muss mindestens drei Zeichen lang sein."));
    EXPECT_EQ(kv::AdressblockPruefen(QStringLiteral("Lin"), QStringLiteral("  ")),
              QStringLiteral("Bitte das Herkunftsland  des Gastes eingeben"));
    EXPECT_EQ(kv::AdressblockPruefen(QStringLiteral("Lin"), QStringLiteral("Deutschland")), std::nullopt);

    // A usable ID passes unchanged; "-1" and an empty one give way to the second argument, which
    // is returned as it is, even when empty.
    EXPECT_EQ(kv::AdressprogrammID(QStringLiteral("12"), QStringLiteral("0")), QStringLiteral("12"));
    EXPECT_EQ(kv::AdressprogrammID(QStringLiteral("-1"), QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(kv::AdressprogrammID(QString(), QString()), QString());

    struct Ort {
        const char* plz;
        const char* ort;
        bool leeren, nachschlagen;
    };
    // With the same postcode "Bremen" is cleared and "Essen" stays, so the town's own text
    // decides, not the postcode alone. The one row that looks towns up has a partial postcode and
    // no town yet.
    const Ort orte[] = {
        {"", "Bremen", true, false},
        {"28", "", true, true},
        {"28195", "Bremen", true, false},
        {"28195", "Essen", false, false},   // five characters stay
    };
    for (const Ort& o : orte) {
        EXPECT_EQ(kv::OrtLeerenNachPLZ(QString::fromUtf8(o.plz), QString::fromUtf8(o.ort)), o.leeren) << o.plz << o.ort;
        EXPECT_EQ(kv::OrteNachschlagen(QString::fromUtf8(o.plz), QString::fromUtf8(o.ort)), o.nachschlagen)
            << o.plz << o.ort;
    }

    // A lone quotation mark gets its partner at the end of the text; a complete pair is left
    // alone.
    EXPECT_EQ(kv::AnfuehrungszeichenSchliessen(QStringLiteral("Haus \"Sonne")), QStringLiteral("Haus \"Sonne\""));
    EXPECT_EQ(kv::AnfuehrungszeichenSchliessen(QStringLiteral("\"Sonne\"")), QStringLiteral("\"Sonne\""));
}

TEST(Adressregeln, ListEntryReadsAsTheSavedFields)
{
    kv::Adressfelder f;
    f.Nachname = QStringLiteral("Meier");
    f.Vorname = QStringLiteral("Hans");
    f.PLZ = QStringLiteral("28195");
    f.Ort = QStringLiteral("Bremen");
    // The long text must match last name, first name, postcode and town joined in exactly this
    // form.
    kv::Schluesseleintrag e{4, QStringLiteral("Meier"), QStringLiteral("Meier, Hans, 28195 Bremen")};
    EXPECT_TRUE(kv::ListeneintragAktuell(e, f));
    f.Ort = QStringLiteral("Bremerhaven");
    EXPECT_FALSE(kv::ListeneintragAktuell(e, f));
    // Putting the town back leaves the short text as the only difference, which proves that it is
    // compared as well.
    f.Ort = QStringLiteral("Bremen");
    e.Text = QStringLiteral("Maier");
    EXPECT_FALSE(kv::ListeneintragAktuell(e, f));
}
