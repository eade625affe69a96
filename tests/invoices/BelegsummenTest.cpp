// The totals of a document body under each kind of discount, to the cent.
#include "invoices/Belegsummen.h"

#include "platform/db/Database.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

struct Fall {
    const char* name;
    std::vector<Summenzeile> zeilen;
    Rabattangabe rabatt;
    // expected: subtotal, net, per group (base, VAT), VAT total, total
    double zwischen, netto;
    std::vector<std::pair<double, double>> gruppen;
    double mwst, gesamt;
};

void erwarteCent(double ist, double soll, const char* was, const char* fall)
{
    EXPECT_EQ(db::money::cents(ist), db::money::cents(soll)) << fall << ": " << was << " " << ist;
}

TEST(Belegsummen, TableOfTotals)
{
    const Rabattangabe keiner;
    const Rabattangabe zehnProzent{QStringLiteral("Prozent"), QStringLiteral("Rabatt"), 10};
    const std::vector<Fall> faelle = {
        {"one rate", {{116.00, 16}}, keiner, 116.00, 100.00, {{100.00, 16.00}}, 16.00, 116.00},
        // VAT per rate from the rate's gross sum, not per line: 100 lines of
        // 0,10 would give 100 x 0,02 = 2,00 VAT.
        {"many small lines", std::vector<Summenzeile>(100, {0.10, 19}), keiner, 10.00, 8.40, {{8.40, 1.60}}, 1.60,
         10.00},
        {"two rates", {{10.00, 19}, {10.03, 7}}, keiner, 20.03, 17.77, {{8.40, 1.60}, {9.37, 0.66}}, 2.26, 20.03},
        {"credit item", {{100.00, 19}, {-20.00, 19}}, keiner, 80.00, 67.23, {{67.23, 12.77}}, 12.77, 80.00},
        {"percentage", {{189.00, 19}, {24.00, 7}}, zehnProzent, 213.00, 181.25, {{142.94, 27.16}, {20.18, 1.41}},
         28.57, 191.69},
        {"percentage one rate", {{116.00, 16}}, zehnProzent, 116.00, 100.00, {{90.00, 14.40}}, 14.40, 104.40},
        {"amount", {{116.00, 16}}, {QStringLiteral("Betrag"), QStringLiteral("Nachlass"), 10}, 116.00, 100.00,
         {{90.00, 14.40}}, 14.40, 104.40},
        // Discounts over mixed rates, by hand: the rates' exact nets
        // 121,0084 + 26,6355 = 147,6439 -> 147,64; -14,76; 132,88. Reduced
        // VAT 20,6924 + 1,6780 = 22,3704 -> 22,37; total 155,25.
        {"percentage mixed rates", {{144.00, 19}, {28.50, 7}}, zehnProzent, 172.50, 147.64,
         {{108.91, 20.69}, {23.97, 1.68}}, 22.37, 155.25},
        // nets 403,3613 + 133,1776 = 536,5389 -> 536,54; -20,00; 516,54;
        // p = 3,7276 %: VAT 73,7819 + 8,9749 = 82,7568 -> 82,76; 599,30.
        // Rounded alone the VAT lines would be 73,78 + 8,97 = 82,75: the
        // missing cent goes to 8,9749, whose rounding lost the most.
        {"amount mixed rates", {{480.00, 19}, {142.50, 7}},
         {QStringLiteral("Betrag"), QStringLiteral("Nachlass"), 20}, 622.50, 536.54, {{388.33, 73.78}, {128.21, 8.98}},
         82.76, 599.30},
        // reduced VAT 0,1437 + 0,26495 = 0,4087 -> 0,41; the lines 0,14 and
        // 0,26 would miss it, so the 7 % line takes the cent; 4,55 + 0,41
        {"VAT lines balanced", {{1.00, 19}, {4.50, 7}}, zehnProzent, 5.50, 5.05, {{0.76, 0.14}, {3.79, 0.27}}, 0.41,
         4.96},
        // exact reduced bases 44,3925 + 73,1181 = 117,5106, but the net after
        // the discount is 123,70 - 6,18 = 117,52: the cent goes to 44,3925,
        // the larger remainder. VAT 3,1075 + 13,8924 = 17,00; 134,52
        {"bases by largest remainder", {{50.00, 7}, {91.59, 19}},
         {QStringLiteral("Prozent"), QStringLiteral("Rabatt"), 5}, 141.59, 123.70, {{44.40, 3.11}, {73.12, 13.89}},
         17.00, 134.52},
        // a line without amount forms its group; the rounding rest goes to
        // the last rate with an amount
        {"zero line last", {{189.00, 19}, {24.00, 7}, {0, 0}}, zehnProzent, 213.00, 181.25,
         {{142.94, 27.16}, {20.18, 1.41}, {0, 0}}, 28.57, 191.69},
        {"unknown kind", {{116.00, 16}}, {QStringLiteral("Sonstig"), QStringLiteral("Rabatt"), 10}, 116.00, 100.00,
         {{100.00, 16.00}}, 16.00, 116.00},
        {"no lines", {}, zehnProzent, 0, 0, {}, 0, 0},
    };
    for (const Fall& f : faelle) {
        const Belegsummen s = SummenRechnen(f.zeilen, f.rabatt);
        erwarteCent(s.Zwischensumme, f.zwischen, "Zwischensumme", f.name);
        erwarteCent(s.Netto, f.netto, "Netto", f.name);
        ASSERT_EQ(s.Gruppen.size(), f.gruppen.size()) << f.name;
        qint64 basen = 0, steuern = 0;
        for (std::size_t j = 0; j < f.gruppen.size(); ++j) {
            erwarteCent(s.Gruppen[j].Netto, f.gruppen[j].first, "Basis", f.name);
            erwarteCent(s.Gruppen[j].MwSt, f.gruppen[j].second, "MwSt", f.name);
            basen += db::money::cents(s.Gruppen[j].Netto);
            steuern += db::money::cents(s.Gruppen[j].MwSt);
        }
        erwarteCent(s.MwStGesamt, f.mwst, "MwSt Gesamt", f.name);
        erwarteCent(s.Gesamt, f.gesamt, "Gesamt", f.name);
        // what is printed adds up
        EXPECT_EQ(basen, db::money::cents(s.NettoNachRabatt)) << f.name;
        EXPECT_EQ(steuern, db::money::cents(s.MwStGesamt)) << f.name;
        EXPECT_EQ(db::money::cents(s.NettoNachRabatt) + db::money::cents(s.MwStGesamt), db::money::cents(s.Gesamt)) << f.name;
        EXPECT_EQ(db::money::cents(s.Zwischensumme) + db::money::cents(s.RabattBrutto), db::money::cents(s.Gesamt)) << f.name;
    }
}

TEST(Belegsummen, DiscountFigures)
{
    const Belegsummen p = SummenRechnen({{189.00, 19}, {24.00, 7}},
                                        {QStringLiteral("Prozent"), QStringLiteral("Rabatt"), 10});
    EXPECT_EQ(p.Art, Rabattart::Prozent);
    EXPECT_EQ(db::money::cents(p.RabattNetto), -1813);
    EXPECT_EQ(db::money::cents(p.NettoNachRabatt), 16312);
    EXPECT_EQ(db::money::cents(p.RabattBrutto), -2131);

    const Belegsummen b = SummenRechnen({{116.00, 16}}, {QStringLiteral("Betrag"), QStringLiteral("Nachlass"), 10});
    EXPECT_EQ(b.Art, Rabattart::Betrag);
    EXPECT_DOUBLE_EQ(b.Prozent, 10);
    EXPECT_EQ(db::money::cents(b.RabattNetto), -1000);
    EXPECT_EQ(db::money::cents(b.RabattBrutto), -1160);

    const Belegsummen s = SummenRechnen({{116.00, 16}}, {QStringLiteral("Prozent"), QStringLiteral("Skonto"), 2});
    EXPECT_EQ(s.Art, Rabattart::Skonto);
    EXPECT_EQ(db::money::cents(s.Skonto), -232);
    EXPECT_EQ(db::money::cents(s.GesamtInclSkonto), 11368);
    EXPECT_EQ(db::money::cents(s.Gesamt), 11600);
    EXPECT_EQ(db::money::cents(s.MwStGesamt), 1600);
}

TEST(Belegsummen, WhichDiscount)
{
    struct {
        const char* art;
        const char* text;
        double wert;
        Rabattart soll;
    } const faelle[] = {
        {"Prozent", "Rabatt", 10, Rabattart::Prozent},
        {"Prozent", "skonto", 2, Rabattart::Prozent},   // only the exact label is the Skonto
        {"Prozent", "SKONTO", 2, Rabattart::Prozent},
        {"Prozent", "Skonto", 2, Rabattart::Skonto},
        {"Betrag", "Skonto", 5, Rabattart::Betrag},
        {"Betrag", "Nachlass", 0.004, Rabattart::Keiner}, // below half a cent is no discount
        {"Betrag", "Nachlass", -5, Rabattart::Betrag},
        {"", "Rabatt", 10, Rabattart::Keiner},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(RabattartVon({QString::fromUtf8(f.art), QString::fromUtf8(f.text), f.wert}), f.soll)
            << f.art << " " << f.text << " " << f.wert;
}

} // namespace
} // namespace kv
