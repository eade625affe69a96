// The tricky typed numbers through every plain reader of a typed field: each
// reads them as the one number reader does ("12.50" is 12,50 everywhere),
// within its field's limits.
#include "invoices/Abrechnendaten.h"
#include "invoices/Postenerfassung.h"
#include "invoices/Zahlungsdaten.h"
#include "invoices/Zusatzpostenwerte.h"
#include "masterdata/Zahleingabe.h"
#include "reservation/Aufenthalt.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kv;

namespace {

using Leser = std::function<std::optional<double>(const QString&)>;

// The texts, in this order, for every reader below.
const QString kTexte[] = {QStringLiteral("12.50"), QStringLiteral("12.5"), QStringLiteral("1.250,00"),
                          QStringLiteral("5,"),    QStringLiteral("1e3"),  QStringLiteral("-3"),
                          QStringLiteral("-0")};
constexpr std::size_t kAnzahl = std::size(kTexte);
using Erwartet = std::array<std::optional<double>, kAnzahl>;

const std::nullopt_t nein = std::nullopt;

} // namespace

TEST(Zahlfelder, JederLeserLiestDieKniffligenTexteGleich)
{
    const Erwartet betrag{12.5, 12.5, 1250, nein, nein, -3, 0};
    const Erwartet prozent{12.5, 12.5, nein, nein, nein, nein, 0};
    const Erwartet druckanzahl{nein, nein, 1250, nein, nein, nein, 1};  // 0 prints once
    const Erwartet ausdrucke{nein, nein, nein, nein, nein, nein, nein};  // 1 .. 99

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
        {"Reservierung: Einzelpreis, Gesamt", [](const QString& t) { return BetragLesen(t); }, betrag},
        {"Zahlung: Betrag", [](const QString& t) { return zahlungen::BetragLesen(t); }, betrag},
        {"Abrechnen: Betrag", [](const QString& t) { return AbrechnenBetragLesen(t); }, betrag},
        {"Rechnungsposten: Menge, Einzelpreis", [](const QString& t) { return PostenzahlLesen(t); }, betrag},
        {"Zusatzposten: Betrag (wie gespeichert)", [&](const QString& t) { return text(BetragNachVerlassen(t)); },
         betrag},
        {"Zusatzposten: Anzahl der Ausdrucke",
         [](const QString& t) -> std::optional<double> {
             const auto n = DruckanzahlAusText(t);
             return n ? std::optional<double>(*n) : std::nullopt;
         },
         druckanzahl},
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

TEST(Zahlfelder, MeldungNenntDasFeldUndSeineGrenzen)
{
    EXPECT_EQ(ZahlfeldMeldung(MwStSatzfeld()), "Bitte geben Sie in das Feld 'MwSt-Satz' eine Zahl von 0 bis 100 ein.");
    EXPECT_EQ(ZahlfeldMeldung(Ganzzahlfeld(QStringLiteral("Anz. Ausdrucke"), 1, 99)),
              "Bitte geben Sie in das Feld 'Anz. Ausdrucke' eine ganze Zahl von 1 bis 99 ein.");
    EXPECT_EQ(ZahlfeldMeldung(Postenbetragsfeld(QStringLiteral(" Telefon "))),
              "Bitte geben Sie in das Feld 'Telefon' eine Zahl von -99.999.999,99 bis 99.999.999,99 ein.");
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
