// Two workstations save the same room and nights at the same time: each one
// is a process of its own with its own connection, saving through the
// editor. Nothing here depends on timing: however the two interleave (also
// one after the other), every pair of stays collides, so exactly one save
// of each pair must win and the other must get the overlap message.
#include "common/Uhr.h"
#include "reservation/Speichern.h"
#include "reservation/Status.h"
#include "tests/reservation/Editorfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include "tests/support/Arbeitsplaetze.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

using namespace kv;
using namespace kv::test;

namespace {

constexpr int kSpeicherungen = 500;
const QDate kErsterTag(2027, 1, 1);

const QString kZweiUeberschneidung = QStringLiteral(
    "Es liegt eine Überschneidung mit anderer Reservierung vor. Bitte korrigieren Sie Zimmernummer oder Zeiten.");

// The program state the settings loader would leave, for the child.
void ProgrammzustandSetzen(db::DatabasePtr d)
{
    Programmzustand& P = Prog();
    P = Programmzustand{};
    P.DBBelegung = d;
    P.Programmtitel = QStringLiteral("Kalvora");
    P.RechnungGlobal = std::make_shared<RechnungsEinstellungen>();
    P.RechnungGlobal->AngebotsID = 3;
    P.AnzahlZimmer = 9;
    P.ResGroesse = QStringLiteral("klein");
    P.BeNummerVorsatz = QStringLiteral("R");
    P.BeNummerDatumsformat = QStringLiteral("yyyy");
    P.BeNummerLuecken = QStringLiteral("Alle");
    const char* arten[] = {"Privat", "Geschäft", "Angebot", "Gruppe"};
    for (int k = 0; k < 4; ++k)
        P.BelegArtenListe[std::size_t(k)] = {k + 1, QString::fromUtf8(arten[k])};
    P.AktuelleBelegungsart = 1;
    P.ZimmerVorgaben.assign(11, ZimmerVorgabe{});
    for (int i = 1; i <= 10; ++i) {
        P.ZimmerListe[std::size_t(i - 1)].Zimmernummer = i;
        P.ZimmerListe[std::size_t(i - 1)].NeueNummer =
            i <= 9 ? QString::number(100 + i) : QStringLiteral("Warteposition");
        P.ZimmerVorgaben[std::size_t(i)] = {double(40 + i), 2};
    }
}

} // namespace

// Run by the test below in a process of its own: one workstation's saves.
TEST(KindprozessArbeitsplatz, Speichern)
{
    const QString lokal = qEnvironmentVariable("KV_TEST_LOKALDB");
    if (lokal.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    // A fixed clock: the creation date and the number's year never depend
    // on when the child runs.
    UhrStellen(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    auto d = db::Workspace::instance().openLinkDatabase(lokal, databasePassword());
    ProgrammzustandSetzen(d);
    const qint32 gast = qint32(
        d->scalar(QStringLiteral("SELECT ID FROM Address WHERE LastName = ?"), {qEnvironmentVariable("KV_TEST_GAST")})
            .toLongLong());
    ASSERT_GT(gast, 0);

    Prog().NeueReservierung = true;
    Prog().VorgabeVon = kErsterTag;
    Prog().VorgabeBis = kErsterTag.addDays(2);
    frmReservierung::Aufruf = {};
    frmReservierung::Aufruf.lnIDzimmer = 3;
    frmReservierung::Aufruf.IDAdresseVorgabe = gast;
    std::unique_ptr<frmReservierung> f(frmReservierung::Laden());
    ASSERT_TRUE(f);
    f->cboLand->setEditText(QStringLiteral("Deutschland"));
    // The editor is open on both workstations: now they save together.
    GemeinsamerStart();

    int ohneMeldung = 0;
    for (int i = 0; i < kSpeicherungen; ++i) {
        // The editor holds a new, unsaved stay of two nights.
        Prog().NeueReservierung = true;
        f->fldID->setText(QStringLiteral("0"));
        f->fldKuerzel->clear();
        f->txtBeNummer->clear();
        f->txtBeNummer_eigen->clear();
        // Departure first: the stay moves forward, so the two dates are never
        // equal in between (the date fields would object).
        f->fldBis->setText(kErsterTag.addDays(2 * i + 2).toString(QStringLiteral("dd.MM.yyyy")));
        f->fldVon->setText(kErsterTag.addDays(2 * i).toString(QStringLiteral("dd.MM.yyyy")));
        // A stay the other workstation saved first is found by the first
        // overlap test: its correction dialog is closed by its close box.
        ScriptedAnswerer antworten;
        antworten.replyDialog([](QDialog&) { return int(QDialog::Rejected); });
        f->cmdReservieren_Click();
        const QStringList neu = antworten.shownTexts();
        if (!Prog().NeueReservierung && f->fldID->text().toInt() > 0) {
            std::printf("angenommen=%d:%d\n", i, f->fldID->text().toInt());
        } else {
            std::printf("abgewiesen=%d\n", i);
            if (!neu.contains(kZweiUeberschneidung)) {
                ++ohneMeldung;
                std::printf("meldung=%s\n", neu.join(QLatin1Char('|')).toUtf8().constData());
            }
        }
    }
    std::printf("ohneMeldung=%d\n", ohneMeldung);
    std::fflush(stdout);
    f.reset();
    Prog() = Programmzustand{};
    d.reset();
    db::Workspace::instance().closeAll();
    UhrStellen(QDateTime());
}

TEST_F(Editorfixture, ZweiArbeitsplaetzeBuchenNieEinZimmerDoppelt)
{
    db.reset();
    Prog().DBBelegung.reset();
    db::Workspace::instance().closeAll();
    const auto gast = [](const char* name) { return Umgebung{{QStringLiteral("KV_TEST_GAST"), QString::fromUtf8(name)}}; };
    QMap<int, qint32> angenommen;  // stay number -> row
    int abgewiesen = 0;
    for (const auto& p : ArbeitsplaetzeStarten(QStringLiteral("KindprozessArbeitsplatz.*"), pfade.link,
                                               {gast("Berg"), gast("Adler")}, 0)) {
        const QString aus = Ausgabe(*p, -1);
        EXPECT_TRUE(aus.contains(QStringLiteral("ohneMeldung=0"))) << aus.toStdString();
        auto treffer = QRegularExpression(QStringLiteral("angenommen=(\\d+):(\\d+)")).globalMatch(aus);
        while (treffer.hasNext()) {
            const auto m = treffer.next();
            const int stay = m.captured(1).toInt();
            EXPECT_FALSE(angenommen.contains(stay)) << "stay " << stay << " accepted twice";
            angenommen.insert(stay, m.captured(2).toInt());
        }
        abgewiesen += int(aus.count(QStringLiteral("abgewiesen=")));
    }
    EXPECT_EQ(angenommen.size(), kSpeicherungen);
    EXPECT_EQ(abgewiesen, kSpeicherungen);

    db = db::Workspace::instance().openLinkDatabase(pfade.link, databasePassword());
    auto zahl = [&](const QString& sql) { return db->scalar(sql).toLongLong(); };
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")), kSpeicherungen);
    // No two firm rows of one room share a night.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung a JOIN tblBelegung b ON a.ID < b.ID "
                                  "AND a.Zimmernummer = b.Zimmernummer AND a.Gelöscht = 0 AND b.Gelöscht = 0 "
                                  "AND a.Von < b.Bis AND b.Von < a.Bis")),
              0);
    // Every accepted save's row is there, with its stay.
    for (auto it = angenommen.cbegin(); it != angenommen.cend(); ++it) {
        const auto r = db->openRecordset(QStringLiteral("SELECT Von, Zimmernummer FROM tblBelegung WHERE ID = ?"),
                                         {it.value()});
        ASSERT_FALSE(r.eof()) << "row " << it.value();
        EXPECT_EQ(r.field(0).toDate(), kErsterTag.addDays(2 * it.key()));
        EXPECT_EQ(r.field(1).toInt(), 3);
    }
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM (SELECT BelegNummer FROM tblBelegung "
                                  "GROUP BY BelegNummer HAVING COUNT(*) > 1)")),
              0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE BelegNummer IS NULL")), 0);
}

namespace {

constexpr int kUmbuchungen = 100;
const QDate kUmbuchungsTag(2028, 1, 1);

} // namespace

// Run by the test below in a process of its own: one workstation moves the
// stays of its room, one after the other, into room 3.
TEST(KindprozessUmbuchen, Verschieben)
{
    const QString lokal = qEnvironmentVariable("KV_TEST_LOKALDB");
    if (lokal.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    const int zimmer = qEnvironmentVariableIntValue("KV_TEST_ZIMMER");
    auto d = db::Workspace::instance().openLinkDatabase(lokal, databasePassword());
    std::vector<Belegungswerte> aufenthalte;
    for (db::Recordset r = d->openRecordset(QStringLiteral("SELECT ID, Von, Bis, Kürzel FROM tblBelegung "
                                                           "WHERE Zimmernummer = ? ORDER BY Von"),
                                            {zimmer});
         !r.eof(); r.moveNext()) {
        Belegungswerte w;
        w.ID = r.field(0).toInt();
        w.Von = r.field(1).toDate();
        w.Bis = r.field(2).toDate();
        w.Kuerzel = r.field(3).toString();
        w.Zimmernummer = 3;
        aufenthalte.push_back(w);
    }
    ASSERT_EQ(int(aufenthalte.size()), kUmbuchungen);
    // A barrier after every move: each workstation says in a file of the
    // shared folder how far it is and goes on with the next stay only when
    // the other one has come as far, so the two moves of every pair start
    // together.
    const QString takt = qEnvironmentVariable("KV_TEST_TAKT");
    const auto stand = [&](int z) {
        QFile f(takt + QStringLiteral("/%1").arg(z));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toInt() : -1;
    };
    const auto melden = [&](int i) {
        QSaveFile f(takt + QStringLiteral("/%1").arg(zimmer));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(QByteArray::number(i));
            f.commit();
        }
    };
    const int anderes = zimmer == 1 ? 2 : 1;
    GemeinsamerStart();
    for (int i = 0; i < kUmbuchungen; ++i) {
        const Schreibergebnis e = BelegungSchreiben(*d, aufenthalte[std::size_t(i)], false);
        std::printf("%s=%d\n", e == Schreibergebnis::Geschrieben ? "verschoben" : "abgewiesen", i);
        melden(i);
        while (stand(anderes) < i)
            QThread::yieldCurrentThread();
    }
    std::fflush(stdout);
    d.reset();
    db::Workspace::instance().closeAll();
}

// Two workstations move two stays of the same nights into one room at the
// same time, stay after stay: of each pair exactly one move is written, the
// other finds the room taken. The update is tested and written in one
// transaction, as the insert is.
TEST_F(Editorfixture, ZweiArbeitsplaetzeVerschiebenNieZweiAufenthalteInEinZimmer)
{
    {
        db::Transaction t(*db);
        for (int i = 0; i < kUmbuchungen; ++i)
            for (int zimmer : {1, 2})
                db->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Kürzel, Belegungsart) "
                                           "VALUES (?, ?, ?, ?, 1)"),
                            {zimmer, kUmbuchungsTag.addDays(2 * i), kUmbuchungsTag.addDays(2 * i + 2),
                             QStringLiteral("Z%1_%2").arg(zimmer).arg(i)});
        t.commit();
    }
    db.reset();
    Prog().DBBelegung.reset();
    db::Workspace::instance().closeAll();
    QTemporaryDir takt;
    const auto raum = [&](int zimmer) {
        return Umgebung{{QStringLiteral("KV_TEST_ZIMMER"), QString::number(zimmer)},
                        {QStringLiteral("KV_TEST_TAKT"), takt.path()}};
    };
    std::vector<int> verschoben(kUmbuchungen, 0);
    for (const auto& p : ArbeitsplaetzeStarten(QStringLiteral("KindprozessUmbuchen.*"), pfade.link, {raum(1), raum(2)})) {
        const QString aus = Ausgabe(*p);
        auto treffer = QRegularExpression(QStringLiteral("verschoben=(\\d+)")).globalMatch(aus);
        while (treffer.hasNext())
            ++verschoben[std::size_t(treffer.next().captured(1).toInt())];
        EXPECT_EQ(aus.count(QStringLiteral("verschoben=")) + aus.count(QStringLiteral("abgewiesen=")), kUmbuchungen)
            << aus.toStdString();
    }
    for (int i = 0; i < kUmbuchungen; ++i)
        EXPECT_EQ(verschoben[std::size_t(i)], 1) << "stay " << i;

    db = db::Workspace::instance().openLinkDatabase(pfade.link, databasePassword());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Zimmernummer = 3")).toLongLong(),
              kUmbuchungen);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung a JOIN tblBelegung b ON a.ID < b.ID "
                                        "AND a.Zimmernummer = b.Zimmernummer AND a.Von < b.Bis AND b.Von < a.Bis"))
                  .toLongLong(),
              0);
}

// ---------------------------------------------------------------------------
// An editor left open while another workstation works on the same stay: its
// save writes only what its user changed, keeps the other's work, and is
// refused (with a message) where both changed the same field or the stay was
// settled or invoiced meanwhile.

namespace {

const QString kSpaeter = QStringLiteral("Spät anreisen");

// What the other workstation does to the stay while the editor is open.
void AndererArbeitsplatz(db::Database& d, const QString& weg, qint32 id)
{
    if (weg == QLatin1String("auschecken")) {
        CheckedSpeichern(d, id, false);
    } else if (weg == QLatin1String("abrechnen")) {
        d.execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 1 WHERE ID = ?"), {id});
    } else if (weg == QLatin1String("berechnen")) {
        // What an invoice's save writes for the stay.
        db::Transaction t(d);
        d.execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer, IST_Rechnung, DatumRe) VALUES (901, 'R', ?)"),
                  {QDate(2025, 9, 21)});
        d.execute(QStringLiteral("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, Reihenfolge, IDPostenRe, "
                                 "IDBelegung) VALUES (901, 1, 0, ?)"),
                  {id});
        d.execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 1 WHERE ID = ?"), {id});
        t.commit();
    } else if (weg == QLatin1String("bemerkung")) {
        // A remark saved in the other workstation's own editor.
        Prog().NeueReservierung = false;
        frmReservierung::Aufruf = {};
        frmReservierung::Aufruf.lnIdBelegung = id;
        std::unique_ptr<frmReservierung> f(frmReservierung::Laden());
        ASSERT_TRUE(f);
        f->cboLand->setEditText(QStringLiteral("Deutschland"));
        f->fldInfo->setPlainText(kSpaeter);
        ScriptedAnswerer antworten;
        f->cmdReservieren_Click();
        EXPECT_TRUE(antworten.shownTexts().isEmpty()) << antworten.shownTexts().join(u'|').toStdString();
    } else {
        ADD_FAILURE() << "unknown road " << weg.toStdString();
    }
}

// The stale editor's own input ("" none), then "Speichern": the messages shown.
QStringList VeraltetSpeichern(frmReservierung& f, const QString& eigene)
{
    if (eigene == QLatin1String("gaeste"))
        f.fldAnzahlGaeste->setText(QStringLiteral("4"));
    else if (eigene == QLatin1String("bemerkung"))
        f.fldInfo->setPlainText(QStringLiteral("Hund dabei"));
    ScriptedAnswerer antworten;
    f.cmdReservieren_Click();
    return antworten.shownTexts();
}

std::unique_ptr<frmReservierung> EditorOeffnen(qint32 id)
{
    Prog().NeueReservierung = false;
    frmReservierung::Aufruf = {};
    frmReservierung::Aufruf.lnIdBelegung = id;
    std::unique_ptr<frmReservierung> f(frmReservierung::Laden());
    if (f)
        f->cboLand->setEditText(QStringLiteral("Deutschland"));
    return f;
}

} // namespace

// Run by the test below in a process of its own: either the stale editor
// (KV_TEST_ROLLE=editor: opens, meets, saves) or the other workstation
// (meets, then works on the stay).
TEST(KindprozessVeraltet, Arbeitsplatz)
{
    const QString lokal = qEnvironmentVariable("KV_TEST_LOKALDB");
    if (lokal.isEmpty())
        GTEST_SKIP() << "nur als zweiter Prozess";
    UhrStellen(QDateTime(QDate(2025, 8, 1), QTime(9, 0)));
    auto d = db::Workspace::instance().openLinkDatabase(lokal, databasePassword());
    ProgrammzustandSetzen(d);
    const qint32 id = qEnvironmentVariableIntValue("KV_TEST_ID");
    if (qEnvironmentVariable("KV_TEST_ROLLE") == QLatin1String("editor")) {
        std::unique_ptr<frmReservierung> f = EditorOeffnen(id);
        ASSERT_TRUE(f);
        GemeinsamerStart();
        const QStringList texte = VeraltetSpeichern(*f, qEnvironmentVariable("KV_TEST_EIGENE"));
        std::printf("meldungen=%s\n", texte.join(u'|').replace(u'\n', u' ').toUtf8().constData());
        f.reset();
    } else {
        GemeinsamerStart();
        AndererArbeitsplatz(*d, qEnvironmentVariable("KV_TEST_WEG"), id);
    }
    std::fflush(stdout);
    Prog() = Programmzustand{};
    d.reset();
    db::Workspace::instance().closeAll();
    UhrStellen(QDateTime());
}

TEST_F(Editorfixture, ZweiArbeitsplaetzeVeralteterEditorUeberschreibtNichts)
{
    struct Fall {
        const char* weg;
        const char* eigene;  // the stale editor's own input
        const char* meldung; // part of the one message shown; "" none
        qint64 checked, gaeste, abgerechnet;
        QString info;
    };
    const QString balkon = QStringLiteral("Balkon");
    const Fall faelle[] = {
        {"auschecken", "", "", 0, 3, 0, balkon},
        {"auschecken", "gaeste", "", 0, 4, 0, balkon},
        {"abrechnen", "", "inzwischen an einem anderen Arbeitsplatz abgerechnet", 1, 3, 1, balkon},
        {"abrechnen", "gaeste", "inzwischen an einem anderen Arbeitsplatz abgerechnet", 1, 3, 1, balkon},
        {"berechnen", "gaeste", "in eine Rechnung übernommen", 1, 3, 1, balkon},
        {"bemerkung", "", "", 1, 3, 0, kSpaeter},
        {"bemerkung", "gaeste", "", 1, 4, 0, kSpaeter},
        {"bemerkung", "bemerkung", "geändert, und zwar in Feldern, die Sie hier auch geändert haben: "
                                   "Reservierungsbemerkung.", 1, 3, 0, kSpaeter},
    };
    for (const Fall& fall : faelle) {
        for (const bool editorImKind : {true, false}) {
            SCOPED_TRACE(std::string(fall.weg) + " / " + fall.eigene + (editorImKind ? " / editor in child" : ""));
            db->execute(QStringLiteral("DELETE FROM tblBelegung"));
            db->execute(QStringLiteral("DELETE FROM tbRechnungen"));
            db->execute(QStringLiteral("DELETE FROM tbRechnungen_zu_Posten"));
            const qint32 id = speichern(QStringLiteral("Stay"));
            Umgebung env{{QStringLiteral("KV_TEST_ID"), QString::number(id)},
                         {QStringLiteral("KV_TEST_WEG"), QString::fromUtf8(fall.weg)},
                         {QStringLiteral("KV_TEST_EIGENE"), QString::fromUtf8(fall.eigene)}};
            QStringList texte;
            if (editorImKind) {
                env << std::pair{QStringLiteral("KV_TEST_ROLLE"), QStringLiteral("editor")};
                // This process is the other workstation: it works while the
                // child's editor is open, before the child saves.
                auto kinder = ArbeitsplaetzeStarten(QStringLiteral("KindprozessVeraltet.*"), pfade.link, {env},
                                                    [&] { AndererArbeitsplatz(*db, QString::fromUtf8(fall.weg), id); });
                const QString aus = Ausgabe(*kinder.front());
                const QString m = Wert(aus, QStringLiteral("meldungen"));
                if (!m.isEmpty())
                    texte = m.split(u'|');
                form.reset();
            } else {
                // The editor is open here; the child works, ends, then this
                // editor saves.
                env << std::pair{QStringLiteral("KV_TEST_ROLLE"), QStringLiteral("anderer")};
                form = EditorOeffnen(id);
                ASSERT_TRUE(form);
                for (const auto& p : ArbeitsplaetzeStarten(QStringLiteral("KindprozessVeraltet.*"), pfade.link, {env}))
                    Ausgabe(*p);
                texte = VeraltetSpeichern(*form, QString::fromUtf8(fall.eigene));
                for (QString& t : texte)
                    t.replace(u'\n', u' ');
                form.reset();
            }
            if (*fall.meldung) {
                ASSERT_EQ(texte.size(), 1) << texte.join(u'|').toStdString();
                EXPECT_TRUE(texte.front().contains(QString::fromUtf8(fall.meldung))) << texte.front().toStdString();
            } else {
                EXPECT_TRUE(texte.isEmpty()) << texte.join(u'|').toStdString();
            }
            const auto r = db->openRecordset(
                QStringLiteral("SELECT Checked, AnzahlGäste, Abgerechnet, Info, Von, Bis FROM tblBelegung WHERE ID = ?"),
                {id});
            ASSERT_FALSE(r.eof());
            EXPECT_EQ(r.field(0).toLongLong(), fall.checked);
            EXPECT_EQ(r.field(1).toLongLong(), fall.gaeste);
            EXPECT_EQ(r.field(2).toLongLong(), fall.abgerechnet);
            EXPECT_EQ(r.field(3).toString(), fall.info);
            EXPECT_EQ(r.field(4).toDate(), QDate(2025, 9, 1));
            EXPECT_EQ(r.field(5).toDate(), QDate(2025, 9, 21));
        }
    }
}
