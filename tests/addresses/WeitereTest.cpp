// The further-guests dialog: its rows, the take-over of the guest, saving and
// deleting rows in WeitereGäste, the field rules and the address buttons.
#include "addresses/Adressblock.h"
#include "addresses/WeitereGaeste.h"
#include "addresses/frmWeitere.h"
#include "tests/addresses/Adressfixture.h"

#include "platform/db/Database.h"

namespace {

using kvtest::Adressfixture;

// Fixture for the dialog tests. It provides one room, one guest and one reservation, and drives
// the dialog by calling its handlers directly, with prepared answers for its message boxes.
class WeitereTest : public Adressfixture {
protected:
    void SetUp() override
    {
        Adressfixture::SetUp();
        // Two of these names contain umlauts, whose bytes in the literal are UTF-8; fromLatin1
        // would garble the table names.
        for (const char* t : {"DELETE FROM WeitereGäste", "DELETE FROM tbLänder", "DELETE FROM tbZimmernummern"})
            db().execute(QString::fromUtf8(t));
        db().execute(QStringLiteral("INSERT INTO tbLänder (ID, Länder) VALUES (1, 'Deutschland'), (7, 'Österreich')"));
        // The dialog receives the room as the text "101". It stands for room 1, whose defaults are
        // at index 1 below.
        db().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (1, '101')"));
        // Two entries, so that index 1 exists. The list is global program state and is set anew
        // for each test.
        kv::Prog().ZimmerVorgaben.assign(2, kv::ZimmerVorgabe{});
        kv::Prog().ZimmerVorgaben[1].AnzahlGaesteDefault = 2;
        // The guest has to exist before the reservation that refers to it.
        gast = adresse(QStringLiteral("Gast"), QStringLiteral("Gerda"));
        belegung = reservierung(gast, heute());
    }

    // Input as the reservation editor would pass it. The guest data carry the address ID as text,
    // which is what makes a taken-over row a linked one.
    kv::frmWeitere::Eingaben eingaben(const QString& anzahl = QStringLiteral("2"))
    {
        kv::frmWeitere::Eingaben e;
        e.IDBelegung = belegung;
        e.Zimmer = QStringLiteral("101");
        e.AnzahlGaeste = anzahl;
        e.Gast = {QStringLiteral("Frau"), QStringLiteral("Gast"), QStringLiteral("Gerda"), QStringLiteral("Weg 2"),
                  QStringLiteral("80331"), QStringLiteral("München"), QStringLiteral("Deutschland"),
                  QString::number(gast), QString()};
        // Counts how often the dialog asks for a refresh of the address list. It captures this, so
        // a dialog must not outlive the fixture; the tests keep theirs in local variables.
        e.AdresslisteAktualisieren = [this] { ++aktualisiert; };
        return e;
    }

    // A dialog opened for the reservation; with no further guests stored,
    // the take-over offer is answered No.
    std::unique_ptr<kv::frmWeitere> oeffnen(const QString& anzahl = QStringLiteral("2"), bool angebot = true)
    {
        // The answer must be waiting before Form_Load asks. Pass false when guests are already
        // stored, as no question comes then, or when the test has queued its own answer.
        if (angebot)
            antworten.reply(kv::MsgResult::No);
        auto f = std::make_unique<kv::frmWeitere>(eingaben(anzahl));
        // The dialog is never shown, so its load handler is called by hand.
        f->Form_Load();
        return f;
    }

    // Stores a further guest directly, past the dialog. The short texts tell stored row data from
    // address data when a linked row is displayed. Without an address argument the link is NULL.
    qint32 weiterer(const QString& name, const QVariant& adresse = QVariant())
    {
        db().execute(QStringLiteral("INSERT INTO WeitereGäste (ID_Belegung, Name, Vorname, Strasse, PLZ, Ort, Anrede, "
                                    "Land, ID_Adresse) VALUES (?, ?, 'v', 's', 'p', 'o', 'a', 'Österreich', ?)"),
                     {belegung, name, adresse});
        return qint32(db().lastInsertId());
    }

    // Imitates typing. setText alone does not emit textEdited, so the dialog would neither filter
    // the text nor notice an edit; tests that want just that call setText directly.
    static void tippen(QLineEdit* l, const QString& text)
    {
        l->setText(text);
        emit l->textEdited(text);
    }

    qint64 anzahl(const char* sql) { return db().scalar(QString::fromUtf8(sql)).toLongLong(); }

    // Lives as long as the test, so messages add up over several dialogs and clicks. Tests
    // therefore look at the last one or compare with an earlier count.
    TestAnswers antworten;
    qint32 gast = 0;
    qint32 belegung = 0;
    int aktualisiert = 0;
};

TEST_F(WeitereTest, RowCountFromRoomDefaultAndGuestCount)
{
    struct Fall {
        const char* zimmer;
        const char* gaeste;
        int zeilen;
    };
    // The larger of room default and guest count wins, kept between 1 and 99. For room 101, "4"
    // gives 4 but "1" gives the default of 2, as do an empty text and "drei". An unknown room has
    // no default, so 999 with "3" gives 3; 150 is cut to 99.
    const Fall faelle[] = {{"101", "4", 4}, {"101", "1", 2}, {"101", "", 2},  {"101", "drei", 2},
                           {"", "0", 1},    {"999", "3", 3}, {"101", "150", 99}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.zimmer) + "/" + f.gaeste);
        EXPECT_EQ(kv::WeitereZeilenAnzahl(QString::fromUtf8(f.zimmer), QString::fromUtf8(f.gaeste)), f.zeilen);
    }

    auto vier = oeffnen(QStringLiteral("4"));
    EXPECT_EQ(vier->txtName.size(), 4);
    // isVisibleTo asks whether the bar would show if the dialog did, so it works for a dialog that
    // is never opened on screen.
    EXPECT_FALSE(vier->scrColli->isVisibleTo(vier.get()));
    auto zwoelf = oeffnen(QStringLiteral("12"));
    EXPECT_EQ(zwoelf->txtName.size(), 12);
    EXPECT_TRUE(zwoelf->scrColli->isVisibleTo(zwoelf.get()));
    EXPECT_EQ(zwoelf->scrColli->minimum(), 0);
    // Ten rows fit, so twelve rows leave two steps to scroll.
    EXPECT_EQ(zwoelf->scrColli->maximum(), 2);
    zwoelf->scrColli->setValue(2);
    // At position 2 the first two rows have moved out, and the third stands at the top.
    EXPECT_EQ(zwoelf->txtName[2]->y(), 0);
    auto zehn = oeffnen(QStringLiteral("10"));
    EXPECT_TRUE(zehn->scrColli->isVisibleTo(zehn.get()));
    // With exactly ten rows the bar is already there but has nothing to scroll.
    EXPECT_EQ(zehn->scrColli->maximum(), 0);
    EXPECT_EQ(zehn->cboLand[9]->currentText(), QStringLiteral("Deutschland"));
}

TEST_F(WeitereTest, TakeOverOfferStoresTheGuestAtOnceLinked)
{
    // Queued here and not by oeffnen, whose default answer would be No.
    antworten.reply(kv::MsgResult::Yes);
    auto f = oeffnen(QStringLiteral("2"), false);
    EXPECT_EQ(antworten.shown().at(0).text, QStringLiteral("Sollen die Adressdaten der Reservierung übernommen werden?"));
    EXPECT_EQ(f->txtName[0]->text(), QStringLiteral("Gast"));
    EXPECT_FALSE(f->txtID_Gast[0]->text().isEmpty());
    // The row was written during loading, so there is nothing left to save.
    EXPECT_FALSE(f->Geaendert());
    kv::db::Recordset r = db().openRecordset(QStringLiteral("SELECT Name, Ort, ID_Adresse, ID_Gast FROM WeitereGäste"));
    ASSERT_FALSE(r.eof());
    EXPECT_EQ(r.field(1).toString(), QStringLiteral("München"));
    EXPECT_EQ(r.field(2).toInt(), gast);
    // The row on screen carries the ID of the stored record, so a later save updates it instead of
    // adding a second one.
    EXPECT_EQ(QString::number(r.field(3).toLongLong()), f->txtID_Gast[0]->text());
}

TEST_F(WeitereTest, StoredGuestsFillRowsInNameOrderAndLinkedRowsShowTheirAddress)
{
    // This address has no street and no country, so the checks below can tell whether such gaps
    // are filled from the further guest's own row.
    const qint32 adr = adresse(QStringLiteral("Adler"), QStringLiteral("Ada"), QString(), QStringLiteral("Wien"));
    // Stored in an order other than the alphabetical one, so that the sorting shows.
    weiterer(QStringLiteral("Zorn"));
    weiterer(QStringLiteral("Stale"), 99999);   // a link to an address deleted meanwhile
    weiterer(QStringLiteral("Alt"), adr);       // shows the address's current data
    auto f = oeffnen(QStringLiteral("2"), false);   // guests stored: no offer
    ASSERT_EQ(f->txtName.size(), 3);                 // a row for each, more than the count
    EXPECT_EQ(f->txtName[0]->text(), QStringLiteral("Adler"));
    EXPECT_EQ(f->txtOrt[0]->text(), QStringLiteral("Wien"));
    // The row itself has the street "s". An empty field shows that the address replaces the row's
    // data completely.
    EXPECT_EQ(f->txtStrasse[0]->text(), QString());
    // The preset country for an address without one, not the "Österreich" stored in the row.
    EXPECT_EQ(f->cboLand[0]->currentText(), QStringLiteral("Deutschland"));
    EXPECT_EQ(f->txtName[1]->text(), QStringLiteral("Stale"));
    // The row falls back to its own data but keeps the dead link visible in its ID field.
    EXPECT_EQ(f->txtID_Adresse[1]->text(), QStringLiteral("99999"));
    EXPECT_EQ(f->cboLand[1]->currentText(), QStringLiteral("Österreich"));
    EXPECT_EQ(f->txtName[2]->text(), QStringLiteral("Zorn"));
}

TEST_F(WeitereTest, SaveStoresEmptyTextsDeletesClearedRowsAndKeepsLinks)
{
    const qint32 weg = weiterer(QStringLiteral("Weg"));
    const qint32 bleibt = weiterer(QStringLiteral("Bleibt"), 42);
    // Guests are loaded by name, so index 0 is Bleibt and index 1 is Weg, although Weg was stored
    // first.
    auto f = oeffnen(QStringLiteral("3"), false);
    // Rows: Bleibt, Weg, empty.
    tippen(f->txtName[1], QString());
    tippen(f->txtName[2], QStringLiteral("Neu"));
    // A new row starts with a preset country. It is emptied here so that the country is covered by
    // the check for empty texts too.
    f->cboLand[2]->setEditText(QString());
    EXPECT_TRUE(f->Geaendert());
    f->cmdReservieren_Click();
    EXPECT_FALSE(f->Geaendert());
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM WeitereGäste"), 2);
    // Clearing the name is what deletes a stored row; its other fields still had content.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM WeitereGäste WHERE ID_Gast = ?"), {weg}).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ID_Adresse FROM WeitereGäste WHERE ID_Gast = ?"), {bleibt}).toInt(),
              42);
    kv::db::Recordset r = db().openRecordset(
        QStringLiteral("SELECT Vorname, Strasse, PLZ, Ort, Anrede, Land, ID_Adresse FROM WeitereGäste WHERE Name = 'Neu'"));
    ASSERT_FALSE(r.eof());
    // The first six columns are texts and must be stored empty, not as NULL. The address link at
    // index 6 is the opposite: without an address it is NULL.
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(r.field(i).isNull()) << i;
        EXPECT_EQ(r.field(i).toString(), QString()) << i;
    }
    EXPECT_TRUE(r.field(6).isNull());
    // After the reload the stored guests stand first, in name order.
    EXPECT_EQ(f->txtName[0]->text(), QStringLiteral("Bleibt"));
    EXPECT_EQ(f->txtName[1]->text(), QStringLiteral("Neu"));
    EXPECT_EQ(f->txtName[2]->text(), QString());
}

TEST_F(WeitereTest, ARefusedRowStoresNothingOfTheSaveAndKeepsTheDialogOpen)
{
    const qint32 alt = weiterer(QStringLiteral("Alt"));
    auto f = oeffnen(QStringLiteral("3"), false);
    tippen(f->txtName[0], QStringLiteral("Umbenannt"));
    tippen(f->txtName[1], QStringLiteral("Neu"));
    // Too long for the name column. The two rows before it are valid, so whatever is stored of
    // them would reveal a partial save.
    tippen(f->txtName[2], QString(51, u'x'));
    antworten.reply(kv::MsgResult::Yes);   // "Änderungen speichern?"
    f->cmdAbbrechen_Click();
    // The question whether to save, then the report of the failure.
    ASSERT_EQ(antworten.shown().size(), 2);
    EXPECT_EQ(antworten.shown().at(1).style.icon, kv::MsgIcon::Information);
    // Cancelling with Yes closes the dialog only if the save succeeds.
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Name FROM WeitereGäste WHERE ID_Gast = ?"), {alt}).toString(),
              QStringLiteral("Alt"));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM WeitereGäste"), 1);
    EXPECT_EQ(f->txtName[1]->text(), QStringLiteral("Neu"));
    // The new row has no ID yet. An ID left from the undone insert would make the next save look
    // for a record that does not exist.
    EXPECT_TRUE(f->txtID_Gast[1]->text().isEmpty());
    EXPECT_EQ(f->txtID_Gast[0]->text(), QString::number(alt));

    // A further guest deleted meanwhile on another workstation is refused too.
    tippen(f->txtName[2], QStringLiteral("Kurz"));
    // All fields are valid now, so the missing first record is the only reason for the refusal.
    db().execute(QStringLiteral("DELETE FROM WeitereGäste"));
    f->cmdReservieren_Click();
    EXPECT_EQ(antworten.shown().size(), 3);
    // The two new rows were not stored either, because the save counts as a whole.
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM WeitereGäste"), 0);
}

TEST_F(WeitereTest, FieldRules)
{
    auto f = oeffnen();
    // Apostrophe, semicolon and tilde are removed while typing.
    tippen(f->txtName[0], QStringLiteral("O'Neil;~"));
    EXPECT_EQ(f->txtName[0]->text(), QStringLiteral("ONeil"));
    f->txtVorname[0]->setText(QStringLiteral("Anna \"Nan"));
    // On leaving the field an open quote is closed, whereas DatenNeu drops an unpaired one. The
    // second argument is the row number counted from 1, so it is one more than the index of the
    // field.
    EXPECT_TRUE(f->Feld_LostFocus(f->txtVorname[0], 1));
    EXPECT_EQ(f->txtVorname[0]->text(), QStringLiteral("Anna \"Nan\""));
    f->txtName[1]->setText(QStringLiteral("   "));
    // A name made only of blanks counts as empty.
    EXPECT_TRUE(f->Feld_LostFocus(f->txtName[1], 2));
    EXPECT_EQ(f->txtName[1]->text(), QString());

    f->cboLand[0]->setEditText(QStringLiteral("deutschland"));
    EXPECT_TRUE(f->Feld_LostFocus(f->cboLand[0], 1));
    // A country is matched without regard to case and then takes the spelling of the list.
    EXPECT_EQ(f->cboLand[0]->currentText(), QStringLiteral("Deutschland"));
    f->cboLand[0]->setEditText(QStringLiteral("Atlantis"));
    // False reports that the entry was not accepted; an unknown country cannot be kept.
    EXPECT_FALSE(f->Feld_LostFocus(f->cboLand[0], 1));
    EXPECT_EQ(antworten.shownTexts().last(), QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."));

    // A picked salutation counts as an edit.
    auto g = oeffnen();
    ASSERT_GT(g->cboAnrede[0]->count(), -1);
    // Qt sends activated only for a choice made by the user, so it is emitted by hand here.
    emit g->cboAnrede[0]->activated(0);
    EXPECT_TRUE(g->Geaendert());
}

TEST_F(WeitereTest, DeleteMarkedRows)
{
    weiterer(QStringLiteral("Eins"));
    weiterer(QStringLiteral("Zwei"));
    auto f = oeffnen(QStringLiteral("3"), false);
    // Row numbers count from 1 here as well. Two guests are stored and three rows shown, so row 3
    // is the empty one.
    f->txtAuswahl_Click(3);   // an empty row: nothing stored to delete
    antworten.reply(kv::MsgResult::OK);
    f->cmdLoeschen_Click();
    EXPECT_EQ(antworten.shownTexts().last(), QStringLiteral("Es wurden keine Einträge ausgewählt."));
    // A refused deletion leaves the marks as they were, so row 3 is still marked for the second
    // attempt.
    EXPECT_TRUE(f->Markiert(3));

    f->txtAuswahl_Click(1);
    antworten.reply(kv::MsgResult::OK);
    f->cmdLoeschen_Click();
    EXPECT_EQ(antworten.shownTexts().last(), QStringLiteral("Die Daten wurden gelöscht"));
    // Rows 1 and 3 were marked, but only row 1 had a record.
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM WeitereGäste"), 1);
    EXPECT_EQ(f->txtName[0]->text(), QStringLiteral("Zwei"));
    // The remaining guest has moved up into row 1. A mark left there would put that guest up for
    // the next deletion.
    EXPECT_FALSE(f->Markiert(1));
    EXPECT_FALSE(f->Markiert(3));
}

TEST_F(WeitereTest, AddressButtonsLinkRowsWhichTheNextSaveStores)
{
    auto f = oeffnen(QStringLiteral("3"));
    // Nothing is marked yet, so only the message appears, but the address list is refreshed all
    // the same.
    f->cmdAdressSpeichern_Click();
    EXPECT_EQ(antworten.shownTexts().last(), QStringLiteral("Es wurden keine Einträge ausgewählt."));

    tippen(f->txtName[0], QStringLiteral("Neu"));
    f->txtAuswahl_Click(1);
    f->txtAuswahl_Click(2);   // no name: keeps its mark
    const qint64 vorher = anzahl("SELECT COUNT(*) FROM Address");
    f->cmdAdressSpeichern_Click();
    EXPECT_EQ(antworten.shownTexts().last(), QStringLiteral("Die Adressdaten wurden gespeichert."));
    // Two rows are marked and one address is added, since the row without a name is passed over.
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM Address"), vorher + 1);
    EXPECT_FALSE(f->Markiert(1));
    EXPECT_TRUE(f->Markiert(2));
    EXPECT_EQ(aktualisiert, 2);   // each button refreshes the editor's list
    // So far the link exists only in the dialog. It reaches WeitereGäste with the save below.
    const QString id = f->txtID_Adresse[0]->text();
    EXPECT_FALSE(id.isEmpty());

    f->cmdReservieren_Click();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ID_Adresse FROM WeitereGäste WHERE Name = 'Neu'")).toString(), id);
}

} // namespace

// Row 1 taken over from the guest shows the guest's address; typed over, the
// save keeps what was typed (the row is no longer linked) instead of
// showing the address again.
TEST_F(WeitereTest, OvertypedLinkedRowKeepsWhatWasTyped)
{
    // Accepting the offer gives a first row that is stored and linked to the guest's address.
    antworten.reply(kv::MsgResult::Yes);
    auto f = oeffnen(QStringLiteral("2"), false);
    // Without a link at the start, the empty ID field expected at the end would prove nothing.
    ASSERT_FALSE(f->txtID_Adresse[0]->text().isEmpty());
    tippen(f->txtVorname[0], QStringLiteral("Hans"));
    tippen(f->txtOrt[0], QStringLiteral("Ulm"));
    f->cmdReservieren_Click();
    EXPECT_EQ(f->txtVorname[0]->text(), QStringLiteral("Hans"));
    EXPECT_EQ(f->txtOrt[0]->text(), QStringLiteral("Ulm"));
    // Typing over the row breaks the link. If it stayed, the reload after the save would bring
    // back the address data.
    EXPECT_TRUE(f->txtID_Adresse[0]->text().isEmpty());
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM WeitereGäste WHERE Vorname = 'Hans' AND Ort = 'Ulm' "
                     "AND ID_Adresse IS NULL"),
              1);
    // The guest's own address is untouched.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT FirstName FROM Address WHERE ID = ?"), {gast}).toString(),
              QStringLiteral("Gerda"));
}

// Another workstation changed a row while the dialog was open: a save that
// leaves that row as shown keeps the other's change; one that changed it too
// is refused with a message, and nothing of it is stored.
TEST_F(WeitereTest, RowChangedElsewhereIsKeptOrTheSaveRefused)
{
    const qint32 alt = weiterer(QStringLiteral("Alt"));
    weiterer(QStringLiteral("Bert"));
    // Plays the other workstation by writing past the open dialog, which still holds the row as
    // loaded.
    const auto anderer = [&] {
        db().execute(QStringLiteral("UPDATE WeitereGäste SET Vorname = 'anders' WHERE ID_Gast = ?"), {alt});
    };
    {
        auto f = oeffnen(QStringLiteral("2"), false);
        anderer();
        // Rows are in name order, so index 1 is Bert and the row changed elsewhere is left
        // untouched.
        tippen(f->txtOrt[1], QStringLiteral("Bonn"));   // Bert
        f->cmdReservieren_Click();
        // Nobody changed the same row twice, so the save goes through without any message.
        EXPECT_TRUE(antworten.shown().isEmpty());
        EXPECT_EQ(anzahl("SELECT COUNT(*) FROM WeitereGäste WHERE Name = 'Alt' AND Vorname = 'anders'"), 1);
        EXPECT_EQ(anzahl("SELECT COUNT(*) FROM WeitereGäste WHERE Name = 'Bert' AND Ort = 'Bonn'"), 1);
    }
    // Puts back the loaded value. Otherwise the next dialog would already load "anders", and the
    // update that follows would change nothing.
    db().execute(QStringLiteral("UPDATE WeitereGäste SET Vorname = 'v' WHERE ID_Gast = ?"), {alt});
    // Renaming the row and clearing it, which would delete it, must both be refused.
    for (const bool leeren : {false, true}) {
        auto f = oeffnen(QStringLiteral("2"), false);
        anderer();
        tippen(f->txtName[0], leeren ? QString() : QStringLiteral("Altmann"));
        // A harmless edit in another row, which must be held back together with the refused one.
        tippen(f->txtOrt[1], QStringLiteral("Köln"));
        // Messages add up over both rounds, so the check counts from here.
        const qsizetype vorher = antworten.shown().size();
        f->cmdReservieren_Click();
        ASSERT_EQ(antworten.shown().size(), vorher + 1);
        // The person is named as stored, even when the name on screen has been changed or emptied.
        EXPECT_TRUE(antworten.shown().last().text.contains(
            QStringLiteral("Die weitere Person \"Alt\" wurde inzwischen an einem anderen Arbeitsplatz geändert.")))
            << antworten.shown().last().text.toStdString();
        // The input stays in the dialog, so the user does not lose it.
        EXPECT_EQ(f->txtName[0]->text(), leeren ? QString() : QStringLiteral("Altmann"));
        EXPECT_EQ(anzahl("SELECT COUNT(*) FROM WeitereGäste WHERE Name = 'Alt' AND Vorname = 'anders'"), 1);
        EXPECT_EQ(anzahl("SELECT COUNT(*) FROM WeitereGäste WHERE Ort = 'Köln'"), 0);
        db().execute(QStringLiteral("UPDATE WeitereGäste SET Vorname = 'v' WHERE ID_Gast = ?"), {alt});
    }
}

// "Adresse speichern" on a row linked to an address writes only what the
// user changed in the row: a street another workstation changed meanwhile
// stays, an address without a country keeps none, and a second save after
// the first is no conflict with itself. The row then stays linked.
TEST_F(WeitereTest, LinkedAddressSaveWritesOnlyWhatTheUserChanged)
{
    const qint32 adr =
        adresse(QStringLiteral("Adler"), QStringLiteral("Ada"), QStringLiteral("Ring 1"), QStringLiteral("Wien"));
    const qint32 id = weiterer(QStringLiteral("Adler"), adr);
    auto f = oeffnen(QStringLiteral("2"), false);
    ASSERT_EQ(f->txtName[0]->text(), QStringLiteral("Adler"));
    EXPECT_EQ(f->cboLand[0]->currentText(), QStringLiteral("Deutschland"));   // shown for none
    {
        // Another workstation's address block changes the street.
        kv::Adressstand block = kv::AdressstandLesen(adr);
        // The ID was created above, so the result is dereferenced without a check.
        block.Felder = *kv::AdresseLesen(adr);
        // A copy, so that block still holds the fields as they were read while neu carries the new
        // street.
        kv::Adressfelder neu = block.Felder;
        neu.Strasse = QStringLiteral("Neuer Weg 5");
        kv::AdresseSchreiben(adr, neu, QStringLiteral("Empfang"), heute(), &block);
    }
    tippen(f->txtOrt[0], QStringLiteral("Graz"));
    f->txtAuswahl_Click(1);
    f->cmdAdressSpeichern_Click();
    EXPECT_EQ(antworten.shownTexts().last(), QStringLiteral("Die Adressdaten wurden gespeichert."));
    const auto spalte = [&](const char* s) {
        return db().scalar(QStringLiteral("SELECT %1 FROM Address WHERE ID = ?").arg(QLatin1String(s)), {adr});
    };
    // The dialog still showed "Ring 1". Writing the whole row back would have undone the other
    // change.
    EXPECT_EQ(spalte("Address").toString(), QStringLiteral("Neuer Weg 5"));
    EXPECT_EQ(spalte("City").toString(), QStringLiteral("Graz"));
    // The "Deutschland" on screen was only a preset and not an edit, so it is not written.
    EXPECT_TRUE(spalte("IDLand").isNull());
    EXPECT_EQ(f->txtID_Adresse[0]->text(), QString::number(adr));

    tippen(f->txtOrt[0], QStringLiteral("Bregenz"));
    // This button needs no mark; the first save used up the one on row 1.
    f->cmdAlleSpeichern_Click();
    EXPECT_EQ(antworten.shownTexts().last(), QStringLiteral("Die Adressdaten wurden gespeichert."));
    EXPECT_EQ(spalte("City").toString(), QStringLiteral("Bregenz"));
    EXPECT_EQ(spalte("Address").toString(), QStringLiteral("Neuer Weg 5"));

    // The row shows what was written into its address: the save keeps the link.
    f->cmdReservieren_Click();
    // Here the typed town does not break the link, because the address itself received it before
    // the save.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ID_Adresse FROM WeitereGäste WHERE ID_Gast = ?"), {id}).toInt(), adr);
}

// A field changed here and at another workstation refuses the whole address
// save with a message naming the address and the field: no row's address is
// written, not even a new one, and every row keeps what it showed.
TEST_F(WeitereTest, LinkedAddressChangedOnBothSidesRefusesTheWholeSave)
{
    const qint32 adr =
        adresse(QStringLiteral("Adler"), QStringLiteral("Ada"), QStringLiteral("Ring 1"), QStringLiteral("Wien"));
    weiterer(QStringLiteral("Adler"), adr);
    auto f = oeffnen(QStringLiteral("2"), false);
    tippen(f->txtName[1], QStringLiteral("Zeisig"));   // becomes a new address with the same save
    // Both sides change the town: Linz there, Salzburg here.
    db().execute(QStringLiteral("UPDATE Address SET City = 'Linz' WHERE ID = ?"), {adr});
    tippen(f->txtOrt[0], QStringLiteral("Salzburg"));
    // The street is changed only here and is no conflict. The message therefore names just the
    // town, yet the street is not written either, as "Ring 1" below shows.
    tippen(f->txtStrasse[0], QStringLiteral("Gasse 2"));
    const qint64 adressen = anzahl("SELECT COUNT(*) FROM Address");
    f->cmdAlleSpeichern_Click();
    ASSERT_FALSE(antworten.shownTexts().isEmpty());
    // Only the beginning of the message is compared, so its closing words may change without
    // breaking the test.
    EXPECT_TRUE(antworten.shownTexts().last().startsWith(
        QStringLiteral("Die Adresse \"Adler\" wurde inzwischen an einem anderen Arbeitsplatz geändert, und zwar in "
                       "Feldern, die Sie hier auch geändert haben: Ort.\nIhre Eingaben wurden nicht gespeichert")))
        << antworten.shownTexts().last().toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT City || '|' || Address FROM Address WHERE ID = ?"), {adr}).toString(),
              QStringLiteral("Linz|Ring 1"));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM Address"), adressen);
    // The new person has received no address ID, in line with the unchanged address count.
    EXPECT_TRUE(f->txtID_Adresse[1]->text().isEmpty());
    EXPECT_EQ(f->txtOrt[0]->text(), QStringLiteral("Salzburg"));
}

// A further guest another workstation deleted while the dialog showed it: the
// save is refused with a message that names the person as loaded (not as
// typed over since) and says what to do; nothing of the save is stored.
TEST_F(WeitereTest, GuestDeletedElsewhereIsNamedAsLoaded)
{
    const qint32 alt = weiterer(QStringLiteral("Alt"));
    auto f = oeffnen(QStringLiteral("2"), false);
    tippen(f->txtName[0], QStringLiteral("Umbenannt"));
    // A valid new row in the same save, which must not be stored when the first row is refused.
    tippen(f->txtName[1], QStringLiteral("Neu"));
    db().execute(QStringLiteral("DELETE FROM WeitereGäste WHERE ID_Gast = ?"), {alt});
    f->cmdReservieren_Click();
    // The refusal is the only message, since a stored guest means no take-over offer on opening.
    ASSERT_EQ(antworten.shownTexts().size(), 1);
    EXPECT_EQ(antworten.shownTexts().last(),
              QStringLiteral("Die weitere Person \"Alt\" wurde inzwischen an einem anderen Arbeitsplatz gelöscht. Ihre "
                             "Eingaben wurden nicht gespeichert und stehen weiter im Fenster. Schließen Sie das "
                             "Fenster und öffnen Sie es erneut, um den neuen Stand zu sehen."));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM WeitereGäste"), 0);
    EXPECT_EQ(f->txtName[0]->text(), QStringLiteral("Umbenannt"));
    // The edits still count as unsaved after the refusal.
    EXPECT_TRUE(f->Geaendert());
}
