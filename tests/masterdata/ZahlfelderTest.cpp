// The tricky typed numbers through every plain reader of a typed field: each
// reads them as the one number reader does ("12.50" is 12,50 everywhere,
// "0.125" is 0,125), within its field's limits, a sign only where the field
// takes one; and the number fields' key filter lets through what the reader
// reads.
#include "invoices/Abrechnendaten.h"
#include "invoices/Postenerfassung.h"
#include "invoices/Rabattlisten.h"
#include "invoices/Zahlungsdaten.h"
#include "invoices/Zusatzpostenwerte.h"
#include "masterdata/Zahleingabe.h"
#include "masterdata/Artikel.h"
#include "masterdata/Zahltasten.h"
#include "platform/PasteRules.h"
#include "platform/db/SqlFunctions.h"
#include "reservation/Aufenthalt.h"
#include "settings/Zimmerdaten.h"
#include "tests/support/ScriptedAnswerer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace kv;

namespace {

using Leser = std::function<std::optional<double>(const QString&)>;

// The texts, in this order, for every reader below.
const QString kTexte[] = {QStringLiteral("12.50"), QStringLiteral("12.5"),   QStringLiteral("1.250,00"),
                          QStringLiteral("5,"),    QStringLiteral("1e3"),    QStringLiteral("-3"),
                          QStringLiteral("-0"),    QStringLiteral("0.125"),  QStringLiteral("-0.250")};
constexpr std::size_t kAnzahl = std::size(kTexte);
using Erwartet = std::array<std::optional<double>, kAnzahl>;

const std::nullopt_t nein = std::nullopt;

} // namespace

TEST(Zahlfelder, JederLeserLiestDieKniffligenTexteGleich)
{
    const Erwartet betrag{12.5, 12.5, 1250, nein, nein, -3, 0, 0.125, -0.25};
    const Erwartet ohneVorzeichen{12.5, 12.5, 1250, nein, nein, nein, 0, 0.125, nein};
    // Rounded to the cent by the reader (the extra charges: shown so as the
    // box is left, and read again).
    const Erwartet aufCent{12.5, 12.5, 1250, nein, nein, -3, 0, 0.13, -0.25};
    const Erwartet prozent{12.5, 12.5, nein, nein, nein, nein, 0, 0.125, nein};
    const Erwartet druckanzahl{nein, nein, 1250, nein, nein, nein, 1, nein, nein};  // 0 prints once
    const Erwartet ausdrucke{nein, nein, nein, nein, nein, nein, nein, nein, nein};  // 1 .. 99

    auto text = [](const std::optional<QString>& t) -> std::optional<double> {
        if (!t)
            return std::nullopt;
        return ZahlAusEingabe(*t);
    };
    struct Fall {
        const char* feld;
        Leser lesen;
        Erwartet erwartet;
    };
    const Fall faelle[] = {
        {"Reservierung: Einzelpreis, Gesamt", [](const QString& t) { return BetragLesen(t); }, ohneVorzeichen},
        {"Zahlung: Betrag", [](const QString& t) { return zahlungen::BetragLesen(t); }, betrag},
        {"Abrechnen: Betrag", [](const QString& t) { return AbrechnenBetragLesen(t); }, aufCent},
        {"Rechnungsposten: Menge", [](const QString& t) { return PostenmengeLesen(t); }, ohneVorzeichen},
        {"Rechnungsposten: Einzelpreis", [](const QString& t) { return PostenpreisLesen(t); }, betrag},
        {"Zusatzposten: Betrag (wie gespeichert)", [&](const QString& t) { return text(BetragNachVerlassen(t)); },
         aufCent},
        {"Zusatzposten: Anzahl der Ausdrucke",
         [](const QString& t) -> std::optional<double> {
             const auto n = DruckanzahlAusText(t);
             return n ? std::optional<double>(*n) : std::nullopt;
         },
         druckanzahl},
        {"Rechnung: Rabattliste", [](const QString& t) { return RabattBetragAusText(t); }, ohneVorzeichen},
        {"Stammdaten: MwSt-Satz", [](const QString& t) { return ZahlLesen(t, MwStSatzfeld()); }, prozent},
        {"Einstellungen: Anz. Ausdrucke",
         [](const QString& t) { return ZahlLesen(t, Ganzzahlfeld(QStringLiteral("Anz. Ausdrucke"), 1, 99)); },
         ausdrucke},
    };
    for (const Fall& f : faelle)
        for (std::size_t i = 0; i < kAnzahl; ++i) {
            SCOPED_TRACE(std::string(f.feld) + " '" + kTexte[i].toStdString() + "'");
            const std::optional<double> z = f.lesen(kTexte[i]);
            EXPECT_EQ(z, f.erwartet[i]);
            // "-0" is 0, never a negative zero shown as "-0,00".
            if (z && *z == 0) {
                EXPECT_FALSE(std::signbit(*z));
            }
        }
    // What the extra charges' box then shows.
    EXPECT_EQ(BetragNachVerlassen(QStringLiteral("12.50")), QStringLiteral("12,50"));
    EXPECT_EQ(BetragNachVerlassen(QStringLiteral("-0")), QStringLiteral("0,00"));
}

// The one key filter of the number fields, key by key into a text box and a
// list box: what the reader reads stands as typed; a key after which no
// number can follow is dropped, wherever the cursor or selection is.
TEST(Zahlfelder, TastenfilterLaesstDurchWasDerLeserLiest)
{
    QLineEdit box;
    QComboBox liste;
    liste.setEditable(true);
    Zahltasten(&box, Betragsfeld(QStringLiteral("Betrag"), Vorzeichen::Mit));
    Zahltasten(&liste, Betragsfeld(QStringLiteral("Betrag"), Vorzeichen::Mit));
    struct Fall {
        const char* vorher;
        int von, laenge;   // cursor (laenge 0) or selection
        const char* getippt;
        const char* steht;
    };
    const Fall faelle[] = {
        {"", 0, 0, "12.50", "12.50"},
        {"", 0, 0, "1.250,00", "1.250,00"},
        {"", 0, 0, "-7,5", "-7,5"},
        {"", 0, 0, ",5", ",5"},
        {"", 0, 0, "1,2,3", "1,23"},      // a second comma
        {"", 0, 0, "1,5.0", "1,50"},      // a point after the decimal comma
        {"", 0, 0, "12a%e3", "123"},      // letters, percent, exponent
        {"", 0, 0, "5-", "5"},            // a sign behind the number
        {"1250", 2, 0, ".", "12.50"},     // inserted between digits
        {"155,25", 0, 6, "100.50", "100.50"},  // typed over the whole text
        {"12,50", 2, 3, ".5", "12.5"},    // the comma part replaced
    };
    for (QWidget* feld : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&liste)}) {
        QLineEdit* e = feld == &box ? &box : liste.lineEdit();
        for (const Fall& c : faelle) {
            SCOPED_TRACE(std::string(feld == &box ? "Feld " : "Liste ") + c.vorher + " + " + c.getippt);
            e->setText(QString::fromUtf8(c.vorher));
            if (c.laenge > 0)
                e->setSelection(c.von, c.laenge);
            else
                e->setCursorPosition(c.von);
            QTest::keyClicks(feld, QString::fromUtf8(c.getippt));
            EXPECT_EQ(e->text(), QString::fromUtf8(c.steht));
        }
        // Editing keys and shortcuts pass: Backspace, and Ctrl+A selecting all.
        e->setText(QStringLiteral("12,5"));
        QTest::keyClick(feld, Qt::Key_Backspace);
        EXPECT_EQ(e->text(), "12,");
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(e->selectedText(), "12,");
    }
}

TEST(Zahlfelder, MeldungNenntDasFeldUndSeineGrenzen)
{
    EXPECT_EQ(ZahlfeldMeldung(MwStSatzfeld()), "Bitte geben Sie in das Feld 'MwSt-Satz' eine Zahl von 0 bis 100 ein.");
    EXPECT_EQ(ZahlfeldMeldung(Ganzzahlfeld(QStringLiteral("Anz. Ausdrucke"), 1, 99)),
              "Bitte geben Sie in das Feld 'Anz. Ausdrucke' eine ganze Zahl von 1 bis 99 ein.");
    EXPECT_EQ(ZahlfeldMeldung(Postenbetragsfeld(QStringLiteral(" Telefon "))),
              "Bitte geben Sie in das Feld 'Telefon' eine Zahl von -99.999.999,99 bis 99.999.999,99 ein.");
    EXPECT_EQ(ZahlfeldMeldung(Gesamtpreisfeld()),
              "Bitte geben Sie in das Feld 'Gesamt' eine Zahl von 0 bis 99.999.999,99 ein.");
    // A refused text in a plain function's road: the field and its message.
    try {
        ZahlOderFehler(QStringLiteral("150"), Prozentfeld(QStringLiteral("Anzahlung in Prozent")));
        ADD_FAILURE() << "150 % genommen";
    } catch (const Eingabefehler& e) {
        EXPECT_EQ(e.Feld.Bezeichnung, "Anzahlung in Prozent");
        EXPECT_EQ(e.Meldung, "Bitte geben Sie in das Feld 'Anzahlung in Prozent' eine Zahl von 0 bis 100 ein.");
    }
    EXPECT_EQ(Feldtext(12.5, MwStSatzfeld()), "12,5");
    EXPECT_EQ(Feldtext(7, Ganzzahlfeld(QStringLiteral("Tage"), 0, 9)), "7");
}

// Every typed amount field of the program: a negative value only where the
// field's typed keys hold the minus sign (a payment, the rest to pay, an
// item's price, an extra charge); everywhere else 0 is the least, the key
// "-" is dropped, and "-50" read, or pasted into the field, is refused with
// a message naming the field, the field keeping what it held.
TEST(Zahlfelder, VorzeichenNurWoDasFeldEinesNimmt)
{
    InstallPasteRules();
    ScriptedAnswerer antworten([](const QString& was) { ADD_FAILURE() << was.toStdString(); });
    struct Fall {
        const char* wo;
        Zahlfeld feld;
        bool vorzeichen;
    };
    const Fall faelle[] = {
        {"Reservierung: Einzelpreis", Einzelpreisfeld(), false},
        {"Reservierung: Gesamt", Gesamtpreisfeld(), false},
        {"Artikel: Preis", Artikelpreisfeld(), false},
        {"Einstellungen: Zimmerpreis", Zimmerpreisfeld(), false},
        {"Rechnungsposten: Menge", Mengenfeld(), false},
        {"Rechnung: Rabatt", Rabattfeld(), false},
        {"Stammdaten: MwSt-Satz", MwStSatzfeld(), false},
        {"Rechnungsposten: Einzelpreis", Postenpreisfeld(), true},
        {"Zahlung: Betrag", zahlungen::Zahlungsbetragsfeld(), true},
        {"Abrechnen: Betrag", AbrechnenBetragsfeld(), true},
        {"Zusatzposten: Telefon", Postenbetragsfeld(QStringLiteral("Telefon")), true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wo);
        EXPECT_EQ(f.feld.Vorzeichen(), f.vorzeichen);
        EXPECT_EQ(ZahlLesen(QStringLiteral("-50"), f.feld).has_value(), f.vorzeichen);
        // Not even what rounds to 0 cents.
        EXPECT_EQ(ZahlLesen(QStringLiteral("-0,001"), f.feld).has_value(), f.vorzeichen);
        EXPECT_EQ(ZahlLesen(QStringLiteral("0"), f.feld), 0.0);
        EXPECT_TRUE(ZahlfeldMeldung(f.feld).contains(f.vorzeichen ? QStringLiteral("von -") : QStringLiteral("von 0 ")))
            << ZahlfeldMeldung(f.feld).toStdString();

        QLineEdit box;
        Zahltasten(&box, f.feld);
        QTest::keyClicks(&box, QStringLiteral("-50"));
        EXPECT_EQ(box.text(), f.vorzeichen ? QStringLiteral("-50") : QStringLiteral("50"));

        // Pasted: in whole where the field takes the sign, else nothing and
        // one message naming the field.
        box.setText(QStringLiteral("12"));
        box.selectAll();
        const auto vorher = antworten.shown().size();
        EXPECT_EQ(PasteAsTyping(box, QStringLiteral("-50")), f.vorzeichen);
        EXPECT_EQ(box.text(), f.vorzeichen ? QStringLiteral("-50") : QStringLiteral("12"));
        ASSERT_EQ(antworten.shown().size(), vorher + (f.vorzeichen ? 0 : 1));
        if (!f.vorzeichen) {
            EXPECT_TRUE(antworten.shown().constLast().text.contains(QStringLiteral("'%1'").arg(f.feld.Bezeichnung)))
                << antworten.shown().constLast().text.toStdString();
        }
    }
}

// "0.125" is 0,125: a point after a whole part of zeros only is the decimal
// point, in the typed fields' reader, in val_de and in the SQL function.
TEST(Zahlfelder, PunktNachNullIstDasKomma)
{
    struct Fall {
        const char* text;
        double wert;
    };
    const Fall faelle[] = {{"0.125", 0.125},     {"0.500", 0.5},    {"-0.250", -0.25}, {"00.125", 0.125},
                           {"+0.125", 0.125},    {".125", 0.125},   {"1.250", 1250},   {"10.500", 10500},
                           {"01.250", 1250},     {"0.125,5", 0.125}, {"1.250.000", 1250000}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const QString text = QString::fromUtf8(f.text);
        EXPECT_DOUBLE_EQ(db::valDe(text), f.wert);
        if (text != QLatin1String("0.125,5")) {
            EXPECT_EQ(ZahlAusEingabe(text), f.wert);
        }
    }
    // The field's own decimals then apply, as for "0,125".
    EXPECT_EQ(Feldtext(*ZahlLesen(QStringLiteral("0.125"), Gesamtpreisfeld()), Gesamtpreisfeld()), "0,13");
    EXPECT_FALSE(ZahlLesen(QStringLiteral("0.125"), Anzahlfeld16(QStringLiteral("Gästezahl"))));
}
