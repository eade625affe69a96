/*
 * Keeps each field's rule as dynamic properties on the line edit itself, so one filter object can
 * serve many fields. Typed keys are judged in eventFilter before the edit sees them, while other
 * edits are repaired afterwards in the textEdited handler. Both ways end in the same test per
 * character, which also gets the text already taken. The rooms-shown check stands apart and is
 * plain arithmetic.
 */
#include "settings/Feldregeln.h"

#include "common/clsDoppAnf.h"
#include "platform/GermanFormat.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

const char* const kFilter = "kvZeichenfilter";
const char* const kAnfuehrung = "kvAnfuehrung";
const char* const kHoechstens = "kvHoechstens";

// Compares with '0' to '9' because QChar::isDigit would also take the digits of other scripts.
bool ziffer(QChar c) { return c >= u'0' && c <= u'9'; }

// A field without the property reads as 0, which is Alle here and no limit in hoechstensVon.
Zeichenfilter filterVon(const QObject* feld) { return Zeichenfilter(feld->property(kFilter).toInt()); }
int hoechstensVon(const QObject* feld) { return feld->property(kHoechstens).toInt(); }

} // namespace

bool ZeichenGenommen(QChar c, Zeichenfilter filter, const QString& vorhanden)
{
    switch (filter) {
    case Zeichenfilter::Alle:
        return true;
    case Zeichenfilter::A:
        return c != u'\'' && c != u'~' && c != u';';
    case Zeichenfilter::OhneTrenner:
        return c != u'~' && c != u';';
    case Zeichenfilter::D:
        return ziffer(c);
    case Zeichenfilter::DKomma:
        return ziffer(c) || c == u',';
    case Zeichenfilter::Zahl:
        return ziffer(c) || c == u',' || c == u'.';
    case Zeichenfilter::DEinKomma:
        return ziffer(c) || (c == u',' && !vorhanden.contains(u','));
    }
    return true;
}

QString Gefiltert(const QString& text, Zeichenfilter filter)
{
    QString aus;
    aus.reserve(text.size());
    // The test sees the text kept so far, not the whole input, so the first comma survives: with
    // DEinKomma "1,2,3" becomes "1,23".
    for (const QChar c : text)
        if (ZeichenGenommen(c, filter, aus))
            aus += c;
    return aus;
}

QString ZimmerDarstellenPruefen(const QString& darstellen, const QString& anzahl, double bildschirmhoehe,
                                double tag1Oben, double hilfezeileHoehe, double kastenhoehe)
{
    QString ergebnis = darstellen;
    const double a = Val(anzahl);
    if (Val(ergebnis) > a)
        ergebnis = QString::number(qint64(a));
    double v = std::floor(bildschirmhoehe) - tag1Oben - hilfezeileHoehe - 1000;
    if (ergebnis != anzahl)
        v -= kastenhoehe;
    v = std::nearbyint(v);
    const double passend = std::nearbyint(v / (kastenhoehe + 30));
    if (Val(ergebnis) > passend)
        ergebnis = QString::number(qint64(passend));
    return ergebnis;
}

void Feldregeln::Regel(QLineEdit* feld, Zeichenfilter filter, int hoechstens, bool anfuehrung)
{
    feld->setProperty(kFilter, int(filter));
    feld->setProperty(kAnfuehrung, anfuehrung);
    feld->setProperty(kHoechstens, hoechstens);
    feld->installEventFilter(this);
    // A paste or a drop: what the filter refuses goes, then what goes beyond
    // the limit (from the end of the text put in); the caret stays behind
    // the text that was put in.
    connect(feld, &QLineEdit::textEdited, this, [feld](const QString& text) {
        const Zeichenfilter f = filterVon(feld);
        QString gefiltert = Gefiltert(text, f);
        // The caret's place in the filtered text is the number of characters left of it that
        // survive.
        qsizetype marke = Gefiltert(text.left(feld->cursorPosition()), f).size();
        const int grenze = hoechstensVon(feld);
        if (grenze > 0 && gefiltert.size() > grenze) {
            // The excess is cut just before the caret: with limit 4, "789" pasted into "12" after
            // the 1 gives "17892", then "1782". If too little stands before the caret, truncate
            // takes the rest from the end.
            const qsizetype ueber = std::min(gefiltert.size() - grenze, marke);
            gefiltert.remove(marke - ueber, ueber);
            marke -= ueber;
            gefiltert.truncate(grenze);
        }
        if (gefiltert == text)
            return;
        // setText does not emit textEdited, so the handler is not entered again, but it moves the
        // caret to the end.
        feld->setText(gefiltert);
        feld->setCursorPosition(int(std::min(marke, gefiltert.size())));
    });
}

bool Feldregeln::eventFilter(QObject* obj, QEvent* e)
{
    auto* feld = qobject_cast<QLineEdit*>(obj);
    if (!feld)
        return false;
    switch (e->type()) {
    case QEvent::KeyPress: {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        // Keys without one printable character, such as arrows, Backspace or Ctrl+V, go on to the
        // edit.
        if (t.size() != 1 || !t.at(0).isPrint())
            return false;
        // The key replaces the selection, so a full field still takes one over selected text.
        QString vorhanden = feld->text();
        if (feld->hasSelectedText())
            vorhanden.remove(feld->selectionStart(), feld->selectedText().size());
        const int grenze = hoechstensVon(feld);
        return (grenze > 0 && vorhanden.size() >= grenze) || !ZeichenGenommen(t.at(0), filterVon(feld), vorhanden);
    }
    case QEvent::FocusIn:
        feld->selectAll();
        return false;
    case QEvent::FocusOut: {
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
        // Another window or a popup such as the context menu taking the focus does not count as
        // leaving the field.
        if (grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason)
            return false;
        // The closing quote, where the field has room for it.
        if (feld->property(kAnfuehrung).toBool() && clsDoppAnf().DoppZeichen(feld->text())
            && (hoechstensVon(feld) == 0 || feld->text().size() < hoechstensVon(feld)))
            feld->setText(feld->text() + u'"');
        return false;
    }
    default:
        return false;
    }
}

} // namespace kv
