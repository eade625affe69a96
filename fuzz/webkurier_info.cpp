// The description of an information page on any text: stored and read back
// unchanged; on the page only the elements b, i, u, em, strong and br appear,
// without attributes, every element opened is closed.
#include "fuzz/FuzzCheck.h"
#include "webkurier/Infoseite.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = kv::fuzz::utf8Text(data, size);
    const QString gespeichert = kv::InfotextSpeicherform(text);
    const QString html = kv::InfotextHtml(gespeichert);
    static const QRegularExpression element(QStringLiteral("<[^>]*>"));
    static const QRegularExpression erlaubt(QStringLiteral("^</?(b|i|u|em|strong)>$|^<br>$"));
    int tiefe = 0;
    QRegularExpressionMatchIterator it = element.globalMatch(html);
    while (it.hasNext()) {
        const QString e = it.next().captured(0);
        KV_FUZZ_CHECK(erlaubt.match(e).hasMatch(), text);
        if (e != QLatin1String("<br>"))
            tiefe += e.startsWith(QLatin1String("</")) ? -1 : 1;
        KV_FUZZ_CHECK(tiefe >= 0, text);
    }
    KV_FUZZ_CHECK(tiefe == 0, text);
    // Every '<' of the page begins one of those elements.
    KV_FUZZ_CHECK(html.count(u'<') == html.count(element), text);
    return 0;
}
