// The reservation list's filter statement: 28 typed texts, the quick-filter
// word, its day or customer number and the display range, separated by
// line feeds. Never a crash; the statement holds one placeholder per bound
// value and no typed text except words the statement is made of anyway; a
// typed text as pattern finds itself; every text the pattern finds (the
// typed text in other letter cases, with the Kelvin sign for k and the long
// s for s, with more after it) lies in the index stretch the query reads it
// from.
#include "fuzz/FuzzCheck.h"
#include "lists/Filterabfrage.h"
#include "platform/db/SqlFunctions.h"

namespace {

// Every fixed piece the builder may write, its parts' included, from inputs
// of every kind (1,536 filters, each built once). Built by LLVMFuzzerInitialize before the first
// input: in the time of the first input that needs it, it ran into
// libFuzzer's timeout under the sanitizers.
QString vokabularBauen()
{
    QString alle;
    const QStringList arten = {QString(), QStringLiteral("n"), QStringLiteral("j"), QStringLiteral("<01.01.25"),
                               QStringLiteral(">01.01.25"), QStringLiteral("01.01.25"), QStringLiteral("abc"),
                               QStringLiteral("12")};
    for (const QString& wort : {QStringLiteral("Alle"), QStringLiteral("AlleMitChecked"), QStringLiteral("Anreise"),
                                QStringLiteral("Abreise"), QStringLiteral("Kundennummer"), QStringLiteral("Offene")})
        for (const QString& t : arten) {
            kv::Filterangaben a;
            a.Texte = QStringList(28, t);
            a.Wort = wort;
            a.Datum = t;
            a.Anzeige = 3;
            for (int spalte = 0; spalte <= 31; ++spalte) {
                a.Spalte = spalte;
                const kv::Listenabfrage q = kv::FilterAbfrageBauen(a, QDate(2025, 3, 10));
                alle += q.Bedingung + u'\n' + q.Ordnung + u'\n';
                for (const kv::Listenabfrage& t : q.Teile)
                    alle += t.Bedingung + u'\n' + t.Ordnung + u'\n';
            }
        }
    return alle;
}

QString& vokabular()
{
    static QString v;
    return v;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vokabular() = vokabularBauen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList teile = kv::fuzz::utf8Text(data, size).split(u'\n');
    kv::Filterangaben a;
    a.Texte = teile.mid(0, 28);
    a.Wort = teile.value(28, QStringLiteral("Alle"));
    a.Datum = teile.value(29);
    a.Anzeige = teile.value(30).toInt() % 40;
    a.Spalte = teile.value(31).toInt() % 40;
    const kv::Listenabfrage q = kv::FilterAbfrageBauen(a, QDate(2025, 3, 10));
    KV_FUZZ_CHECK(q.Bedingung.count(u'?') == q.Werte.size(), q.Bedingung);
    QString anweisung = q.Bedingung + u'\n' + q.Ordnung;
    for (const kv::Listenabfrage& t : q.Teile) {
        KV_FUZZ_CHECK(t.Bedingung.count(u'?') == t.Werte.size(), t.Bedingung);
        anweisung += u'\n' + t.Bedingung + u'\n' + t.Ordnung;
    }
    for (const QString& t : teile.mid(0, 30)) {
        const QString s = t.trimmed();
        if (s.size() >= 4 && anweisung.contains(s))
            KV_FUZZ_CHECK(vokabular().contains(s), s);
        if (!s.contains(u'%'))
            KV_FUZZ_CHECK(kv::db::likeMatch(s + QStringLiteral("Meier"), kv::Praefixmuster(s), u'\\'), s);
        const auto bereich = kv::Anfangsbereich(t);
        if (!bereich)
            continue;
        const QString muster = kv::Praefixmuster(t);
        // Every k as the Kelvin sign and every s as the long s, which the
        // pattern finds as well.
        QString zeichen = t;
        for (QChar& c : zeichen) {
            if (c.toLower() == u'k')
                c = QChar(0x212A);
            else if (c.toLower() == u's')
                c = QChar(0x17F);
        }
        for (const QString& fall : {t, t.toUpper(), t.toLower(), t.toCaseFolded(), zeichen})
            for (const QString& weiter : {QString(), QStringLiteral("Meier"), QStringLiteral("\u0308x"),
                                          QStringLiteral("-a"), QStringLiteral(" "), QStringLiteral("0")}) {
                const QString wert = fall + weiter;
                if (!kv::db::likeMatch(wert, muster, u'\\'))
                    continue;
                KV_FUZZ_CHECK(kv::db::compareGerman(bereich->first, wert) <= 0, wert);
                KV_FUZZ_CHECK(bereich->second.isEmpty() || kv::db::compareGerman(wert, bereich->second) < 0, wert);
            }
    }
    return 0;
}
