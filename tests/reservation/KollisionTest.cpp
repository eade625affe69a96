// The overlap correction dialog: its rows, its scroll window, and its four
// answers as the save of the reservation editor goes on after them.
#include "reservation/Umbuchen.h"
#include "reservation/frmCollision.h"
#include "tests/reservation/Editorfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace kv;

namespace {

QDate tag(int t, int m = 8) { return QDate(2026, m, t); }

const QString kUeberschneidung = QStringLiteral(
    "Es liegt eine Überschneidung mit anderer Reservierung vor. Bitte korrigieren Sie Zimmernummer oder Zeiten.");
const QString kNichtGespeichert = QStringLiteral("Die Reservierung konnte nicht gespeichert werden");
const QString kBlock = QStringLiteral(
    "Diese Reservierung kann nicht gespeichert werden. Es existieren Blockbuchungen, die nicht verschoben werden "
    "können. Bitte ändern Sie die aktuelle Reservierung.");

class Kollision : public Editorfixture {
public:
    qint32 zeile(int zimmer, QDate von, QDate bis, const QString& kuerzel)
    {
        db->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Kürzel, Gelöscht, Checked, "
                                   "Belegungsart) VALUES (?, ?, ?, ?, 0, 0, 1)"),
                    {zimmer, von, bis, kuerzel});
        return qint32(db->lastInsertId());
    }
    qint64 zahl(const QString& sql, const db::Params& p = {}) { return db->scalar(sql, p).toLongLong(); }
    qint64 zimmer(qint32 id) { return zahl(QStringLiteral("SELECT Zimmernummer FROM tblBelegung WHERE ID = ?"), {id}); }
    qint64 neueZeilen() { return zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Kürzel LIKE 'Berg%'")); }
    QStringList texte() const { return antworten->shownTexts(); }
    // A fresh answerer (the old one goes first: it puts its predecessor back).
    void neueAntworten()
    {
        antworten.reset();
        antworten = std::make_unique<TestAnswers>();
    }

    // The editor for a new stay of room 103, guest Berg, 10.08.–20.08.2026.
    frmReservierung* neu()
    {
        Programmzustand& P = Prog();
        P.NeueReservierung = true;
        P.VorgabeVon = tag(10);
        P.VorgabeBis = tag(20);
        P.AktuelleBelegungsart = 1;
        frmReservierung::Aufruf = {};
        frmReservierung::Aufruf.lnIDzimmer = 3;
        frmReservierung::Aufruf.IDAdresseVorgabe = qint32(adresse("Berg"));
        form.reset(frmReservierung::Laden());
        form->cboLand->setEditText(QStringLiteral("Deutschland"));
        return form.get();
    }
    // Saves the new stay; the dialog is worked by `script`.
    void speichernMit(std::function<void(frmCollision&)> script)
    {
        antworten->replyDialog(
            [script](QDialog& d) {
                auto& k = static_cast<frmCollision&>(d);
                script(k);
                return int(QDialog::Accepted);
            },
            QStringLiteral("frmCollision"));
        form->cmdReservieren_Click();
    }
};

} // namespace

TEST_F(Kollision, ZeilenTextUndBildlauf)
{
    // One collision: singular text, no scroll bar.
    zeile(3, tag(9), tag(12), QStringLiteral("Eins09_08"));
    neu();
    speichernMit([](frmCollision& k) {
        EXPECT_EQ(k.lblText->text(), QStringLiteral("Die neue Reservierung überschneidet sich mit folgender "
                                                    "bereits vorhandenen Reservierung:"));
        EXPECT_TRUE(k.scrColli->isHidden());
        EXPECT_EQ(k.txtKuerzel->text(), QStringLiteral("Berg10_08-20_08"));
        EXPECT_EQ(k.txtBezeichnungNeu->text(), QStringLiteral("103"));
        k.cmdAendern_Click();
    });
    EXPECT_TRUE(Prog().AendernGewaehlt);
    EXPECT_TRUE(texte().contains(kUeberschneidung));
    EXPECT_FALSE(form->IstEntladen());

    // Four: plural with 4, range 0-1, one step moves every row by one row;
    // the last has no free room (every other room is taken then).
    zeile(3, tag(12), tag(14), QStringLiteral("Zwei12_08"));
    zeile(3, tag(14), tag(16), QStringLiteral("Drei14_08"));
    zeile(3, tag(16), tag(18), QStringLiteral("Vier16_08"));
    for (int z : {1, 2, 4, 5, 6, 7, 8, 9})
        zeile(z, tag(16), tag(18), QStringLiteral("Voll%1").arg(z));
    neueAntworten();
    neu();
    speichernMit([](frmCollision& k) {
        EXPECT_EQ(k.lblText->text(), QStringLiteral("Die neue Reservierung überschneidet sich mit folgenden 4 "
                                                    "bereits vorhandenen Reservierungen:"));
        EXPECT_FALSE(k.scrColli->isHidden());
        EXPECT_EQ(k.scrColli->minimum(), 0);
        EXPECT_EQ(k.scrColli->maximum(), 1);
        ASSERT_EQ(k.Zeilen().size(), 4u);
        std::vector<int> vorher;
        for (const auto& z : k.Zeilen()) {
            vorher.push_back(z.rahmen->y());
            EXPECT_EQ(z.cboBez->findText(QStringLiteral("103")), -1);
        }
        EXPECT_EQ(k.Zeilen()[0].cboBez->currentText(), QStringLiteral("101"));
        EXPECT_FALSE(k.Zeilen()[0].chkLoeschen->isChecked());
        const auto& voll = k.Zeilen()[3];
        EXPECT_EQ(voll.lblKuerzel->text(), QStringLiteral("Vier16_08"));
        EXPECT_EQ(voll.cboBez->count(), 0);
        EXPECT_TRUE(voll.chkLoeschen->isChecked());
        EXPECT_FALSE(voll.chkLoeschen->isEnabled());
        EXPECT_TRUE(Prog().Ueberschneidungen[3].Warteposition);
        k.scrColli->setValue(1);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(k.Zeilen()[i].rahmen->y(), vorher[i] - frmCollision::Zeilenhoehe());
        k.scrColli->setValue(0);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(k.Zeilen()[i].rahmen->y(), vorher[i]);
        k.cmdAendern_Click();
    });
}

TEST_F(Kollision, VerbuchenVerschiebtAlleOderKeine)
{
    const qint32 a = zeile(3, tag(9), tag(12), QStringLiteral("Anna09_08"));
    const qint32 b = zeile(3, tag(18), tag(22), QStringLiteral("Bert18_08"));
    auto verbuchen = [](frmCollision& k) { k.cmdOK_Click(); };
    auto nichtsBewegt = [&] {
        EXPECT_EQ(zimmer(a), 3);
        EXPECT_EQ(zimmer(b), 3);
        EXPECT_EQ(neueZeilen(), 0);
    };

    // Settled or split: refused by its key, nothing moved, nothing saved.
    for (const char* sql : {"UPDATE tblBelegung SET Abgerechnet = 1 WHERE ID = ?",
                            "UPDATE tblBelegung SET IST_Geteilt = 'Y' WHERE ID = ?"}) {
        db->execute(QString::fromUtf8(sql), {b});
        neueAntworten();
        neu();
        speichernMit(verbuchen);
        EXPECT_EQ(texte().value(0), QStringLiteral("Die Reservierung (Bert18_08) konnte nicht gespeichert werden, "
                                                   "weil sie bereits abgerechnet wurde."));
        EXPECT_TRUE(texte().contains(kUeberschneidung));
        nichtsBewegt();
        db->execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 0, IST_Geteilt = NULL WHERE ID = ?"), {b});
    }

    // The target room of the first row is booked by another workstation
    // after the dialog opened: that row is refused, nothing moves.
    neueAntworten();
    neu();
    qint32 dazwischen = 0;
    speichernMit([&](frmCollision& k) {
        EXPECT_EQ(k.Zeilen()[0].cboBez->currentText(), QStringLiteral("101"));
        dazwischen = zeile(1, tag(10), tag(11), QStringLiteral("Dazw10_08"));
        k.cmdOK_Click();
    });
    EXPECT_EQ(texte().value(0), QStringLiteral("Die Reservierung (Anna09_08) konnte nicht gespeichert werden, weil "
                                               "kein Zimmer mehr frei war."));
    nichtsBewegt();
    db->execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = ?"), {dazwischen});

    // A failure after the first move leaves every row.
    NachDerUmbuchung() = [](db::Database&, qint32) {
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Platte voll"));
    };
    neueAntworten();
    neu();
    speichernMit(verbuchen);
    NachDerUmbuchung() = nullptr;
    EXPECT_EQ(texte().value(0), QStringLiteral("Platte voll"));
    nichtsBewegt();

    // Both rows go to room 101; the new stay is saved in 103.
    neueAntworten();
    neu();
    speichernMit(verbuchen);
    EXPECT_TRUE(texte().isEmpty()) << texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(zimmer(a), 1);
    EXPECT_EQ(zimmer(b), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT Zimmernummer FROM tblBelegung WHERE Kürzel = 'Berg10_08-20_08'")), 3);
}

TEST_F(Kollision, OhneFreiesZimmerFragtOderBlockiert)
{
    const qint32 a = zeile(3, tag(9), tag(12), QStringLiteral("Anna09_08"));
    for (int z : {1, 2, 4, 5, 6, 7, 8, 9})
        zeile(z, tag(9), tag(12), QStringLiteral("Voll%1").arg(z));
    const QString frage =
        QStringLiteral("Möchten Sie die Reservierung mit dem Kürzel Anna09_08 in die Warteposition verschieben?");

    // No: refused as without a room. Yes: the row waits, the new one is saved.
    for (MsgResult antwort : {MsgResult::No, MsgResult::Yes}) {
        neueAntworten();
        neu();
        antworten->replyDialog(
            [&](QDialog& d) {
                antworten->reply(antwort);
                static_cast<frmCollision&>(d).cmdOK_Click();
                return int(QDialog::Accepted);
            },
            QStringLiteral("frmCollision"));
        form->cmdReservieren_Click();
        EXPECT_EQ(texte().value(0), frage);
        const bool ja = antwort == MsgResult::Yes;
        EXPECT_EQ(zahl(QStringLiteral("SELECT Gelöscht FROM tblBelegung WHERE ID = ?"), {a}), ja ? 1 : 0);
        EXPECT_EQ(zimmer(a), 3);
        EXPECT_EQ(neueZeilen(), ja ? 1 : 0);
        if (!ja) {
            EXPECT_EQ(texte().value(1), QStringLiteral("Die Reservierung (Anna09_08) konnte nicht gespeichert "
                                                       "werden, weil kein Zimmer mehr frei war."));
        }
    }

    // A block member without a free room: the block message, the dialog
    // closes itself, no overlap message follows.
    db->execute(QStringLiteral("DELETE FROM tblBelegung WHERE Kürzel LIKE 'Berg%'"));
    db->execute(QStringLiteral("UPDATE tblBelegung SET Gelöscht = 0 WHERE ID = ?"), {a});
    db->execute(QStringLiteral("INSERT INTO tbBlockbuchung (IDBlockbuchung, IDBelegung) VALUES (1, ?)"), {a});
    neueAntworten();
    neu();
    form->cmdReservieren_Click();
    EXPECT_EQ(texte(), (QStringList{kBlock, kNichtGespeichert}));
    EXPECT_EQ(neueZeilen(), 0);
    EXPECT_FALSE(form->IstEntladen());
}

TEST_F(Kollision, VerwerfenAendernWarteposition)
{
    zeile(3, tag(9), tag(12), QStringLiteral("Anna09_08"));

    // Discard: the editor closes without a question, nothing is saved.
    neu();
    form->Aenderung->setText(QStringLiteral("Ja"));
    speichernMit([](frmCollision& k) { k.cmdAbbrechen_Click(); });
    EXPECT_TRUE(form->IstEntladen());
    EXPECT_TRUE(texte().isEmpty()) << texte().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(neueZeilen(), 0);

    // Change: the editor stays open; a valid date typed into the dialog
    // goes to the editor, an invalid one does not.
    neueAntworten();
    neu();
    speichernMit([](frmCollision& k) {
        k.txtVon->setText(QStringLiteral("31.02.2026"));
        k.txtVon_LostFocus();
        k.txtBis->setText(QStringLiteral("25.08.2026"));
        k.txtBis_LostFocus();
        k.cmdAendern_Click();
    });
    EXPECT_FALSE(form->IstEntladen());
    EXPECT_EQ(form->fldVon->text(), QStringLiteral("10.08.2026"));
    EXPECT_EQ(form->fldBis->text(), QStringLiteral("25.08.2026"));
    EXPECT_EQ(texte().value(0), kUeberschneidung);
    EXPECT_EQ(neueZeilen(), 0);

    // Waiting position: a second workstation takes the key meanwhile; the
    // duplicate is refused without its message, and the flag is cleared.
    neueAntworten();
    neu();
    speichernMit([&](frmCollision& k) {
        db->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Kürzel, Gelöscht, "
                                   "Belegungsart) VALUES (5, ?, ?, ?, 1, 1)"),
                    {tag(1, 9), tag(2, 9), k.txtKuerzel->text()});
        k.cmdWarten_Click();
    });
    EXPECT_FALSE(texte().contains(QStringLiteral("Die Kurzinfo existiert bereits! Bitte ändern Sie sie.")));
    EXPECT_FALSE(Prog().KuerzelPruefungAus);
    EXPECT_EQ(neueZeilen(), 1);  // only the other workstation's row
    db->execute(QStringLiteral("DELETE FROM tblBelegung WHERE Kürzel LIKE 'Berg%'"));

    // Without the duplicate it is saved waiting, not checked in.
    neueAntworten();
    neu();
    speichernMit([](frmCollision& k) { k.cmdWarten_Click(); });
    EXPECT_TRUE(texte().isEmpty()) << texte().join(QLatin1Char('|')).toStdString();
    const qint32 id = form->fldID->text().toInt();
    EXPECT_EQ(zahl(QStringLiteral("SELECT Gelöscht FROM tblBelegung WHERE ID = ?"), {id}), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT Checked FROM tblBelegung WHERE ID = ?"), {id}), 0);
    EXPECT_FALSE(Prog().KuerzelPruefungAus);
    EXPECT_EQ(form->Aenderung->text(), QStringLiteral("Nein"));  // closing asks nothing
}
