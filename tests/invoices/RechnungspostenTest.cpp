// The extra-charges dialog before an offer or confirmation: its defaults
// row, the boxes' rules, and the record its OK, "weiter ohne Zusatzdaten"
// and Cancel leave for the document.
#include "Rechnungsfixture.h"

#include "common/Zusatzposten.h"
#include "invoices/RechnungspostenDialog.h"
#include "invoices/Zusatzpostenwerte.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kv::test {

class Postendialog : public Rechnungstest {
protected:
    void SetUp() override
    {
        Rechnungstest::SetUp();
        DokumentGlobal() = Dokumentwerte{};
        Prog().AnzahlKopien = 0;
    }
    void TearDown() override
    {
        dialog.reset();
        DokumentGlobal() = Dokumentwerte{};
        Rechnungstest::TearDown();
    }

    Rechnungsposten* oeffnen(const QString& vorname = QStringLiteral("Eva"), const QString& preis = QStringLiteral("100,00"))
    {
        RechnungspostenAufruf a;
        a.Titel = QStringLiteral("Weitere Posten für das Angebot");
        a.Vorname = vorname;
        a.Gastname = QStringLiteral("Berg");
        a.Preis = preis;
        a.MwStSatz = 16;
        a.MwStSatzZusatz = 19;
        a.Druckanzahl = 2;
        dialog = std::make_unique<Rechnungsposten>(a);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        return dialog.get();
    }
    QStringList boxen() const
    {
        QStringList t;
        for (QLineEdit* b : {dialog->txtTelefon, dialog->txtTelefonBetrag, dialog->txtMiniBar, dialog->txtMiniBarBetrag,
                             dialog->txtGEtraenke, dialog->txtGetraenkeBetrag, dialog->txtRestaurant,
                             dialog->txtRestaurantBetrag, dialog->txtSonstiges, dialog->txtSonstigesBetrag})
            t << b->text();
        return t;
    }
    QStringList zeile()
    {
        db::Recordset r = d().openRecordset(QStringLiteral("SELECT F1, F2, F3, F4, F5, F6, F7, F8, F9, F10 FROM "
                                                           "tblParameter WHERE Satz = 'Rechnungsposten'"));
        QStringList t;
        for (int i = 0; !r.eof() && i < 10; ++i)
            t << r.field(i).toString();
        return t;
    }
    static void tippen(QWidget* w, const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(w, &druck);
        }
    }
    // Moves the focus out of the box as Tab does; true when it left.
    bool verlassen(QLineEdit* box)
    {
        box->setFocus();
        dialog->txtAnzahlAusdruck->setFocus();
        QCoreApplication::processEvents();
        return dialog->focusWidget() != box;
    }

    std::unique_ptr<Rechnungsposten> dialog;
    const QStringList vorgaben{QStringLiteral("Telefon"),    QStringLiteral("0,00"), QStringLiteral("Mini-Bar"),
                               QStringLiteral("0,00"),       QStringLiteral("Getränke"), QStringLiteral("0,00"),
                               QStringLiteral("Restaurant"), QStringLiteral("0,00"), QStringLiteral("Sonstiges"),
                               QStringLiteral("0,00")};
};

TEST_F(Postendialog, DefaultsRowAndLastEntriesOfTheSameGuest)
{
    ASSERT_TRUE(zeile().isEmpty());
    auto* f = oeffnen();
    EXPECT_EQ(zeile(), vorgaben);   // created with the built-in defaults
    EXPECT_EQ(boxen(), vorgaben);
    EXPECT_EQ(f->txtAnzahlAusdruck->text(), QStringLiteral("2"));
    EXPECT_EQ(f->lbTitel->text(), QStringLiteral("Posten für"));
    EXPECT_EQ(f->lbName->text(), QStringLiteral("Eva Berg"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Weitere Posten für das Angebot"));

    f->txtTelefon->setText(QStringLiteral("Telefonate"));
    f->txtTelefonBetrag->setText(QStringLiteral("19,00"));
    f->txtAnzahlAusdruck->setText(QStringLiteral("3"));
    f->cmdOK->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    const Zusatzposten z = DokumentGlobal().Posten;
    EXPECT_EQ(z.Telefon, QStringLiteral("Telefonate"));
    EXPECT_EQ(z.TelefonBetrag, QStringLiteral("19,00"));
    EXPECT_EQ(z.MiniBar, QStringLiteral("Mini-Bar"));
    EXPECT_EQ(z.MiniBarBetrag, QString());   // 0: empty, its label kept
    EXPECT_EQ(z.GastName, QStringLiteral("Eva Berg"));
    EXPECT_EQ(z.AnzahlAusdruck, 3);
    EXPECT_EQ(Prog().AnzahlKopien, 3);
    // the stay's 100,00 at its 16 %, the telephone's 19,00 at 19 %:
    // 13,7931 + 3,0336 = 16,83; in euro 51,13 and 9,71: 7,0524 + 1,5503
    EXPECT_EQ((QStringList{z.GesamtDM, z.MWSTDM, z.GesamtEuro, z.MWSTEuro}),
              (QStringList{QStringLiteral("119,00"), QStringLiteral("16,83"), QStringLiteral("60,84"),
                           QStringLiteral("8,60")}));
    EXPECT_FALSE(DokumentGlobal().ZusatzpostenAbbruch);

    // The same guest again: the last accepted entries (0 as empty).
    oeffnen();
    EXPECT_EQ(dialog->txtTelefon->text(), QStringLiteral("Telefonate"));
    EXPECT_EQ(dialog->txtTelefonBetrag->text(), QStringLiteral("19,00"));
    EXPECT_EQ(dialog->txtMiniBarBetrag->text(), QString());
    EXPECT_EQ(dialog->txtAnzahlAusdruck->text(), QStringLiteral("3"));
    // Cancel, also by the frame: the record stays.
    dialog->cmdAbbrechen->click();
    EXPECT_TRUE(DokumentGlobal().ZusatzpostenAbbruch);
    EXPECT_EQ(DokumentGlobal().Posten.Telefon, QStringLiteral("Telefonate"));
    DokumentGlobal().ZusatzpostenAbbruch = false;
    oeffnen();
    dialog->close();
    EXPECT_TRUE(DokumentGlobal().ZusatzpostenAbbruch);
    EXPECT_EQ(DokumentGlobal().Posten.TelefonBetrag, QStringLiteral("19,00"));

    // Another guest: the defaults again.
    oeffnen(QStringLiteral("Udo"));
    EXPECT_EQ(boxen(), vorgaben);
    EXPECT_EQ(dialog->txtAnzahlAusdruck->text(), QStringLiteral("2"));
}

TEST_F(Postendialog, OkTotalsPrintoutsAndContinueWithoutCharges)
{
    // All amounts 0: empty amounts, labels kept, the price alone; an empty
    // printout box gives 1.
    auto* f = oeffnen(QStringLiteral("Eva"), QStringLiteral("1.250,5"));
    f->txtAnzahlAusdruck->clear();
    f->txtRestaurantBetrag->clear();
    f->cmdOK->click();
    Zusatzposten z = DokumentGlobal().Posten;
    EXPECT_EQ((QStringList{z.TelefonBetrag, z.MiniBarBetrag, z.GetraenkeBetrag, z.RestaurantBetrag,
                           z.SonstigesBetrag}),
              QStringList(5));
    EXPECT_EQ(z.Restaurant, QStringLiteral("Restaurant"));
    EXPECT_EQ(z.GesamtDM, QStringLiteral("1.250,50"));
    EXPECT_EQ(z.AnzahlAusdruck, 1);

    // Amounts in whole cents: 0,1 + 0,2 is 0,30 exactly; a negative amount
    // counts; "0" printouts give 1.
    f = oeffnen(QStringLiteral("Udo"), QStringLiteral("0"));
    f->txtTelefonBetrag->setText(QStringLiteral("0,1"));
    f->txtMiniBarBetrag->setText(QStringLiteral("0,2"));
    f->txtSonstigesBetrag->setText(QStringLiteral("-5"));
    f->txtAnzahlAusdruck->setText(QStringLiteral("0"));
    f->cmdOK->click();
    z = DokumentGlobal().Posten;
    EXPECT_EQ(z.GesamtDM, QStringLiteral("-4,70"));
    EXPECT_EQ(z.SonstigesBetrag, QStringLiteral("-5,00"));
    EXPECT_EQ(z.AnzahlAusdruck, 1);

    // "weiter ohne Zusatzdaten": no labels or amounts, printouts kept.
    f = oeffnen(QStringLiteral("Ida"));
    f->txtTelefonBetrag->setText(QStringLiteral("7"));
    f->txtAnzahlAusdruck->setText(QStringLiteral("4"));
    f->cmdWeiter->click();
    z = DokumentGlobal().Posten;
    EXPECT_EQ((QStringList{z.Telefon, z.TelefonBetrag, z.MiniBar, z.Getraenke, z.Restaurant, z.Sonstiges,
                           z.SonstigesBetrag}),
              QStringList(7));
    EXPECT_EQ(z.GesamtDM, QStringLiteral("100,00"));
    EXPECT_EQ(z.AnzahlAusdruck, 4);
    EXPECT_TRUE(antworten.shown().isEmpty());

    // A printout number or a price that is no number: the message, the
    // dialog stays, the record unchanged.
    // The printout box is named with its limits.
    const QString anzahlMeldung =
        QStringLiteral("Bitte geben Sie in das Feld 'Anzahl der Ausdrucke' eine ganze Zahl von 0 bis 32.767 ein.");
    for (const auto& [anzahl, preis] : {std::pair{"abc", "100"}, std::pair{"40000", "100"}, std::pair{"2", "zehn"}}) {
        f = oeffnen(QStringLiteral("Ida"), QString::fromUtf8(preis));
        f->txtAnzahlAusdruck->setText(QString::fromUtf8(anzahl));
        f->cmdOK->click();
        EXPECT_TRUE(f->isVisible()) << anzahl << preis;
        EXPECT_EQ(antworten.shown().last().text,
                  QString::fromUtf8(preis) == QLatin1String("zehn") ? QStringLiteral("Bitte überprüfen Sie die Eingabe.")
                                                                   : anzahlMeldung);
        EXPECT_EQ(antworten.shown().last().caption, QStringLiteral("Gasthof Test"));
        EXPECT_EQ(DokumentGlobal().Posten.AnzahlAusdruck, 4);
    }
}

TEST_F(Postendialog, BoxesRefuseWhatTheyCannotHold)
{
    auto* f = oeffnen();
    f->txtTelefon->clear();
    tippen(f->txtTelefon, QStringLiteral("a;b~c"));
    EXPECT_EQ(f->txtTelefon->text(), QStringLiteral("abc"));

    f->txtMiniBarBetrag->clear();
    tippen(f->txtMiniBarBetrag, QStringLiteral("1x2,%5,3"));
    EXPECT_EQ(f->txtMiniBarBetrag->text(), QStringLiteral("12,53"));
    f->txtMiniBarBetrag->clear();
    tippen(f->txtMiniBarBetrag, QStringLiteral("12.5"));   // the point is a decimal sign too
    EXPECT_EQ(f->txtMiniBarBetrag->text(), QStringLiteral("12.5"));

    // Leaving an amount box writes it with two decimals.
    struct Fall {
        const char* ein;
        const char* aus;
    };
    for (const Fall& fall : {Fall{"12,5", "12,50"}, Fall{"12.50", "12,50"}, Fall{"-5", "-5,00"}, Fall{"-0", "0,00"},
                             Fall{"1.250,00", "1250,00"}, Fall{"", ""}}) {
        f->txtGetraenkeBetrag->setText(QString::fromUtf8(fall.ein));
        EXPECT_TRUE(verlassen(f->txtGetraenkeBetrag));
        EXPECT_EQ(f->txtGetraenkeBetrag->text(), QString::fromUtf8(fall.aus));
    }
    // A pasted text that is no number: the message, the focus stays, the
    // text as it was; OK is refused the same way.
    // The message names the charge beside the box.
    for (const char* falsch : {"12,5%", "abc", "5,", "1e3"}) {
        f->txtGetraenkeBetrag->setText(QString::fromUtf8(falsch));
        EXPECT_FALSE(verlassen(f->txtGetraenkeBetrag)) << falsch;
        EXPECT_EQ(f->txtGetraenkeBetrag->text(), QString::fromUtf8(falsch));
        EXPECT_EQ(antworten.shown().last().text,
                  QStringLiteral("Bitte geben Sie in das Feld '%1' eine Zahl von -99.999.999,99 bis 99.999.999,99 ein.")
                      .arg(f->txtGEtraenke->text().trimmed().isEmpty() ? QStringLiteral("Betrag") : f->txtGEtraenke->text().trimmed()));
    }
    const int meldungen = int(antworten.shown().size());
    f->cmdOK->click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(antworten.shown().size(), meldungen + 1);
    EXPECT_EQ(f->focusWidget(), f->txtGetraenkeBetrag);
    // Cancel needs no valid amount.
    f->cmdAbbrechen->click();
    EXPECT_TRUE(DokumentGlobal().ZusatzpostenAbbruch);
}

TEST_F(Postendialog, SavingDefaults)
{
    auto* f = oeffnen();
    f->txtSonstiges->setText(QStringLiteral("Parkplatz"));
    f->txtSonstigesBetrag->setText(QStringLiteral("5,00"));
    f->cmdVorgabeSpeichern->click();
    EXPECT_TRUE(f->isVisible());
    QStringList erwartet = vorgaben;
    erwartet[8] = QStringLiteral("Parkplatz");
    erwartet[9] = QStringLiteral("5,00");
    EXPECT_EQ(zeile(), erwartet);
    // A label too long for the row: the layer's message, the row unchanged.
    f->txtTelefon->setText(QString(300, u'x'));
    f->cmdVorgabeSpeichern->click();
    EXPECT_EQ(zeile(), erwartet);
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).caption, QStringLiteral("Gasthof Test"));
    EXPECT_FALSE(antworten.shown().at(0).text.isEmpty());
    // Another guest now gets the saved defaults.
    oeffnen(QStringLiteral("Udo"));
    EXPECT_EQ(boxen(), erwartet);
}

// Saving the defaults writes only the boxes the user changed against the
// loaded defaults: another workstation's change to another box stays, one to
// the same box or the row deleted since refuses the save, nothing written.
TEST_F(Postendialog, SavingDefaultsAgainstTheLoadedOnes)
{
    const db::DatabasePtr dort = db::Workspace::instance().openLinkDatabase(pfade.link, databasePassword());
    struct Fall {
        const char* name;
        const char* dortSql;   // the other workstation's write after the load
        const char* meldung;   // begin of the message, empty: saved
        const char* f1;        // stored F1 afterwards, nullptr: the row is gone
        const char* f9;
    };
    const Fall faelle[] = {
        {"andere Box", "UPDATE tblParameter SET F1 = 'Fax' WHERE Satz = 'Rechnungsposten'", "", "Fax", "Parkplatz"},
        {"gleiche Box", "UPDATE tblParameter SET F9 = 'Garage' WHERE Satz = 'Rechnungsposten'",
         "Die Vorgaben der Posten wurden inzwischen an einem anderen Arbeitsplatz geändert, und zwar in Feldern, die "
         "Sie hier auch geändert haben: Bezeichnung 5.",
         "Telefon", "Garage"},
        {"gelöscht", "DELETE FROM tblParameter WHERE Satz = 'Rechnungsposten'",
         "Die Vorgaben der Posten wurden inzwischen an einem anderen Arbeitsplatz gelöscht.", nullptr, nullptr},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        d().execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz = 'Rechnungsposten'"));
        auto* f = oeffnen();
        ASSERT_EQ(f->txtTelefon->text(), "Telefon");
        dort->execute(QString::fromUtf8(fall.dortSql));
        const qsizetype vorher = antworten.shown().size();
        f->txtSonstiges->setText(QStringLiteral("Parkplatz"));
        f->cmdVorgabeSpeichern->click();
        if (*fall.meldung == 0) {
            EXPECT_EQ(antworten.shown().size(), vorher);
        } else {
            ASSERT_EQ(antworten.shown().size(), vorher + 1);
            EXPECT_TRUE(antworten.shown().constLast().text.startsWith(QString::fromUtf8(fall.meldung)))
                << antworten.shown().constLast().text.toStdString();
        }
        if (!fall.f1) {
            // Not brought back by the save.
            EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tblParameter WHERE Satz = 'Rechnungsposten'")), 0);
            continue;
        }
        const QStringList z = zeile();
        ASSERT_EQ(z.size(), 10);
        EXPECT_EQ(z[0], QString::fromUtf8(fall.f1));
        EXPECT_EQ(z[8], QString::fromUtf8(fall.f9));
    }
}

} // namespace kv::test
