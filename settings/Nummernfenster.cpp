/*
 * Builds the widgets that the numbering dialogs have in common and handles their unsaved changes.
 * NummernrahmenAufbauen and NummernfelderAufbauen create named child widgets and hand back structs
 * of pointers; connecting signals and loading values is left to the caller. Hilfezeile and
 * Tastenfilter are event filters for such widgets, one watching the mouse, the other swallowing
 * keys. AenderungSpeichern turns a throwing write into a bool, and the two question functions run
 * a save through Nummernaenderung, whose flag is a reference, so clearing it there clears the
 * dialog's own.
 */
#include "settings/Nummernfenster.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "platform/Messages.h"
#include "settings/Nummerneinstellungen.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace kv {

namespace {
const char* const kHilfetext = "kvHilfetext";
}

void Hilfezeile::Hilfe(QWidget* element, const QString& text)
{
    element->setProperty(kHilfetext, text);
    // Without tracking, Qt sends MouseMove only while a mouse button is held down.
    element->setMouseTracking(true);
    element->installEventFilter(this);
}

bool Hilfezeile::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::Enter || ev->type() == QEvent::MouseMove) {
        const QVariant text = obj->property(kHilfetext);
        // A property holding an empty text is still a valid QVariant, so Hintergrund does clear
        // the line; an object without the property changes nothing.
        if (text.isValid() && m_zeile)
            m_zeile->setText(text.toString());
    }
    return false;
}

// Returning true swallows the key, so each early return false lets a key through and the last line
// drops the rest. With Art::Ziffern a '7' passes and a ',' is dropped; with Art::Zahl both pass;
// with Art::Keine both are dropped.
bool Tastenfilter::eventFilter(QObject*, QEvent* ev)
{
    if (ev->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<QKeyEvent*>(ev);
    const QString t = k->text();
    // Arrows and function keys carry no text. Backspace, Tab, Enter, Escape and the Ctrl shortcuts
    // do carry a control character and would be dropped below if they were not named here.
    if (t.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab
        || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter
        || k->key() == Qt::Key_Escape || k->matches(QKeySequence::Paste) || k->matches(QKeySequence::Copy)
        || k->matches(QKeySequence::Cut) || k->matches(QKeySequence::SelectAll) || k->matches(QKeySequence::Undo))
        return false;
    // An explicit range instead of isDigit(), which would also accept the digits of other scripts.
    if (m_art != Art::Keine && t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9')
        return false;
    if (m_art == Art::Zahl && t.size() == 1 && (t.at(0) == u',' || t.at(0) == u'.' || t.at(0) == u'-'))
        return false;
    return true;
}

Nummernrahmen NummernrahmenAufbauen(QWidget* dialog)
{
    Nummernrahmen r;
    r.SSTab1 = new QTabWidget(dialog);
    r.SSTab1->setObjectName(QStringLiteral("SSTab1"));
    r.SSTab1->setUsesScrollButtons(false);
    r.lbHilfe = new QLabel(dialog);
    r.lbHilfe->setObjectName(QStringLiteral("lbHilfe"));
    r.lbHilfe->setWordWrap(true);
    r.lbHilfe->setFrameShape(QFrame::Panel);
    r.lbHilfe->setFrameShadow(QFrame::Sunken);
    r.lbHilfe->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    r.lbHilfe->setMinimumHeight(r.lbHilfe->fontMetrics().lineSpacing() * 3 + 6);
    r.cmdSchliessen = new QPushButton(QStringLiteral("S&chließen"), dialog);
    r.cmdSchliessen->setObjectName(QStringLiteral("cmdSchliessen"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in an input field
    // could then press this one.
    r.cmdSchliessen->setAutoDefault(false);
    return r;
}

// The widgets belong to `seite`, directly or through a group box, and `seite` must not have a
// layout yet. Prefix, date choice and options start unset, so the caller has to load them.
Nummernfelder NummernfelderAufbauen(QWidget* seite, const Nummernbeschriftung& b)
{
    Nummernfelder f;
    auto name = [](QObject* o, const QString& n) { o->setObjectName(n); };
    f.lbVor = new QLabel(QStringLiteral("Vor der laufenden Nummer"), seite);
    f.txtVor = new QLineEdit(seite);
    name(f.txtVor, QStringLiteral("txtVor"));
    f.txtVor->setValidator(new Zeichensperre(QString::fromUtf16(kVorsatzVerboten), f.txtVor));
    f.txtVor->setMaxLength(50);
    f.lbVor->setBuddy(f.txtVor);

    f.lbZaehler = new QLabel(QStringLiteral("Laufende Nummer"), seite);
    f.txtZaehler = new QLineEdit(b.Zaehler, seite);
    name(f.txtZaehler, b.ZaehlerName);
    f.txtZaehler->setReadOnly(true);
    f.txtZaehler->installEventFilter(new Tastenfilter(Tastenfilter::Art::Keine, f.txtZaehler));

    f.lbDatum = new QLabel(QStringLiteral("Nach der laufenden Nummer"), seite);
    f.cboDatum = new QComboBox(seite);
    name(f.cboDatum, QStringLiteral("cboDatum"));
    f.cboDatum->setToolTip(QStringLiteral("Diese Auswahl erscheint nach der laufenden Nummer."));
    for (int i = 0; i < Datumsformate().size(); ++i)
        f.cboDatum->addItem(Datumsformate().at(i).Text, i + 1);  // the item value 1..9
    // Adding the first item to an empty combo box selects it; -1 takes that back, and
    // Datumsposition then reports no choice.
    f.cboDatum->setCurrentIndex(-1);
    // Typed letters would otherwise jump to a matching entry. The arrow keys still work, as they
    // carry no text.
    f.cboDatum->installEventFilter(new Tastenfilter(Tastenfilter::Art::Keine, f.cboDatum));
    f.lbDatum->setBuddy(f.cboDatum);

    f.lbBeispiel = new QLabel(b.Beispiel, seite);
    f.txtBeispiel = new QLineEdit(seite);
    name(f.txtBeispiel, b.BeispielName);
    f.txtBeispiel->setReadOnly(true);
    f.txtBeispiel->setFocusPolicy(Qt::NoFocus);

    // Fills the pointer pair of `f` passed by reference. The two buttons exclude each other
    // because they share the group box as parent.
    auto gruppe = [&](const QString& titel, const QString& rahmen, const QString& optionen,
                      QRadioButton* (&op)[2]) {
        auto* g = new QGroupBox(titel, seite);
        name(g, rahmen);
        op[0] = new QRadioButton(QStringLiteral("wieder vergeben"), g);
        op[1] = new QRadioButton(QStringLiteral("frei lassen"), g);
        name(op[0], optionen + QStringLiteral("0"));
        name(op[1], optionen + QStringLiteral("1"));
        auto* l = new QVBoxLayout(g);
        l->addWidget(op[0]);
        l->addWidget(op[1]);
        return g;
    };
    f.fraFreie = gruppe(b.Freie, QStringLiteral("fraFreie"), QStringLiteral("opFreie"), f.opFreie);
    if (!b.FreieAngebot.isEmpty())
        f.fraFreieAngebot = gruppe(b.FreieAngebot, QStringLiteral("fraFreieAngebot"),
                                   QStringLiteral("opFreieAngebot"), f.opFreieAngebot);

    f.cmdSpeichern = new QPushButton(QStringLiteral("&Speichern"), seite);
    name(f.cmdSpeichern, QStringLiteral("cmdSpeichern"));
    f.cmdSpeichern->setAutoDefault(false);

    auto* raster = new QGridLayout;
    raster->addWidget(f.lbVor, 0, 0);
    raster->addWidget(f.lbZaehler, 0, 1);
    raster->addWidget(f.lbDatum, 0, 2);
    raster->addWidget(f.txtVor, 1, 0);
    raster->addWidget(f.txtZaehler, 1, 1);
    raster->addWidget(f.cboDatum, 1, 2);
    raster->addWidget(f.lbBeispiel, 2, 0, 1, 3);
    raster->addWidget(f.txtBeispiel, 3, 0, 1, 3);
    raster->setColumnStretch(0, 1);
    raster->setColumnStretch(2, 2);
    auto* optionen = new QHBoxLayout;
    optionen->addWidget(f.fraFreie);
    // Without a FreieAngebot caption this pointer and both of its options are still null, so users
    // of the struct must test for that as well.
    if (f.fraFreieAngebot)
        optionen->addWidget(f.fraFreieAngebot);
    optionen->addStretch(1);
    auto* knopf = new QHBoxLayout;
    knopf->addStretch(1);
    knopf->addWidget(f.cmdSpeichern);
    auto* seiteLayout = new QVBoxLayout(seite);
    seiteLayout->addLayout(raster);
    seiteLayout->addSpacing(8);
    seiteLayout->addLayout(optionen);
    seiteLayout->addStretch(1);
    seiteLayout->addLayout(knopf);
    return f;
}

int Datumsposition(const QComboBox* cbo)
{
    // Zero-based, unlike the item value: the third entry gives 2 here while its item data is 3. An
    // entry with an empty text counts as no choice.
    return cbo->currentText().isEmpty() ? -1 : cbo->currentIndex();
}

bool AenderungSpeichern(bool& Geaendert, const std::function<void()>& schreiben)
{
    try {
        schreiben();
        Geaendert = false;
        return true;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

void BeimVerlassenFragen(const Nummernaenderung& teil)
{
    if (!teil.Geaendert)
        return;
    if (MsgBox(QStringLiteral("Änderungen speichern?"), MsgButtons::YesNo, Prog().Programmtitel) == MsgResult::Yes)
        teil.Speichern();
    teil.Geaendert = false;
}

// Asks once for all parts and saves in list order up to the first failure. If the second of two
// fails, the first is already stored with its flag cleared by its own save, and the next attempt
// to close concerns the second alone.
bool BeimSchliessenFragen(std::initializer_list<Nummernaenderung> teile)
{
    if (std::none_of(teile.begin(), teile.end(), [](const Nummernaenderung& t) { return t.Geaendert; }))
        return true;
    const MsgResult antwort =
        MsgBox(QStringLiteral("Änderungen speichern?"), MsgButtons::YesNoCancel, Prog().Programmtitel);
    if (antwort == MsgResult::Cancel)
        return false;
    if (antwort == MsgResult::Yes)
        for (const Nummernaenderung& t : teile)
            if (t.Geaendert && !t.Speichern())
                return false;
    for (const Nummernaenderung& t : teile)
        t.Geaendert = false;
    return true;
}

} // namespace kv
