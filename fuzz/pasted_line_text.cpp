// A paste into a one-line field, cleaned to what the field shows: never a
// crash; no control character, format character, tab, line break or lone
// surrogate half is left; cleaning again changes nothing; and the visible
// characters are the source's, in order, none added (only blanks stand for
// the breaks). Pasted into an amount field without a sign and with a length
// limit, the text goes in whole (at most without the blanks around it) or
// not at all, and what went in is what the field's keys take.
#include "fuzz/FuzzCheck.h"
#include "masterdata/Zahleingabe.h"
#include "masterdata/Zahltasten.h"
#include "platform/Messages.h"
#include "platform/PasteRules.h"

#include <QApplication>
#include <QLineEdit>

// The amount field below needs a QApplication, which is never torn down (see
// betragsfeld()); the font configuration library it loads keeps a few blocks
// of its own until the process ends, which the leak check would report as
// the target's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

namespace {

// Acknowledges the paste's refusal.
class Bestaetigen : public kv::Answerer {
public:
    kv::MsgResult message(const kv::Prompt&) override { return kv::MsgResult::OK; }
    std::optional<QString> input(const kv::Prompt&) override { return std::nullopt; }
    std::optional<QString> file(const kv::Prompt&) override { return std::nullopt; }
    std::optional<std::uint32_t> colour(const kv::Prompt&) override { return std::nullopt; }
    bool printer(const kv::Prompt&, QPrinter&) override { return false; }
    int dialog(const kv::Prompt&, QDialog&) override { return 0; }
};

QLineEdit& betragsfeld()
{
    static int argc = 1;
    static char name[] = "kv_fuzz_pasted_line_text";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made once and never destroyed: the run ends with the process, and Qt's
    // objects must not be torn down after its own globals.
    static QApplication* app = new QApplication(argc, argv);
    static Bestaetigen antworten;
    kv::setAnswerer(&antworten);
    static QLineEdit* feld = [] {
        auto* f = new QLineEdit;
        kv::Zahltasten(f, kv::Betragsfeld(QStringLiteral("Preis"), kv::Vorzeichen::Ohne));
        f->setMaxLength(12);
        return f;
    }();
    (void)app;
    return *feld;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // UTF-16 as it comes (lone surrogate halves included).
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    const QString aus = kv::PastedLineText(text);

    KV_FUZZ_CHECK(aus.size() <= text.size(), text);
    for (qsizetype i = 0; i < aus.size(); ++i) {
        const QChar c = aus.at(i);
        KV_FUZZ_CHECK(c.category() != QChar::Other_Control && c.category() != QChar::Other_Format
                          && c != QChar(0x2028) && c != QChar(0x2029),
                      text);
        if (c.isHighSurrogate()) {
            KV_FUZZ_CHECK(i + 1 < aus.size() && aus.at(i + 1).isLowSurrogate(), text);
            KV_FUZZ_CHECK(QChar::category(QChar::surrogateToUcs4(c, aus.at(i + 1))) != QChar::Other_Format, text);
        }
        if (c.isLowSurrogate())
            KV_FUZZ_CHECK(i > 0 && aus.at(i - 1).isHighSurrogate(), text);
    }
    KV_FUZZ_CHECK(kv::PastedLineText(aus) == aus, text);

    // The visible characters, blanks aside.
    auto sichtbar = [](const QString& s) {
        QString v;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s.at(i);
            if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
                if (QChar::category(QChar::surrogateToUcs4(c, s.at(i + 1))) != QChar::Other_Format) {
                    v += c;
                    v += s.at(i + 1);
                }
                ++i;
            } else if (!c.isSurrogate() && c != u' ' && c.category() != QChar::Other_Control
                       && c.category() != QChar::Other_Format && c != QChar(0x2028) && c != QChar(0x2029)) {
                v += c;
            }
        }
        return v;
    };
    KV_FUZZ_CHECK(sichtbar(aus) == sichtbar(text), text);

    // A limit reads no more of the source.
    const int grenze = size > 0 ? data[0] % 64 : 0;
    KV_FUZZ_CHECK(kv::PastedLineText(text, grenze) == kv::PastedLineText(grenze > 0 ? text.left(grenze) : text),
                  text);

    // Whole or nothing, into "7,5" at the end or in place of the "7".
    QLineEdit& feld = betragsfeld();
    const bool auswahl = size > 0 && (data[0] & 1);
    feld.setText(QStringLiteral("7,5"));
    if (auswahl)
        feld.setSelection(0, 1);
    else
        feld.setCursorPosition(3);
    auto mit = [&](const QString& einsatz) {
        return auswahl ? einsatz + QStringLiteral(",5") : QStringLiteral("7,5") + einsatz;
    };
    const bool genommen = kv::PasteAsTyping(feld, text);
    const QString steht = feld.text();
    if (!genommen) {
        KV_FUZZ_CHECK(steht == QStringLiteral("7,5"), text);
    } else {
        KV_FUZZ_CHECK(steht == mit(aus) || steht == mit(aus.trimmed()), text);
        KV_FUZZ_CHECK(steht.size() <= 12, text);
        KV_FUZZ_CHECK(kv::ZahlAnfang(steht, false), text);
    }
    return 0;
}
