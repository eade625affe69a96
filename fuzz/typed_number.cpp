// The reading of typed numbers on any text: never a crash; an accepted text
// is all number (digits, separators, a leading sign, blanks around it) and
// reads as the SQL function val_de reads it (which reads the bytes as
// stored, with the same result as on the text); what the reader with a field's
// limits accepts lies within them (a count whole, an amount to the cent), and
// what the field then shows reads back as the same value, and a field
// without a sign takes no negative number; every beginning of an accepted
// text passes the number fields' key filter (of a field without a sign when
// no minus leads it); a point after a whole part of zeros only is the
// decimal point ("0.125" reads as "0,125").
#include "fuzz/FuzzCheck.h"
#include "masterdata/Zahleingabe.h"
#include "platform/db/Database.h"
#include "platform/db/SqlFunctions.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = kv::fuzz::utf8Text(data, size);
    // The SQL function reads the stored bytes as the text's reader reads
    // the text: the same number, bit for bit.
    {
        const double a = kv::db::valDe(text);
        const double b = kv::db::valDeUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
        KV_FUZZ_CHECK(a == b || (std::isnan(a) && std::isnan(b)), text);
    }
    static const kv::Zahlfeld felder[] = {kv::Betragsfeld(QStringLiteral("Betrag"), kv::Vorzeichen::Mit),
                                          kv::Betragsfeld(QStringLiteral("Preis"), kv::Vorzeichen::Ohne),
                                          kv::Anzahlfeld16(QStringLiteral("Gäste")),
                                          kv::Anzahlfeld32(QStringLiteral("Kinder")),
                                          kv::Prozentfeld(QStringLiteral("Anzahlung in Prozent")),
                                          kv::Ganzzahlfeld(QStringLiteral("Anz. Ausdrucke"), 1, 99)};
    for (const kv::Zahlfeld& f : felder) {
        const std::optional<double> w = kv::ZahlLesen(text, f);
        if (!w)
            continue;
        KV_FUZZ_CHECK(std::isfinite(*w), text);
        KV_FUZZ_CHECK(f.Vorzeichen() || *w >= 0, text);
        if (f.Ganzzahl) {
            KV_FUZZ_CHECK(*w >= f.Kleinste && *w <= f.Groesste && *w == std::trunc(*w), text);
            KV_FUZZ_CHECK(qint64(*w) >= 0 && qint64(*w) <= qint64(f.Groesste), text);
        } else {
            KV_FUZZ_CHECK(std::fabs(kv::db::money::round2(*w)) <= kv::kHoechstbetrag, text);
        }
        // What a field shows for the value stored reads back as that value.
        const QString gezeigt = kv::Feldtext(*w, f);
        const std::optional<double> zurueck = kv::ZahlLesen(gezeigt, f);
        KV_FUZZ_CHECK(zurueck.has_value(), text);
        if (f.Ganzzahl)
            KV_FUZZ_CHECK(*zurueck == *w, text);
        else
            KV_FUZZ_CHECK(kv::db::money::cents(*zurueck) == kv::db::money::cents(*w), text);
    }
    const std::optional<double> z = kv::ZahlAusEingabe(text);
    // What the number fields' key filter lets through: typed key by key, a
    // text the reader reads loses no key on the way.
    if (z)
        for (qsizetype n = 0; n <= text.size(); ++n) {
            KV_FUZZ_CHECK(kv::ZahlAnfang(text.left(n), true), text);
            if (!text.trimmed().startsWith(u'-'))
                KV_FUZZ_CHECK(kv::ZahlAnfang(text.left(n), false), text);
        }
    if (!z)
        return 0;
    const QString kern = text.trimmed();
    for (qsizetype i = 0; i < kern.size(); ++i) {
        const QChar c = kern.at(i);
        const bool zeichen = (c >= u'0' && c <= u'9') || c == u',' || c == u'.' || (i == 0 && (c == u'-' || c == u'+'));
        KV_FUZZ_CHECK(zeichen, text);
    }
    KV_FUZZ_CHECK(!std::isnan(*z), text);
    KV_FUZZ_CHECK(*z == kv::db::valDe(kern), text);
    // One point after zeros only: the decimal point, as a comma would be.
    const qsizetype punkt = kern.indexOf(u'.');
    if (punkt >= 0 && !kern.contains(u',') && kern.count(u'.') == 1) {
        QString ganz = kern.left(punkt);
        if (!ganz.isEmpty() && (ganz.at(0) == u'-' || ganz.at(0) == u'+'))
            ganz.remove(0, 1);
        if (ganz.count(u'0') == ganz.size()) {
            QString komma = kern;
            komma[punkt] = u',';
            KV_FUZZ_CHECK(kv::ZahlAusEingabe(komma) == z, text);
        }
    }
    return 0;
}
