// The stay block of the reservation editor headless: dates typed and moved,
// nights and price, the free-room list, room defaults, the rate list, the
// season button, the booking kind's guest count and the checks on leaving.
#include "masterdata/clsSaisonpreis.h"
#include "platform/PasteRules.h"
#include "reservation/Aufenthalt.h"
#include "reservation/Schluesselmodell.h"
#include "reservation/Ueberschneidung.h"
#include "reservation/Zeitraumbelegung.h"
#include "reservation/frmZimmerauswahl.h"
#include "tests/reservation/Editorfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

using namespace kv;
using namespace kv::reservierung;

namespace {

class Aufenthalt : public Editorfixture {
public:
    // A new reservation from the plan: room 103 (default rate 55, two
    // guests), the given dates.
    frmReservierung& neu(QDate von, QDate bis, int zimmer = 3)
    {
        Programmzustand& P = Prog();
        P.NeueReservierung = true;
        P.VorgabeVon = von;
        P.VorgabeBis = bis;
        P.AktuelleBelegungsart = 1;
        frmReservierung::Aufruf = {};
        frmReservierung::Aufruf.lnIDzimmer = zimmer;
        form.reset(frmReservierung::Laden());
        EXPECT_TRUE(form);
        return *form;
    }

    // Types the text key by key into the widget.
    static void tippen(QWidget* w, const QString& text)
    {
        for (QChar c : text) {
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &k);
        }
    }
    static void taste(QWidget* w, int key)
    {
        QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &k);
    }

    // A firm (or waiting) reservation of a room.
    qint32 belegen(int zimmer, QDate von, QDate bis, bool warteposition = false)
    {
        static int n = 0;
        db->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Kürzel, Belegungsart, "
                                   "Gelöscht) VALUES (?, ?, ?, ?, 1, ?)"),
                    {zimmer, von, bis, QStringLiteral("K%1").arg(++n), warteposition});
        return qint32(db->lastInsertId());
    }

    static QStringList liste(const QComboBox& c)
    {
        QStringList l;
        for (int i = 0; i < c.count(); ++i)
            l << c.itemText(i);
        return l;
    }

    const ScriptedAnswerer::Shown& letzte() const { return antworten->shown().constLast(); }
};

} // namespace

TEST_F(Aufenthalt, NaechteMalTarifPauschalpreisUndLeererTarif)
{
    frmReservierung& f = neu(QDate(2026, 8, 10), QDate(2026, 8, 14));
    EXPECT_EQ(f.fldZimmer->currentText(), "103");
    EXPECT_EQ(f.fldResTage->text(), "4");
    EXPECT_EQ(f.cboTarif->currentText(), "55,00");
    EXPECT_EQ(f.fldPreis->text(), "220,00");
    EXPECT_EQ(f.Aenderung->text(), "Nein");

    // The rate typed plainly is normalised; a new departure recomputes.
    f.cboTarif->setEditText(QStringLiteral("61,5"));
    EXPECT_TRUE(f.FeldVerlassen(f.cboTarif));
    EXPECT_EQ(f.cboTarif->currentText(), "61,50");
    EXPECT_EQ(f.fldPreis->text(), "246,00");
    f.fldBis->setText(QStringLiteral("15.08.2026"));
    EXPECT_TRUE(f.FeldVerlassen(f.fldBis));
    EXPECT_EQ(f.fldResTage->text(), "5");
    EXPECT_EQ(f.fldPreis->text(), "307,50");

    // A typed price sets the rate to 0 at once and survives date changes.
    f.fldPreis->clear();
    tippen(f.fldPreis, QStringLiteral("1"));
    EXPECT_EQ(f.cboTarif->currentText(), "0,00");
    f.fldPreis->setText(QStringLiteral("1"));
    EXPECT_TRUE(f.FeldVerlassen(f.fldPreis));
    EXPECT_EQ(f.fldPreis->text(), "1,00");
    tippen(f.fldBis, QStringLiteral("+"));
    EXPECT_TRUE(f.FeldVerlassen(f.fldBis));
    EXPECT_EQ(f.fldBis->text(), "16.08.2026");
    EXPECT_EQ(f.fldResTage->text(), "6");
    EXPECT_EQ(f.fldPreis->text(), "1,00");

    // An empty rate gives the price 0,00; leaving it writes 0,00.
    f.cboTarif->setEditText(QString());
    f.subSetPreis();
    EXPECT_EQ(f.fldPreis->text(), "0,00");
    EXPECT_TRUE(f.FeldVerlassen(f.cboTarif));
    EXPECT_EQ(f.cboTarif->currentText(), "0,00");
    EXPECT_EQ(f.Aenderung->text(), "Ja");
    EXPECT_TRUE(antworten->shown().isEmpty());
}

// Rate and price take what the number reader reads, key by key: a point is
// a decimal sign (or groups thousands), the minus sign passes, a key after
// which no number can follow is dropped.
TEST_F(Aufenthalt, BetragsfelderNehmenGetippteZahlenWieDerLeser)
{
    frmReservierung& f = neu(QDate(2026, 8, 10), QDate(2026, 8, 14));
    struct Fall {
        const char* getippt;
        const char* steht;
        const char* gelesen;
    };
    const Fall faelle[] = {{"12.50", "12.50", "12,50"},
                           {"1.250,00", "1.250,00", "1.250,00"},
                           {"-5.5", "5.5", "5,50"},       // no sign: the minus key is dropped
                           {"0.125", "0.125", "0,13"},    // a point after 0 is the decimal point
                           {"1,2,5x", "1,25", "1,25"},
                           {"7,5.0", "7,50", "7,50"}};
    for (QWidget* feld : {static_cast<QWidget*>(f.cboTarif), static_cast<QWidget*>(f.fldPreis)}) {
        for (const Fall& c : faelle) {
            SCOPED_TRACE(feld->objectName().toStdString() + " " + c.getippt);
            auto text = [&] {
                return feld == f.fldPreis ? f.fldPreis->text() : f.cboTarif->currentText();
            };
            if (feld == f.fldPreis)
                f.fldPreis->clear();
            else
                f.cboTarif->setEditText(QString());
            QTest::keyClicks(feld, QString::fromUtf8(c.getippt));
            EXPECT_EQ(text(), QString::fromUtf8(c.steht));
            EXPECT_TRUE(f.FeldVerlassen(feld));
            EXPECT_EQ(text(), QString::fromUtf8(c.gelesen));
        }
    }
    // The rate 12.50 typed makes four nights 50,00.
    f.cboTarif->setEditText(QString());
    QTest::keyClicks(f.cboTarif, QStringLiteral("12.50"));
    EXPECT_TRUE(f.FeldVerlassen(f.cboTarif));
    EXPECT_EQ(f.fldPreis->text(), "50,00");
    EXPECT_TRUE(antworten->shown().isEmpty());
}

TEST_F(Aufenthalt, DatumstastenUndPruefungBeimVerlassen)
{
    frmReservierung& f = neu(QDate(2026, 8, 10), QDate(2026, 8, 14));
    struct Fall {
        const char* vorher;
        const char* tasten;
        const char* nachher;
    } faelle[] = {
        {"31.12.2008", "+", "01.01.2009"},
        {"01.01.2009", "-", "31.12.2008"},
        {"29.2.2028", "+", "01.03.2028"},
        {"kein Datum", "+", "kein Datum"},
        {"", "1a,2.x3;'%_", "12.3"},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.tasten);
        f.fldVon->setText(QString::fromUtf8(c.vorher));
        tippen(f.fldVon, QString::fromUtf8(c.tasten));
        EXPECT_EQ(f.fldVon->text(), QString::fromUtf8(c.nachher));
    }

    // Leaving an impossible date: the message, the focus stays, no nights.
    f.fldVon->setText(QStringLiteral("31.02.2027"));
    EXPECT_FALSE(f.FeldVerlassen(f.fldVon));
    EXPECT_EQ(letzte().text, "Bitte überprüfen Sie das Datum");
    EXPECT_EQ(letzte().caption, QStringLiteral("Kalvora"));
    EXPECT_EQ(letzte().style.icon, MsgIcon::Exclamation);
    EXPECT_EQ(f.fldVon->text(), "31.02.2027");
    // A date with blanks around is accepted and written trimmed.
    f.fldVon->setText(QStringLiteral(" 11.08.2026 "));
    EXPECT_TRUE(f.FeldVerlassen(f.fldVon));
    EXPECT_EQ(f.fldVon->text(), "11.08.2026");
    EXPECT_EQ(f.fldResTage->text(), "3");
}

TEST_F(Aufenthalt, FreieZimmerUndUeberschneidungswarnung)
{
    // Room 104 firm over the stay's first night, room 105 only in the
    // waiting position, room 106 departing on the arrival day, room 107
    // arriving on the departure day.
    belegen(4, QDate(2026, 8, 5), QDate(2026, 8, 11));
    belegen(5, QDate(2026, 8, 10), QDate(2026, 8, 14), true);
    belegen(6, QDate(2026, 8, 1), QDate(2026, 8, 10));
    belegen(7, QDate(2026, 8, 14), QDate(2026, 8, 20));
    frmReservierung& f = neu(QDate(2026, 8, 10), QDate(2026, 8, 14), 4);
    EXPECT_TRUE(f.lbWarnung->isEnabled());   // the room shown is taken

    f.OptZiAuswahl1[1]->setChecked(true);
    EXPECT_EQ(liste(*f.fldZimmer), (QStringList{"101", "102", "103", "105", "106", "107", "108", "109"}));
    // A new reservation keeps its taken room shown (the warning says why).
    EXPECT_EQ(f.fldZimmer->currentText(), "104");

    // Moving the stay off the taken night offers room 104 again.
    f.fldVon->setText(QStringLiteral("11.08.2026"));
    EXPECT_TRUE(f.FeldVerlassen(f.fldVon));
    EXPECT_TRUE(liste(*f.fldZimmer).contains("104"));
    EXPECT_FALSE(f.lbWarnung->isEnabled());
    EXPECT_EQ(f.fldZimmer->currentText(), "104");

    // Arrival equal to departure: the message, the warning cleared.
    f.fldVon->setText(QStringLiteral("14.08.2026"));
    ASSERT_FALSE(antworten->shown().isEmpty());
    EXPECT_EQ(letzte().text, "Das Anfangs- und Enddatum sind gleich. Bitte korrigieren Sie die Eingaben.");
    EXPECT_EQ(letzte().caption, QStringLiteral("Kalvora"));
    EXPECT_FALSE(f.lbWarnung->isEnabled());

    // "aus allen" lists every counted room again, the room shown stays.
    f.OptZiAuswahl1[0]->setChecked(true);
    EXPECT_EQ(f.fldZimmer->count(), 9);
    EXPECT_FALSE(liste(*f.fldZimmer).contains("Warteposition"));
    EXPECT_EQ(f.fldZimmer->currentText(), "104");
}

TEST_F(Aufenthalt, GespeicherteReservierungBehaeltIhrZimmerAusFreien)
{
    Prog().ZimmerAusAllen = true;
    const qint32 id = belegen(4, QDate(2026, 8, 10), QDate(2026, 8, 14));
    {
        frmReservierung* f = oeffnen(id);
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->OptZiAuswahl1[1]->isChecked());
        EXPECT_EQ(f->fldZimmer->currentText(), "104");
        EXPECT_TRUE(liste(*f->fldZimmer).contains("104"));
        EXPECT_FALSE(f->lbWarnung->isEnabled());
        EXPECT_EQ(f->Aenderung->text(), "Nein");
    }
    // Another stay holds the room too: the box stays empty.
    belegen(4, QDate(2026, 8, 12), QDate(2026, 8, 13));
    frmReservierung* f = oeffnen(id);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->fldZimmer->currentText().isEmpty());
    EXPECT_FALSE(liste(*f->fldZimmer).contains("104"));
}

TEST_F(Aufenthalt, AnderesZimmerUebernimmtVorgabenAusserBeiFix)
{
    const qint32 id = speichern(QStringLiteral("Berg01_09-21_09"));   // room 104, FIX set, 20 nights
    frmReservierung* f = oeffnen(id);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->chFix->isChecked());
    f->fldZimmer->setCurrentIndex(f->fldZimmer->findText("103"));
    EXPECT_EQ(f->fldAnzahlGaeste->text(), "3");
    EXPECT_EQ(f->cboTarif->currentText(), "61,75");

    f->chFix->setChecked(false);
    f->fldZimmer->setCurrentIndex(f->fldZimmer->findText("102"));
    EXPECT_EQ(f->fldAnzahlGaeste->text(), "2");
    EXPECT_EQ(f->cboTarif->currentText(), "42,00");
    EXPECT_EQ(f->fldPreis->text(), "840,00");
    EXPECT_EQ(f->Aenderung->text(), "Ja");

    // A room that is not in the list, the waiting position too: refused.
    for (const char* raum : {"999", "Warteposition", "1'; DROP TABLE tblBelegung; --"}) {
        SCOPED_TRACE(raum);
        f->fldZimmer->setEditText(QString::fromUtf8(raum));
        EXPECT_FALSE(f->FeldVerlassen(f->fldZimmer));
        EXPECT_EQ(letzte().text, "Bitte wählen Sie einen Eintrag aus der Liste.");
        EXPECT_EQ(letzte().caption, QStringLiteral("Reservierung"));
        EXPECT_EQ(f->fldZimmer->currentText(), QString::fromUtf8(raum));
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")).toInt(), 1);
}

TEST_F(Aufenthalt, VorgabeBeimOeffnenUndZimmerauswahlfenster)
{
    frmReservierung& f = neu(QDate(2026, 8, 10), QDate(2026, 8, 14));
    auto vorgabe = [&] {
        return db->scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'AlleFreien'"));
    };
    ASSERT_FALSE(vorgabe().isValid());
    antworten->reply(MsgResult::Yes);
    taste(f.OptZiAuswahl1[0], Qt::Key_F2);
    EXPECT_EQ(letzte().caption, QStringLiteral("Vorgabe beim Öffnen"));
    EXPECT_EQ(letzte().style, MsgStyle(MsgButtons::YesNoCancel, MsgIcon::Question));
    EXPECT_EQ(vorgabe().toString(), "Ja");
    EXPECT_TRUE(Prog().ZimmerAusAllen);
    EXPECT_TRUE(f.OptZiAuswahl1[0]->isChecked());   // the choice shown stays

    antworten->reply(MsgResult::Cancel);
    f.OptZiAuswahl1_Vorgabe();
    EXPECT_EQ(vorgabe().toString(), "Ja");
    antworten->reply(MsgResult::No);
    f.OptZiAuswahl1_Vorgabe();
    EXPECT_EQ(vorgabe().toString(), "Nein");
    EXPECT_FALSE(Prog().ZimmerAusAllen);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM tblParameter WHERE Satz = 'AlleFreien'")).toInt(), 1);

    // The small window opens on the editor's choice and sets it.
    belegen(5, QDate(2026, 8, 9), QDate(2026, 8, 12));
    frmZimmerauswahl w(&f);
    EXPECT_EQ(w.windowTitle(), "Zimmerauswahl");
    EXPECT_TRUE(w.OptZiAuswahl1[0]->isChecked());
    w.OptZiAuswahl1[1]->click();
    EXPECT_TRUE(f.OptZiAuswahl1[1]->isChecked());
    EXPECT_FALSE(liste(*f.fldZimmer).contains("105"));
}

TEST_F(Aufenthalt, Tarifliste)
{
    frmReservierung& f = neu(QDate(2026, 8, 10), QDate(2026, 8, 14));
    auto zeilen = [&] {
        QStringList l;
        for (auto rs = db->openRecordset(QStringLiteral("SELECT Tarif FROM tblTarife ORDER BY rowid")); !rs.eof();
             rs.moveNext())
            l << rs.field(0).toString();
        return l;
    };
    db->execute(QStringLiteral("INSERT INTO tblTarife (Tarif) VALUES ('45,00'), ('55,00'), ('1.250,00')"));
    const QStringList vorher = liste(*f.cboTarif);

    // Enter on a new amount: one row, shown, appended, the program's list reloaded.
    f.cboTarif->setEditText(QString());
    tippen(f.cboTarif, QStringLiteral("1234,5,x"));
    EXPECT_EQ(f.cboTarif->currentText(), "1234,5");
    taste(f.cboTarif, Qt::Key_Return);
    EXPECT_EQ(zeilen(), (QStringList{"45,00", "55,00", "1.250,00", "1.234,50"}));
    EXPECT_EQ(f.cboTarif->currentText(), "1.234,50");
    EXPECT_EQ(liste(*f.cboTarif), vorher + QStringList{"1.234,50"});
    EXPECT_EQ(Prog().TarifListe, (QStringList{"45,00", "55,00", "1.234,50", "1.250,00"}));

    // Enter on an amount the list holds, or on nothing: no row.
    f.cboTarif->setEditText(QStringLiteral("55"));
    taste(f.cboTarif, Qt::Key_Return);
    f.cboTarif->setEditText(QString());
    taste(f.cboTarif, Qt::Key_Return);
    EXPECT_EQ(letzte().text, "Bitte überprüfen Sie die Eingabe");
    EXPECT_EQ(letzte().style.icon, MsgIcon::None);
    EXPECT_EQ(zeilen().size(), 4);

    // F2 on a rate not listed, or on 0: no question.
    for (const char* t : {"77", "0"}) {
        f.cboTarif->setEditText(QString::fromLatin1(t));
        taste(f.cboTarif, Qt::Key_F2);
    }
    EXPECT_EQ(antworten->shown().size(), 1);
    // F2 and No keeps it; F2 and Yes deletes the row and the entry.
    f.cboTarif->setEditText(QStringLiteral("55"));
    antworten->reply(MsgResult::No).reply(MsgResult::Yes);
    taste(f.cboTarif, Qt::Key_F2);
    EXPECT_EQ(letzte().text, "Soll dieser Eintrag aus der Liste entfernt werden?");
    EXPECT_EQ(letzte().caption, QStringLiteral("Listeneinträge löschen"));
    EXPECT_EQ(zeilen().size(), 4);
    taste(f.cboTarif, Qt::Key_F2);
    EXPECT_EQ(zeilen(), (QStringList{"45,00", "1.250,00", "1.234,50"}));
    EXPECT_FALSE(liste(*f.cboTarif).contains("55,00"));
}

TEST_F(Aufenthalt, SaisonknopfUndCentvergleich)
{
    db->execute(QStringLiteral("INSERT INTO tbSaisonzeiten (Saisonbezeichnung, Start, Ende) VALUES "
                               "('Hauptsaison', '2026-07-01', '2026-09-01')"));
    db->execute(QStringLiteral("UPDATE tbZimmernummern SET PreisHauptsaison = 33.3 WHERE Zimmernummer = 3"));
    frmReservierung& f = neu(QDate(2026, 8, 10), QDate(2026, 8, 13));
    EXPECT_EQ(frmReservierung::Farbe(f.cmdSaisonpreis), Schaltflaechenfarbe);

    f.cmdSaisonpreis->click();
    EXPECT_EQ(letzte().text, QStringLiteral("Folgende Saisonzeiten und Preise wurden gefunden:\n"
                                            "3 Nächte Hauptsaison, Preis: 33,30 pro Nacht"));
    EXPECT_EQ(f.fldPreis->text(), "99,90");
    EXPECT_TRUE(f.cboTarif->currentText().isEmpty());
    EXPECT_EQ(frmReservierung::Farbe(f.cmdSaisonpreis), FarbeGruen);

    // Second click: the room's default rate, the price from it, face colour.
    f.cmdSaisonpreis->click();
    EXPECT_EQ(f.cboTarif->currentText(), "55,00");
    EXPECT_EQ(f.fldPreis->text(), "165,00");
    EXPECT_EQ(frmReservierung::Farbe(f.cmdSaisonpreis), Schaltflaechenfarbe);

    // Leaving the rate: nights times rate equal in cents turns it green
    // (3 x 33,30 is 99.8999... in binary), one cent off does not.
    f.cboTarif->setEditText(QStringLiteral("33,30"));
    f.FeldVerlassen(f.cboTarif);
    EXPECT_EQ(frmReservierung::Farbe(f.cmdSaisonpreis), FarbeGruen);
    f.cboTarif->setEditText(QStringLiteral("33,29"));
    f.FeldVerlassen(f.cboTarif);
    EXPECT_EQ(frmReservierung::Farbe(f.cmdSaisonpreis), Schaltflaechenfarbe);

    // Under a season price a new date computes the season price anew.
    f.cboTarif->setEditText(QStringLiteral("33,30"));
    f.FeldVerlassen(f.cboTarif);
    const auto gezeigt = antworten->shown().size();
    f.fldBis->setText(QStringLiteral("14.08.2026"));
    EXPECT_TRUE(f.FeldVerlassen(f.fldBis));
    EXPECT_EQ(antworten->shown().size(), gezeigt + 1);
    EXPECT_EQ(f.fldPreis->text(), "133,20");
    EXPECT_EQ(frmReservierung::Farbe(f.cmdSaisonpreis), FarbeGruen);

    // Without a departure the button computes nothing and says nothing.
    f.cmdSaisonpreis->click();   // back to the default
    f.fldBis->clear();
    const auto vorher = antworten->shown().size();
    f.cmdSaisonpreis->click();
    EXPECT_EQ(antworten->shown().size(), vorher);
    EXPECT_EQ(frmReservierung::Farbe(f.cmdSaisonpreis), Schaltflaechenfarbe);
}

TEST_F(Aufenthalt, BelegungsartGaesteUndWaesche)
{
    Programmzustand& P = Prog();
    const char* arten[] = {"ZWEI", "Doppelzimmer für zwei", "Angebot", "drei"};
    for (int k = 0; k < 4; ++k)
        P.BelegArtenListe[std::size_t(k)] = {k + 1, QString::fromUtf8(arten[k])};
    frmReservierung& f = neu(QDate(2026, 8, 10), QDate(2026, 8, 14));
    auto waehlen = [&](int i) {
        f.cboArt->setCurrentIndex(i);
        f.cboArt_Click();
    };
    f.fldAnzahlGaeste->setText(QStringLiteral("5"));
    waehlen(1);
    EXPECT_EQ(f.fldAnzahlGaeste->text(), "5");
    waehlen(0);
    EXPECT_EQ(f.fldAnzahlGaeste->text(), "2");
    f.chFix->setChecked(true);
    waehlen(3);
    EXPECT_EQ(f.fldAnzahlGaeste->text(), "2");
    f.FeldVerlassen(f.cboArt);
    EXPECT_EQ(f.fldAnzahlGaeste->text(), "3");

    // "Angebot" keeps the registration button as it was; another kind
    // without a room disables it.
    EXPECT_TRUE(f.cmdAnmeldung->isEnabled());
    waehlen(2);
    EXPECT_EQ(f.cmdRechnung->text(), "&Angebot");
    EXPECT_TRUE(f.cmdAnmeldung->isEnabled());
    f.fldZimmer->setEditText(QString());
    waehlen(0);
    EXPECT_EQ(f.cmdBestVorschau->text(), "Angebot (ein&f.)");
    EXPECT_FALSE(f.cmdAnmeldung->isEnabled());

    // Guests and linen must not be 0 or empty; children may.
    struct Fall {
        QLineEdit* feld;
        const char* text;
        const char* titel;
    } faelle[] = {{f.fldAnzahlGaeste, "0", "Anzahl der Gäste"},
                  {f.fldAnzahlGaeste, "", "Anzahl der Gäste"},
                  {f.fldWaesche1, "0", "Wäsche"},
                  {f.fldWaesche2, "", "Wäsche"},
                  {f.txtAnz_Kinder, "", nullptr},
                  {f.fldAnzahlGaeste, "2", nullptr}};
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.feld->objectName().toStdString() + " '" + c.text + "'");
        const auto vorher = antworten->shown().size();
        c.feld->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(f.FeldVerlassen(c.feld), c.titel == nullptr);
        if (c.titel) {
            EXPECT_EQ(letzte().text, "Dieses Feld darf nicht leer bzw. '0' sein.");
            EXPECT_EQ(letzte().caption, QString::fromUtf8(c.titel));
            EXPECT_EQ(letzte().style.icon, MsgIcon::Exclamation);
        } else {
            EXPECT_EQ(antworten->shown().size(), vorher);
        }
    }
}

// Every typed field of the block with hostile and overlong input: refused
// while typing, or refused on leaving with the field's own message; no
// database text ever reaches the user and nothing is written.
TEST_F(Aufenthalt, JedesFeldMitFeindlicherEingabe)
{
    frmReservierung& f = neu(QDate(2026, 8, 10), QDate(2026, 8, 14));
    const QString lang(300, QLatin1Char('9'));
    const QStringList eingaben{QStringLiteral("\"'"), QStringLiteral(";"), QStringLiteral("%"), QStringLiteral("_"),
                               lang, QStringLiteral("31.02.2027")};
    struct Feld {
        QWidget* w;
        QString erlaubt;   // the characters the filter lets through
    };
    const Feld felder[] = {{f.fldVon, "0123456789."},      {f.fldBis, "0123456789."},
                           {f.cboTarif, "0123456789,.-"},  {f.fldPreis, "0123456789,.-"},
                           {f.fldAnzahlGaeste, "0123456789"}, {f.txtAnz_Kinder, "0123456789"},
                           {f.fldWaesche1, "0123456789"},  {f.fldWaesche2, "0123456789"}};
    for (const Feld& feld : felder) {
        for (const QString& e : eingaben) {
            SCOPED_TRACE(feld.w->objectName().toStdString() + " " + e.left(12).toStdString());
            auto* zeile = qobject_cast<QLineEdit*>(feld.w);
            auto* combo = qobject_cast<QComboBox*>(feld.w);
            auto text = [&] { return zeile ? zeile->text() : combo->currentText(); };
            if (zeile)
                zeile->clear();
            else
                combo->setEditText(QString());
            // Keys reach the line edit only when the filter passed them.
            tippen(feld.w, e);
            for (QChar c : text())
                EXPECT_TRUE(feld.erlaubt.contains(c)) << QString(c).toStdString();
        }
    }
    // Pasted text (no key filter): the checks on leaving refuse it.
    f.fldVon->setText(QStringLiteral("';--"));
    EXPECT_FALSE(f.FeldVerlassen(f.fldVon));
    EXPECT_EQ(letzte().text, "Bitte überprüfen Sie das Datum");
    f.cboTarif->setEditText(QStringLiteral("1'; DELETE FROM tblTarife"));
    EXPECT_FALSE(f.FeldVerlassen(f.cboTarif));
    EXPECT_EQ(letzte().text, "Bitte überprüfen Sie die Eingabe");
    f.fldAnzahlGaeste->setText(QStringLiteral("%_"));
    EXPECT_FALSE(f.FeldVerlassen(f.fldAnzahlGaeste));
    for (const auto& m : antworten->shown()) {
        EXPECT_FALSE(m.text.contains(QLatin1String("SQL"), Qt::CaseInsensitive)) << m.text.toStdString();
        EXPECT_FALSE(m.text.contains(QLatin1String("syntax"), Qt::CaseInsensitive)) << m.text.toStdString();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")).toInt(), 0);
}

TEST(AufenthaltFunktionen, PersonenAusArtNaechteUndBetraege)
{
    struct Fall {
        const char* art;
        int gaeste;   // 0: none derived
    } faelle[] = {{"eins", 1}, {"Eine", 1}, {"ZWEI", 2}, {"fünf", 5}, {"Zwölf", 12}, {"13", 13}, {"20", 20},
                  {"21", 0},   {"einzel", 0}, {"zwei personen", 0}, {"Doppelzimmer für zwei", 0}, {"", 0}};
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.art);
        EXPECT_EQ(PersonenAusArt(QString::fromUtf8(c.art)).value_or(0), c.gaeste);
    }
    EXPECT_EQ(NaechteZwischen(QStringLiteral("10.08.2026"), QStringLiteral("14.08.2026")), 4);
    EXPECT_EQ(NaechteZwischen(QStringLiteral("14.08.2026"), QStringLiteral("10.08.2026")), -4);
    EXPECT_FALSE(NaechteZwischen(QStringLiteral("31.02.2027"), QStringLiteral("14.08.2026")));
    EXPECT_EQ(Betragstext(1234.5), "1.234,50");
    EXPECT_EQ(BetragLesen(QStringLiteral("1.234,50")), 1234.5);
    EXPECT_FALSE(BetragLesen(QStringLiteral("1'2")));
    EXPECT_FALSE(BetragLesen(QStringLiteral("")));
    EXPECT_FALSE(BetragLesen(QStringLiteral("1e308")));
    EXPECT_FALSE(BetragLesen(QString(20, QLatin1Char('9'))));
}

// The free-room read, bounded by the stay's dates for the index, against
// the save's collision test room by room: short, long and endless stays, the
// waiting position, a row without a room, equal and reversed dates.
TEST_F(Aufenthalt, FreieZimmerWieDieUeberschneidungsregel)
{
    struct Zeile {
        int zimmer;
        QDate von, bis;
        bool warte;
    };
    QList<Zeile> zeilen;
    const QDate basis(2026, 1, 1);
    quint32 zufall = 12345;
    auto naechste = [&](int n) {
        zufall = zufall * 1103515245u + 12345u;
        return int((zufall >> 16) % quint32(n));
    };
    for (int i = 0; i < 150; ++i) {
        const QDate von = basis.addDays(naechste(120));
        zeilen.push_back({1 + naechste(10), von, von.addDays(1 + naechste(14)), naechste(8) == 0});
    }
    zeilen.push_back({2, basis.addDays(-500), basis.addDays(10), false});     // a long stay
    zeilen.push_back({7, basis.addDays(-9000), basis.addDays(9000), false});  // an endless one
    zeilen.push_back({8, basis.addDays(30), basis.addDays(30), false});       // no night
    for (const Zeile& z : zeilen)
        db->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Belegungsart, Gelöscht) "
                                   "VALUES (?, ?, ?, 1, ?)"),
                    {z.zimmer, z.von, z.bis, z.warte});
    db->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Belegungsart, Gelöscht) "
                               "VALUES (NULL, ?, ?, 1, 0)"),
                {basis, basis.addDays(200)});
    // The file keeps the stays' lengths, so the long stays take their own road.
    ASSERT_EQ(db->scalar(QStringLiteral("SELECT MAX(Aufenthaltstage) FROM tblBelegung")).toInt(), 18000);

    for (int i = 0; i < 120; ++i) {
        const QDate s = basis.addDays(naechste(140) - 10);
        const QDate e = i % 10 == 0 ? s : i % 10 == 1 ? s.addDays(-3) : s.addDays(1 + naechste(10));
        QList<qint32> erwartet;
        for (int zimmer = 1; zimmer <= 10; ++zimmer)
            if (UeberschneidendeBelegungen(*db, zimmer, s, e).isEmpty())
                erwartet << zimmer;
        QList<qint32> frei;
        for (const FreiesZimmer& z : FreieZimmerLesen(*db, s, e))
            frei << z.Zimmernummer;
        ASSERT_EQ(frei, erwartet) << s.toString(Qt::ISODate).toStdString() << " "
                                  << e.toString(Qt::ISODate).toStdString();
    }
}

// The block's typed fields through the save: what the field checks let pass
// is stored exactly or refused whole with a German message; no SQL text is
// ever shown, the form keeps its input, the table holds the whole row or none.
TEST_F(Aufenthalt, FeindlicheEingabeBeimSpeichern)
{
    frmReservierung& f = neu(QDate(2026, 8, 10), QDate(2026, 8, 14));
    BoundTextSetzen(*f.cboGastNeu, QString::number(adresse("Berg")));
    f.cboLand->setEditText(QStringLiteral("Deutschland"));
    auto zeilen = [&] { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")).toInt(); };

    struct Fall {
        const char* was;
        std::function<void()> eingeben;
        bool gespeichert;
    };
    const QString lang(300, QLatin1Char('x'));
    const Fall faelle[] = {
        {"ages of 300 characters", [&] { f.txtAlter->setText(lang); }, false},
        {"a rate that is no number", [&] {
             f.txtAlter->clear();
             f.cboTarif->setEditText(QStringLiteral("1'; DELETE FROM tblTarife; --"));
         }, false},
        {"a price that is no number", [&] {
             f.cboTarif->setEditText(QStringLiteral("55,00"));
             f.fldPreis->setText(QStringLiteral("%_"));
         }, false},
        {"an impossible departure", [&] {
             f.fldPreis->setText(QStringLiteral("220,00"));
             f.fldBis->setText(QStringLiteral("31.02.2027"));
         }, false},
        {"quotes, semicolon, percent and underscore in the ages", [&] {
             f.fldBis->setText(QStringLiteral("14.08.2026"));
             f.txtAlter->setText(QStringLiteral("\"3\"; '5' %_"));
         }, true},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.was);
        c.eingeben();
        const QString alter = f.txtAlter->text();
        const QString tarif = f.cboTarif->currentText();
        const auto vorher = antworten->shown().size();
        f.cmdReservieren_Click();
        EXPECT_EQ(zeilen(), c.gespeichert ? 1 : 0);
        EXPECT_EQ(f.txtAlter->text(), alter);
        EXPECT_EQ(f.cboTarif->currentText(), tarif);
        if (!c.gespeichert) {
            EXPECT_GT(antworten->shown().size(), vorher);
        }
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Alter_Kinder FROM tblBelegung")).toString(), "\"3\"; '5' %_");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT PreisProNacht FROM tblBelegung")).toDouble(), 55.0);
    for (const auto& m : antworten->shown()) {
        for (const char* roh : {"SQL", "syntax", "sqlite", "constraint"})
            EXPECT_FALSE(m.text.contains(QLatin1String(roh), Qt::CaseInsensitive)) << m.text.toStdString();
    }
}

// Typed counts and prices beyond their fields' limits: the save refuses them
// with the field's label and limits before anything is written (not the
// address either); what lies within is stored as typed.
TEST_F(Aufenthalt, ZahlenAusserhalbDerGrenzenWerdenAbgewiesen)
{
    frmReservierung& f = neu(QDate(2026, 8, 10), QDate(2026, 8, 14));
    BoundTextSetzen(*f.cboGastNeu, QString::number(adresse("Berg")));
    f.cboLand->setEditText(QStringLiteral("Deutschland"));
    f.cboTarif->setEditText(QStringLiteral("55,00"));
    f.fldPreis->setText(QStringLiteral("220,00"));
    auto zeilen = [&] { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")).toInt(); };
    const int adressen = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Address")).toInt();

    struct Fall {
        QWidget* feld;
        QString text;
        const char* bezeichnung;
    };
    const Fall faelle[] = {
        {f.fldAnzahlGaeste, QStringLiteral("99999999999"), "Gästezahl"},
        {f.txtAnz_Kinder, QStringLiteral("99999999999"), "davon Kinder"},
        {f.fldWaesche1, QStringLiteral("40000"), "Wäsche 1"},
        {f.fldPreis, QString(20, QLatin1Char('9')), "Gesamt"},
        {f.fldPreis, QStringLiteral("1") + QString(29, QLatin1Char('0')), "Gesamt"},
        {f.fldPreis, QStringLiteral("1e308"), "Gesamt"},
        {f.cboTarif, QStringLiteral("1e308"), "Einzelpreis"},
        // Neither takes a negative amount, not even one of less than a cent.
        {f.fldPreis, QStringLiteral("-50"), "Gesamt"},
        {f.fldPreis, QStringLiteral("-0,001"), "Gesamt"},
        {f.cboTarif, QStringLiteral("-45,00"), "Einzelpreis"},
    };
    auto setzen = [&](QWidget* feld, const QString& text) {
        if (feld == f.cboTarif)
            f.cboTarif->setEditText(text);
        else
            static_cast<QLineEdit*>(feld)->setText(text);
    };
    auto text = [&](QWidget* feld) {
        return feld == f.cboTarif ? f.cboTarif->currentText() : static_cast<QLineEdit*>(feld)->text();
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(std::string(c.bezeichnung) + " '" + c.text.toStdString() + "'");
        const QString vorher = text(c.feld);
        setzen(c.feld, c.text);
        const auto gezeigt = antworten->shown().size();
        f.cmdReservieren_Click();
        EXPECT_EQ(zeilen(), 0);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Address")).toInt(), adressen);
        ASSERT_GT(antworten->shown().size(), gezeigt);
        EXPECT_TRUE(antworten->shown().at(gezeigt).text.startsWith(
            QStringLiteral("Bitte geben Sie in das Feld '%1' ").arg(QString::fromUtf8(c.bezeichnung))))
            << antworten->shown().at(gezeigt).text.toStdString();
        EXPECT_FALSE(f.fldPreis->text().contains(QLatin1String("inf")));
        setzen(c.feld, vorher);
    }
    // A pasted unreadable price gets the field's message on leaving.
    f.fldPreis->setText(QStringLiteral("1e308"));
    EXPECT_FALSE(f.FeldVerlassen(f.fldPreis));
    EXPECT_TRUE(letzte().text.startsWith(QStringLiteral("Bitte geben Sie in das Feld 'Gesamt' ")))
        << letzte().text.toStdString();
    f.fldPreis->setText(QStringLiteral("220,00"));

    f.fldAnzahlGaeste->setText(QStringLiteral("32767"));
    f.txtAnz_Kinder->setText(QStringLiteral("32767"));   // no more children than guests
    f.fldPreis->setText(QStringLiteral("99.999.999,99"));
    f.cmdReservieren_Click();
    ASSERT_EQ(zeilen(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT AnzahlGäste FROM tblBelegung")).toInt(), 32767);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Anz_Kinder FROM tblBelegung")).toLongLong(), 32767);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Preis FROM tblBelegung")).toDouble(), 99999999.99);
}

// Pasted into the stay's amounts with Ctrl+V: a text goes in whole or not at
// all. A minus sign, a point the reader cannot place, a tab or a blank inside
// refuse the paste with one message naming the field, which keeps its text;
// a line end after the amount goes.
TEST_F(Aufenthalt, EinfuegenInBetragsfelderGanzOderGarNicht)
{
    InstallPasteRules();
    frmReservierung& f = neu(QDate(2026, 8, 10), QDate(2026, 8, 14));
    f.show();
    struct Fall {
        const char* eingefuegt;
        const char* steht;   // "": refused
    };
    const Fall faelle[] = {{"1,234.56", ""}, {"12\t50", ""}, {"1 250,00", ""}, {"-50", ""},
                           {" 1.250,00\r\n", " 1.250,00"}, {"0.125", "0.125"}};
    for (QLineEdit* feld : {f.fldPreis, f.cboTarif->lineEdit()}) {
        const QString name = feld == f.fldPreis ? QStringLiteral("Gesamt") : QStringLiteral("Einzelpreis");
        for (const Fall& c : faelle) {
            SCOPED_TRACE(name.toStdString() + " " + c.eingefuegt);
            f.cboTarif->setEditText(QStringLiteral("55,00"));
            feld->setText(QStringLiteral("220,00"));
            feld->setFocus();
            feld->selectAll();
            // A key typed into "Gesamt" sets the rate to 0: a refused paste
            // leaves the rate and the total as they were.
            const QString tarif = f.cboTarif->currentText();
            const QString preis = f.fldPreis->text();
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.eingefuegt));
            const auto vorher = antworten->shown().size();
            QTest::keyClick(feld == f.fldPreis ? static_cast<QWidget*>(f.fldPreis) : f.cboTarif, Qt::Key_V,
                            Qt::ControlModifier);
            if (*c.steht) {
                EXPECT_EQ(feld->text(), QString::fromUtf8(c.steht));
                EXPECT_EQ(antworten->shown().size(), vorher);
            } else {
                EXPECT_EQ(feld->text(), "220,00");
                EXPECT_EQ(f.cboTarif->currentText(), tarif);
                EXPECT_EQ(f.fldPreis->text(), preis);
                ASSERT_EQ(antworten->shown().size(), vorher + 1);
                EXPECT_TRUE(letzte().text.startsWith(QStringLiteral("Das Feld '%1' ").arg(name)))
                    << letzte().text.toStdString();
            }
        }
    }
}

// A '+' or '-' typed into a date moves it by a day and sets the price: in a
// paste they are refused before any key goes in, so the dates and the price
// stay as they were.
TEST_F(Aufenthalt, EinfuegenInDatumVerschiebtNichts)
{
    InstallPasteRules();
    frmReservierung& f = neu(QDate(2026, 8, 10), QDate(2026, 8, 14));
    f.show();
    f.cboTarif->setEditText(QStringLiteral("55,00"));
    f.fldPreis->setText(QStringLiteral("220,00"));
    for (const char* eingefuegt : {"+", "-", "1+"}) {
        for (QLineEdit* feld : {f.fldVon, f.fldBis}) {
            SCOPED_TRACE(std::string(eingefuegt) + " " + feld->objectName().toStdString());
            const QString datum = feld->text();
            feld->setFocus();
            feld->setCursorPosition(int(datum.size()));
            QGuiApplication::clipboard()->setText(QString::fromUtf8(eingefuegt));
            const auto vorher = antworten->shown().size();
            QTest::keyClick(feld, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(feld->text(), datum);
            EXPECT_EQ(f.fldPreis->text(), "220,00");
            EXPECT_EQ(f.cboTarif->currentText(), "55,00");
            EXPECT_EQ(antworten->shown().size(), vorher + 1);
        }
    }
}

// Cancelling never checks a field: the focus going to "Abbrechen" leaves an
// unreadable total unchecked, and the window closes without saving.
TEST_F(Aufenthalt, AbbrechenPrueftKeinFeld)
{
    frmReservierung& f = neu(QDate(2026, 8, 10), QDate(2026, 8, 14));
    f.show();
    f.activateWindow();
    QApplication::processEvents();
    f.fldPreis->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(f.fldPreis->hasFocus());
    f.fldPreis->setText(QStringLiteral("1e308"));
    QPushButton* abbrechen = f.cmdAbbrechen[0]->isVisible() ? f.cmdAbbrechen[0] : f.cmdAbbrechen[1];
    const auto vorher = antworten->shown().size();
    abbrechen->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(antworten->shown().size(), vorher) << letzte().text.toStdString();
    EXPECT_TRUE(abbrechen->hasFocus());
    // Leaving for any other control still checks it.
    f.fldPreis->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    f.fldBis->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_GT(antworten->shown().size(), vorher);
    EXPECT_TRUE(letzte().text.startsWith(QStringLiteral("Bitte geben Sie in das Feld 'Gesamt' ")))
        << letzte().text.toStdString();
}
