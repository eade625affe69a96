// The reservation editor's save: the overlap check, the number and short sign, the save in its steps.
#include "reservation/frmReservierung.h"
#include "reservation/frmReservierungIntern.h"

#include "addresses/frmWeitere.h"
#include "common/Adressverwendung.h"
#include "common/DatumPruefen.h"
#include "common/Nachschlagen.h"
#include "common/Einstellungswerte.h"
#include "common/Programm.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "common/Planfenster.h"
#include "common/clsMWST.h"
#include "platform/ProgramFolder.h"
#include "platform/word/DocumentOutput.h"
#include "common/Zimmer.h"
#include "invoices/Statuspruefung.h"
#include "invoices/clsRechnung.h"
#include "platform/Busy.h"
#include "platform/Colour.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/db/Zeilenstand.h"
#include "masterdata/clsSaisonpreis.h"
#include "reservation/Adressregeln.h"
#include "reservation/Aufenthalt.h"
#include "platform/db/Database.h"
#include "reservation/Belegnummer.h"
#include "reservation/Entfernen.h"
#include "reservation/frmCollision.h"
#include "reservation/Speichern.h"
#include "reservation/Speicherpruefung.h"
#include "reservation/Ueberschneidung.h"
#include "reservation/Zeitraumbelegung.h"
#include "reservation/frmZimmerauswahl.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>
#include <stdexcept>
#include <utility>

namespace kv {

using namespace reservierung;
using namespace reservierungsfenster;

// ---------------------------------------------------------------------------
// The overlap test, the number and short sign, the checks on leaving a field

bool frmReservierung::fktTesteUeberschneidungen()
{
    // True lets the save go on: nothing overlaps, or UeberschneidungBleibt is set once the dialog
    // has closed. False stands for a discarded reservation, a remaining overlap and a failed read
    // alike, so VorDemSchreibenPruefen looks at ResVerwerfen and BlockAbbruch to tell the cases
    // apart.
    Programmzustand& P = Prog();
    try {
        const QDate von = DatumLesen(fldVon->text());
        const QDate bis = DatumLesen(fldBis->text());
        const qint32 zimmer = ZimmernummerVonNeueNummer(fldZimmer->currentText());
        // A stored reservation names its own ID, or it would be found as overlapping itself. A new
        // one has no row yet and passes 0.
        const qint32 eigene = P.NeueReservierung ? 0 : qint32(Val(fldID->text()));
        db::Database& d = Arbeitsdatenbank();
        const QList<qint32> ids = UeberschneidendeBelegungen(d, zimmer, von, bis, eigene);
        if (ids.isEmpty())
            return true;
        // The hits travel in the program state, not as an argument of the dialog. Clearing first
        // keeps the rows of an earlier test out of the list.
        P.Ueberschneidungen.clear();
        for (const Reservierung& r : ReservierungenLesen(d, ids)) {
            Ueberschneidung u;
            u.ID = r.ID;
            u.Kuerzel = r.Kuerzel;
            u.Zimmernummer = r.Zimmernummer.value_or(0);
            u.Von = r.Von;
            u.Bis = r.Bis;
            P.Ueberschneidungen.push_back(u);
        }
        // Both flags outlive this call. A leftover UeberschneidungBleibt would let a real overlap
        // pass, and a leftover BlockAbbruch would end the save without a word.
        P.UeberschneidungBleibt = false;
        frmCollision::BlockAbbruch = false;
        {
            // The inner block destroys the dialog before its outcome is read. If Laden returns
            // false nothing is shown and the flags are read as they stand.
            frmCollision dialog(this);
            if (dialog.Laden())
                ShowModal(dialog);
        }
        if (ResVerwerfen)
            return false;
        // The warning is worked out afresh from the fields as they are after the dialog.
        UeberschneidungAnzeigen(qint32(Val(fldID->text())));
        return P.UeberschneidungBleibt;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

// True means that an overlap exists, the reverse of fktTesteUeberschneidungen. False also covers
// unreadable dates, equal dates, no room and a failed read, so it does not prove that the room is
// free.
bool frmReservierung::ZeitraumPruefen(qint32 IDBelegung, qint32 Zimmernummer)
{
    try {
        QString vonText = fldVon->text();
        QString bisText = fldBis->text();
        if (!DatumPruefen(vonText) || !DatumPruefen(bisText))
            return false;
        // This case speaks to the user itself, so a mere refresh of the warning through
        // UeberschneidungAnzeigen can raise the message too.
        if (vonText == bisText) {
            MsgBox(GleicheDatenText(), MsgButtons::OK, Prog().Programmtitel);
            return false;
        }
        // The parameter counts only while the room box is empty. UeberschneidungAnzeigen passes 0,
        // so there an empty box ends at the test below and gives no warning.
        const qint32 zimmer = fldZimmer->currentText().isEmpty()
                                  ? Zimmernummer
                                  : ZimmernummerVonNeueNummer(fldZimmer->currentText());
        if (zimmer == 0)
            return false;
        // Any ID below 1 becomes 0, the value for a reservation that has no row of its own to
        // leave out.
        return !UeberschneidendeBelegungen(Arbeitsdatenbank(), zimmer, DatumLesen(vonText), DatumLesen(bisText),
                                           IDBelegung >= 1 ? IDBelegung : 0)
                    .isEmpty();
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

// Shows or hides the warning by the answer of ZeitraumPruefen. It changes only the display;
// whether a save may go on is decided elsewhere.
void frmReservierung::UeberschneidungAnzeigen(qint32 IDBelegung)
{
    // Six characters is the shortest full date: "5.3.26" has six and is tested, while "5.3.2" has
    // five and leaves the warning as it was.
    if (fldVon->text().size() < 6 || fldBis->text().size() < 6)
        return;
    if (ZeitraumPruefen(IDBelegung, 0)) {
        lbWarnung->setEnabled(true);
        FarbeSetzen(lbWarnung, 255);
        QPalette p = lbWarnung->palette();
        p.setColor(QPalette::Window, colorFromBgr(255));
        lbWarnung->setPalette(p);
        lbWarnungSchrift->setEnabled(true);
        lbWarnung->show();
        // Brings the label above sibling widgets that would otherwise cover it.
        lbWarnung->raise();
    } else {
        lbWarnung->setEnabled(false);
        FarbeSetzen(lbWarnung, Schaltflaechenfarbe);
        // An empty palette drops the colours set for the warning, so the label inherits those of
        // its surroundings again.
        lbWarnung->setPalette(QPalette());
        lbWarnungSchrift->setEnabled(false);
        lbWarnung->hide();
    }
}

// Serves both overlap tests of a save: the one before the write, and the one whose result comes
// back from BelegungSchreiben.
void frmReservierung::UeberschneidungMelden()
{
    MsgBox(QStringLiteral("Es liegt eine Überschneidung mit anderer Reservierung vor. Bitte korrigieren Sie "
                          "Zimmernummer oder Zeiten."),
           MsgButtons::OK | MsgIcon::Exclamation, QStringLiteral("Reservierung"));
    // The colours of the buttons carry state here. The waiting position is offered only while
    // cmdBlockbuchung is not green and cmdAbgerechnet is light red; ReservierungSpeichern takes a
    // green cmdAbgerechnet to mean already billed.
    if (Farbe(cmdBlockbuchung) != FarbeGruen && Farbe(cmdAbgerechnet) == FarbeHellrot)
        cmdWarten->setEnabled(true);
    // Deleting stays disabled until FensterNachDemSchreiben allows it again after a successful
    // write.
    cmdLoeschen->setEnabled(false);
    fldZimmer->setFocus();
}

// True while the short key is still the editor's own: the reservation is unsaved, a key was built,
// and the field holds exactly that text. One differing character makes the key the user's, and the
// editor no longer replaces it.
bool frmReservierung::KuerzelFolgt() const
{
    return EigeneID() == 0 && !m_KuerzelGebaut.isEmpty() && fldKuerzel->text() == m_KuerzelGebaut;
}

bool frmReservierung::BleibtInWarteposition() const
{
    // A new reservation, or one with a room entered, does not stay waiting. Entering a room for a
    // waiting stay is what takes it out: InWarteposition becomes false and FensterWerte then
    // writes Geloescht as false.
    if (EigeneID() == 0 || !fldZimmer->currentText().trimmed().isEmpty())
        return false;
    // The stored state the editor holds (the row as loaded, or as its last
    // save wrote it), else the row as read when the window opened.
    if (m_stand)
        return m_stand->Werte.Geloescht;
    // A position outside the list means there is no loaded row to ask, and the stay is treated as
    // not waiting.
    if (m_position < 0 || std::size_t(m_position) >= m_belegungen.size())
        return false;
    const Reservierung& geladen = m_belegungen[std::size_t(m_position)];
    // The IDs are compared because the row at that position counts only if it is the reservation
    // now in the editor.
    return geladen.ID == EigeneID() && geladen.Geloescht;
}

// Renews only a key the editor built itself. An empty field is not filled here, as it no longer
// matches the key built before; KuerzelBilden called directly does that.
void frmReservierung::KuerzelNachfuehren()
{
    if (KuerzelFolgt())
        KuerzelBilden();
}

// Works in three stages: a suggestion from guest and dates, a variant of it that no other
// reservation holds, and the colour. The colour is part of the result, since EingabenPruefen
// refuses the save on a light red field.
void frmReservierung::KuerzelBilden()
{
    // A key the user typed, or the key of a saved reservation, stays; a key
    // built here for a reservation not yet saved is built anew from the
    // name and the dates as they are now.
    if (!fldKuerzel->text().isEmpty() && !KuerzelFolgt())
        return;
    // The present text is the fallback. If guest or dates do not give a suggestion yet, this key
    // is kept and only made free.
    QString k = fldKuerzel->text();
    try {
        QString vonText = fldVon->text();
        QString bisText = fldBis->text();
        if (DatumPruefen(vonText) && DatumPruefen(bisText) && !cboGastNeu->currentText().isEmpty()) {
            // Built from the dates read, so "5.3.26" gives 05_03 like "05.03.2026".
            const QString vorschlag =
                KuerzelVorschlag(cboGastNeu->currentText(), DatumLesen(vonText), DatumLesen(bisText));
            if (!vorschlag.isEmpty())
                k = vorschlag;
        }
    } catch (const std::exception&) {
        // as the step fails: the next one runs
    }
    // Text set here must not run the field's change handling, so signals are blocked and Geaendert
    // is called by hand. An unchanged text returns first, so that building the same key again does
    // not mark the reservation as changed.
    const auto zeigen = [this](const QString& text) {
        if (text == fldKuerzel->text())
            return;
        const QSignalBlocker still(fldKuerzel);
        fldKuerzel->setText(text);
        Geaendert();
    };
    if (k.isEmpty()) {
        FarbeSetzen(fldKuerzel, FarbeHellrot);
        return;
    }
    // Stays empty both when no free variant exists and when the database fails. Either way the
    // unproven key is shown in light red.
    std::optional<QString> frei;
    try {
        frei = KuerzelFreiMachen(Arbeitsdatenbank(), k, qint32(Val(fldID->text())));
    } catch (const std::exception&) {
    }
    // No free key could be found: the save refuses the red key.
    zeigen(frei.value_or(k));
    // Read back from the field, not taken from k: the free variant may differ from the suggestion,
    // and KuerzelFolgt compares with what the field really holds.
    m_KuerzelGebaut = fldKuerzel->text();
    FarbeSetzen(fldKuerzel, frei ? FarbeGruen : FarbeHellrot);
}

void frmReservierung::fldKuerzel_Change()
{
    // While m_anzeigeLaeuft is set, a change of text is neither tested nor counted as an edit.
    if (m_anzeigeLaeuft)
        return;
    try {
        if (Farbe(cmdBlockbuchung) != FarbeGruen && Farbe(cmdAbgerechnet) == FarbeHellrot)
            cmdWarten->setEnabled(true);
        const bool frei = KuerzelPruefen(Arbeitsdatenbank(), fldKuerzel->text(), qint32(Val(fldID->text())));
        FarbeSetzen(fldKuerzel, frei ? FarbeGruen : FarbeHellrot);
        Geaendert();
    } catch (const std::exception&) {
        // A key that could not be tested is treated like one already taken, which stops the save
        // in EingabenPruefen.
        FarbeSetzen(fldKuerzel, FarbeHellrot);
    }
}

// Keeps the counter in txtBeNummer if no other reservation holds it, and draws the next one
// otherwise. With 17 in the field and 17 not taken, 17 stays and only the text around it is formed
// anew; with 0 or an empty field a new counter is drawn.
void frmReservierung::EigeneNummerVergeben()
{
    const Programmzustand& P = Prog();
    try {
        db::Database& d = Arbeitsdatenbank();
        const qint32 eigene = qint32(Val(fldID->text()));
        qint32 zaehler = qint32(Val(txtBeNummer->text()));
        bool neu = false;
        if (zaehler <= 0 || BelegZaehlerVergeben(d, zaehler, eigene)) {
            zaehler = NaechsterBelegZaehler(d, P.BeNummerLuecken);
            neu = true;
        }
        // The number's text includes a date, so an unreadable arrival is replaced by today.
        QDate datum = DatumLesen(fldVon->text());
        if (!datum.isValid())
            datum = Heute();
        txtBeNummer_eigen->setText(ReservierungsnummerText(P.BeNummerVorsatz, zaehler, P.BeNummerDatumsformat, datum));
        txtBeNummer->setText(QString::number(zaehler));
        // Tells Reserv that the number was allotted here and not typed. Only then does it hand the
        // write the rule for forming another number.
        if (neu)
            m_ZaehlerVergeben = true;
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::txtBeNummer_eigen_Change()
{
    if (m_anzeigeLaeuft)
        return;
    try {
        // The own ID is passed so that the reservation's stored number does not count as a
        // duplicate of itself. The colour is only a hint to the user: EingabenPruefen tests the
        // colour of fldKuerzel, not this one.
        const bool vorhanden = BelegNummerEigenVorhanden(txtBeNummer_eigen->text(), qint32(Val(fldID->text())));
        FarbeSetzen(txtBeNummer_eigen, vorhanden ? FarbeHellrot : FarbeGruen);
        Geaendert();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::txtBeNummer_eigen_DblClick()
{
    // With a valid counter in place this forms the text again, for instance after the arrival has
    // changed, and draws no new counter.
    EigeneNummerVergeben();
}

bool frmReservierung::txtBeNummer_eigen_Validate()
{
    try {
        QString text = txtBeNummer_eigen->text();
        if (text.trimmed().isEmpty()) {
            // A field holding only blanks is emptied. Empty is a valid entry, because
            // EingabenPruefen then has a number allotted.
            if (!text.isEmpty())
                txtBeNummer_eigen->clear();
            return true;
        }
        // An odd number of quotation marks gets one more at the end: A"1 becomes A"1", while a
        // text with two stays as it is.
        if (text.count(QLatin1Char('"')) % 2 == 1) {
            text += QLatin1Char('"');
            txtBeNummer_eigen->setText(text);
        }
        if (BelegNummerEigenVorhanden(text, qint32(Val(fldID->text())))) {
            MsgBox(QStringLiteral("Diese Belegnummer ist bereits vorhanden. Geben Sie eine andere Nummer ein oder "
                                  "leeren Sie das Feld, damit eine neue Nummer vergeben werden kann."),
                   MsgButtons::OK | MsgIcon::Information, Prog().Programmtitel);
            // Emptied as the message announces, so the next save allots a number if the user types
            // none.
            txtBeNummer_eigen->clear();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        // If the lookup fails the entry is accepted after the error message, so the user is not
        // held in the field.
        return true;
    }
}

bool frmReservierung::fldInfo_Validate()
{
    QString text = fldInfo->toPlainText();
    // The quotation mark is added before the length is measured. A text of 250 characters with a
    // single mark grows to 251, and the question below is asked.
    if (text.count(QLatin1Char('"')) % 2 == 1) {
        text += QLatin1Char('"');
        fldInfo->setPlainText(text);
    }
    // Answering no returns false and leaves the whole text in the field for the user to shorten.
    if (text.size() > 250) {
        if (MsgBox(QStringLiteral("Die Datenmenge dieses Feldes ist zu groß. Soll die Information abgeschnitten werden?"),
                   MsgButtons::YesNo | MsgIcon::Question, Prog().Programmtitel)
            != MsgResult::Yes)
            return false;
        fldInfo->setPlainText(text.left(250));
    }
    return true;
}

bool frmReservierung::txtResDatum_Validate()
{
    // An empty date passes here; FensterWerte hands the text to Erstelldatum together with today's
    // date.
    return DatumOderLeerPruefen(txtResDatum->text());
}

QString frmReservierung::AbweisungsText(Schreibergebnis e, const QStringList& spalten) const
{
    // The two billing results need no list of fields. The flag only tells Berechnet from
    // Abgerechnet in the wording.
    if (e == Schreibergebnis::Abgerechnet || e == Schreibergebnis::Berechnet)
        return InzwischenAbgerechnetText(QStringLiteral("Die Reservierung wurde"), e == Schreibergebnis::Berechnet);
    // The labels the user sees, each once.
    const QHash<QString, QString> namen{
        {QStringLiteral("Zimmernummer"), Label4->text()},
        {QStringLiteral("Von"), QStringLiteral("Anreise")},
        {QStringLiteral("Bis"), QStringLiteral("Abreise")},
        {QStringLiteral("GastID"), QStringLiteral("Name")},
        {QStringLiteral("IDAdressRechnung"), QStringLiteral("Rechnungsadresse")},
        {QStringLiteral("Belegungsart"), lbArt->text()},
        {QStringLiteral("Wäsche1"), lbWaesche1->text()},
        {QStringLiteral("Wäsche2"), lbWaesche2->text()},
        {QStringLiteral("Frühstück"), QStringLiteral("Frühstück")},
        {QStringLiteral("Mittag"), QStringLiteral("Mittag")},
        {QStringLiteral("Abendessen"), QStringLiteral("Abend")},
        {QStringLiteral("Alter_Kinder"), QStringLiteral("Alter")},
        {QStringLiteral("BelegNummer"), QStringLiteral("Res.Nr.")},
        {QStringLiteral("BelegNummer_eigen"), QStringLiteral("Res.Nr.")},
        {QStringLiteral("AnzahlGäste"), QStringLiteral("Gästezahl")},
        {QStringLiteral("WannErstellt"), QStringLiteral("Datum")},
        {QStringLiteral("Anz_Kinder"), QStringLiteral("davon Kinder")},
        {QStringLiteral("FIX"), QStringLiteral("Fix")},
        {QStringLiteral("WerErstellt"), QStringLiteral("Erstellt von")},
        {QStringLiteral("WerGeändert"), QStringLiteral("Geändert von")},
        {QStringLiteral("Info"), QStringLiteral("Reservierungsbemerkung")},
        {QStringLiteral("Kürzel"), QStringLiteral("Kurzinfo")},
        {QStringLiteral("PreisProNacht"), QStringLiteral("Einzelpreis")},
        {QStringLiteral("Preis"), QStringLiteral("Gesamtpreis")},
        {QStringLiteral("AnzahlÜbernachtungen"), QStringLiteral("Nächte")},
        {QStringLiteral("Checked"), QStringLiteral("Checked in/out")},
        {QStringLiteral("Gelöscht"), QStringLiteral("Warteposition")},
    };
    QStringList felder;
    // A column without an entry in the table appears under its own name, so a new column is still
    // reported before it gets a label.
    for (const QString& s : spalten)
        felder << namen.value(s, s).trimmed();
    return db::KonfliktText(QStringLiteral("Die Reservierung wurde"), felder,
                            QStringLiteral("Schließen Sie die Reservierung ohne zu speichern und öffnen Sie sie "
                                           "erneut, um den neuen Stand zu sehen."));
}

// Reads the window into one set of values and returns nothing if an amount cannot be read. Counts
// and amounts are expected to have passed EingabenPruefen. Schreibwerte afterwards replaces the
// dates and the guest with the checked ones.
std::optional<Belegungswerte> frmReservierung::FensterWerte(bool neu, bool warteposition)
{
    Belegungswerte w;
    // A new reservation starts with ID 0. After the write GeschriebeneNummern copies w.ID into
    // fldID.
    w.ID = neu ? 0 : qint32(Val(fldID->text()));
    // With an empty box the room is left unset, which is how a stay in the waiting position is
    // written.
    if (!fldZimmer->currentText().isEmpty())
        w.Zimmernummer = ZimmernummerVonNeueNummer(fldZimmer->currentText());
    w.Von = DatumLesen(fldVon->text());
    w.Bis = DatumLesen(fldBis->text());
    const Belegungsadressen adressen = AdressenUebergeben(BoundText(*cboGastNeu), BoundText(*cboAdrRechnung), neu);
    w.GastID = adressen.GastID;
    w.IDAdressRechnung = adressen.IDAdressRechnung;
    // The list counts from 0 and the stored kind from 1: the first entry is stored as 1, and no
    // selection (index -1) as 0.
    w.Belegungsart = cboArt->currentIndex() + 1;
    // Keeps an empty field apart from a typed 0: the first is written as null, the second as the
    // number 0.
    auto ganzOderNull = [](const QLineEdit* e) {
        return e->text().trimmed().isEmpty() ? QVariant() : QVariant(qint32(Val(e->text())));
    };
    // A count the checks of the save let through.
    auto anzahl = [this](QLineEdit* e) {
        // The limits are found by comparing widgets, so a count field that is missing from
        // Zahlfelder would be written as 0 whatever it shows.
        for (const auto& [feld, grenzen] : Zahlfelder())
            if (feld == e)
                return qint32(ZahlLesen(e->text(), grenzen).value_or(0));
        return qint32(0);
    };
    w.Waesche1 = fldWaesche1->text().trimmed().isEmpty() ? QVariant() : QVariant(anzahl(fldWaesche1));
    w.Waesche2 = fldWaesche2->text().trimmed().isEmpty() ? QVariant() : QVariant(anzahl(fldWaesche2));
    w.Fruehstueck = chFruehstueck->isChecked();
    w.Mittag = chMittag->isChecked();
    w.Abendessen = chAbend->isChecked();
    w.Alter_Kinder = txtAlter->text();
    w.BelegNummer = ganzOderNull(txtBeNummer);
    w.BelegNummer_eigen = txtBeNummer_eigen->text();
    w.AnzahlGaeste = anzahl(fldAnzahlGaeste);
    // A stay has at least one guest; an empty field or a typed 0 is written as 1.
    if (w.AnzahlGaeste == 0)
        w.AnzahlGaeste = 1;
    w.WannErstellt = Erstelldatum(txtResDatum->text(), txtResDatum->property("Datum").toDate(), neu, Heute());
    w.Anz_Kinder = anzahl(txtAnz_Kinder);
    w.FIX = chFix->isChecked();
    w.WerErstellt = txtWE->text();
    w.WerGeaendert = txtWG->text();
    w.Info = fldInfo->toPlainText();
    w.Kuerzel = fldKuerzel->text();
    // Amounts: checked by the save before; a text changed since (none is)
    // ends the save without a message (the caller reports that nothing was
    // saved). An empty box reads 0.
    auto betrag = [](const QString& text, double& wert) {
        if (text.trimmed().isEmpty()) {
            wert = 0;
            return true;
        }
        const std::optional<double> v = BetragLesen(text);
        if (!v)
            return false;
        // Amounts are written with two decimals: 49.999 becomes 50.00.
        wert = db::money::round2(*v);
        return true;
    };
    if (!betrag(cboTarif->currentText(), w.PreisProNacht) || !betrag(fldPreis->text(), w.Preis))
        return std::nullopt;
    w.AnzahlUebernachtungen = qint32(Val(fldResTage->text()));
    // The state is read from the caption, including its ampersand. Changing or translating the
    // caption without this line would turn every reservation into a checked-in one.
    w.Checked = lbChecked->text() != QLatin1String("&Checked out");
    // The waiting position has no column of its own name: it is Geloescht, which
    // BleibtInWarteposition reads back at the next save.
    w.Geloescht = warteposition;
    return w;
}

// ---------------------------------------------------------------------------
// The save in its steps: the field checks, the address check, the overlap
// test, the values with their one question, the write (with the address)
// and its result in the window.

bool frmReservierung::Reserv()
{
    Programmzustand& P = Prog();
    // This flag and m_AbweisungGemeldet tell ReservierungSpeichern whether the user already knows
    // the reason, so they must start each save cleared.
    m_FeldGemeldet = false;
    bool ergebnis = false;
    // Kept apart from ergebnis, because a row can be written and the save still fail: with
    // NachtraeglichEntfernt the row is taken out again.
    bool zeileGeschrieben = false;
    bool gastUnbekannt = false;
    m_AbweisungGemeldet = false;
    // Each step after the field checks that ends the save leaves the
    // address block's new-address mode.
    const auto beenden = [this] {
        m_NeueAdresse = false;
        return false;
    };
    try {
        QDate von;
        QDate bis;
        // Returns without beenden: the early field checks leave the new-address mode on for
        // another try, and the last two switch it off themselves.
        if (!EingabenPruefen(von, bis))
            return false;
        // The address is written with the reservation, in its transaction
        // (one commit for both). A save that ends before that write keeps
        // the address all the same, written on its own, as it would be
        // written before anything else.
        const std::optional<Adressauftrag> adresse = AdressePruefen();
        if (!adresse)
            return beenden();
        // While this is true, leaving the block by a return or an exception makes the guard below
        // write the address on its own.
        bool adresseOffen = true;
        const auto adresseAllein = qScopeGuard([&] {
            if (adresseOffen)
                AdresseAlleinSchreiben(*adresse);
        });
        // Must come before the checks and before neu is read, since both go by NeueReservierung to
        // choose between a new row and a stored one.
        if (P.txtSuchenIstOffen == QLatin1String("1"))
            P.NeueReservierung = false;
        if (!VorDemSchreibenPruefen())
            return beenden();

        // Fixed once, so that the values, the write and the steps after it agree on whether a row
        // is inserted or updated.
        const bool neu = P.NeueReservierung;
        std::optional<Belegungswerte> werte = Schreibwerte(neu, von, bis, *adresse);
        if (!werte)
            return beenden();
        Belegungswerte& w = *werte;
        // Stays empty unless EigeneNummerVergeben drew a new counter. A typed or already stored
        // number therefore comes without a rule for replacing it.
        std::optional<Nummernregel> regel;
        if (m_ZaehlerVergeben)
            regel = Nummernregel{P.BeNummerVorsatz, P.BeNummerDatumsformat, P.BeNummerLuecken,
                                 von.isValid() ? von : Heute()};
        // The write may change the number in w; GeschriebeneNummern compares with this copy to see
        // whether the window must follow.
        const QString nummerVorher = w.BelegNummer_eigen;

        // Cleared before the write, not after it: from here the address belongs to
        // BelegungSchreiben, and if that throws, the guard must not write the address a second
        // time.
        adresseOffen = false;
        qint32 gespeicherteAdresse = 0;
        // A stored row is saved against the state the editor loaded; a new
        // one receives its state for the next save.
        Belegungsstand neuerStand;
        // Three cases: a new row fills neuerStand, a stored row uses m_stand itself through the
        // pointer, and a stored row without a loaded state passes null.
        Belegungsstand* stand = neu ? &neuerStand : (m_stand ? &*m_stand : nullptr);
        const Schreibergebnis e = BelegungSchreiben(
            Arbeitsdatenbank(), w, neu, regel,
            [&](db::Database&) {
                // The ID of a new address is known only once it is written, so the guest is
                // entered into w here, inside the write. That is why w is captured by reference
                // and must not be copied before the call.
                gespeicherteAdresse = AdresseSchreiben(adresse->Ziel, adresse->Felder, adresse->Wer, Heute(),
                                                   Adressvorlage(adresse->Ziel));
                w.GastID = gespeicherteAdresse;
            },
            stand);
        // The address is written whatever became of the reservation.
        AdresseGespeichert(*adresse, gespeicherteAdresse);
        // On a refusal the address is already dealt with, so this return triggers no second write
        // of it.
        if (!SchreibergebnisMelden(e, w, neu))
            return beenden();

        // A row has now been written. The block after the catch goes by this flag and runs even if
        // a later step throws.
        zeileGeschrieben = true;
        // A row that was removed again leaves no state for a later save to compare with.
        if (neu && e == Schreibergebnis::Geschrieben)
            m_stand = neuerStand;
        // Copied out because w ends with the try block, while the message follows after it.
        gastUnbekannt = w.GastUnbekannt;
        GeschriebeneNummern(w, neu, nummerVorher);
        ergebnis = true;
        FensterNachDemSchreiben();
        // The window has been treated as saved up to here; clearing ergebnis makes the block below
        // turn it back into an unsaved reservation.
        if (e == Schreibergebnis::NachtraeglichEntfernt) {
            MsgBox(QStringLiteral("Es sind Konflikte im Netzwerkbetrieb aufgetreten: Folgende Reservierung konnte "
                                  "nicht angelegt werden.\r\nReservierung vom ")
                       + fldVon->text() + QStringLiteral("bis ") + fldBis->text() + QStringLiteral(",Zimmer Nr.:")
                       + fldZimmer->currentText(),
                   MsgButtons::OK | MsgIcon::Critical, P.Programmtitel);
            ergebnis = false;
        }
    } catch (const std::exception& ex) {
        FehlerMelden(ex);
        // The address changed elsewhere: the message named the fields.
        if (const auto* f = dynamic_cast<const db::DbError*>(&ex); f && f->jetNumber() == kAndersGeaendert)
            m_AbweisungGemeldet = true;
    }
    if (zeileGeschrieben) {
        // The guest's usage mark was written with the row.
        P.NeueReservierung = false;
        // Only a message: the reservation stays written and the save keeps its result.
        if (gastUnbekannt)
            FehlerMelden(QStringLiteral("Kein aktueller Datensatz."));
        if (!ergebnis) {
            // The removed row is gone: the editor holds an unsaved new
            // reservation again, so the next save inserts it.
            fldID->setText(QStringLiteral("0"));
            P.NeueReservierung = true;
            Aenderung->setText(QStringLiteral("Ja"));
        }
    }
    // The new-address mode ends after a successful save and after an exception as well.
    m_NeueAdresse = false;
    return ergebnis;
}

// Returns false in every case so that a check can report and leave in one statement.
// m_FeldGemeldet keeps ReservierungSpeichern from adding its general message. A null fokus leaves
// the focus where it is.
bool frmReservierung::Abweisen(const QString& text, QWidget* fokus)
{
    m_FeldGemeldet = true;
    MsgBox(text, MsgButtons::OK | MsgIcon::Exclamation, QStringLiteral("Reservierung"));
    if (fokus)
        fokus->setFocus();
    return false;
}

// Checks run in a fixed order and the first failure ends them with its own message. The two dates
// are filled in on the way and are meant for use only when the result is true.
bool frmReservierung::EingabenPruefen(QDate& von, QDate& bis)
{
    Programmzustand& P = Prog();
    // A departure before the arrival is refused: the window showed negative
    // nights, and exchanging the dates unseen would store a stay nobody saw.
    if (const QString folge = DatumsfolgeMeldung(fldVon->text(), fldBis->text()); !folge.isEmpty())
        return Abweisen(folge, fldBis);
    // A stay of no night is refused on every road that saves (the waiting
    // position's too): the plan would show it in no cell, so nobody could
    // open it there again.
    if (const QString gleich = GleicheDatenMeldung(fldVon->text(), fldBis->text()); !gleich.isEmpty())
        return Abweisen(gleich, fldBis);
    NaechteBerechnen();
    if (cboGastNeu->currentText().trimmed().size() < 3)
        return Abweisen(QStringLiteral("Bitte den Namen des Gastes eingeben oder aus der Liste auswählen. Der Name "
                                       "muss mindestens drei Zeichen lang sein."),
                        cboGastNeu);
    // Must run before the colour is tested below, because it builds a missing key and sets the
    // colour that says whether the key is free.
    KuerzelBilden();
    // A number allotted here remains in its field if a later check refuses the save, so the next
    // try uses it again and draws no further one.
    if (txtBeNummer_eigen->text().trimmed().isEmpty())
        EigeneNummerVergeben();
    if (Farbe(fldKuerzel) == FarbeHellrot)
        return Abweisen(QStringLiteral("Bitte geben Sie eine eindeutige Kurzinfo ein."), fldKuerzel);
    // Cleared for this save, so that a set flag in VorDemSchreibenPruefen can only come from the
    // dialog shown in between.
    P.KollisionAbbruch = false;
    const qint32 zimmer = ZimmernummerVonNeueNummer(fldZimmer->currentText());
    // Room number 0 means none, which only a stay in the waiting position may have.
    if (!P.InWarteposition && zimmer == 0)
        return Abweisen(QStringLiteral("Bitte Zimmernummer eingeben."), fldZimmer);
    QString vonText = fldVon->text();
    QString bisText = fldBis->text();
    if (!DatumPruefen(vonText) || !DatumPruefen(bisText))
        return Abweisen(QStringLiteral("Bitte Anfang und Ende der Zimmerbelegung angeben."), nullptr);
    von = DatumLesen(vonText);
    bis = DatumLesen(bisText);
    if (cboLand->currentText().trimmed().isEmpty())
        return Abweisen(QStringLiteral("Bitte wählen Sie ein Land aus."), cboLand);
    if (fldKuerzel->text().isEmpty())
        return Abweisen(QStringLiteral("Bitte eindeutige Kurzinfo eingeben."), fldKuerzel);
    // An offer starting today is still accepted; only an earlier arrival is refused. The box has
    // its own title, so Abweisen is not used and the flag is set by hand.
    if (cboArt->currentText() == QLatin1String("Angebot") && von < Heute()) {
        m_FeldGemeldet = true;
        MsgBox(QStringLiteral("Ein Angebot kann nicht mit einem Anfangsdatum gespeichert werden, das in der "
                              "Vergangenheit liegt."),
               MsgButtons::OK, QStringLiteral("Angebote speichern"));
        fldVon->setFocus();
        return false;
    }
    // Typed counts and prices within their fields' limits, before anything
    // (the address first) is written. An empty field stays empty (a count)
    // or reads 0 (a price).
    for (const auto& [feld, grenzen] : Zahlfelder()) {
        // Apart from cboTarif each entry of Zahlfelder is taken to be a QLineEdit. The cast does
        // not check this, so a field of another type needs its own branch here.
        const QString text = feld == cboTarif ? cboTarif->currentText() : static_cast<QLineEdit*>(feld)->text();
        if (!text.trimmed().isEmpty() && !ZahlLesen(text, grenzen)) {
            // Reserv returns directly after a failed field check, so the new-address mode has to
            // be ended here.
            m_NeueAdresse = false;
            return Abweisen(ZahlfeldMeldung(grenzen), feld);
        }
    }
    if (const QString kinder = KinderMeldung(fldAnzahlGaeste->text(), txtAnz_Kinder->text()); !kinder.isEmpty()) {
        m_NeueAdresse = false;
        return Abweisen(kinder, txtAnz_Kinder);
    }
    return true;
}

// Called from a scope guard, perhaps while another exception is under way. An exception leaving it
// would end the program, hence noexcept and the catch for everything.
void frmReservierung::AdresseAlleinSchreiben(const Adressauftrag& a) noexcept
{
    try {
        AdresseGespeichert(a, AdresseSchreiben(a.Ziel, a.Felder, a.Wer, Heute(), Adressvorlage(a.Ziel)));
    } catch (const std::exception& e) {
        // Showing the error can fail as well, so it has its own try.
        try {
            FehlerMelden(e);
        } catch (...) {
        }
    } catch (...) {
        // Nothing leaves a scope's end.
    }
}

// False ends the save before the reservation is written. The overlap and the short key are tested
// here so that the user can correct them early; BelegungSchreiben reports both again for changes
// made by other workstations in the meantime.
bool frmReservierung::VorDemSchreibenPruefen()
{
    Programmzustand& P = Prog();
    // The first overlap test, with the correction dialog: before the write.
    if (!P.InWarteposition) {
        if (fktTesteUeberschneidungen()) {
            // Dates may have changed in the dialog, so the nights are counted again before the
            // values are read.
            NaechteBerechnen();
            if (P.KollisionAbbruch) {
                m_NeueAdresse = false;
                // The dialog discarded the reservation: nothing to ask.
                Aenderung->setText(QStringLiteral("Nein"));
                AdressAenderung->setText(QStringLiteral("Nein"));
                // The window is closed only when control is back in the event loop, because Reserv
                // and ReservierungSpeichern are still running on this object.
                QTimer::singleShot(0, this, [this] { Entladen(); });
                return false;
            }
        } else if ((P.NeueReservierung && ResVerwerfen) || frmCollision::BlockAbbruch) {
            // The flag is used up here, and the save ends without an overlap message.
            frmCollision::BlockAbbruch = false;
            return false;
        } else if (!(P.NeueReservierung && P.InWarteposition)) {
            UeberschneidungMelden();
            if (P.NeueReservierung)
                m_UeberschneidungGemeldet = true;
            return false;
        }
    }
    // A new reservation's short key, unless another one holds it.
    if (!P.NeueReservierung)
        return true;
    // This exact key ends the save without a message here; ReservierungSpeichern then shows its
    // general one.
    if (fldKuerzel->text() == QLatin1String("Text1"))
        return false;
    // The ID is 0 because a new reservation has no row to leave out. A taken key is refused here
    // only from four characters up: "Meier" is, "Mei" is left to the write to judge.
    if (!KuerzelPruefen(Arbeitsdatenbank(), fldKuerzel->text(), 0) && fldKuerzel->text().trimmed().size() >= 4) {
        // The switch silences the message for one refusal and is then reset; the save is refused
        // either way.
        if (!P.KuerzelPruefungAus) {
            m_FeldGemeldet = true;
            MsgBox(QStringLiteral("Die Kurzinfo existiert bereits! Bitte ändern Sie sie."), MsgButtons::OK,
                   QStringLiteral("Neue Reservierung"));
        }
        P.KuerzelPruefungAus = false;
        return false;
    }
    return true;
}

// Completes the window's values for the write. It may ask the user one question, and it does so
// before BelegungSchreiben is called, so no transaction waits for the answer.
std::optional<Belegungswerte> frmReservierung::Schreibwerte(bool neu, const QDate& von, const QDate& bis,
                                                             const Adressauftrag& adresse)
{
    // Empty price boxes of a stored reservation are filled visibly, so the window shows what is
    // written. For a new one they stay empty and FensterWerte reads them as 0.
    if (!neu && cboTarif->currentText().isEmpty())
        cboTarif->setEditText(QStringLiteral("0,00"));
    if (!neu && fldPreis->text().isEmpty())
        fldPreis->setText(QStringLiteral("0"));
    if (fldResTage->text().isEmpty())
        fldResTage->setText(QStringLiteral("0"));
    std::optional<Belegungswerte> werte = FensterWerte(neu, Prog().InWarteposition);
    if (!werte)
        return std::nullopt;
    Belegungswerte& w = *werte;
    // The dates as the checks read them.
    w.Von = von;
    w.Bis = bis;
    // The guest is the address written with the reservation (the write sets
    // GastID); a new address has no earlier reservation to offer the billing
    // address of.
    const Belegungsadressen adressen = AdressenUebergeben(
        adresse.Ziel != 0 ? QString::number(adresse.Ziel) : QString(), BoundText(*cboAdrRechnung), neu);
    // Replaces the guest that FensterWerte took from the list, which need not be the address being
    // saved. For a new address the final ID follows during the write.
    w.GastID = adressen.GastID;
    if (adressen.LetzteAnbieten && adresse.Ziel != 0) {
        const qint32 letzte = LetzteRechnungsadresse(adresse.Ziel);
        // 0 means that the guest has no earlier billing address, and then nothing is asked.
        if (letzte != 0
            && MsgBox(QStringLiteral("Möchten Sie die Rechnungsadresse der letzten Reservierung benutzen?"),
                      MsgButtons::YesNo, std::nullopt)
                   == MsgResult::Yes) {
            w.IDAdressRechnung = letzte;
            // The chosen address is also shown in its box, so that a later save reads the same
            // one.
            BoundTextSetzen(*cboAdrRechnung, QString::number(letzte));
        }
    }
    return werte;
}

// Turns the result of the write into a message and returns true only for the two results where a
// row was written. Reserv deals with the later removal itself.
bool frmReservierung::SchreibergebnisMelden(Schreibergebnis e, const Belegungswerte& w, bool neu)
{
    Programmzustand& P = Prog();
    switch (e) {
    case Schreibergebnis::Ueberschneidung:
        // Another workstation booked the room meanwhile.
        UeberschneidungMelden();
        if (neu)
            m_UeberschneidungGemeldet = true;
        return false;
    case Schreibergebnis::KuerzelVorhanden:
        // The key passed the earlier test, so another reservation can have taken it only since
        // then, or it was too short to be refused there.
        if (!P.KuerzelPruefungAus)
            MsgBox(QStringLiteral("Die Kurzinfo existiert bereits! Bitte ändern Sie sie."), MsgButtons::OK,
                   QStringLiteral("Neue Reservierung"));
        P.KuerzelPruefungAus = false;
        return false;
    // No message at this point; ReservierungSpeichern reports that nothing was saved.
    case Schreibergebnis::NichtGefunden:
        return false;
    case Schreibergebnis::Veraendert:
    case Schreibergebnis::Abgerechnet:
    case Schreibergebnis::Berechnet:
        // Another workstation's work stays; the user's input stays in the
        // window.
        MsgBox(AbweisungsText(e, w.Konflikte), MsgButtons::OK | MsgIcon::Exclamation,
               QStringLiteral("Reservierung"));
        // The message above gave the reason, so ReservierungSpeichern must not add another.
        m_AbweisungGemeldet = true;
        return false;
    case Schreibergebnis::Geschrieben:
    case Schreibergebnis::NachtraeglichEntfernt:
        break;
    }
    return true;
}

void frmReservierung::GeschriebeneNummern(const Belegungswerte& w, bool neu, const QString& nummerVorher)
{
    if (neu)
        Prog().KuerzelPruefungAus = false;
    // The number is stored now. Left set, the flag would hand a rule for a new number to the next
    // save of the same reservation.
    m_ZaehlerVergeben = false;
    if (w.BelegNummer_eigen != nummerVorher) {
        txtBeNummer->setText(w.BelegNummer.toString());
        txtBeNummer_eigen->setText(w.BelegNummer_eigen);
    }
    // From here the editor holds a stored row: the overlap and key tests leave this ID out, and
    // KuerzelFolgt no longer lets the key be rebuilt.
    if (neu)
        fldID->setText(QString::number(w.ID));
}

void frmReservierung::FensterNachDemSchreiben()
{
    if (Farbe(cmdBlockbuchung) != FarbeGruen)
        cmdLoeschen->setEnabled(true);
    // A waiting stay is saved without a room, so the box is emptied to match the row.
    if (Prog().InWarteposition) {
        fldZimmer->setCurrentIndex(-1);
        fldZimmer->setEditText(QString());
    }
    // Last: emptying the room box marks a change, but what is shown is saved.
    Aenderung->setText(QStringLiteral("Nein"));
}

// Runs one save from start to end and makes sure that a failure is explained. InWarteposition is
// set only for the time of Reserv, whose steps read it from the program state.
bool frmReservierung::ReservierungSpeichern()
{
    Programmzustand& P = Prog();
    // A stay in the waiting position has no room: saved without one, it
    // stays there.
    P.InWarteposition = BleibtInWarteposition();
    // Dialogs and messages during the save keep handling events, so the button is disabled to
    // prevent a second save from starting inside the first.
    cmdReservieren->setEnabled(false);
    KuerzelBilden();
    const bool ergebnis = Reserv();
    P.InWarteposition = false;
    // The order of the branches matters: a discarded reservation closes the window, a reason
    // already given stays alone, and only then do the billed case and the general message follow.
    if (ergebnis) {
        P.NeueReservierung = false;
    } else if (ResVerwerfen) {
        // Without the mark the discarded entries would still count as unsaved changes when the
        // window is unloaded.
        Aenderung->setText(QStringLiteral("Nein"));
        cmdReservieren->setEnabled(true);
        Entladen();
        return false;
    } else if (std::exchange(m_AbweisungGemeldet, false)) {
        // The refusal named its reason already.
    } else if (Farbe(cmdAbgerechnet) == FarbeGruen) {
        MsgBox(QStringLiteral("Diese Reservierung wurde bereits abgerechnet. Wenn Sie trotzdem noch etwas ändern "
                              "möchten, stornieren Sie zunächst die Rechnung."),
               MsgButtons::OK, P.Programmtitel);
        // The changes to a billed reservation no longer count as pending.
        Aenderung->setText(QStringLiteral("Nein"));
    } else if (!m_FeldGemeldet) {
        // The last resort, for a failure that no field check has reported.
        MsgBox(QStringLiteral("Die Reservierung konnte nicht gespeichert werden"), MsgButtons::OK,
               QStringLiteral("Speicherkontrolle"));
    }
    cmdReservieren->setEnabled(true);
    return ergebnis;
}

void frmReservierung::cmdReservieren_Click()
{
    // The editor shows the saved state first; the letter file follows.
    m_DateiNachDemZeichnen = true;
    // Clears the flag on every way out, an exception included, so that it is set only while this
    // save runs.
    const auto danach = qScopeGuard([this] { m_DateiNachDemZeichnen = false; });
    // The result is not needed here, because ReservierungSpeichern has already told the user about
    // a failure.
    ReservierungSpeichern();
}

} // namespace kv
