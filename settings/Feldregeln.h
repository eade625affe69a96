#pragma once
// The rules of the settings dialog's input fields that need no dialog: which
// characters a field takes (typed or pasted alike), selecting the whole text
// on entering, the closing quote on leaving, and the rooms-shown check.
#include <QObject>
#include <QString>

class QLineEdit;

namespace kv {

// Which characters a field takes.
enum class Zeichenfilter {
    Alle,          // every character
    A,             // every character but ' ~ ;
    D,             // the digits only
    DKomma,        // the digits and the comma (any number of them)
    DEinKomma,     // the digits and one comma
    OhneTrenner,   // every character but ~ ; (the apostrophe is taken)
    Zahl,          // what a typed amount without a sign holds: digits, ','
                   // and '.' (the one number reader reads it on leaving and
                   // saving)
};

// True when a field with `filter` and the text `vorhanden` (the text outside
// the selection the character replaces) takes the typed character `c`.
bool ZeichenGenommen(QChar c, Zeichenfilter filter, const QString& vorhanden);
// `text` without the characters the filter refuses (what a paste keeps).
QString Gefiltert(const QString& text, Zeichenfilter filter);

// The rooms-shown check: the number of rooms the plan shows, as the text
// the field gets. `darstellen`, `anzahl` are the texts of the rooms shown
// and of the room count (their leading numbers count; no number is 0);
// lengths in twips: the screen height, the top of the plan's first day box,
// the height of the plan's help line and the box height. The rooms shown
// are at most the room count, and at most what fits: (screen − top − help
// line − 1000, less one box more when not every room is shown) / (box
// height + 30), to the nearest whole number, a half to the even one. A text
// that passes stays as it was.
QString ZimmerDarstellenPruefen(const QString& darstellen, const QString& anzahl, double bildschirmhoehe,
                                double tag1Oben, double hilfezeileHoehe, double kastenhoehe);

// Installs the rules on a dialog's text fields. Each field: typed
// characters the filter refuses are dropped (no change at all), pasted or
// dropped text loses them, at most `hoechstens` characters (0: no limit)
// are taken (a typed one in place of a selection; of a paste what fits), entering the field selects its text, and with `anfuehrung`
// leaving it closes an odd double quote by appending one.
class Feldregeln : public QObject {
public:
    explicit Feldregeln(QObject* parent) : QObject(parent) {}
    void Regel(QLineEdit* feld, Zeichenfilter filter, int hoechstens = 0, bool anfuehrung = false);

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
};

} // namespace kv
