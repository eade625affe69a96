// The waiting position and the deletion of a reservation, and the
// block-booking membership test by short key.
#include "reservation/Entfernen.h"
#include "tests/reservation/Editorfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace kv;

namespace {

// Drives the editor's waiting and delete buttons and then checks three things: the message texts
// shown, the rows left in the tables, and the state of the form. A step that expects questions
// queues its answers in `antworten` before the click and reads the texts back through texte()
// afterwards. neueAntworten() separates steps, because the text lists are compared whole. Rows are
// prepared with plain SQL before the editor opens on them. BelegungLoeschen and Blockbuchung are
// also called directly on the database, without the form.
class Entfernen : public Editorfixture {
public:
    qint64 zahl(const QString& sql, const db::Params& p = {}) { return db->scalar(sql, p).toLongLong(); }
    QStringList texte() const { return antworten->shownTexts(); }
    void neueAntworten()
    {
        // The old object has to be gone before the new one is built. A plain assignment would
        // build first and destroy second, and the old one's destructor would then put its
        // predecessor back over the new one.
        antworten.reset();
        antworten = std::make_unique<TestAnswers>();
    }
    void block(qint32 idBlock, qint32 idBelegung)
    {
        db->execute(QStringLiteral("INSERT INTO tbBlockbuchung (IDBlockbuchung, IDBelegung) VALUES (?, ?)"),
                    {idBlock, idBelegung});
    }
    // Two items and two document lines of the reservation, one payment,
    // one invoice and one further guest.
    void abhaengige(qint32 id)
    {
        // The lines carry the item numbers 1 and 2 as fixed values, not the IDs of the items just
        // inserted. That is enough here, because bestand() counts lines by IDBelegung.
        for (int i = 0; i < 2; ++i) {
            db->execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, ArtikelPo) VALUES (?, 'Sekt')"), {id});
            db->execute(QStringLiteral("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, IDPostenRe, IDBelegung) "
                                       "VALUES (7, ?, ?)"),
                        {i + 1, id});
        }
        db->execute(QStringLiteral("INSERT INTO tbZahlung (IdBelegung, Betrag) VALUES (?, 10)"), {id});
        db->execute(QStringLiteral("INSERT INTO WeitereGäste (ID_Belegung, Name) VALUES (?, 'Kind')"), {id});
        db->execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer) VALUES (7)"));
    }
    // Counts of the reservation, its items, its lines, payments, invoices, further guests.
    std::array<qint64, 6> bestand(qint32 id)
    {
        // Directly after abhaengige() this gives {1, 2, 2, 1, 1, 1}. The fifth number counts the
        // whole invoice table, because the invoice row names no reservation.
        return {zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE ID = ?"), {id}),
                zahl(QStringLiteral("SELECT COUNT(*) FROM tbRePosten WHERE IDBelegung = ?"), {id}),
                zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen_zu_Posten WHERE IDBelegung = ?"), {id}),
                zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlung WHERE IdBelegung = ?"), {id}),
                zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen")),
                zahl(QStringLiteral("SELECT COUNT(*) FROM WeitereGäste WHERE ID_Belegung = ?"), {id})};
    }
};

// The texts are compared as complete lists, so a changed word or one additional message fails a
// test.
const QString kAbgerechnet = QStringLiteral("Diese Reservierung wurde bereits abgerechnet.");
const QString kEingecheckt = QStringLiteral(
    "Der Gast ist bereits eingecheckt. Die Reservierung kann deswegen nicht in die Warteposition verschoben werden.");
const QString kBlockFrage = QStringLiteral(
    "Diese Reservierung gehört zu einer Blockbuchung. Soll sie aus der Blockbuchung herausgenommen werden?");
const QString kLoeschFrage = QStringLiteral("Soll die aktuelle Reservierung gelöscht werden?");

} // namespace

TEST_F(Entfernen, WartepositionVerweigertAbgerechnetUndEingecheckt)
{
    // Settled wins over checked in; a checked-in row is refused on its own.
    const struct {
        int abgerechnet;
        int checked;
        QString text;
    } faelle[] = {{1, 1, kAbgerechnet}, {0, 1, kEingecheckt}};
    for (const auto& f : faelle) {
        // The flags go into the short key, giving Warte11 and Warte01, so the two passes save
        // under different keys.
        const qint32 id = speichern(QStringLiteral("Warte%1%2").arg(f.abgerechnet).arg(f.checked));
        db->execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = ?, Checked = ? WHERE ID = ?"),
                    {f.abgerechnet, f.checked, id});
        neueAntworten();
        frmReservierung* r = oeffnen(id);
        ASSERT_NE(r, nullptr);
        // Enabled by hand, so that the refusal is the click handler's own, whatever state the
        // button had after opening.
        r->cmdWarten->setEnabled(true);
        r->cmdWarten_Click();
        EXPECT_EQ(texte(), QStringList{f.text});
        EXPECT_EQ(zahl(QStringLiteral("SELECT Gelöscht FROM tblBelegung WHERE ID = ?"), {id}), 0);
        // This flag is program state and outlives the form, so a refused click must not leave it
        // set.
        EXPECT_FALSE(Prog().InWarteposition);
    }
}

TEST_F(Entfernen, NeueReservierungGehtInDieWarteposition)
{
    // A firm row holds room 103: the waiting position is not tested for overlaps.
    speichern(QStringLiteral("Fest0109"), 3);
    Prog().NeueReservierung = true;
    Prog().VorgabeVon = QDate(2025, 9, 5);
    Prog().VorgabeBis = QDate(2025, 9, 8);
    Prog().AktuelleBelegungsart = 1;
    // Aufruf is static: clearing it drops the values of an earlier call. It and the presets in
    // Prog() are filled before Laden(), so that the form starts from them.
    frmReservierung::Aufruf = {};
    frmReservierung::Aufruf.lnIDzimmer = 3;
    frmReservierung::Aufruf.IDAdresseVorgabe = qint32(adresse("Adler"));
    form.reset(frmReservierung::Laden());
    form->cboLand->setEditText(QStringLiteral("Deutschland"));
    form->cmdWarten_Click();
    EXPECT_TRUE(texte().isEmpty()) << texte().join(QLatin1Char('|')).toStdString();
    // fldID holds the new row's ID after the save; 0 stands for a reservation that was never
    // saved.
    const qint32 id = form->fldID->text().toInt();
    ASSERT_NE(id, 0);
    // Gelöscht = 1 is the mark of the waiting position: the row stays in the table. A real
    // deletion removes the row, as the tests below check.
    EXPECT_EQ(zahl(QStringLiteral("SELECT Gelöscht FROM tblBelegung WHERE ID = ?"), {id}), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT Checked FROM tblBelegung WHERE ID = ?"), {id}), 0);
    EXPECT_TRUE(form->fldZimmer->currentText().isEmpty());
    EXPECT_EQ(form->Aenderung->text(), QStringLiteral("Nein"));
    EXPECT_FALSE(Prog().InWarteposition);
}

TEST_F(Entfernen, LoeschenEinesBlockmitglieds)
{
    const qint32 id = speichern(QStringLiteral("Block0109"));
    abhaengige(id);
    block(5, id);
    // The three clicks below work on the same open form, each starting from what the one before
    // left behind, and are measured against this snapshot.
    const auto vorher = bestand(id);

    // Cancel on the block question: nothing changes.
    antworten->reply(MsgResult::Cancel);
    frmReservierung* r = oeffnen(id);
    r->cmdLoeschen_Click();
    EXPECT_EQ(texte(), QStringList{kBlockFrage});
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbBlockbuchung")), 1);
    EXPECT_EQ(bestand(id), vorher);
    EXPECT_FALSE(r->IstEntladen());

    // OK, then No: only the membership is gone.
    neueAntworten();
    // The replies are used up in the order of the questions. The OK takes effect at once: the No
    // to the second question does not bring the membership back.
    antworten->reply(MsgResult::OK).reply(MsgResult::No);
    r->cmdLoeschen_Click();
    EXPECT_EQ(texte(), (QStringList{kBlockFrage, kLoeschFrage}));
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbBlockbuchung")), 0);
    EXPECT_EQ(bestand(id), vorher);
    EXPECT_NE(frmReservierung::Farbe(r->cmdBlockbuchung), reservierung::FarbeGruen);

    // Yes: no block question any more; the row, its items and lines go.
    neueAntworten();
    antworten->reply(MsgResult::Yes);
    r->cmdLoeschen_Click();
    EXPECT_EQ(texte(), QStringList{kLoeschFrage});
    // The row, both items and both lines are gone, while the payment, the invoice and the further
    // guest stay, although the first and last of these still carry the deleted ID.
    EXPECT_EQ(bestand(id), (std::array<qint64, 6>{0, 0, 0, 1, 1, 1}));
    EXPECT_TRUE(r->IstEntladen());
}

TEST_F(Entfernen, GastBehaeltSeineMarkeSolangeEineAndereReservierungIhnNennt)
{
    Prog().Programmtitel = QStringLiteral("Kalvora");
    const qint32 erste = speichern(QStringLiteral("Erste0109"));
    // Room 5, because the first reservation lies in the default room 4.
    const qint32 zweite = speichern(QStringLiteral("Zweite0109"), 5);
    const qint64 gast = adresse("Berg");
    db->execute(QStringLiteral("UPDATE Address SET BenutztVon1 = 'Kalvora' WHERE ID = ?"), {gast});
    auto marke = [&] {
        // NULL and an empty text both pass as a cleared mark, since QString compares a null string
        // equal to an empty one.
        return db->scalar(QStringLiteral("SELECT BenutztVon1 FROM Address WHERE ID = ?"), {gast}).toString();
    };
    // The order matters: after the first deletion `zweite` still names Berg and the mark stays;
    // after the second nobody does and it is cleared.
    for (qint32 id : {erste, zweite}) {
        neueAntworten();
        antworten->reply(MsgResult::Yes);
        oeffnen(id)->cmdLoeschen_Click();
        EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE ID = ?"), {id}), 0);
        EXPECT_EQ(marke(), id == erste ? QStringLiteral("Kalvora") : QString());
    }
}

TEST_F(Entfernen, AbgerechnetNeuOderFehlerLoeschenNichts)
{
    // Settled: refused, the fields marked unchanged.
    const qint32 abger = speichern(QStringLiteral("Abger0109"));
    db->execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 1 WHERE ID = ?"), {abger});
    frmReservierung* r = oeffnen(abger);
    // Set to "Ja" by hand, so that the "Nein" below can only come from the refused click.
    r->Aenderung->setText(QStringLiteral("Ja"));
    r->cmdLoeschen_Click();
    EXPECT_EQ(texte(), QStringList{kAbgerechnet});
    EXPECT_EQ(r->Aenderung->text(), QStringLiteral("Nein"));
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE ID = ?"), {abger}), 1);

    // A failure after the first statement rolls the deletion back whole.
    const qint32 id = speichern(QStringLiteral("Fehler0109"), 5);
    abhaengige(id);
    const auto vorher = bestand(id);
    // With the table renamed, the statement on the invoice lines fails in the middle of the
    // deletion.
    db->execute(QStringLiteral("ALTER TABLE tbRechnungen_zu_Posten RENAME TO tbZeilenWeg"));
    EXPECT_THROW(BelegungLoeschen(*db, id), db::DbError);
    // The name has to be back before bestand() runs, because it counts in this table too.
    db->execute(QStringLiteral("ALTER TABLE tbZeilenWeg RENAME TO tbRechnungen_zu_Posten"));
    EXPECT_EQ(bestand(id), vorher);

    // A never saved reservation: the button does nothing.
    neueAntworten();
    r = oeffnen(id);
    // The row itself still exists; only the form says 0. The unchanged counts show that the button
    // goes by fldID.
    r->fldID->setText(QStringLiteral("0"));
    r->cmdLoeschen_Click();
    EXPECT_TRUE(texte().isEmpty());
    EXPECT_EQ(bestand(id), vorher);
}

TEST_F(Entfernen, BlockbuchungVergleichtDasKuerzelGenau)
{
    const qint32 mitglied = speichern(QStringLiteral("Mayer05_03-09_03"));
    // A near twin in no block, differing only where the member has an underscore, which LIKE would
    // read as any one character.
    speichern(QStringLiteral("Mayer05X03-09_03"), 5);
    block(1, mitglied);
    EXPECT_TRUE(Blockbuchung(*db, QStringLiteral("Mayer05_03-09_03")));
    EXPECT_TRUE(Blockbuchung(*db, QStringLiteral("mayer05_03-09_03")));  // the column ignores case
    EXPECT_FALSE(Blockbuchung(*db, QStringLiteral("Mayer05X03-09_03")));
    // Taken as a LIKE pattern this would match the member; compared as a plain key it matches
    // nothing.
    EXPECT_FALSE(Blockbuchung(*db, QStringLiteral("Mayer05%")));
}
