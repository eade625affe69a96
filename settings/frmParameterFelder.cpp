// The settings dialog's field rules: which characters each field takes, what
// leaving it checks, the block-booking categories edited in their combo box,
// clearing a room's extra-column value, and the two keys of the print-count
// field (the Word switch and the table link).
#include "settings/frmParameter.h"

#include "common/Listenfrage.h"
#include "common/Programm.h"
#include "common/Standardwerte.h"
#include "common/Verknuepfung.h"
#include "common/Werkzeuge.h"
#include "common/Einstellungsgrenzen.h"
#include "masterdata/Zahleingabe.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "settings/Feldregeln.h"
#include "settings/Zimmerdaten.h"
#include "settings/Parameterdaten.h"
#include "settings/Tabdaten.h"

#include <QTimer>

namespace kv {

// Ties each input control to its character filter and sets this dialog up as event filter where a
// key has a meaning of its own, which FeldTaste then decides. For a combo box the rule goes on its
// inner line edit, where the typing happens; lineEdit() is null unless the box is editable, so
// those boxes must stay editable.
void frmParameter::FeldregelnSetzen()
{
    m_feldregeln = new Feldregeln(this);
    Feldregeln& r = *m_feldregeln;
    // Display tab.
    r.Regel(txtDarstellen, Zeichenfilter::D);
    r.Regel(txtErsterTag, Zeichenfilter::D);
    r.Regel(txtWaesche1_Bez, Zeichenfilter::Alle);
    r.Regel(txtWaesche2_Bez, Zeichenfilter::Alle);
    r.Regel(txtWaesche1, Zeichenfilter::D);
    r.Regel(txtWaesche2, Zeichenfilter::D);
    r.Regel(txtWaehrung, Zeichenfilter::A);
    r.Regel(txtMWST, Zeichenfilter::DEinKomma);
    // Texts tab: the own address family and the print count.
    for (QLineEdit* f : {fldPLZ, fldTelefon, fldFax, fldEmail, fldInternet, txtSteuernummer})
        r.Regel(f, Zeichenfilter::A, 0, true);
    r.Regel(fldDruckAnzahl, Zeichenfilter::D);
    // Rooms tab.
    r.Regel(txtNeueZimmer, Zeichenfilter::OhneTrenner, 10, true);
    r.Regel(txtBemerkungen, Zeichenfilter::A, 0, true);
    r.Regel(txtAnzahlG, Zeichenfilter::D);
    r.Regel(txtPreis, Zeichenfilter::Zahl);
    r.Regel(txtBlockKat->lineEdit(), Zeichenfilter::A, 0, true);
    for (QComboBox* c : {cboSpalte1, cboSpalte2})
        r.Regel(c->lineEdit(), Zeichenfilter::A, 0, true);
    // The position comes from the list only; Delete empties it.
    cboPosition->lineEdit()->setReadOnly(true);
    r.Regel(cboPosition->lineEdit(), Zeichenfilter::Alle);
    // An event filter sees a key before the control does, so Delete can still empty the read-only
    // position field and F2 can act in the colour fields.
    cboPosition->lineEdit()->installEventFilter(this);
    txtBlockKat->lineEdit()->installEventFilter(this);
    txtFarbe1TEST->installEventFilter(this);
    txtFarbe2TEST->installEventFilter(this);
    // Extra-columns tab.
    r.Regel(txtBeschriftung, Zeichenfilter::A, 3, true);
    r.Regel(txtBedeutung, Zeichenfilter::A, 0, true);
}

// Returns true when the key was used up here, false to leave it to the control. The same key means
// different things by field: F2 switches Word in the print count, deletes a category in
// txtBlockKat and clears the value of an extra column in the colour fields.
bool frmParameter::FeldTaste(QObject* obj, int taste)
{
    if (obj == fldDruckAnzahl && (taste == Qt::Key_F2 || taste == Qt::Key_F3)) {
        fldDruckAnzahl_KeyDown(taste);
        return true;
    }
    // Both the combo box and its line edit are tested, since either may be the object the key
    // arrives at.
    if ((obj == txtBlockKat->lineEdit() || obj == txtBlockKat)
        && (taste == Qt::Key_Return || taste == Qt::Key_Enter || taste == Qt::Key_F2)) {
        // Enter is the list's, not the dialog's default button.
        txtBlockKat_KeyDown(taste);
        return true;
    }
    if (obj == cboPosition->lineEdit() && taste == Qt::Key_Delete) {
        // Read-only stops the user's typing, not setEditText, so the field can still be emptied
        // from code.
        cboPosition->setEditText(QString());
        return true;
    }
    if ((obj == txtFarbe1TEST || obj == txtFarbe2TEST) && taste == Qt::Key_F2) {
        txtFarbeTEST_KeyDown(obj == txtFarbe1TEST ? 1 : 2, taste);
        return true;
    }
    return false;
}

// Runs the check that belongs to the field just left. Two kinds exist: checks without a result put
// the field right themselves, while those returning bool answer true when the entry is unusable
// and the focus has to go back. Fields not named here are left without a check.
void frmParameter::FeldVerlassen(QObject* obj)
{
    bool zurueck = false;
    if (obj == txtDarstellen)
        txtDarstellen_Validate();
    else if (obj == txtErsterTag)
        zurueck = txtErsterTag_Validate();
    else if (obj == txtWaesche1 || obj == txtWaesche2)
        zurueck = txtWaesche_Validate(static_cast<QLineEdit*>(obj));
    else if (obj == txtPreis)
        zurueck = txtPreis_Validate();
    else if (obj == txtMWST)
        txtMWST_Validate();
    else if (obj == fldDruckAnzahl)
        fldDruckAnzahl_LostFocus();
    else if (obj == cboPosition->lineEdit())
        cboPosition_LostFocus();
    if (zurueck) {
        // Back into the field once the focus change that left it is over.
        auto* feld = static_cast<QWidget*>(obj);
        // The field is also the timer's context object: if it is destroyed before the timer fires,
        // the lambda is dropped and no dangling pointer is used.
        QTimer::singleShot(0, feld, [feld] { feld->setFocus(Qt::OtherFocusReason); });
    }
}

// ------------------------------------------------------------ display tab

bool frmParameter::txtErsterTag_Validate()
{
    // An empty field stays empty until the save gives it its default; only
    // a number above the limit is lowered.
    const QString text = txtErsterTag->text();
    if (text.trimmed().isEmpty())
        return false;
    // The reading uses a huge upper limit on purpose, so that a number over the real limit is
    // still read and can be lowered below. The real limit appears only in the message for an
    // unreadable entry. With a limit of 100, for example, 500 would silently become 100, while
    // letters would bring the message and the focus back.
    const Zahlfeld feld = Ganzzahlfeld(kGrenzeErsterTag.Name(), kGrenzeErsterTag.Kleinste, 1e300);
    const std::optional<double> z = ZahlLesen(text, feld);
    if (!z) {
        MsgBox(ZahlfeldMeldung(Ganzzahlfeld(kGrenzeErsterTag.Name(), kGrenzeErsterTag.Kleinste,
                                            kGrenzeErsterTag.Groesste)),
               MsgIcon::Exclamation);
        return true;
    }
    if (*z > kGrenzeErsterTag.Groesste)
        txtErsterTag->setText(QString::number(kGrenzeErsterTag.Groesste));
    return false;
}

// Serves both laundry intervals; the pointer alone decides whose limits and whose name in the
// message apply. Unlike the first-day field, a number above the limit is refused here and not
// lowered, and the text stays as typed.
bool frmParameter::txtWaesche_Validate(QLineEdit* feld)
{
    const Einstellungsgrenze& g = feld == txtWaesche1 ? kGrenzeWaesche1 : kGrenzeWaesche2;
    const Zahlfeld zf = Ganzzahlfeld(g.Name(), g.Kleinste, g.Groesste);
    if (ZahlLesen(feld->text(), zf))
        return false;
    MsgBox(ZahlfeldMeldung(zf), MsgIcon::Exclamation, QStringLiteral("Wäsche"));
    return true;
}

void frmParameter::txtMWST_Validate()
{
    // Only a completely empty field becomes 0; other text is not checked here.
    if (txtMWST->text().isEmpty())
        txtMWST->setText(QStringLiteral("0"));
}

// -------------------------------------------------------------- rooms tab

bool frmParameter::txtPreis_Validate()
{
    const QString text = txtPreis->text();
    // An empty price is accepted as it stands. Otherwise the same Zimmerpreisfeld() serves for the
    // reading and the message, so the range named to the user is the one applied.
    if (text.isEmpty() || ZahlLesen(text, Zimmerpreisfeld()))
        return false;
    MsgBox(ZahlfeldMeldung(Zimmerpreisfeld()), MsgIcon::Exclamation);
    txtPreis->selectAll();
    return true;
}

// Edits the category list from the keyboard: Enter adds the typed name, F2 deletes it. In both
// branches the table is changed before the combo box, so a database error goes to the catch with
// the list still as it was.
void frmParameter::txtBlockKat_KeyDown(int KeyCode)
{
    try {
        db::Database& d = Arbeitsdatenbank();
        const QString text = txtBlockKat->currentText();
        if (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter) {
            // This first look is exact and only at the list, which spares the database a query for
            // a known entry. If the list holds "Gruppe", typing "gruppe" passes here and is
            // stopped by KategorieVorhanden below.
            if (txtBlockKat->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
                return;
            const QString name = text.trimmed();
            // An empty name is no category; one the table holds in any
            // letter case is not added a second time.
            if (name.isEmpty() || KategorieVorhanden(d, name))
                return;
            KategorieAnlegen(d, name);
            txtBlockKat->addItem(name);
            // Shows the name as stored, without the blanks typed around it.
            txtBlockKat->setEditText(name);
        } else if (KeyCode == Qt::Key_F2) {
            const QString name = text.trimmed();
            if (name.isEmpty())
                return;
            int eintrag = -1;
            // Compares trimmed texts, so blanks around either side do not hide the entry. The loop
            // ends at the first hit, and -1 means the name is not in the list.
            for (int i = 0; i < txtBlockKat->count() && eintrag < 0; ++i)
                if (txtBlockKat->itemText(i).trimmed() == name)
                    eintrag = i;
            // The order matters: the question comes up only for a name that is in the list.
            if (eintrag < 0 || !ListeneintragEntfernenBestaetigt())
                return;
            // Another workstation may have deleted it meanwhile: then the
            // list stays as it is.
            if (KategorieLoeschen(d, text)) {
                txtBlockKat->removeItem(eintrag);
                // Removing the current item makes the combo box change its text; this puts back
                // what the user had typed.
                txtBlockKat->setEditText(text);
            }
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Clears the extra-column value of one side, 1 for the first column and any other number for the
// second. ID, text and colour are reset together because they describe one value; resetting only
// some would leave a name or colour without its ID.
void frmParameter::txtFarbeTEST_KeyDown(int Spalte, int KeyCode)
{
    if (KeyCode != Qt::Key_F2)
        return;
    try {
        QComboBox* id = Spalte == 1 ? cboSpalte1ID : CboSpalte2ID;
        QComboBox* wert = Spalte == 1 ? cboSpalte1 : cboSpalte2;
        id->setEditText(QStringLiteral("0"));
        wert->setEditText(QString());
        FarbeSetzen(Spalte == 1 ? txtFarbe1TEST : txtFarbe2TEST, 16777215);
        ApplyAn();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// -------------------------------------------------------------- texts tab

void frmParameter::fldDruckAnzahl_LostFocus()
{
    if (fldDruckAnzahl->text().isEmpty())
        fldDruckAnzahl->setText(QString::number(kGrenzeDruckAnzahl.Vorgabe));
}

// F2 asks and then reverses the Word switch, F3 asks for a table and a path and links the table.
// Cancelling the F2 question changes nothing.
void frmParameter::fldDruckAnzahl_KeyDown(int KeyCode)
{
    Programmzustand& P = Prog();
    try {
        if (KeyCode == Qt::Key_F2) {
            const bool an = WordProgrammBenutzen();
            const QString frage =
                an ? QStringLiteral("Wollen Sie die Programmierung des Worddokumentes deaktivieren. Die Verbindung "
                                    "zur Datenquelle wird dann nicht mehr bei jedem Aufruf durchgeführt.")
                   : QStringLiteral("Wollen Sie die Programmierung des Worddokumentes aktivieren. Die "
                                    "Programmierung verbindet das Worddokument mit der Datenquelle.");
            if (MsgBox(frage, MsgButtons::OKCancel | MsgIcon::Critical) == MsgResult::OK)
                WordSetzen(!an);
        } else if (KeyCode == Qt::Key_F3) {
            // Each of the two inputs ends the handler when it comes back empty, before the global
            // path is touched.
            const QString tabelle = InputBox(QStringLiteral("Tabellenname:"), P.Programmtitel);
            if (tabelle.isEmpty())
                return;
            const QString pfadname = InputBox(QStringLiteral("Pfad:"),
                                              P.SchluesselPfad + QStringLiteral(" oder ") + P.SchluesselZentral,
                                              P.SchluesselPfad);
            if (pfadname.isEmpty())
                return;
            // Has to be set before DBPfad() is called for the link. The choice is global and is
            // not put back afterwards.
            PfadeGlobal.WelcherPfad = pfadname;
            const bool neu = MsgBox(QStringLiteral("Neu?"), MsgButtons::YesNo) == MsgResult::Yes;
            TabelleVerknuepfen(tabelle, neu, PfadeGlobal.DBPfad());
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Catches its own errors, so a failed write is reported here and does not reach the caller's catch
// a second time.
void frmParameter::WordSetzen(bool Wie)
{
    try {
        WordProgrammSchreiben(Arbeitsdatenbank(), Wie);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
