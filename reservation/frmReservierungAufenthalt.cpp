// The reservation editor's stay block: dates, room choice, prices,
// booking kind, guests, meals and linen.
#include "reservation/frmReservierung.h"
#include "reservation/frmReservierungIntern.h"
#include "common/Listenfrage.h"

#include "addresses/frmWeitere.h"
#include "common/DatumPruefen.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "platform/word/DocumentOutput.h"
#include "common/Zimmer.h"
#include "platform/Busy.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/PasteRules.h"
#include "platform/Shell.h"
#include "common/Ladefunktionen.h"
#include "masterdata/clsSaisonpreis.h"
#include "masterdata/Zahltasten.h"
#include "reservation/Aufenthalt.h"
#include "platform/db/Database.h"
#include "platform/word/MergeData.h"
#include "reservation/frmCollision.h"
#include "reservation/Feldereignisse.h"
#include "reservation/Speichern.h"
#include "reservation/Zeitraumbelegung.h"
#include "reservation/frmZimmerauswahl.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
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
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>
#include <stdexcept>

namespace kv {

using namespace reservierung;
using namespace reservierungsfenster;

// ---------------------------------------------------------------------------
// Stay block: dates, room choice, prices, booking kind, guests, meals, linen

void frmReservierung::AufenthaltVerbinden()
{
    // The four ...Verbinden helpers below register their hooks through m_felder, so it must exist
    // before the first of them runs. FeldVerlassen dereferences it unchecked as well and therefore
    // works only after this method.
    m_felder = new Feldereignisse(this);
    for (QPushButton* b : cmdAbbrechen)
        if (b)
            m_felder->OhnePruefung(b);
    lbWarnung->setEnabled(false);
    // By default an editable combo box appends typed text to its list when Enter is pressed.
    // NoInsert prevents that: a new rate enters the list through cboTarif_KeyDown once the
    // database has taken it, and the room list is filled from the database.
    cboTarif->setInsertPolicy(QComboBox::NoInsert);
    fldZimmer->setInsertPolicy(QComboBox::NoInsert);

    DatumsfelderVerbinden();
    ZimmerwahlVerbinden();
    PreisfelderVerbinden();

    // Booking kind.
    connect(cboArt, &QComboBox::activated, this, &frmReservierung::cboArt_Click);
    {
        Feldereignisse::Haken& h = m_felder->fuer(cboArt);
        // A key release refreshes only the captions. The guest count that goes with the kind is
        // set when an entry is picked or the field is left.
        h.TasteLos = [this](QKeyEvent&) { AngebotsBeschriftung(); };
        h.Verlassen = [this] { cboArt_LostFocus(); };
    }

    GaestefelderVerbinden();
}

// Dates: "+" and "-" move a valid date by a day; digits, '.' and
// Backspace pass; the check on leaving keeps an invalid date.
void frmReservierung::DatumsfelderVerbinden()
{
    for (QLineEdit* feld : {fldVon, fldBis}) {
        Feldereignisse::Haken& h = m_felder->fuer(feld);
        // True means the key has been dealt with here. '+' and '-' report true even if the text is
        // no date that can be moved.
        h.Taste = [this, feld](QKeyEvent& k) {
            if (k.text() == QLatin1String("+") || k.text() == QLatin1String("-")) {
                if (const auto neu = DatumVerschieben(feld->text(), k.text() == QLatin1String("+") ? 1 : -1)) {
                    // setText emits textChanged, so fldVon_Change or fldBis_Change has already run
                    // before the price is worked out for the moved date.
                    feld->setText(*neu);
                    // A rate of 0 marks a lump sum, which does not depend on the number of nights,
                    // so the price is left alone.
                    if (BetragOder0(cboTarif->currentText()) != 0)
                        subSetPreis();
                }
                return true;
            }
            return Filtern(k, Datumszeichen);
        };
        // The text at entry is kept so that fldDatum_Validate can tell a changed date from a field
        // that was merely visited.
        h.Eintritt = [this, feld] {
            (feld == fldVon ? m_VonBeimEintritt : m_BisBeimEintritt) = feld->text();
            AllesMarkieren(feld);
        };
        // A paste takes date characters only: a pasted '+' or '-' would
        // move the date and set the price before the paste is refused.
        SetPasteCheck(feld, [](const QString& taste, const QString&) {
            return taste.size() == 1 && Datumszeichen(taste.at(0));
        });
        h.Pruefen = [this, feld] { return fldDatum_Validate(feld); };
        h.Verlassen = [this, feld] { fldDatum_LostFocus(feld); };
    }
    connect(fldVon, &QLineEdit::textChanged, this, &frmReservierung::fldVon_Change);
    connect(fldBis, &QLineEdit::textChanged, this, &frmReservierung::fldBis_Change);
}

// The room: its list, the typed number's check and the two choices of
// which rooms the list offers.
void frmReservierung::ZimmerwahlVerbinden()
{
    connect(fldZimmer, &QComboBox::currentTextChanged, this, [this] {
        // currentTextChanged also fires while typing and when code sets the text. The two flags
        // keep list rebuilding and the filling of the form from applying room defaults over
        // existing values.
        if (!m_zimmerlisteLaeuft && !m_anzeigeLaeuft)
            fldZimmer_Click();
    });
    {
        Feldereignisse::Haken& h = m_felder->fuer(fldZimmer);
        h.TasteLos = [this](QKeyEvent&) { ZimmerBeschriftung(); };
        h.Pruefen = [this] { return fldZimmer_Validate(); };
    }
    for (int i = 0; i < 2; ++i) {
        QRadioButton* o = OptZiAuswahl1[std::size_t(i)];
        // toggled also fires for the button being switched off. Testing the new state loads the
        // list once per change, for the button that was switched on.
        connect(o, &QRadioButton::toggled, this, [this, i](bool an) {
            if (an)
                OptZiAuswahl1_Click(i);
        });
        Feldereignisse::Haken& h = m_felder->fuer(o);
        // F2 and the right mouse button lead to the same question about the default. The hook
        // returns false so that F2 and every other key still get their usual handling.
        h.Taste = [this](QKeyEvent& k) {
            if (k.key() == Qt::Key_F2)
                OptZiAuswahl1_Vorgabe();
            return false;
        };
        h.MausLos = [this](QMouseEvent& m) {
            if (m.button() == Qt::RightButton)
                OptZiAuswahl1_Vorgabe();
        };
    }
    connect(mnuEinstellungenZimmer, &QAction::triggered, this, &frmReservierung::mnuEinstellungenZimmer_Click);
}

// Rate, price and the season price button.
void frmReservierung::PreisfelderVerbinden()
{
    ZahlfeldBenennen(cboTarif, Einzelpreisfeld());
    ZahlfeldBenennen(fldPreis, Gesamtpreisfeld());
    {
        Feldereignisse::Haken& h = m_felder->fuer(cboTarif);
        h.Taste = [this](QKeyEvent& k) {
            // These keys are commands on the rate list: Return and Enter add the typed rate, F2
            // removes it. Other keys go on to the number check.
            if (k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter || k.key() == Qt::Key_F2) {
                cboTarif_KeyDown(k.key());
                return true;
            }
            return ZahltasteAbweisen(cboTarif, k, Einzelpreisfeld());
        };
        h.Eintritt = [this] { AllesMarkieren(cboTarif); };
        h.Pruefen = [this] { return cboTarif_Validate(); };
        h.Verlassen = [this] { cboTarif_LostFocus(); };
    }
    connect(cboTarif, &QComboBox::activated, this, &frmReservierung::cboTarif_Click);
    {
        Feldereignisse::Haken& h = m_felder->fuer(fldPreis);
        // The refusal has to come first, or a rejected letter would already have wiped the rate.
        // Cursor keys carry no text and so leave the rate alone; Tab does carry a character and
        // must be excluded by its key code. Backspace also carries one, so deleting a digit counts
        // as typing a price.
        h.Taste = [this](QKeyEvent& k) {
            if (ZahltasteAbweisen(fldPreis, k, Gesamtpreisfeld()))
                return true;
            // A typed price is a lump sum: the rate becomes 0 at once.
            if (!k.text().isEmpty() && k.key() != Qt::Key_Tab && k.key() != Qt::Key_Backtab)
                cboTarif->setEditText(QStringLiteral("0,00"));
            return false;
        };
        h.Eintritt = [this] { AllesMarkieren(fldPreis); };
        h.Pruefen = [this] { return fldPreis_Validate(); };
        h.Verlassen = [this] { fldPreis_LostFocus(); };
    }
    connect(cmdSaisonpreis, &QPushButton::clicked, this, &frmReservierung::cmdSaisonpreis_Click);
}

// Guests, children, ages and the linen intervals.
void frmReservierung::GaestefelderVerbinden()
{
    // Builds the leaving check for one field. Field and title are captured by value because the
    // check runs long after this method has returned. A value of 0 shows the message and refuses
    // to leave.
    auto nichtLeer = [](QLineEdit* feld, const QString& titel) {
        return [feld, titel] {
            if (qint64(Val(feld->text())) != 0)
                return true;
            MsgBox(kNichtLeer, MsgButtons::OK | MsgIcon::Exclamation, titel);
            return false;
        };
    };
    for (QLineEdit* feld : {fldAnzahlGaeste, txtAnz_Kinder, fldWaesche1, fldWaesche2, txtAlter}) {
        Feldereignisse::Haken& h = m_felder->fuer(feld);
        h.Eintritt = [feld] { AllesMarkieren(feld); };
        // The ages field takes free text, so it gets neither the digit filter nor the paste check.
        if (feld != txtAlter) {
            h.Taste = [](QKeyEvent& k) { return Filtern(k, Ziffer); };
            SetPasteCheck(feld, [](const QString& taste, const QString&) {
                return taste.size() == 1 && Ziffer(taste.at(0));
            });
        }
    }
    // The number of children and the ages get no such check: a stay without children is valid, one
    // without guests is not.
    m_felder->fuer(fldAnzahlGaeste).Pruefen = nichtLeer(fldAnzahlGaeste, QStringLiteral("Anzahl der Gäste"));
    m_felder->fuer(fldWaesche1).Pruefen = nichtLeer(fldWaesche1, QStringLiteral("Wäsche"));
    m_felder->fuer(fldWaesche2).Pruefen = nichtLeer(fldWaesche2, QStringLiteral("Wäsche"));
}

// The help text copies the label's caption at the moment of the call, so a caption changed later
// needs another call.
void frmReservierung::WaescheHilfeSetzen()
{
    for (auto [feld, name] : {std::pair{fldWaesche1, lbWaesche1}, std::pair{fldWaesche2, lbWaesche2}})
        Hilfe(feld, QStringLiteral("Anzahl der Tage bis zum nächsten Wäschewechsel für ") + name->text()
                        + QStringLiteral(". Unter 'Datei - Einstellungen' können Sie die Vorgabewerte ändern."));
}

bool frmReservierung::FeldVerlassen(QWidget* feld)
{
    return m_felder->Verlassen(feld);
}

qint32 frmReservierung::EigeneID() const
{
    // Empty or non-numeric text gives 0, which this block treats as "not saved yet". Callers test
    // for 0 before they compare with stored data.
    return fldID->text().trimmed().toInt();
}

// The waiting button follows the states: enabled when the reservation is no
// block member and the settled button is open (nurOffen) or enabled.
void frmReservierung::WartenNachZustand(bool nurOffen)
{
    // This method only ever switches the button on; if neither condition holds, the button keeps
    // its state. A button's colour serves as stored state here, so changing a colour elsewhere
    // changes this decision.
    if (Farbe(cmdBlockbuchung) == FarbeGruen)
        return;
    if (nurOffen ? Farbe(cmdAbgerechnet) == FarbeHellrot : cmdAbgerechnet->isEnabled())
        cmdWarten->setEnabled(true);
}

// --- dates ---

void frmReservierung::fldVon_Change()
{
    // The arrival date answers to two flags, the departure date in fldBis_Change only to
    // m_anzeigeLaeuft.
    if (m_DatumsvorgabeLaeuft || m_anzeigeLaeuft)
        return;
    try {
        WartenNachZustand(false);
        // This runs on every keystroke. Below six characters in either field nothing is looked up:
        // "1.1.24" has exactly six, "1.1.2" is still too short.
        if (fldVon->text().size() >= 6 && fldBis->text().size() >= 6) {
            // For a stored reservation the free rooms are read again only if the dates differ from
            // the saved ones. A new one has the ID 0 and waits for fldDatum_LostFocus, which
            // reloads the list once the field is left.
            if (EigeneID() != 0 && OptZiAuswahl1[1]->isChecked() && !ZeitraumWieGespeichert())
                FreieZimmerLaden();
            UeberschneidungAnzeigen(EigeneID());
        }
        Geaendert();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::fldBis_Change()
{
    if (m_anzeigeLaeuft)
        return;
    try {
        WartenNachZustand(true);
        if (fldVon->text().size() >= 6 && fldBis->text().size() >= 6) {
            if (EigeneID() != 0 && OptZiAuswahl1[1]->isChecked() && !ZeitraumWieGespeichert())
                FreieZimmerLaden();
            // Unlike fldVon_Change, the departure date asks for an overlap only when a room is
            // entered.
            if (!fldZimmer->currentText().isEmpty())
                UeberschneidungAnzeigen(EigeneID());
        }
        Geaendert();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

bool frmReservierung::fldDatum_Validate(QLineEdit* feld)
{
    if (!DatumPruefen(*feld)) {
        MsgBox(kDatumPruefen, MsgButtons::OK | MsgIcon::Exclamation, Prog().Programmtitel);
        return false;
    }
    // A new date under a season price: the season price of the new dates.
    const QString& vorher = feld == fldVon ? m_VonBeimEintritt : m_BisBeimEintritt;
    // Green on the button means that a season price is in force. Comparing with the text at entry
    // avoids a recalculation when the field was only passed through.
    if (Farbe(cmdSaisonpreis) == FarbeGruen && feld->text() != vorher) {
        // The colour must be reset before the call: cmdSaisonpreis_Click reads green as "switch
        // off" and would return to the room's default rate instead of working out the season price
        // for the new dates.
        FarbeSetzen(cmdSaisonpreis, Schaltflaechenfarbe);
        cmdSaisonpreis_Click();
    }
    return true;
}

void frmReservierung::fldDatum_LostFocus(QLineEdit* feld)
{
    // The optional lets the busy cursor exist for the departure date alone and still last until
    // the method returns.
    std::optional<BusyCursor> sanduhr;
    if (feld == fldBis)
        sanduhr.emplace();
    try {
        WartenNachZustand(true);
        // The other date is checked on a copy, so whatever DatumPruefen does to its argument
        // cannot reach the other field.
        QString anderes = (feld == fldVon ? fldBis : fldVon)->text();
        if (DatumPruefen(anderes)) {
            // Nights and price need both dates, so nothing is calculated while the other one is
            // empty or invalid.
            NaechteBerechnen();
            if (BetragOder0(cboTarif->currentText()) != 0)
                subSetPreis();
        }
        if (OptZiAuswahl1[1]->isChecked())
            FreieZimmerLaden();
        // A key built for the dates before follows the new ones.
        KuerzelNachfuehren();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// False stands for "different or unknown": no ID, no stored row or a failed read. The callers then
// load the list again rather than keep one that may not fit the dates.
bool frmReservierung::ZeitraumWieGespeichert()
{
    try {
        const qint32 id = EigeneID();
        if (id == 0)
            return false;
        const std::optional<GespeicherterZeitraum> g = ZeitraumLesen(*Prog().DBBelegung, id);
        return g && g->Von == DatumLesen(fldVon->text()) && g->Bis == DatumLesen(fldBis->text());
    } catch (const std::exception&) {
        return false;
    }
}

void frmReservierung::NaechteBerechnen()
{
    // With a date missing, or when NaechteZwischen gives no result, the previous number of nights
    // stays in the box.
    if (fldVon->text().isEmpty() || fldBis->text().isEmpty())
        return;
    // The same count is not set again: the box (and its frame) would be
    // painted anew for nothing after every save.
    if (const auto n = NaechteZwischen(fldVon->text(), fldBis->text()))
        if (const QString text = QString::number(*n); fldResTage->text() != text)
            fldResTage->setText(text);
}

// --- room ---

void frmReservierung::FreieZimmerLaden()
{
    QString von = fldVon->text();
    QString bis = fldBis->text();
    // An invalid date leaves the present list and the chosen room untouched.
    if (!DatumPruefen(von) || !DatumPruefen(bis))
        return;
    const Programmzustand& P = Prog();
    const QDate v = DatumLesen(von);
    const QDate b = DatumLesen(bis);
    const QList<FreiesZimmer> frei = FreieZimmerLesen(*P.DBBelegung, v, b);
    // The waiting position sits directly behind the real rooms in ZimmerListe. With AnzahlZimmer =
    // 12 the rooms take indices 0 to 11 and the waiting position index 12. If the list has no such
    // entry, the number 0 is used instead.
    const qint32 warteposition = P.AnzahlZimmer >= 0 && P.AnzahlZimmer < int(P.ZimmerListe.size())
                                     ? P.ZimmerListe[std::size_t(P.AnzahlZimmer)].Zimmernummer
                                     : 0;

    // The list is rebuilt without running the room's click: the room shown
    // stays the same, so its defaults are not applied again.
    const QString gemerkt = fldZimmer->currentText();
    m_zimmerlisteLaeuft = true;
    // The destructor lowers the flag on every way out, including an exception from the database. A
    // flag left standing would silence the room field's click for good.
    struct Ende {
        bool& f;
        ~Ende() { f = false; }
    } ende{m_zimmerlisteLaeuft};
    fldZimmer->clear();
    fldZimmer->setEditText(QString());
    bool gefunden = false;
    for (const FreiesZimmer& z : frei) {
        if (z.Zimmernummer == warteposition)
            continue;
        // The entry shows NeueNummer and carries Zimmernummer as its data. AlleZimmerLaden adds
        // plain texts without data, so code that must work with both lists has to look rooms up by
        // their text.
        fldZimmer->addItem(z.NeueNummer, z.Zimmernummer);
        gefunden = gefunden || z.NeueNummer == gemerkt;
    }
    // Qt selects the first entry added to an empty combo box. The index goes back to -1 so that no
    // room appears that nobody chose.
    fldZimmer->setCurrentIndex(-1);
    fldZimmer->setEditText(QString());

    const qint32 id = EigeneID();
    if (id != 0) {
        if (const auto g = ZeitraumLesen(*P.DBBelegung, id)) {
            if (g->Von == v && g->Bis == b) {
                // The query counts the reservation itself as occupying its
                // room: offer it unless another stay holds it too.
                if (!ZeitraumPruefen(id, g->Zimmernummer) && g->Zimmernummer >= 1
                    && g->Zimmernummer <= int(P.ZimmerListe.size())) {
                    // Room numbers start at 1, ZimmerListe at 0: room 5 is ZimmerListe[4]. The
                    // range check above keeps this index inside the list.
                    const QString eigenes = P.ZimmerListe[std::size_t(g->Zimmernummer - 1)].NeueNummer;
                    if (fldZimmer->findText(eigenes, Qt::MatchExactly) < 0)
                        fldZimmer->addItem(eigenes, g->Zimmernummer);
                    gefunden = gefunden || eigenes == gemerkt;
                }
            } else {
                // With changed dates the own room may be taken. Its text is kept without adding it
                // to the list of free rooms.
                fldZimmer->setEditText(gemerkt);
            }
        }
    }
    // Selecting the entry keeps index and text in step; a room that is not in the list can be
    // shown as text only.
    auto zeigen = [this](const QString& text) {
        const int i = fldZimmer->findText(text, Qt::MatchExactly);
        if (i >= 0)
            fldZimmer->setCurrentIndex(i);
        else
            fldZimmer->setEditText(text);
    };
    // A remembered room found in the new list is selected. A new reservation keeps its text even
    // if the room is not offered, and a stored one gets it back when ZeitraumPruefen(id, 0) is
    // true. Otherwise the field stays as the steps above left it: the old text after a change of
    // dates, else empty.
    if (gefunden)
        zeigen(gemerkt);
    else if (id == 0) {
        if (!gemerkt.isEmpty())
            zeigen(gemerkt);
    } else if (ZeitraumPruefen(id, 0)) {
        zeigen(gemerkt);
    }
}

void frmReservierung::AlleZimmerLaden()
{
    const QString gemerkt = fldZimmer->currentText();
    m_zimmerlisteLaeuft = true;
    struct Ende {
        bool& f;
        ~Ende() { f = false; }
    } ende{m_zimmerlisteLaeuft};
    // The rooms are read before the box is cleared, so a failed read leaves the old list and the
    // chosen room in place.
    const QStringList alle = AlleZimmerLesen(*Prog().DBBelegung);
    fldZimmer->clear();
    fldZimmer->addItems(alle);
    const int i = fldZimmer->findText(gemerkt, Qt::MatchExactly);
    if (i >= 0)
        fldZimmer->setCurrentIndex(i);
    else {
        // Without this the box would stay on the first entry, which Qt selects by itself while the
        // list is filled.
        fldZimmer->setCurrentIndex(-1);
        fldZimmer->setEditText(gemerkt);
    }
}

void frmReservierung::ZimmerBeschriftung()
{
    // A missing room is treated like an offer, whatever the kind says. The registration button
    // therefore needs both a room and a kind other than "Angebot".
    if (cboArt->currentText() == QLatin1String("Angebot") || fldZimmer->currentText().isEmpty()) {
        cmdBestVorschau->setText(QStringLiteral("Angebot (ein&f.)"));
        cmdRechnung->setText(QStringLiteral("&Angebot"));
        cmdAnmeldung->setEnabled(false);
    } else {
        cmdBestVorschau->setText(QStringLiteral("Bestätigung (ein&f.)"));
        cmdRechnung->setText(QStringLiteral("Bestätigung/ &Rechnung"));
        cmdAnmeldung->setEnabled(true);
    }
}

void frmReservierung::fldZimmer_Click()
{
    const Programmzustand& P = Prog();
    try {
        WartenNachZustand(true);
        const QString raum = fldZimmer->currentText();
        // A new reservation starts with the room's usual number of guests, or 1 without a room. A
        // stored one keeps its count unless the defaults below apply.
        if (EigeneID() == 0)
            fldAnzahlGaeste->setText(raum.isEmpty() ? QStringLiteral("1")
                                                    : QString::number(GaesteVorgabeVonNeueNummer(raum)));
        UeberschneidungAnzeigen(EigeneID());
        if (!raum.isEmpty()) {
            const qint32 z = ZimmernummerVonNeueNummer(raum);
            // The defaults need a known room (number 0 means the text matches none, as with a
            // half-typed number), chFix unticked and no reservation being loaded. ZimmerVorgaben
            // is indexed by the room number itself, unlike ZimmerListe, which needs the number
            // minus 1.
            if (z != 0 && !chFix->isChecked() && !m_BestehendeWirdGeladen && z < qint32(P.ZimmerVorgaben.size())) {
                const ZimmerVorgabe& v = P.ZimmerVorgaben[std::size_t(z)];
                fldAnzahlGaeste->setText(QString::number(v.AnzahlGaesteDefault));
                // The rate has to be in the box first, because subSetPreis reads it from there.
                cboTarif->setEditText(Betragstext(v.PreisDefault));
                subSetPreis();
            }
        }
        ZimmerBeschriftung();
        Geaendert();
    } catch (const std::exception&) {
        // The room's click ends silently.
    }
}

bool frmReservierung::fldZimmer_Validate()
{
    const Programmzustand& P = Prog();
    // If a lookup fails, the error is reported and the verdict reached so far stands, so a
    // database error alone does not hold the user in the field.
    bool gueltig = true;
    try {
        const QString raum = fldZimmer->currentText();
        // The waiting position is no room either: it is never offered.
        const bool warteposition = P.AnzahlZimmer >= 0 && P.AnzahlZimmer < int(P.ZimmerListe.size())
                                   && !raum.isEmpty() && raum == P.ZimmerListe[std::size_t(P.AnzahlZimmer)].NeueNummer;
        // An empty field is accepted, since a reservation may still be without a room.
        if (!raum.isEmpty() && (warteposition || ZimmernummerVonNeueNummer(raum) == 0)) {
            MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgButtons::OK | MsgIcon::Exclamation,
                   QStringLiteral("Reservierung"));
            gueltig = false;
        }
        // The price is refreshed only where a rate is in use and a price already stands; lump sums
        // stay as typed.
        if (BetragOder0(cboTarif->currentText()) != 0 && BetragOder0(fldPreis->text()) > 0)
            subSetPreis();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    return gueltig;
}

void frmReservierung::OptZiAuswahl1_Click(int Index)
{
    try {
        // The cursor lives inside the try block, so it is gone again before FehlerMelden shows its
        // message.
        BusyCursor sanduhr;
        if (Index == 1)
            FreieZimmerLaden();
        else
            AlleZimmerLaden();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::OptZiAuswahl1_Vorgabe()
{
    try {
        const MsgResult a = MsgBox(
            QStringLiteral("Mit diesem Dialog können Sie einstellen, ob das Reservierungsformular beim Öffnen alle "
                           "Zimmer anzeigt oder ")
                + QStringLiteral(" ob alle freien Zimmer angezeigt werden sollen. Wählen Sie 'Nein' für alle Zimmer "
                                 "oder 'Ja' für alle freien Zimmer."),
            MsgButtons::YesNoCancel | MsgIcon::Question, QStringLiteral("Vorgabe beim Öffnen"));
        if (a == MsgResult::Cancel)
            return;
        const bool frei = a == MsgResult::Yes;
        // The setting is stored first and taken over into the running program afterwards. If
        // storing throws, both keep the old value. The choice on the open form is not switched.
        ParameterJaNeinSpeichern(QStringLiteral("AlleFreien"), frei ? 1 : 0);
        Prog().ZimmerAusAllen = frei;
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::mnuEinstellungenZimmer_Click()
{
    frmZimmerauswahl auswahl(this);
    ShowModal(auswahl);
}

// --- prices ---

void frmReservierung::subSetPreis()
{
    // The total is nights times rate: three nights at 45,50 give 136,50. Both inputs are read from
    // the boxes, so callers must set them beforehand.
    try {
        if (!fldVon->text().isEmpty() && !fldBis->text().isEmpty() && !cboTarif->currentText().isEmpty()) {
            const std::optional<qint64> naechte = NaechteZwischen(fldVon->text(), fldBis->text());
            // The exception is caught at the end of this same method. The user sees the message,
            // the price keeps its old value and callers notice nothing.
            if (!naechte)
                throw db::DbError(db::ErrorKind::Other, QStringLiteral("Typen unverträglich"), 0, 13);
            fldResTage->setText(QString::number(*naechte));
            const std::optional<double> satz = BetragLesen(cboTarif->currentText());
            if (!satz)
                throw db::DbError(db::ErrorKind::Other, QStringLiteral("Typen unverträglich"), 0, 13);
            cboTarif->setEditText(Betragstext(*satz));
            // A rate of 0 leaves the price as a lump sum, whereas an empty rate sets it to 0,00
            // below. Callers that must keep a price therefore may not call this with an empty rate
            // box.
            if (*satz != 0)
                fldPreis->setText(Betragstext(*satz * double(*naechte)));
        }
        if (cboTarif->currentText().isEmpty())
            fldPreis->setText(QStringLiteral("0,00"));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

bool frmReservierung::SaisonpreisRechnen()
{
    // Despite its name this changes no field. It tells whether the price shown equals the season
    // price, and the callers colour the season price button accordingly. Missing or invalid input,
    // or an amount of 0 on either side, gives false.
    const QString raum = fldZimmer->currentText().trimmed();
    QString von = fldVon->text().trimmed();
    QString bis = fldBis->text().trimmed();
    if (raum.isEmpty() || von.isEmpty() || bis.isEmpty() || !DatumPruefen(von) || !DatumPruefen(bis))
        return false;
    clsSaisonpreis saison;
    const double saisonpreis = saison.Saisonpreis_Ausrechnen(ZimmernummerVonNeueNummer(raum), von, bis, false);
    const double preis = BetragOder0(fldPreis->text());
    // Compared in whole cents: nights times a rate summed in binary is
    // rarely the exact double of the amount shown.
    return saisonpreis != 0 && preis != 0 && db::money::equal(preis, saisonpreis);
}

void frmReservierung::cboTarif_Click()
{
    if (BetragOder0(cboTarif->currentText()) != 0)
        subSetPreis();
}

void frmReservierung::cboTarif_KeyDown(int taste)
{
    try {
        const std::optional<double> betrag = BetragLesen(cboTarif->currentText());
        // Entries are compared in their formatted form, so a typed "50" finds the entry "50,00".
        // The result is the index in the list, or -1.
        auto stelle = [this](const QString& form) {
            for (int i = 0; i < cboTarif->count(); ++i) {
                const std::optional<double> eintrag = BetragLesen(cboTarif->itemText(i));
                if (eintrag && Betragstext(*eintrag) == form)
                    return i;
            }
            return -1;
        };
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            if (!betrag) {
                MsgBox(kEingabePruefen, MsgButtons::OK, Prog().Programmtitel);
                return;
            }
            const QString form = Betragstext(*betrag);
            if (stelle(form) >= 0)
                return;
            // The database comes first. The list changes only when the rate was really stored, so
            // the two do not drift apart.
            if (TarifAnfuegen(*Prog().DBBelegung, *betrag)) {
                cboTarif->addItem(form);
                cboTarif->setEditText(form);
                TarifeLaden();
            }
        } else if (taste == Qt::Key_F2) {
            if (!betrag || *betrag == 0)
                return;
            const int i = stelle(Betragstext(*betrag));
            if (i < 0)
                return;
            if (!ListeneintragEntfernenBestaetigt())
                return;
            if (TarifLoeschen(*Prog().DBBelegung, *betrag)) {
                // Removing the current entry makes the combo box change its text, so the typed
                // rate is saved and put back.
                const QString text = cboTarif->currentText();
                cboTarif->removeItem(i);
                cboTarif->setEditText(text);
                TarifeLaden();
            }
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

std::vector<std::pair<QWidget*, Zahlfeld>> frmReservierung::Zahlfelder() const
{
    // Pairs each numeric field with its rule. The rate and the price use the same descriptions as
    // the key checks in PreisfelderVerbinden. The children use the 32 variant, the other counts
    // the 16 one.
    return {{fldAnzahlGaeste, Anzahlfeld16(QStringLiteral("Gästezahl"))},
            {txtAnz_Kinder, Anzahlfeld32(QStringLiteral("davon Kinder"))},
            {fldWaesche1, Anzahlfeld16(QStringLiteral("Wäsche 1"))},
            {fldWaesche2, Anzahlfeld16(QStringLiteral("Wäsche 2"))},
            {cboTarif, Einzelpreisfeld()},
            {fldPreis, Gesamtpreisfeld()}};
}

bool frmReservierung::cboTarif_Validate()
{
    // An empty rate may be left; cboTarif_LostFocus then turns it into 0,00.
    if (!cboTarif->currentText().trimmed().isEmpty() && !BetragLesen(cboTarif->currentText())) {
        MsgBox(kEingabePruefen, MsgButtons::OK | MsgIcon::Exclamation, Prog().Programmtitel);
        return false;
    }
    return true;
}

void frmReservierung::cboTarif_LostFocus()
{
    try {
        if (!cboTarif->currentText().isEmpty()) {
            // The price must be up to date before SaisonpreisRechnen compares it with the season
            // price.
            subSetPreis();
            if (BetragOder0(fldPreis->text()) != 0)
                FarbeSetzen(cmdSaisonpreis, SaisonpreisRechnen() ? FarbeGruen : Schaltflaechenfarbe);
        } else {
            // Writes the zero directly instead of going through subSetPreis, which would reset the
            // price for an empty rate. A season price, which leaves the rate empty, thus survives
            // leaving this field.
            cboTarif->setEditText(QStringLiteral("0,00"));
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

bool frmReservierung::fldPreis_Validate()
{
    try {
        const QString text = fldPreis->text().trimmed();
        if (text.isEmpty())
            return true;
        const std::optional<double> preis = BetragLesen(text);
        if (!preis) {
            MsgBox(ZahlfeldMeldung(Gesamtpreisfeld()), MsgButtons::OK | MsgIcon::Exclamation,
                   Prog().Programmtitel);
            return false;
        }
        // A typed price that happens to equal the season price turns the button green, any other
        // non-zero price turns it back. A price of 0 leaves the colour as it is.
        if (*preis != 0)
            FarbeSetzen(cmdSaisonpreis, SaisonpreisRechnen() ? FarbeGruen : Schaltflaechenfarbe);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    return true;
}

void frmReservierung::fldPreis_LostFocus()
{
    const QString text = fldPreis->text().trimmed();
    // Brings the amount into its standard form, so "120" becomes "120,00". Text that cannot be
    // read stays as it is.
    if (text.isEmpty())
        fldPreis->setText(QStringLiteral("0,00"));
    else if (const auto preis = BetragLesen(text))
        fldPreis->setText(Betragstext(*preis));
}

void frmReservierung::cmdSaisonpreis_Click()
{
    const Programmzustand& P = Prog();
    try {
        // The button works as a switch whose state is its colour: green leads back to the default
        // rate, any other colour tries to apply the season price.
        if (Farbe(cmdSaisonpreis) == FarbeGruen) {
            // Back to the room's default rate.
            const QString raum = fldZimmer->currentText();
            const qint32 z = raum.isEmpty() ? 0 : ZimmernummerVonNeueNummer(raum);
            if (z != 0) {
                // ZimmerVorgaben may be shorter than the room numbers reach; the fallback of 0.0
                // avoids reading past its end.
                const double standard =
                    z < qint32(P.ZimmerVorgaben.size()) ? P.ZimmerVorgaben[std::size_t(z)].PreisDefault : 0.0;
                cboTarif->setEditText(Betragstext(standard));
                subSetPreis();
            } else {
                cboTarif->setEditText(QStringLiteral("0,00"));
                fldPreis->setText(QStringLiteral("0,00"));
            }
            FarbeSetzen(cmdSaisonpreis, Schaltflaechenfarbe);
            return;
        }
        const QString raum = fldZimmer->currentText().trimmed();
        const QString von = fldVon->text().trimmed();
        const QString bis = fldBis->text().trimmed();
        if (raum.isEmpty() || von.isEmpty() || bis.isEmpty()) {
            FarbeSetzen(cmdSaisonpreis, Schaltflaechenfarbe);
            return;
        }
        clsSaisonpreis saison;
        const double preis = saison.Saisonpreis_Ausrechnen(ZimmernummerVonNeueNummer(raum), von, bis, true);
        // A result of 0 means no season price applies. Rate and price then stay untouched.
        if (preis != 0) {
            fldPreis->setText(Betragstext(preis));
            // A season price is not one rate times the nights, so the rate is emptied. Setting the
            // text in code does not emit activated, so cboTarif_Click does not run and the price
            // just written stays.
            cboTarif->setEditText(QString());
            FarbeSetzen(cmdSaisonpreis, FarbeGruen);
        } else {
            FarbeSetzen(cmdSaisonpreis, Schaltflaechenfarbe);
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// --- booking kind ---

void frmReservierung::PersonenAusArtSetzen()
{
    try {
        // A kind from which no number of persons can be derived leaves the guest count unchanged.
        if (const auto n = PersonenAusArt(cboArt->currentText()))
            fldAnzahlGaeste->setText(QString::number(*n));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::cboArt_Click()
{
    AngebotsBeschriftung();
    // With chFix ticked, picking a kind changes the captions but leaves the guest count alone.
    if (!chFix->isChecked())
        PersonenAusArtSetzen();
    Geaendert();
}

void frmReservierung::cboArt_LostFocus()
{
    // Also covers a kind whose text changed without an activated signal, for which cboArt_Click
    // did not run.
    PersonenAusArtSetzen();
}

} // namespace kv
