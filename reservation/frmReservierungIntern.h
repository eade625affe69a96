// Helpers shared by the translation units of the reservation editor
// (frmReservierung*.cpp): the design placement of controls, colours, the
// display errors, key codes and key filters, and common texts. Not part of
// the editor's interface.
#pragma once

#include "common/Adressnamen.h"
#include "common/Programm.h"
#include "invoices/clsRechnung.h"
#include "platform/Captions.h"
#include "platform/Colour.h"
#include "platform/GermanFormat.h"
#include "platform/Twips.h"
#include "reservation/Aufenthalt.h"
#include "reservation/Formgroesse.h"
#include "common/Werkzeuge.h"

#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <functional>
#include <stdexcept>

namespace kv::reservierungsfenster {

constexpr qint32 kWeissBgr = 0xFFFFFF;
constexpr qint32 kHellgelbBgr = 0xC0FFFF;   // red 255, green 255, blue 192: address block locked
inline const char* const kTag = "Tag";
inline const char* const kHilfe = "Hilfetext";
inline const char* const kEntwurf = "Entwurf";     // design rectangle in twips

// The overlap warning: a tall narrow strip whose text (stored letter by
// letter with blanks between, as the form sets it) is drawn as one word
// turned upwards, in white bold letters on the strip's red, as large as the
// strip allows.
class SenkrechteWarnung : public QLabel {
public:
    explicit SenkrechteWarnung(QWidget* parent) : QLabel(parent) { setProperty(kCaptionFixed, true); }

    // The word as drawn: the stored text without its blanks.
    QString Wort() const { return text().simplified().remove(u' '); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QString wort = Wort();
        if (wort.isEmpty())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont f = font();
        f.setBold(true);
        // Largest size (from 14 pt down) whose word fits the strip's length
        // and whose line fits its width.
        for (double pt = 14; pt >= 6; pt -= 0.5) {
            f.setPointSizeF(pt);
            const QFontMetrics fm(f);
            if (fm.horizontalAdvance(wort) <= height() - 8 && fm.height() <= width() - 2)
                break;
        }
        p.setFont(f);
        p.setPen(isEnabled() ? QColor(Qt::white) : palette().color(QPalette::Disabled, QPalette::WindowText));
        p.translate(0, height());
        p.rotate(-90);
        p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, wort);
    }
};

// A value a control refuses, or an empty value that cannot be shown: the
// display stops there (the number tells the browse buttons which errors
// pass without a message).
class Anzeigefehler : public std::runtime_error {
public:
    Anzeigefehler(int nummer, const QString& text) : std::runtime_error(text.toStdString()), Nummer(nummer) {}
    int Nummer;
};
constexpr int kUngueltigerWert = 380;
constexpr int kKeinDatensatz = 3021;

[[noreturn]] inline void ungueltig() { throw Anzeigefehler(kUngueltigerWert, QStringLiteral("Ungültiger Eigenschaftswert")); }

inline void Platz(QWidget* w, int l, int t, int b, int h)
{
    w->setProperty(kEntwurf, QRect(l, t, b, h));
    w->setGeometry(Twips(l, t, b, h));
}

inline void FarbeSetzen(QWidget* w, qint32 bgr)
{
    w->setProperty("BackColor", bgr);
    QPalette p = w->palette();
    QColor c;
    if (bgr == reservierung::Schaltflaechenfarbe)
        c = QPalette().color(QPalette::Button);
    else
        c = colorFromBgr(std::uint32_t(bgr));
    p.setColor(QPalette::Button, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

inline QString Datumstext(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }
inline QString Betrag(double v) { return germanNumber(v, 2, true); }

// The invoice object over the program-wide invoice settings.
inline clsRechnung Rechnung()
{
    Programmzustand& P = Prog();
    if (!P.RechnungGlobal)
        P.RechnungGlobal = std::make_shared<RechnungsEinstellungen>();
    return clsRechnung(*P.RechnungGlobal);
}

inline const QString kJa = QStringLiteral("Ja");
inline const QString kNein = QStringLiteral("Nein");
inline const char* const kGesperrt = "Adressblock gesperrt";

constexpr int kF2 = 113;
constexpr int kEnter = 13;
constexpr int kRuecktaste = 8;

// The key code a KeyPress handler sees (the character typed), 0 for keys
// that type nothing.
inline int Tastencode(const QKeyEvent* k)
{
    if (k->key() == Qt::Key_Backspace)
        return kRuecktaste;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
        return kEnter;
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    const QString t = k->text();
    if (t.size() != 1 || t.at(0).unicode() < 32 || t.at(0).unicode() == 127)
        return 0;
    return t.at(0).unicode();
}

// The key code of a KeyDown/KeyUp handler (F2 113, Enter 13, arrows 37/39).
inline int Tastennummer(const QKeyEvent* k)
{
    switch (k->key()) {
    case Qt::Key_F2: return kF2;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kEnter;
    case Qt::Key_Left: return 37;
    case Qt::Key_Right: return 39;
    default: return k->key();
    }
}

inline qint32 Zahl(const QString& text) { return qint32(qBound(-2147483648.0, Val(text), 2147483647.0)); }

// A key that only moves on (Tab, Enter, Escape) or types nothing passes
// every filter; Backspace too.
inline bool Durchlassen(const QKeyEvent& k)
{
    switch (k.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
        return true;
    default:
        return k.text().isEmpty();
    }
}

// True drops the key: a typed character outside the field's set.
inline bool Filtern(const QKeyEvent& k, const std::function<bool(QChar)>& erlaubt)
{
    if (Durchlassen(k))
        return false;
    for (QChar c : k.text())
        if (!erlaubt(c))
            return true;
    return false;
}

inline double BetragOder0(const QString& text)
{
    return BetragLesen(text).value_or(0);
}

inline void AllesMarkieren(QWidget* w)
{
    QTimer::singleShot(0, w, [w] {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
        else if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit())
            c->lineEdit()->selectAll();
    });
}

inline const QString kDatumPruefen = QStringLiteral("Bitte überprüfen Sie das Datum");
inline const QString kEingabePruefen = QStringLiteral("Bitte überprüfen Sie die Eingabe");
inline const QString kNichtLeer = QStringLiteral("Dieses Feld darf nicht leer bzw. '0' sein.");

} // namespace kv::reservierungsfenster
