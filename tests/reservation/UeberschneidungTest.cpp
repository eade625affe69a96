// The overlap rule: one table of stays against a stored 10.–14.08. in room 3,
// and the save's test checked against the rule over every row of the room
// for every short stay.
#include "reservation/Ueberschneidung.h"
#include "tests/reservation/Editorfixture.h"

using namespace kv;

namespace {

class Ueberschneidungsregel : public Editorfixture {
public:
    qint32 belegung(int zimmer, QVariant von, QVariant bis, bool warten = false, const char* kuerzel = "Fest10_08-14_08",
                    QVariant gast = QVariant())
    {
        db->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Kürzel, Gelöscht, GastID) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {zimmer, von, bis, QString::fromUtf8(kuerzel), warten, gast});
        return qint32(db->lastInsertId());
    }
    // What the rule over every row of the room finds.
    QList<qint32> jedeZeile(int zimmer, const QDate& S, const QDate& E)
    {
        db::Params p{zimmer};
        p << UeberschneidungsParameter(S, E);
        QList<qint32> ids;
        db->forEachRow(QStringLiteral("SELECT ID FROM tblBelegung WHERE Zimmernummer = ? "
                                      "AND IFNULL(Gelöscht, 0) = 0 AND ")
                           + UeberschneidungsBedingung() + QStringLiteral(" ORDER BY ID"),
                       p, [&](const db::Row& r) { ids << qint32(r.integer(0)); });
        return ids;
    }
};

QDate aug(int tag) { return QDate(2026, 8, tag); }

} // namespace

TEST_F(Ueberschneidungsregel, StaysAgainstOneFirmReservation)
{
    const qint32 fest = belegung(3, aug(10), aug(14));
    belegung(3, aug(1), aug(30), true, "Warte01_08-30_08");   // waiting position: occupies nothing
    belegung(4, aug(1), aug(30), false, "Anders01_08-30_08");  // another room

    struct Fall {
        int von, bis;
        bool kollidiert;
        const char* was;
    };
    const Fall faelle[] = {
        {10, 14, true, "same dates"},
        {11, 13, true, "inside"},
        {8, 16, true, "around"},
        {8, 11, true, "only the first night"},
        {13, 16, true, "only the last night"},
        {12, 12, true, "no night, inside the stay"},
        {10, 10, true, "no night, on its arrival day"},
        {14, 16, false, "arrives on its departure day"},
        {8, 10, false, "leaves on its arrival day"},
        {14, 14, false, "no night, on its departure day"},
        {12, 11, true, "the wrong way round, inside the stay"},
        {16, 8, false, "the wrong way round, around the stay"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const QList<qint32> ids = UeberschneidendeBelegungen(*db, 3, aug(f.von), aug(f.bis));
        EXPECT_EQ(ids, f.kollidiert ? QList<qint32>{fest} : QList<qint32>{});
        // The reservation itself never collides with its own row.
        EXPECT_TRUE(UeberschneidendeBelegungen(*db, 3, aug(f.von), aug(f.bis), fest).isEmpty());
    }
    EXPECT_TRUE(UeberschneidendeBelegungen(*db, 0, aug(10), aug(14)).isEmpty());
    EXPECT_TRUE(UeberschneidendeBelegungen(*db, 3, QDate(), aug(14)).isEmpty());
}

TEST_F(Ueberschneidungsregel, IndexUndRegelStimmenBeiJedemKurzenAufenthaltUeberein)
{
    // Stored rows of every length 0..3 nights starting on 10..12; every
    // stay S..E (also the wrong way round) between 07. and 17. is asked
    // both ways.
    int n = 0;
    for (int v = 10; v <= 12; ++v)
        for (int l = 0; l <= 3; ++l) {
            const QByteArray k = "K" + QByteArray::number(++n) + "xxxx";
            belegung(3, aug(v), aug(v + l), false, k.constData());
        }
    for (int s = 7; s <= 17; ++s)
        for (int e = 7; e <= 17; ++e)
            EXPECT_EQ(UeberschneidendeBelegungen(*db, 3, aug(s), aug(e)), jedeZeile(3, aug(s), aug(e))) << s << "." << e;
}

TEST_F(Ueberschneidungsregel, LangeAufenthalteUndOhneLaengeWerdenGefunden)
{
    // The test reads a stay's neighbours through index ranges: stays that
    // arrived long before S, with or without a stored length, and stays
    // with a time of day count as the rule over every row of the room says.
    belegung(3, aug(10).addYears(-100), aug(10).addYears(100), false, "Hundert");
    belegung(3, aug(1).addDays(-40), aug(12), false, "Vierzig");
    belegung(3, aug(14).addDays(-31), aug(14), false, "Einunddreissig");
    belegung(3, aug(14).addDays(-32), aug(13), false, "Zweiunddreissig");
    const qint32 ohne = belegung(3, aug(1).addDays(-200), aug(11), false, "OhneLaenge");
    db->execute(QStringLiteral("UPDATE tblBelegung SET Aufenthaltstage = NULL WHERE ID = ?"), {ohne});
    db->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Kürzel, Gelöscht) "
                               "VALUES (3, '2026-07-10 15:00:00', '2026-08-10 11:00:00', 'MitZeit', 0)"));
    db->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Kürzel, Gelöscht) "
                               "VALUES (3, '2026-08-12 15:00:00', '2026-08-13 11:00:00', 'Kurz', 0)"));
    for (int s = 5; s <= 17; ++s)
        for (int e = 5; e <= 17; ++e)
            EXPECT_EQ(UeberschneidendeBelegungen(*db, 3, aug(s), aug(e)), jedeZeile(3, aug(s), aug(e))) << s << "." << e;
    // The long stays are found: the hundred years collide with everything.
    EXPECT_EQ(UeberschneidendeBelegungen(*db, 3, aug(20), aug(21)).size(), 1);
}

// Stays with a guest and a length of up to 31 days are tested in the plan's
// index, every other row as a whole row: over rows of every kind, with and
// without a guest, the test finds what the rule over every row of the room
// finds.
TEST_F(Ueberschneidungsregel, MitUndOhneGastWieJedeZeileDesZimmers)
{
    int n = 0;
    const auto zeile = [&](int zimmer, QVariant von, QVariant bis, QVariant gast, bool warten = false) {
        const QByteArray k = "Z" + QByteArray::number(++n) + "xxxx";
        belegung(zimmer, std::move(von), std::move(bis), warten, k.constData(), std::move(gast));
    };
    for (int v = 8; v <= 12; ++v)
        for (int l = 0; l <= 3; ++l)
            zeile(3, aug(v), aug(v + l), v % 2 ? QVariant(7) : QVariant());  // with a guest and without
    zeile(3, QStringLiteral("2026-08-12 15:00:00"), QStringLiteral("2026-08-13 11:00:00"), 7);
    zeile(3, QStringLiteral("2026-08-09 23:00:00"), QStringLiteral("2026-08-11 01:00:00"), 7);
    zeile(3, QStringLiteral("2026-08-10T15:00:00"), QStringLiteral("2026-08-11 10:00:00"), 7);
    zeile(3, aug(1).addDays(-40), aug(12), 7);                   // long
    zeile(3, aug(14).addDays(-31), aug(14), 7);                  // the longest short one
    zeile(3, aug(15).addDays(-31), aug(15).addDays(1), 7);       // 32 nights
    zeile(3, aug(15), aug(11), 7);                               // departs before it arrives
    zeile(3, QStringLiteral("kein Datum"), aug(12), 7);          // no length
    zeile(3, 2461263.5, aug(12), 7);                             // the arrival as a day number: 2 days
    zeile(3, aug(5), aug(20), 7, true);                          // waiting position
    zeile(4, aug(1), aug(30), 7);                                // another room
    for (int s = 5; s <= 17; ++s)
        for (int e = 5; e <= 17; ++e) {
            const QList<qint32> erwartet = jedeZeile(3, aug(s), aug(e));
            EXPECT_EQ(UeberschneidendeBelegungen(*db, 3, aug(s), aug(e)), erwartet) << s << "." << e;
            // Each found row left out in turn.
            for (qint32 id : erwartet) {
                QList<qint32> ohne;
                for (qint32 andere : erwartet)
                    if (andere != id)
                        ohne << andere;
                EXPECT_EQ(UeberschneidendeBelegungen(*db, 3, aug(s), aug(e), id), ohne) << s << "." << e;
            }
        }
}

// The longest short stay stored has a time of day, two nights and some
// hours: it still collides on the day it departs, before its hour of
// departure, with a guest and without.
TEST_F(Ueberschneidungsregel, UhrzeitUeberDieLetzteNachtHinaus)
{
    const qint32 mit = belegung(3, QStringLiteral("2026-08-10 23:00:00"), QStringLiteral("2026-08-13 00:30:00"), false,
                                "MitGast", 7);
    const qint32 ohne = belegung(4, QStringLiteral("2026-08-10 23:00:00"), QStringLiteral("2026-08-13 00:30:00"),
                                 false, "OhneGast");
    EXPECT_EQ(jedeZeile(3, aug(13), aug(14)), QList<qint32>{mit});
    EXPECT_EQ(UeberschneidendeBelegungen(*db, 3, aug(13), aug(14)), QList<qint32>{mit});
    EXPECT_EQ(UeberschneidendeBelegungen(*db, 4, aug(13), aug(14)), QList<qint32>{ohne});
}

// The arrivals read before S reach back as far as the longest short stay
// stored: each stay, the longest one when it is written, is found on its
// last night and on its first.
TEST_F(Ueberschneidungsregel, KurzeAufenthalteBisZumLaengstenGespeicherten)
{
    int zimmer = 4;
    for (int naechte : {1, 2, 9, 20, 31}) {
        SCOPED_TRACE(naechte);
        const QDate von = aug(20).addDays(-naechte + 1);
        const QByteArray k = "Lang" + QByteArray::number(naechte);
        const qint32 id = belegung(zimmer, von, von.addDays(naechte), false, k.constData());
        EXPECT_EQ(UeberschneidendeBelegungen(*db, zimmer, aug(20), aug(22)), QList<qint32>{id});
        EXPECT_EQ(UeberschneidendeBelegungen(*db, zimmer, von.addDays(-1), von.addDays(1)), QList<qint32>{id});
        EXPECT_TRUE(UeberschneidendeBelegungen(*db, zimmer, aug(21), aug(22)).isEmpty());
        ++zimmer;
    }
}

TEST_F(Ueberschneidungsregel, VerbindungOhneLaengenspalteNebenEinerMitIhr)
{
    // A file without the length column (an older one) beside one with it:
    // the test asks each connection as it is, in either order.
    const qint32 fest = belegung(3, aug(10), aug(14));
    QTemporaryDir ordner;
    db::DatabasePtr alt =
        db::Workspace::instance().createDatabase(ordner.filePath(QStringLiteral("Alt.mdb")), QStringLiteral("x"));
    alt->execute(QStringLiteral("CREATE TABLE tblBelegung (ID INTEGER PRIMARY KEY, Zimmernummer INTEGER, Von TEXT, "
                                "Bis TEXT, Gelöscht INTEGER)"));
    alt->execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, Gelöscht) VALUES "
                                "(7, 3, '2026-08-01', '2026-08-12', 0)"));
    for (int runde = 0; runde < 2; ++runde) {
        EXPECT_EQ(UeberschneidendeBelegungen(*db, 3, aug(11), aug(12)), QList<qint32>{fest});
        EXPECT_EQ(UeberschneidendeBelegungen(*alt, 3, aug(11), aug(12)), QList<qint32>{7});
        EXPECT_TRUE(UeberschneidendeBelegungen(*alt, 3, aug(12), aug(13)).isEmpty());
    }
}
