// The season prices of one room: German number text in and out, Null for
// an empty field, the close question, and the refusals that write nothing.
#include "Stammdatentest.h"

#include "masterdata/Saisonpreise.h"
#include "masterdata/frmSaisonpreise.h"

#include <QKeyEvent>

using namespace kv;

namespace {

class Saisonpreistest : public Stammdatentest {
public:
    void SetUp() override
    {
        Stammdatentest::SetUp();
        lokal->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, PreisDefault, "
                                      "PreisHauptsaison) VALUES (4, '104', 50, 1250)"));
        Prog().PreisZimmerNummer = 4;
    }

    std::unique_ptr<frmSaisonpreise> oeffnen()
    {
        auto f = std::make_unique<frmSaisonpreise>();
        f->show();
        return f;
    }

    QVariant preis(const char* spalte)
    {
        return lokal->scalar(QStringLiteral("SELECT %1 FROM tbZimmernummern WHERE Zimmernummer = 4")
                                 .arg(QString::fromLatin1(spalte)));
    }
};

TEST_F(Saisonpreistest, PreiseDeutschGeschriebenLeerIstNull)
{
    auto f = oeffnen();
    EXPECT_EQ(f->windowTitle(), "Zimmerpreise");
    EXPECT_EQ(f->txtID->text(), "4");
    EXPECT_EQ(f->txtHaupt->text(), "1.250,00");
    EXPECT_TRUE(f->txtZwischen->text().isEmpty());
    EXPECT_FALSE(f->Ungespeichert());

    f->txtNeben->setText(QStringLiteral("12,5"));
    f->txtHaupt->clear();
    EXPECT_TRUE(f->Ungespeichert());
    f->cmdSpeichern_Click();
    EXPECT_TRUE(antworten->shown().isEmpty());
    EXPECT_TRUE(preis("PreisHauptsaison").isNull());
    EXPECT_TRUE(preis("PreisZwischensaison").isNull());
    EXPECT_DOUBLE_EQ(preis("PreisNebensaison").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(preis("PreisDefault").toDouble(), 50);
    EXPECT_EQ(f->txtNeben->text(), "12,50");
    EXPECT_FALSE(f->Ungespeichert());

    // A shown amount with grouping is read back as the same amount.
    f->txtHaupt->setText(QStringLiteral("1.250,00"));
    f->mnuSpeichern->trigger();
    EXPECT_DOUBLE_EQ(preis("PreisHauptsaison").toDouble(), 1250);

    // Closing unchanged asks nothing.
    f->cmdSchliessen->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(antworten->shown().isEmpty());
}

TEST_F(Saisonpreistest, EingabefilterPruefungUndSchliessfrage)
{
    auto f = oeffnen();
    f->txtZwischen->clear();
    // The point is the decimal sign too ("8.5" is 8,50, as everywhere); a
    // price takes no sign.
    for (QString t : {QStringLiteral("-"), QStringLiteral("8"), QStringLiteral("."), QStringLiteral("a"), QStringLiteral("5"),
                      QStringLiteral("\x16")}) {
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, t);
        QApplication::sendEvent(f->txtZwischen, &k);
    }
    EXPECT_EQ(f->txtZwischen->text(), "8.5");
    // Tab still moves on to the next field.
    f->activateWindow();
    QApplication::processEvents();
    f->txtZwischen->setFocus();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(f->txtZwischen, &tab);
    EXPECT_EQ(QApplication::focusWidget(), f->txtNeben);

    // Pasted letters: refused when the field is left.
    f->txtSonder->insert(QStringLiteral("12a"));
    verlassen(f->txtSonder);
    ASSERT_EQ(antworten->shown().size(), 1);
    const QString sonder = QStringLiteral(
        "Bitte geben Sie in das Feld 'Sondersaison' eine Zahl von 0 bis 99.999.999,99 ein.");
    EXPECT_EQ(letzte().text, sonder);
    EXPECT_EQ(letzte().style, MsgStyle(MsgIcon::Exclamation));
    EXPECT_EQ(letzte().caption, QStringLiteral("Pension Testhaus"));

    // Through the menu the text reaches the save: refused, nothing written.
    f->mnuSpeichern->trigger();
    EXPECT_EQ(letzte().text, sonder);
    EXPECT_EQ(letzte().style, MsgStyle(MsgIcon::Exclamation));
    EXPECT_TRUE(preis("PreisZwischensaison").isNull());
    EXPECT_TRUE(f->Ungespeichert());

    // After a change: Cancel keeps the values, the window stays.
    antworten->reply(MsgResult::Cancel);
    f->mniSchliessen->trigger();
    EXPECT_EQ(letzte().text, "Änderungen oder neue Daten speichern?");
    EXPECT_EQ(letzte().style, MsgStyle(MsgButtons::YesNoCancel | MsgIcon::Question));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->txtZwischen->text(), "8.5");
    // Yes with a save that fails keeps it open too; No closes unsaved.
    antworten->reply(MsgResult::Yes);
    f->close();
    EXPECT_EQ(letzte().text, sonder);
    EXPECT_TRUE(f->isVisible());
    antworten->reply(MsgResult::No);
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(preis("PreisZwischensaison").isNull());
}

TEST_F(Saisonpreistest, PreiseWieDerEigenePreisDesZimmers)
{
    // Beyond what the room's own price takes: named and refused, nothing
    // stored; closing with "1,0,0" names the field too.
    auto f = oeffnen();
    f->show();
    const QVariant vorher = preis("PreisHauptsaison");
    f->txtHaupt->setText(QStringLiteral("99.999.999.999,00"));
    f->mnuSpeichern->trigger();
    EXPECT_EQ(letzte().text,
              "Bitte geben Sie in das Feld 'Hauptsaison' eine Zahl von 0 bis 99.999.999,99 ein.");
    EXPECT_EQ(preis("PreisHauptsaison"), vorher);
    f->txtHaupt->setText(QStringLiteral("12.50"));
    f->txtNeben->setText(QStringLiteral("1,0,0"));
    antworten->reply(MsgResult::Yes);
    f->close();
    EXPECT_EQ(letzte().text,
              "Bitte geben Sie in das Feld 'Nebensaison' eine Zahl von 0 bis 99.999.999,99 ein.");
    EXPECT_TRUE(f->isVisible());
    f->txtNeben->clear();
    f->mnuSpeichern->trigger();
    EXPECT_DOUBLE_EQ(preis("PreisHauptsaison").toDouble(), 12.5);
}

TEST_F(Saisonpreistest, ZimmerOhneZeileMeldetDenFehlerUndSchreibtNichts)
{
    Prog().PreisZimmerNummer = 9;
    auto f = oeffnen();
    EXPECT_TRUE(f->txtHaupt->text().isEmpty());
    f->txtHaupt->setText(QStringLiteral("80"));
    f->cmdSpeichern_Click();
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_EQ(letzte().text, "Kein aktueller Datensatz.");
    EXPECT_EQ(letzte().style, MsgStyle(MsgIcon::Information));
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZimmernummern")), 1);
    EXPECT_TRUE(f->Ungespeichert());
    EXPECT_THROW(SaisonpreiseSpeichern(*lokal, 9, {}), db::DbError);
}

} // namespace

// A save writes only the prices its user changed against the loaded ones:
// another workstation's change to another season stays, one to the same
// season or the room deleted since refuses the save, and nothing is written.
TEST_F(Saisonpreistest, SpeichernGegenDieGeladenenPreise)
{
    const db::DatabasePtr dort = db::Workspace::instance().openLinkDatabase(pfade.link, kv::databasePassword());
    struct Fall {
        const char* name;
        const char* dortSql;  // the other workstation's write after the load
        const char* meldung;  // begin of the message, empty: saved
        QVariant haupt, neben; // stored afterwards; both invalid: the row is gone
    };
    const Fall faelle[] = {
        {"andere Saison", "UPDATE tbZimmernummern SET PreisHauptsaison = 900 WHERE Zimmernummer = 4", "", 900.0,
         12.5},
        {"gleiche Saison", "UPDATE tbZimmernummern SET PreisNebensaison = 11 WHERE Zimmernummer = 4",
         "Die Saisonpreise wurden inzwischen an einem anderen Arbeitsplatz geändert, und zwar in Feldern, die Sie "
         "hier auch geändert haben: Nebensaison.",
         1250.0, 11.0},
        {"gelöscht", "DELETE FROM tbZimmernummern WHERE Zimmernummer = 4",
         "Das Zimmer wurde inzwischen an einem anderen Arbeitsplatz gelöscht.", {}, {}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        lokal->execute(QStringLiteral("DELETE FROM tbZimmernummern"));
        lokal->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, PreisDefault, "
                                      "PreisHauptsaison) VALUES (4, '104', 50, 1250)"));
        auto f = oeffnen();
        ASSERT_EQ(f->txtHaupt->text(), "1.250,00");
        dort->execute(QString::fromUtf8(fall.dortSql));
        const qsizetype vorher = antworten->shown().size();
        f->txtNeben->setText(QStringLiteral("12,5"));
        f->cmdSpeichern_Click();
        GespeichertOderAbgewiesen(*f, vorher, fall.meldung);
        if (!fall.haupt.isValid()) {
            // Not brought back by the save.
            EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZimmernummern")), 0);
            continue;
        }
        EXPECT_DOUBLE_EQ(preis("PreisHauptsaison").toDouble(), fall.haupt.toDouble());
        EXPECT_DOUBLE_EQ(preis("PreisNebensaison").toDouble(), fall.neben.toDouble());
    }
}
