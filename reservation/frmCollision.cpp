/*
 * Shows the stays that collide with a new reservation, one row each with a choice of free rooms,
 * and carries out the user's decision. Laden fills the dialog from Prog().Ueberschneidungen and
 * the editor, with subAktualisieren building the rows; the row widgets write the user's choices
 * back into that list. cmdOK_Click turns rows and list into moves for UmbuchungenVerbuchen, while
 * the other buttons only set flags and editor fields. Each button closes through Schliessen, so
 * the outcome is read from those flags. Laden has to run before the dialog is used, because the
 * constructor creates no rows.
 */
#include "reservation/frmCollision.h"

#include "common/Beispieldaten.h"
#include "common/DatumPruefen.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "common/Zimmer.h"
#include "platform/Busy.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "reservation/Entfernen.h"
#include "reservation/Umbuchen.h"
#include "reservation/frmReservierung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace kv {

namespace {

constexpr int kZeile = 360;          // twips from one row to the next
constexpr int kSichtbareZeilen = 3;  // rows the row area shows at a time

int X(int t) { return twipsToPixelsX(t); }
int Y(int t) { return twipsToPixelsY(t); }

template <class W>
W* platz(W* w, int l, int t, int b, int h)
{
    w->setGeometry(X(l), Y(t), X(b), Y(h));
    return w;
}

QLabel* label(QWidget* p, const QString& text, int l, int t, int b, int h = 255)
{
    return platz(new QLabel(text, p), l, t, b, h);
}

QLineEdit* feld(QWidget* p, const char* name, int l, int t, int b)
{
    auto* e = platz(new QLineEdit(p), l, t, b, 315);
    e->setObjectName(QString::fromUtf8(name));
    return e;
}

QPushButton* knopf(QWidget* p, const char* name, const QString& text, int l, int t, int b)
{
    auto* k = platz(new QPushButton(text, p), l, t, b, 375);
    k->setObjectName(QString::fromUtf8(name));
    return k;
}

const QString kHilfeAbbrechen =
    QStringLiteral("Neue Reservierung verwerfen, um alle anderen Reservierungen beizubehalten");
const QString kHilfeAendern = QStringLiteral("Neue Reservierung ändern, um alle anderen Reservierungen beizubehalten");
const QString kHilfeOK = QStringLiteral(
    "Die oben genannten Reservierungen werden, wie im entsprechenden Listenfeld angegeben, verschoben, bzw, wenn "
    "das nicht möglich ist(Listenfeld ist leer), in die Warteposition verschoben. Die aktuelle Reservierung bleibt "
    "erhalten.");
const QString kHilfeWarten = QStringLiteral("Verschiebt die neue Reservierung in die Warteposition.");
const QString kHilfeLoeschen = QStringLiteral(
    "Wenn dieses Feld aktiviert ist, wird die Reservierung in die Warteposition verschoben. Reservierungen, die zu "
    "einer Blockbuchung gehören, kann man nicht in die Warteposition verschieben.");

} // namespace

int frmCollision::Zeilenhoehe() { return Y(kZeile); }

// The editor pointer is kept and read by Laden and several handlers, so it must be non-null and
// the editor must outlive the dialog.
frmCollision::frmCollision(frmReservierung* editor, QWidget* parent) : QDialog(parent ? parent : editor), m_editor(editor)
{
    setObjectName(QStringLiteral("frmCollision"));
    setWindowTitle(QStringLiteral("Korrektur von Überschneidungen"));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    setFixedSize(X(11280), Y(4500));

    lblText = label(this, QString(), 120, 120, 11040, 435);
    lblText->setWordWrap(true);
    label(this, QStringLiteral("Neue Reservierung:"), 120, 660, 3000);
    label(this, QStringLiteral("Kürzel"), 120, 930, 2400);
    label(this, QStringLiteral("Von"), 2640, 930, 1200);
    label(this, QStringLiteral("Bis"), 3960, 930, 1200);
    lbBezeichnung1 = label(this, QString(), 5280, 930, 1560);
    txtKuerzel = feld(this, "txtKürzel", 120, 1185, 2400);
    txtKuerzel->setReadOnly(true);
    txtVon = feld(this, "txtVon", 2640, 1185, 1200);
    txtBis = feld(this, "txtBis", 3960, 1185, 1200);
    txtBezeichnungNeu = feld(this, "txtBezeichnungNeu", 5280, 1185, 1560);
    txtBezeichnungNeu->setReadOnly(true);

    label(this, QStringLiteral("Bereits vorhandene Reservierungen:"), 120, 1620, 4000);
    label(this, QStringLiteral("Kurzinfo"), 120, 1890, 2400);
    label(this, QStringLiteral("Von"), 2640, 1890, 1200);
    label(this, QStringLiteral("Bis"), 3960, 1890, 1200);
    lbBezeichnung2 = label(this, QString(), 5280, 1890, 1560);
    label(this, QStringLiteral("Wartepos."), 6960, 1890, 900);
    // The rows are children of this widget, which is three rows high; Qt clips whatever lies
    // outside it, and scrolling moves the rows through it.
    sspColl = platz(new QWidget(this), 120, 2145, 7800, kSichtbareZeilen * kZeile);
    sspColl->setObjectName(QStringLiteral("sspColl"));
    scrColli = platz(new QScrollBar(Qt::Vertical, this), 7950, 2145, 255, kSichtbareZeilen * kZeile);
    scrColli->setObjectName(QStringLiteral("scrColli"));

    cmdOK = knopf(this, "cmdOK", QStringLiteral("Änderungen ver&buchen"), 120, 3345, 2160);
    cmdAendern = knopf(this, "cmdÄndern", QStringLiteral("Neue Reservierung &ändern"), 2400, 3345, 2520);
    cmdAbbrechen = knopf(this, "cmdAbbrechen", QStringLiteral("Neue Reservierung &verwerfen"), 5040, 3345, 2760);
    cmdWarten = knopf(this, "cmdWarten", QStringLiteral("Neue Reservierung in &Warteposition"), 7920, 3345, 3240);
    sspHilfe = label(this, QString(), 120, 3840, 11040, 480);
    sspHilfe->setObjectName(QStringLiteral("sspHilfe"));
    sspHilfe->setWordWrap(true);
    sspHilfe->setFrameShape(QFrame::Panel);
    sspHilfe->setFrameShadow(QFrame::Sunken);

    // An empty text is still a valid property, so entering the dialog or the row area clears the
    // help line instead of leaving the last text standing.
    Hilfe(this, QString());
    Hilfe(sspColl, QString());
    Hilfe(cmdAbbrechen, kHilfeAbbrechen);
    Hilfe(cmdAendern, kHilfeAendern);
    Hilfe(cmdOK, kHilfeOK);
    Hilfe(cmdWarten, kHilfeWarten);

    connect(cmdOK, &QPushButton::clicked, this, &frmCollision::cmdOK_Click);
    connect(cmdAendern, &QPushButton::clicked, this, &frmCollision::cmdAendern_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmCollision::cmdAbbrechen_Click);
    connect(cmdWarten, &QPushButton::clicked, this, &frmCollision::cmdWarten_Click);
    connect(scrColli, &QScrollBar::valueChanged, this, &frmCollision::scrColli_Change);
    connect(txtVon, &QLineEdit::editingFinished, this, &frmCollision::txtVon_LostFocus);
    connect(txtBis, &QLineEdit::editingFinished, this, &frmCollision::txtBis_LostFocus);
}

void frmCollision::Hilfe(QWidget* w, const QString& text)
{
    w->setProperty("hilfe", text);
    w->installEventFilter(this);
}

bool frmCollision::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Enter) {
        // Row labels are looked up first because their text depends on the rooms now in the row's
        // box: with 5 and 7 in it the line offers "5 oder 7", with none it says the stay cannot be
        // moved.
        for (const Zeile& z : m_zeilen) {
            if (o == z.lblKuerzel) {
                QStringList ziele;
                for (int i = 0; i < z.cboBez->count(); ++i)
                    ziele << z.cboBez->itemText(i);
                sspHilfe->setText(ziele.isEmpty()
                                      ? QStringLiteral("Diese Reservierung kann nicht verschoben werden.")
                                      : QStringLiteral("Diese Reservierung kann auf ")
                                            + ziele.join(QStringLiteral(" oder ")) + QStringLiteral(" verschoben werden."));
                return false;
            }
        }
        const QVariant h = o->property("hilfe");
        if (h.isValid()) {
            sspHilfe->setText(h.toString());
            if (o == cmdOK)
                sspHilfe->setVisible(true);
        }
    }
    return QDialog::eventFilter(o, e);
}

// Fills the dialog anew and returns false when it has already closed itself, which happens here
// when a block booking has no free room. After a caught exception it still returns true unless
// such a booking was found first.
bool frmCollision::Laden()
{
    Programmzustand& P = Prog();
    bool blockiert = false;
    try {
        setBusyPointer(true);
        const int n = int(P.Ueberschneidungen.size());
        lblText->setText(n == 1 ? QStringLiteral("Die neue Reservierung überschneidet sich mit folgender bereits "
                                                 "vorhandenen Reservierung:")
                                : QStringLiteral("Die neue Reservierung überschneidet sich mit folgenden ")
                                      + QString::number(n) + QStringLiteral(" bereits vorhandenen Reservierungen:"));
        const QString ueberschrift = BeschriftungLesen(QStringLiteral("F2"));
        lbBezeichnung1->setText(ueberschrift);
        lbBezeichnung2->setText(ueberschrift);
        {
            // setRange can shift the value and so emit valueChanged, which would make
            // scrColli_Change move rows. Five collisions give the range 0 to 2, three or fewer
            // give 0 to 0.
            const QSignalBlocker still(scrColli);
            scrColli->setRange(0, std::max(n - kSichtbareZeilen, 0));
        }
        txtKuerzel->setText(m_editor->fldKuerzel->text());
        txtVon->setText(m_editor->fldVon->text());
        txtBis->setText(m_editor->fldBis->text());
        txtBezeichnungNeu->setText(m_editor->fldZimmer->currentText());
        subAktualisieren(0);
        {
            const QSignalBlocker still(scrColli);
            scrColli->setValue(0);
        }
        // subAktualisieren leaves this at 1, but the bar now stands at 0; without the reset the
        // first step down to 1 would count as no movement.
        m_AlteBildlaufPosition = 0;
        scrColli->setVisible(n > kSichtbareZeilen);
        setBusyPointer(false);

        // A block member may move to another room, never into the waiting
        // position; one without a free room keeps the new stay from saving.
        db::Database& d = Arbeitsdatenbank();
        // Runs after subAktualisieren because it reads the tick set there: a ticked box means that
        // no other room was free for the row.
        for (const Zeile& z : m_zeilen) {
            if (!Blockbuchung(d, z.lblKuerzel->text()))
                continue;
            if (z.chkLoeschen->isChecked())
                blockiert = true;
            else
                z.chkLoeschen->setEnabled(false);
        }
    } catch (const std::exception& e) {
        setBusyPointer(false);
        FehlerMelden(e);
    }
    if (blockiert) {
        MsgBox(QStringLiteral("Diese Reservierung kann nicht gespeichert werden. Es existieren Blockbuchungen, die "
                              "nicht verschoben werden können. Bitte ändern Sie die aktuelle Reservierung."),
               MsgButtons::OK | MsgIcon::Critical);
        cmdAendern_Click();
        BlockAbbruch = true;
    }
    return !m_geschlossen;
}

// Row i shows list entry k + i. Missing rows are created and existing ones refilled, and each
// filled entry gets its Warteposition reset from the rooms free at that moment, so earlier choices
// are lost.
void frmCollision::subAktualisieren(int k)
{
    Programmzustand& P = Prog();
    const int n = int(P.Ueberschneidungen.size());
    const QString neuesZimmer = txtBezeichnungNeu->text();
    for (int i = 0; i < n; ++i) {
        if (i >= int(m_zeilen.size())) {
            Zeile z;
            z.rahmen = new QWidget(sspColl);
            z.rahmen->setGeometry(0, Y(i * kZeile), sspColl->width(), Y(kZeile));
            z.lblKuerzel = label(z.rahmen, QString(), 0, 45, 2400);
            z.lblVon = label(z.rahmen, QString(), 2520, 45, 1200);
            z.lblBis = label(z.rahmen, QString(), 3840, 45, 1200);
            z.cboBez = platz(new QComboBox(z.rahmen), 5160, 0, 1560, 315);
            z.chkLoeschen = platz(new QCheckBox(z.rahmen), 7080, 30, 300, 255);
            z.lblKuerzel->setObjectName(QStringLiteral("lblKürzel"));
            z.cboBez->setObjectName(QStringLiteral("cboBez"));
            z.chkLoeschen->setObjectName(QStringLiteral("chkLöschen"));
            z.lblKuerzel->installEventFilter(this);
            Hilfe(z.chkLoeschen, kHilfeLoeschen);
            // The handlers capture the position by value, taken before push_back, since references
            // into m_zeilen could break as it grows. They check it against the list, which may
            // have become shorter by the time they run.
            const std::size_t index = m_zeilen.size();
            // activated, like clicked below, is sent only for the user's own action, so filling a
            // row writes nothing through these handlers and the code further down sets
            // Warteposition itself.
            connect(z.cboBez, &QComboBox::activated, this, [this, index] {
                auto& liste = Prog().Ueberschneidungen;
                if (index < liste.size())
                    liste[index].Zimmernummer = ZimmernummerVonNeueNummer(m_zeilen[index].cboBez->currentText());
            });
            connect(z.chkLoeschen, &QCheckBox::clicked, this, [index](bool an) {
                auto& liste = Prog().Ueberschneidungen;
                if (index < liste.size())
                    liste[index].Warteposition = an;
            });
            // A child added to a parent that is already visible stays hidden until it is shown
            // explicitly.
            z.rahmen->show();
            m_zeilen.push_back(z);
        }
        const int e = k + i;
        if (e >= n)
            break;
        Ueberschneidung& u = P.Ueberschneidungen[std::size_t(e)];
        Zeile& z = m_zeilen[std::size_t(i)];
        z.lblKuerzel->setText(u.Kuerzel);
        z.lblVon->setText(u.Von.toString(QStringLiteral("dd.MM.yyyy")));
        z.lblBis->setText(u.Bis.toString(QStringLiteral("dd.MM.yyyy")));
        z.cboBez->clear();
        FreieZimmerSuchen(u.Von, u.Bis);
        // Entry 0 is skipped and the first empty entry ends the list. The new stay's own room is
        // left out, as moving the old stay there would keep the collision: with 3, 5 and 7 free
        // and 5 wanted, the box offers 3 and 7.
        for (std::size_t f = 1; f < P.FreieZimmer.size() && !P.FreieZimmer[f].isEmpty(); ++f)
            if (P.FreieZimmer[f] != neuesZimmer)
                z.cboBez->addItem(P.FreieZimmer[f]);
        // With no room to offer, the waiting position is the only way left, so the tick is set and
        // locked.
        if (z.cboBez->count() == 0) {
            u.Warteposition = true;
            z.chkLoeschen->setChecked(true);
            z.chkLoeschen->setEnabled(false);
        } else {
            u.Warteposition = false;
            z.chkLoeschen->setChecked(false);
            z.cboBez->setCurrentIndex(0);
        }
    }
    scrColli->setSingleStep(1);
    scrColli->setPageStep(1);
    m_AlteBildlaufPosition = 1;
}

// Moves the row frames rather than refilling them, so the choices in the rows survive scrolling.
// From 0 to 2 the loop runs twice with direction -1 and lifts each row by two row heights.
void frmCollision::scrColli_Change(int wert)
{
    const int schritte = std::abs(wert - m_AlteBildlaufPosition);
    const int richtung = wert > m_AlteBildlaufPosition ? -1 : 1;
    for (int s = 0; s < schritte; ++s)
        for (const Zeile& z : m_zeilen)
            z.rahmen->move(z.rahmen->x(), z.rahmen->y() + richtung * Zeilenhoehe());
    m_AlteBildlaufPosition = wert;
}

void frmCollision::txtVon_LostFocus()
{
    // Works on a local copy, so a text that is no date leaves both the box and the editor as they
    // were; an accepted one goes to the editor as it stands after the check.
    QString t = txtVon->text();
    if (DatumPruefen(t))
        m_editor->fldVon->setText(t);
}

void frmCollision::txtBis_LostFocus()
{
    QString t = txtBis->text();
    if (DatumPruefen(t))
        m_editor->fldBis->setText(t);
}

void frmCollision::cmdOK_Click()
{
    Programmzustand& P = Prog();
    P.InWarteposition = false;
    try {
        std::vector<Umbuchung> liste;
        const std::size_t n = std::min(P.Ueberschneidungen.size(), m_zeilen.size());
        // Every question first: no question while the moves are written.
        for (std::size_t i = 0; i < n; ++i) {
            Ueberschneidung& u = P.Ueberschneidungen[i];
            const Zeile& z = m_zeilen[i];
            // Read from the box because a preselected room never reached the list; an empty box
            // gives 0, which stands for no target room.
            u.Zimmernummer = z.cboBez->currentText().isEmpty() ? 0 : ZimmernummerVonNeueNummer(z.cboBez->currentText());
            Umbuchung b{u.ID, u.Kuerzel, u.Zimmernummer, u.Warteposition};
            if (b.Zimmer == 0) {
                // The question is asked only for a ticked row, because && stops at an unticked
                // one; such a row counts as refused without asking.
                const bool ja = z.chkLoeschen->isChecked()
                    && MsgBox(QStringLiteral("Möchten Sie die Reservierung mit dem Kürzel ") + u.Kuerzel
                                  + QStringLiteral(" in die Warteposition verschieben?"),
                              MsgButtons::YesNo | MsgIcon::Critical)
                        == MsgResult::Yes;
                if (!ja) {
                    MsgBox(UmbuchungsMeldung({Umbuchungsgrund::KeinZimmer, u.Kuerzel}), MsgButtons::OK);
                    Schliessen();
                    return;
                }
                // Together with room 0 this makes UmbuchungenVerbuchen set only Gelöscht, so the
                // row keeps its room number.
                b.Warteposition = true;
            }
            liste.push_back(b);
        }
        const Umbuchungsergebnis e = UmbuchungenVerbuchen(Arbeitsdatenbank(), liste);
        // UeberschneidungBleibt is set only after every move was booked; a refusal or an exception
        // leaves it unchanged, and the dialog closes in each case.
        if (e.Grund == Umbuchungsgrund::Verbucht)
            P.UeberschneidungBleibt = true;
        else
            MsgBox(UmbuchungsMeldung(e), MsgButtons::OK);
    } catch (const std::exception& ex) {
        FehlerMelden(ex);
    }
    Schliessen();
}

void frmCollision::cmdAendern_Click()
{
    Prog().UeberschneidungBleibt = false;
    Prog().AendernGewaehlt = true;
    Schliessen();
}

void frmCollision::cmdAbbrechen_Click()
{
    Programmzustand& P = Prog();
    P.UeberschneidungBleibt = true;
    P.KollisionAbbruch = true;
    m_editor->Aenderung->setText(QStringLiteral("Nein"));
    m_editor->AdressAenderung->setText(QStringLiteral("Nein"));
    frmReservierung::ResVerwerfen = true;
    Schliessen();
}

void frmCollision::cmdWarten_Click()
{
    Programmzustand& P = Prog();
    const QString zimmer = txtBezeichnungNeu->text();
    // Puts the dialog's room back into the editor: a listed one is selected, an unlisted one typed
    // in if the box is editable, and otherwise the editor's room stays.
    const int i = m_editor->fldZimmer->findText(zimmer);
    if (i >= 0)
        m_editor->fldZimmer->setCurrentIndex(i);
    else if (m_editor->fldZimmer->isEditable())
        m_editor->fldZimmer->setEditText(zimmer);
    P.InWarteposition = true;
    P.UeberschneidungBleibt = true;
    P.KuerzelPruefungAus = true;
    Schliessen();
}

void frmCollision::Schliessen()
{
    // Set before done() so that Laden can report a close that happened during loading.
    m_geschlossen = true;
    done(QDialog::Accepted);
}

} // namespace kv
