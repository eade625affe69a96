// The reservation editor: loading the window, showing a reservation,
// browsing, and the window size with the save lock.
#include "reservation/frmReservierung.h"
#include "reservation/frmReservierungIntern.h"

#include "addresses/frmWeitere.h"
#include "common/Programm.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "platform/ProgramFolder.h"
#include "platform/word/DocumentOutput.h"
#include "common/Zimmer.h"
#include "invoices/clsRechnung.h"
#include "platform/Busy.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/ScreenFit.h"
#include "platform/Twips.h"
#include "masterdata/clsSaisonpreis.h"
#include "reservation/Aufenthalt.h"
#include "platform/db/Database.h"
#include "reservation/frmCollision.h"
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
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <stdexcept>

namespace kv {

using namespace reservierung;
using namespace reservierungsfenster;

// ---------------------------------------------------------------------------
// Loading

void frmReservierung::Form_Load()
{
    // The flag marks the whole load of an existing reservation. FormularLaden reports standard
    // exceptions itself and also returns normally when the reservation is gone, so the reset below
    // is reached in those cases too.
    if (!Prog().NeueReservierung)
        m_BestehendeWirdGeladen = true;
    FormularLaden();
    m_BestehendeWirdGeladen = false;
}

// Both roads need the same order: the choice lists first, then the size, then the data, then the
// shared finish. An exception from any step ends here with a message, and the later steps are
// skipped.
void frmReservierung::FormularLaden()
{
    Programmzustand& P = Prog();
    // A name typed into the last reservation shown asks nothing of this one.
    m_NeueAdresseFragen = false;
    try {
        setBusyPointer(true);
        P.ReservierungGeoeffnet = true;
        frPreise->setTitle(QStringLiteral("Preise in ") + P.Waehrungstext);
        // Has to precede the display: BelegungAnzeigen checks the booking kind against the number
        // of entries in cboArt, so with an empty list it would reject each reservation.
        AuswahllistenFuellen();
        FormGroesseSetzen(P.ResGroesse == QLatin1String("gross"));
        chStammkunde->setChecked(P.StammkundenAktiv);
        if (!P.NeueReservierung) {
            // False means the window is already unloaded and the busy pointer already reset, so
            // nothing below may touch the form any more.
            if (!BestehendeLaden())
                return;
        } else {
            NeueVorbelegen();
        }
        FensterVervollstaendigen();
        setBusyPointer(false);
        // Both markers are set only after everything has been filled in, so that a freshly loaded
        // window starts out as unchanged.
        Aenderung->setText(QStringLiteral("Nein"));
        AdressAenderung->setText(QStringLiteral("Nein"));
    } catch (const std::exception& e) {
        setBusyPointer(false);
        FehlerMelden(e);
    }
}

// The choice lists: booking kinds, address choosers, rates, rooms and
// salutations.
void frmReservierung::AuswahllistenFuellen()
{
    const Programmzustand& P = Prog();
    // Booking kinds: list position k - 1 is booking kind k.
    cboArt->clear();
    // BelegungAnzeigen and NeueVorbelegen choose by position and not by the stored BelegungsID:
    // kind 3 is expected at index 2.
    for (const BelegArtEintrag& a : P.BelegArtenListe)
        if (!a.Belegungsart.isEmpty())
            cboArt->addItem(a.Belegungsart, a.BelegungsID);

    {
        // No address chosen yet; the address choosers read their rows
        // when an address is chosen or their lists are opened.
        const QSignalBlocker gast(cboGastNeu);
        // The blocker silences cboGastNeu alone; the other boxes reset in this block still send
        // their signals.
        cboGastNeu->setCurrentIndex(-1);
        cboGastNeu->setEditText(QString());
        cboAdrRechnung->setCurrentIndex(-1);
        cboAdrRechnung->setEditText(QString());
        // The rows are replaced before the choice is cleared, because a combo box may select a row
        // by itself when an empty list is filled.
        m_laender->setzen(LaenderLesen());
        cboLand->setCurrentIndex(-1);
        cboLand->setEditText(QString());
    }

    cboTarif->addItems(P.TarifListe);
    // Adding entries to an empty combo box can select the first one. The blank text keeps that
    // rate from looking like one chosen for this reservation.
    cboTarif->setEditText(QString());

    // Rooms: the counted rooms only, never the waiting position or
    // entries left over from a larger room list.
    // Filling the list chooses no room: the room's click stays out.
    m_zimmerlisteLaeuft = true;
    fldZimmer->clear();
    // Bounded twice, so a count larger than the list cannot read past its end: with AnzahlZimmer
    // 20 and 25 entries, 20 are looked at; with 20 and 15, only 15. The first entry without a
    // NeueNummer ends the list early.
    for (int k = 0; k < P.AnzahlZimmer && k < int(P.ZimmerListe.size()); ++k) {
        const ZimmerEintrag& z = P.ZimmerListe[std::size_t(k)];
        if (z.NeueNummer.isEmpty())
            break;
        fldZimmer->addItem(z.NeueNummer, z.Zimmernummer);
    }
    // Takes back the selection that filling may have made, while m_zimmerlisteLaeuft is still set,
    // so that this change does not count as a room choice either.
    fldZimmer->setCurrentIndex(-1);
    fldZimmer->setEditText(QString());
    m_zimmerlisteLaeuft = false;

    const QStringList anreden = AnredenLesen();
    // Without any salutations read, the box keeps the entries it already has.
    if (!anreden.isEmpty()) {
        txtAnrede->clear();
        txtAnrede->addItems(anreden);
        txtAnrede->setCurrentIndex(-1);
    }
}

// Reads the reservation (or the waiting position's reservations) and shows
// the first; false when it was deleted meanwhile and the window closed.
bool frmReservierung::BestehendeLaden()
{
    const Programmzustand& P = Prog();
    QList<qint32> ids;
    // An empty sUeberhang means one reservation, named by its ID. Otherwise the text names a list
    // whose reservations all go into m_belegungen, which the browse buttons then walk through.
    if (Aufruf.sUeberhang.isEmpty())
        ids << Aufruf.lnIdBelegung;
    else
        ids = ReservierungslisteLesen(Aufruf.sUeberhang);
    m_belegungen = ReservierungenLesen(ids);
    if (m_belegungen.empty()) {
        // Deleted meanwhile: closes before it is shown.
        setBusyPointer(false);
        Form_Unload();
        // Remembers that the unload has already happened, since the window is closed while it is
        // still being loaded.
        m_entladen = true;
        return false;
    }
    m_position = 0;
    // Comes before the display because StandLesen may replace the first row with a newer reading,
    // and that newer row is the one to be shown.
    StandLesen(0);
    BelegungAnzeigen(m_belegungen.front(), true);
    if (!Aufruf.sUeberhang.isEmpty()) {
        setWindowTitle(QStringLiteral("Warteposition für den ") + germanDate(P.VorgabeBis)
                       + QStringLiteral(" (") + QString::number(m_belegungen.size())
                       + (m_belegungen.size() == 1 ? QStringLiteral(" vorläufige Reservierung)")
                                                   : QStringLiteral(" vorläufige Reservierungen)")));
        // The waiting position opens in the large size whatever size the settings gave. The number
        // passed is ignored by the handler.
        cmdGroesser_Click(0);
        for (QPushButton* b : {cmdErster, cmdVoriger, cmdNaechster, cmdLetzter})
            b->show();
    }
    AngebotsBeschriftung();
    // The green colour doubles as state: Speicheraktiv and FormGroesseSetzen read it back to keep
    // cmdWarten disabled for a block member. It therefore has to be set before
    // AbgerechnetAnzeigen, which calls Speicheraktiv.
    if (fldID->text().toInt() != 0 && IstBlockmitglied(fldID->text().toInt())) {
        FarbeSetzen(cmdBlockbuchung, FarbeGruen);
        cmdWarten->setEnabled(false);
    }
    AbgerechnetAnzeigen();
    BezahltAnzeigen();
    return true;
}

// A new reservation: the room, dates, address and defaults the caller and
// the settings give.
void frmReservierung::NeueVorbelegen()
{
    Programmzustand& P = Prog();
    // Room numbers count from 1 and 0 means no room given, so room 1 is entry 0 of ZimmerListe. A
    // number outside the list throws, which ends the loading with a message in FormularLaden.
    if (Aufruf.lnIDzimmer != 0) {
        if (Aufruf.lnIDzimmer < 1 || Aufruf.lnIDzimmer > int(P.ZimmerListe.size()))
            throw std::out_of_range("Index außerhalb des gültigen Bereichs");
        fldZimmer->setEditText(P.ZimmerListe[std::size_t(Aufruf.lnIDzimmer - 1)].NeueNummer);
    } else {
        fldZimmer->setEditText(QString());
    }
    // Stays set while the defaults go into the fields, to tell this filling apart from dates the
    // user enters.
    m_DatumsvorgabeLaeuft = true;
    const QDate keins(1900, 1, 1);
    // An arrival of 1 January 1900 is treated like an invalid date: the field stays empty, and the
    // check date is not preset.
    if (P.VorgabeVon.isValid() && P.VorgabeVon != keins) {
        fldVon->setText(Datumstext(P.VorgabeVon));
        fldCheckDatum->setText(fldVon->text());
    } else {
        fldVon->clear();
    }
    // Equal dates would make a stay without a night, so 5 March to 5 March becomes 5 March to 6
    // March. The new end is written back to the shared program state, not just to the field. Two
    // invalid dates stay invalid, as addDays changes nothing there.
    if (P.VorgabeBis == P.VorgabeVon)
        P.VorgabeBis = P.VorgabeVon.addDays(1);
    if (P.VorgabeBis.isValid() && P.VorgabeBis != keins)
        fldBis->setText(Datumstext(P.VorgabeBis));
    else
        fldBis->clear();
    OptZiAuswahl1[1]->setChecked(P.ZimmerAusAllen);
    if (Aufruf.IDAdresseVorgabe != 0)
        BoundTextSetzen(*cboGastNeu, QString::number(Aufruf.IDAdresseVorgabe));
    // A new reservation has no stored row yet that could be deleted.
    cmdLoeschen->setEnabled(false);
    FarbeSetzen(fldKuerzel, FarbeHellrot);
    chFruehstueck->setChecked(P.Waesche.FruehstueckVorgabe != 0);
    chMittag->setChecked(P.Waesche.MittagVorgabe != 0);
    chAbend->setChecked(P.Waesche.AbendessenVorgabe != 0);
    fldWaesche1->setText(QString::number(P.Waesche.Waesche1Intervall));
    fldWaesche2->setText(QString::number(P.Waesche.Waesche2Intervall));
    if (!fldZimmer->currentText().isEmpty()) {
        // The number looked up here indexes ZimmerVorgaben directly, while ZimmerListe is read
        // with the number minus 1: room 3 has its defaults in ZimmerVorgaben[3] but its entry in
        // ZimmerListe[2]. Zero, negative or too large numbers leave guests and rate without a
        // default.
        const qint32 z = ZimmernummerVonNeueNummer(fldZimmer->currentText());
        if (z > 0 && std::size_t(z) < P.ZimmerVorgaben.size()) {
            const ZimmerVorgabe& v = P.ZimmerVorgaben[std::size_t(z)];
            fldAnzahlGaeste->setText(QString::number(v.AnzahlGaesteDefault));
            cboTarif->setEditText(Betrag(v.PreisDefault));
            // Runs once dates, guest count and rate are in their fields, so the price can be
            // worked out from the complete defaults.
            subSetPreis();
        }
    }
    // AktuelleBelegungsart counts from 1, so 2 selects index 1. Zero gives -1, and a kind beyond
    // the list is turned into -1 as well; both mean nothing is chosen.
    cboArt->setCurrentIndex(P.AktuelleBelegungsart - 1 < cboArt->count() ? P.AktuelleBelegungsart - 1 : -1);
    if (cboArt->currentText() == QLatin1String("Angebot"))
        AngebotsBeschriftung();
    txtResDatum->setText(Heute().toString(QStringLiteral("dd.MM.yy")));
    txtResDatum->setProperty("Datum", Heute());
    m_DatumsvorgabeLaeuft = false;
}

// What both roads share: captions, help texts, the buttons the program's
// mode allows, the counts read back and the loaded state remembered.
void frmReservierung::FensterVervollstaendigen()
{
    const Programmzustand& P = Prog();
    move(0, 0);
    Label4->setText(BeschriftungLesen(QStringLiteral("F2")));
    lbArt->setText(BeschriftungLesen(QStringLiteral("F1")));
    lbWaesche1->setText(P.Waesche.Waesche1Name);
    lbWaesche2->setText(P.Waesche.Waesche2Name);
    WaescheHilfeSetzen();
    if (!P.BlockProgrammVorhanden)
        cmdBlockbuchung->setEnabled(false);
    DoEvents();
    if (P.Beispielmodus)
        cmdBlockbuchung->setEnabled(false);
    // "0" stands for a reservation not yet stored. The checks on the ID elsewhere test for 0, and
    // BezahltAnzeigen would report an empty text as an error.
    if (fldID->text().isEmpty())
        fldID->setText(QStringLiteral("0"));
    // Green tells that the seasonal calculation yields a result for this stay. With a price of
    // zero, or one that cannot be read, the calculation is not started and the colour stays as it
    // is.
    if (BetragLesen(fldPreis->text()).value_or(0) != 0)
        FarbeSetzen(cmdSaisonpreis, SaisonpreisRechnen() ? FarbeGruen : Schaltflaechenfarbe);
    // An empty count becomes 0, and a readable one is written back as a plain whole number. Text
    // that yields no number is left as it stands.
    if (fldAnzahlGaeste->text().trimmed().isEmpty())
        fldAnzahlGaeste->setText(QStringLiteral("0"));
    else if (const auto g = ZahlLesen(fldAnzahlGaeste->text(), Anzahlfeld16(QStringLiteral("Gästezahl"))))
        fldAnzahlGaeste->setText(QString::number(qint64(*g)));
    // With room and both dates given, the guest is the next thing to enter, so the cursor goes
    // there.
    if (!fldZimmer->currentText().isEmpty() && !fldVon->text().isEmpty() && !fldBis->text().isEmpty())
        cboGastNeu->setFocus();
    // Has to be last: StandMerken takes its values from the fields, so the rewriting of ID and
    // guest count above must already be done, or it would show up later as a difference.
    if (!P.NeueReservierung && m_position >= 0 && std::size_t(m_position) < m_belegungen.size())
        StandMerken(m_belegungen[std::size_t(m_position)].Geloescht);
}

// ---------------------------------------------------------------------------
// Showing a reservation

void frmReservierung::BelegungAnzeigen(const Reservierung& b, bool BeimOeffnen, bool mitSchluss)
{
    const Programmzustand& P = Prog();
    // Counts the group of fields being filled. If one fails, AnzeigeLeeren empties that group and
    // those after it: a bad booking kind fails at step 5, so room and dates stay while everything
    // from the kind onward is cleared. The numbers here and the limits there must be changed
    // together.
    int schritt = 1;
    m_anzeigeLaeuft = true;
    try {
        fldID->setText(QString::number(b.ID));
        schritt = 2;
        // A deleted reservation is shown without a room, and its room number is not checked. For
        // others a missing or out-of-range number stops the display, since it would index past
        // ZimmerListe.
        if (b.Geloescht) {
            fldZimmer->setCurrentIndex(-1);
            fldZimmer->setEditText(QString());
        } else {
            if (!b.Zimmernummer || *b.Zimmernummer < 1 || *b.Zimmernummer > int(P.ZimmerListe.size()))
                throw Anzeigefehler(9, QStringLiteral("Index außerhalb des gültigen Bereichs"));
            fldZimmer->setEditText(P.ZimmerListe[std::size_t(*b.Zimmernummer - 1)].NeueNummer);
        }
        schritt = 3;
        fldVon->setText(Datumstext(b.Von));
        schritt = 4;
        fldBis->setText(Datumstext(b.Bis));
        schritt = 5;
        // On opening, the room choice takes the stored default here: "aus
        // freien" lists the rooms free in the dates just shown.
        if (BeimOeffnen && Prog().ZimmerAusAllen)
            OptZiAuswahl1[1]->setChecked(true);
        // The kind is optional in the row but needed here, because it decides the list position:
        // kind 2 selects index 1. It is tested for presence before it is dereferenced.
        if (!b.Belegungsart)
            throw Anzeigefehler(94, QStringLiteral("Unzulässige Verwendung von Null"));
        if (*b.Belegungsart < 1 || *b.Belegungsart > cboArt->count())
            ungueltig();
        cboArt->setCurrentIndex(*b.Belegungsart - 1);
        AngebotsBeschriftung();
        schritt = 6;
        BoundTextSetzen(*cboGastNeu, b.GastID ? QString::number(*b.GastID) : QString());
        schritt = 7;
        BoundTextSetzen(*cboAdrRechnung, b.IDAdressRechnung ? QString::number(*b.IDAdressRechnung) : QString());
        schritt = 8;
        cboTarif->setEditText(Betrag(b.PreisProNacht.value_or(0)));
        schritt = 9;
        if (b.AnzahlUebernachtungen)
            fldResTage->setText(QString::number(*b.AnzahlUebernachtungen));
        schritt = 10;
        fldPreis->setText(Betrag(b.Preis.value_or(0)));
        schritt = 11;
        txtWE->setText(b.WerErstellt);
        txtWG->setText(b.WerGeaendert);
        fldInfo->setPlainText(b.Info);
        schritt = 14;
        fldWaesche1->setText(b.Waesche1 ? QString::number(*b.Waesche1) : QString());
        fldWaesche2->setText(b.Waesche2 ? QString::number(*b.Waesche2) : QString());
        chFruehstueck->setChecked(b.Fruehstueck);
        chMittag->setChecked(b.Mittag);
        chAbend->setChecked(b.Abendessen);
        txtAlter->setText(b.Alter_Kinder);
        txtBeNummer->setText(b.BelegNummer ? QString::number(*b.BelegNummer) : QString());
        txtBeNummer_eigen->setText(b.BelegNummer_eigen);
        schritt = 22;
        // A missing guest count shows as 1 when the window opens, but as an empty field while
        // browsing.
        if (b.AnzahlGaeste)
            fldAnzahlGaeste->setText(QString::number(*b.AnzahlGaeste));
        else
            fldAnzahlGaeste->setText(BeimOeffnen ? QStringLiteral("1") : QString());
        // The text is two-digit-year; the date itself stays with the box.
        txtResDatum->setText(b.WannErstellt.isValid() ? b.WannErstellt.toString(QStringLiteral("dd.MM.yy")) : QString());
        txtResDatum->setProperty("Datum", b.WannErstellt);
        txtAnz_Kinder->setText(QString::number(b.Anz_Kinder.value_or(0)));
        chFix->setChecked(b.FIX);
        fldKuerzel->setText(b.Kuerzel);
        schritt = 27;
        // The check date is the next one due: the departure for a guest already checked in,
        // otherwise the arrival. It is copied from the date fields, which were filled in steps 3
        // and 4.
        if (b.Checked) {
            lbChecked->setText(QStringLiteral("&Checked in"));
            FarbeSetzen(lbChecked, FarbeGruen);
            FarbeSetzen(cmdHeute, FarbeGruen);
            fldCheckDatum->setText(fldBis->text());
        } else {
            lbChecked->setText(QStringLiteral("&Checked out"));
            FarbeSetzen(lbChecked, FarbeHellrot);
            FarbeSetzen(cmdHeute, FarbeHellrot);
            fldCheckDatum->setText(fldVon->text());
        }
    } catch (...) {
        // Never leave the fields of two reservations on the screen: what
        // this reservation could not fill is emptied, and it cannot be saved.
        m_anzeigeLaeuft = false;
        AnzeigeLeeren(schritt);
        // The lock holds because the exception is passed on: Bewegen and BestehendeLaden then
        // never reach AbgerechnetAnzeigen, which would decide about saving anew.
        Speicheraktiv(false);
        throw;
    }
    m_anzeigeLaeuft = false;
    // The warning follows the stay now shown (the field handlers stay out
    // while the display fills the fields).
    try {
        // Has its own try block, so a failed overlap check is reported while the reservation,
        // already complete on the screen, stays shown.
        UeberschneidungAnzeigen(b.ID);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    if (mitSchluss)
        AnzeigeSchliessen();
}

void frmReservierung::StandLesen(std::size_t zeile)
{
    // Dropped first, so the state of the row shown before can never be taken for this one. m_stand
    // is filled only if both reads find the reservation; otherwise it stays empty.
    m_stand.reset();
    if (zeile >= m_belegungen.size())
        return;
    const qint32 id = m_belegungen[zeile].ID;
    try {
        db::Database& d = Arbeitsdatenbank();
        // The state first, then the row shown: a change that falls between
        // the two reads counts as another workstation's, never as loaded.
        Belegungsstand stand = BelegungsstandLesen(d, id);
        const std::vector<Reservierung> rs = ReservierungenLesen(d, {id});
        if (!rs.empty() && stand.Zeile.gefunden()) {
            // The list gets the fresh row too, so the display that follows shows the same reading
            // that m_stand describes.
            m_belegungen[zeile] = rs.front();
            m_stand = std::move(stand);
        }
    } catch (const std::exception&) {
        // Shown as read before; the save then compares with the stored row.
    }
}

void frmReservierung::StandMerken(bool warteposition)
{
    if (!m_stand)
        return;
    // The loaded values are taken from the window as displayed, not from the row, so rounding or
    // formatting by the fields does not count as a change. The reservation must therefore be fully
    // shown before this call.
    std::optional<Belegungswerte> w = FensterWerte(false, warteposition);
    if (!w) {
        // If the window cannot supply its values, the state is dropped altogether rather than kept
        // with values that do not match the screen.
        m_stand.reset();
        return;
    }
    m_stand->Werte = std::move(*w);
}

void frmReservierung::AnzeigeSchliessen()
{
    FarbeSetzen(fldKuerzel, FarbeGruen);
    Aenderung->setText(QStringLiteral("Nein"));
    AdressAenderung->setText(QStringLiteral("Nein"));
}

// The limits are the step numbers of BelegungAnzeigen, and the tests add up: starting at 10 clears
// the price and all later groups but leaves the nights. fldID is not cleared at any step.
void frmReservierung::AnzeigeLeeren(int ab)
{
    if (ab <= 2) {
        fldZimmer->setCurrentIndex(-1);
        fldZimmer->setEditText(QString());
    }
    if (ab <= 3)
        fldVon->clear();
    if (ab <= 4)
        fldBis->clear();
    if (ab <= 5)
        cboArt->setCurrentIndex(-1);
    if (ab <= 6)
        BoundTextSetzen(*cboGastNeu, QString());
    if (ab <= 7)
        BoundTextSetzen(*cboAdrRechnung, QString());
    if (ab <= 8)
        cboTarif->setEditText(QString());
    if (ab <= 9)
        fldResTage->clear();
    if (ab <= 10)
        fldPreis->clear();
    if (ab <= 11) {
        txtWE->clear();
        txtWG->clear();
        fldInfo->clear();
    }
    if (ab <= 14) {
        fldWaesche1->clear();
        fldWaesche2->clear();
        chFruehstueck->setChecked(false);
        chMittag->setChecked(false);
        chAbend->setChecked(false);
        txtAlter->clear();
        txtBeNummer->clear();
        txtBeNummer_eigen->clear();
    }
    if (ab <= 22) {
        fldAnzahlGaeste->clear();
        txtResDatum->clear();
        // The full date is kept beside the text, so it has to be emptied along with it; otherwise
        // the previous reservation's date would remain behind an empty box.
        txtResDatum->setProperty("Datum", QDate());
        txtAnz_Kinder->clear();
        chFix->setChecked(false);
        fldKuerzel->clear();
    }
    if (ab <= 27) {
        lbChecked->setText(QStringLiteral("&Checked out"));
        FarbeSetzen(lbChecked, FarbeHellrot);
        FarbeSetzen(cmdHeute, FarbeHellrot);
        fldCheckDatum->clear();
    }
}

void frmReservierung::AngebotsBeschriftung()
{
    // Without a room the buttons carry the offer captions whatever the booking kind is, so this
    // has to run after both room and kind are set.
    if (cboArt->currentText() == QLatin1String("Angebot") || fldZimmer->currentText().isEmpty()) {
        cmdBestVorschau->setText(QStringLiteral("Angebot (ein&f.)"));
        cmdRechnung->setText(QStringLiteral("&Angebot"));
        // Only the missing room locks this button; an offer that has a room does not touch it.
        if (fldZimmer->currentText().isEmpty())
            cmdAnmeldung->setEnabled(false);
    } else {
        cmdBestVorschau->setText(QStringLiteral("Bestätigung (ein&f.)"));
        cmdRechnung->setText(QStringLiteral("Bestätigung/ &Rechnung"));
        cmdAnmeldung->setEnabled(true);
    }
}

// After a move: the block colour, the waiting button, the settled state
// with its lock and the paid state belong to the reservation now shown.
void frmReservierung::ZustaendeAnzeigen()
{
    const qint32 id = fldID->text().toInt();
    if (id != 0 && IstBlockmitglied(id)) {
        FarbeSetzen(cmdBlockbuchung, FarbeGruen);
        cmdWarten->setEnabled(false);
    } else {
        FarbeSetzen(cmdBlockbuchung, Schaltflaechenfarbe);
        cmdWarten->setEnabled(IstGross());
    }
    // Follows the colouring above, because it ends in Speicheraktiv, which reads that colour to
    // decide about cmdWarten.
    AbgerechnetAnzeigen();
    BezahltAnzeigen();
}

// Shows the row 'ziel'. Errors of Next and Previous that only mean "this
// row cannot be shown" pass without a message (stillAmEnde).
void frmReservierung::Bewegen(int ziel, bool stillAmEnde)
{
    try {
        // Also catches the -1 that cmdLetzter_Click passes for an empty list, before it is used as
        // an index.
        if (m_belegungen.empty())
            throw Anzeigefehler(kKeinDatensatz, QStringLiteral("Kein aktueller Datensatz."));
        // Set before anything can fail, so a row that cannot be shown still counts as reached and
        // the next click moves on past it.
        m_position = ziel;
        StandLesen(std::size_t(ziel));
        BelegungAnzeigen(m_belegungen[std::size_t(ziel)], false, true);
        ZustaendeAnzeigen();
        // Reached only when the display succeeded, since it reads the fields back.
        StandMerken(m_belegungen[std::size_t(ziel)].Geloescht);
    } catch (const Anzeigefehler& e) {
        // Silent only for this one error number and only for Next and Previous; First and Last
        // report it like the others.
        if (!(stillAmEnde && e.Nummer == kUngueltigerWert))
            FehlerMelden(e);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::cmdErster_Click()
{
    Bewegen(0, false);
}

void frmReservierung::cmdLetzter_Click()
{
    Bewegen(int(m_belegungen.size()) - 1, false);
}

void frmReservierung::cmdNaechster_Click()
{
    // The position may rest one past the last row. With 3 rows and position 2, a click moves it to
    // 3 while the last row stays on the screen; further clicks leave it at 3, and Previous then
    // shows row 2 again.
    const int n = int(m_belegungen.size());
    if (m_position >= n) {
        AnzeigeSchliessen();
        return;
    }
    ++m_position;
    if (m_position >= n)
        return;  // past the last row: nothing to show
    Bewegen(m_position, true);
}

void frmReservierung::cmdVoriger_Click()
{
    // Mirrors cmdNaechster_Click: the position may rest at -1, one before the first row, and goes
    // no lower.
    if (m_position < 0) {
        AnzeigeSchliessen();
        return;
    }
    --m_position;
    if (m_position < 0)
        return;  // before the first row: nothing to show
    Bewegen(m_position, true);
}

// ---------------------------------------------------------------------------
// Size and lock

void frmReservierung::FormGroesseSetzen(bool gross)
{
    const FormGeometrie g = FormGroesseBerechnen(gross, m_entwurf);
    // Starts from the design rectangle stored with the widget, not from its present place, so
    // switching sizes repeatedly does not add up shifts.
    const QRect z = frZusatz->property(kEntwurf).toRect();
    Platz(frZusatz, g.ZusatzLeft, z.top(), z.width(), z.height());
    frZusatz->setEnabled(g.ZusatzEnabled);
    const int breite = lbWarnung->property(kEntwurf).isValid() ? lbWarnung->property(kEntwurf).toRect().width() : 420;
    Platz(lbWarnung, g.WarnungLeft, g.WarnungTop, breite, g.WarnungHeight);
    lbWarnungSchrift->setGeometry(0, 0, lbWarnung->width(), lbWarnung->height());
    lbWarnungSchrift->setText(g.WarnungText);
    setProperty("Breite", g.Breite);
    const int menuehoehe = menue->sizeHint().height();
    // As high as the design, or as the free area of a small screen allows
    // (frame and title bar included); the form's area scrolls then.
    int hoehe = twipsToPixelsY(Fensterhoehe);
    // On a screen with 1000 free pixels and a frame of 30 above and 5 below, the height is limited
    // to 965.
    if (const QScreen* bildschirm = screen())
        hoehe = std::min(hoehe, bildschirm->availableGeometry().height() - kWindowFrame.top() - kWindowFrame.bottom());
    // The help line reaches down to the window's bottom margin: its longer
    // texts take four lines at the default font.
    const QRect h = sspHilfe->property(kEntwurf).toRect();
    // Converted back to twips because Platz takes design units. The help line never gets shorter
    // than its design, even when the window is low.
    const int hilfeUnten = pixelsToTwipsY(hoehe - menuehoehe) - 60;
    Platz(sspHilfe, h.left(), h.top(), g.HilfeBreite, std::max(h.height(), hilfeUnten - h.top()));
    const int fensterbreite = twipsToPixelsX(g.Breite);
    // The content fills at least the visible area and grows if the help line ends lower. The 1 is
    // added because bottom() of a QRect names the last row still inside it.
    const int inhalt = std::max(hoehe - menuehoehe, sspHilfe->geometry().bottom() + 1 + twipsToPixelsY(60));
    auto* rolle = findChild<QScrollArea*>(QStringLiteral("rolle"));
    // If the content is higher than the visible area, the window is widened by the scroll bar, so
    // that the bar takes no width from the fields.
    const int balken = inhalt > hoehe - menuehoehe ? rolle->verticalScrollBar()->sizeHint().width() : 0;
    menue->setGeometry(0, 0, fensterbreite + balken, menuehoehe);
    flaeche->resize(fensterbreite, inhalt);
    rolle->setGeometry(0, menuehoehe, fensterbreite + balken, hoehe - menuehoehe);
    setFixedSize(fensterbreite + balken, hoehe);

    cmdAbbrechen[0]->setVisible(!gross);
    cmdAbbrechen[gross ? 0 : 1]->setDefault(false);
    for (QPushButton* b : cmdGroesser)
        b->setEnabled(!gross);
    // Controls tagged "gross" are usable only in the large size. This may switch cmdWarten too, so
    // that button is settled after the loop.
    for (QWidget* w : flaeche->findChildren<QWidget*>())
        if (w->property(kTag).toString() == QLatin1String("gross"))
            w->setEnabled(gross);
    // A block member keeps cmdWarten disabled in either size; the colour of the block button is
    // what tells.
    if (Farbe(cmdBlockbuchung) == FarbeGruen)
        cmdWarten->setEnabled(false);
    else if (gross)
        cmdWarten->setEnabled(true);
}

void frmReservierung::Speicheraktiv(bool JaOderNein)
{
    // Locks the input fields as well as the saving buttons. The browse and size buttons are not in
    // the list, so a locked reservation can still be left or viewed in full.
    for (QWidget* w : std::initializer_list<QWidget*>{
             cboGastNeu, cboAdrRechnung, fldZimmer, cboArt, fldVon, fldBis, txtWE, txtWG, fldAnzahlGaeste,
             txtResDatum, txtAnz_Kinder, chFix, chFruehstueck, chMittag, chAbend, txtBeNummer_eigen, fldWaesche1,
             fldWaesche2, fldInfo, fldKuerzel, cboTarif, fldPreis, cmdAuswahl, cmdReservieren, cmdZu,
             cmdBestVorschau, cmdLoeschen, cmdSaisonpreis})
        w->setEnabled(JaOderNein);
    cmdWarten->setEnabled(JaOderNein && Farbe(cmdBlockbuchung) != FarbeGruen);
}

void frmReservierung::AbgerechnetAnzeigen()
{
    const qint32 id = fldID->text().toInt();
    clsRechnung r = Rechnung();
    // No open items means settled only for a stored reservation; ID 0 has none either, but stays
    // open and can be saved. With open items the caption is "Offen", yet saving is still locked if
    // BelegungAbgerechnet says so. Each path sets the lock anew, replacing the one of the
    // reservation shown before.
    if (!r.offenePosten(id, 0, true)) {
        if (id != 0) {
            cmdAbgerechnet->setText(QStringLiteral("Abgerechnet"));
            FarbeSetzen(cmdAbgerechnet, FarbeGruen);
            Speicheraktiv(false);
        } else {
            cmdAbgerechnet->setText(QStringLiteral("&Offen"));
            FarbeSetzen(cmdAbgerechnet, FarbeHellrot);
            Speicheraktiv(true);
        }
        return;
    }
    cmdAbgerechnet->setText(QStringLiteral("&Offen"));
    FarbeSetzen(cmdAbgerechnet, FarbeHellrot);
    Speicheraktiv(!r.BelegungAbgerechnet(fldID->text()));
}

void frmReservierung::BezahltAnzeigen()
{
    try {
        // Text that is no number is reported here instead of being read as 0, and the button keeps
        // its state. The error ends in this method, so loading or browsing goes on.
        bool ok = false;
        const qint32 id = fldID->text().trimmed().toInt(&ok);
        if (!ok)
            throw std::invalid_argument("Typen unverträglich");
        if (Rechnung().NochNichtBezEinzReservierung(id)) {
            cmdBezahlt->setText(QStringLiteral("Nicht bezahlt"));
            FarbeSetzen(cmdBezahlt, FarbeHellrot);
        } else {
            cmdBezahlt->setText(QStringLiteral("Bezahlt"));
            FarbeSetzen(cmdBezahlt, FarbeGruen);
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::cmdGroesser_Click(int)
{
    // The error is reported here because exceptions must not leave a handler into Qt's event loop.
    try {
        FormGroesseSetzen(true);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::cmdKleiner_Click(int)
{
    try {
        FormGroesseSetzen(false);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
