// The settings dialog's tab change: preparing the tab now shown, its
// snapshot, and the question about the unsaved changes of the tab left
// (saved on Yes, the snapshot put back on No).
#include "settings/frmParameter.h"
#include "masterdata/Zahleingabe.h"

#include "common/Programm.h"
#include "platform/Busy.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"

#include <cmath>

namespace kv {

namespace {

// A number field's text as a whole number (rounded, a half to the even
// one); nullopt when the text is no number: the snapshot then keeps what it
// had.
std::optional<int> ganzzahl(const QString& text)
{
    // The range test comes before the cast because converting a double beyond the range of int is
    // undefined in C++. The bound is symmetric: 2147483647 passes, while -2147483648 is refused
    // although an int could hold it.
    const auto z = ZahlAusEingabe(text);
    if (!z || std::fabs(*z) > 2147483647.0)
        return std::nullopt;
    // nearbyint follows the current rounding mode, by default to the nearest whole number with
    // halves to the even one: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(*z));
}

std::optional<double> dezimal(const QString& text) { return ZahlAusEingabe(text); }

// The type of the snapshot member picks the overload: an entry read as 2.5 is kept as 2 in an int
// and as 2.5 in a double. Changing a member's type in the header therefore changes what a later
// reset shows.
void merke(int& ziel, const QString& text)
{
    if (const auto z = ganzzahl(text))
        ziel = *z;
}

void merke(double& ziel, const QString& text)
{
    if (const auto z = dezimal(text))
        ziel = *z;
}

// A remembered number as plain text: 7 gives "7", 12.5 gives "12,5".
QString wechselZahlText(double z)
{
    // QString::number writes a point whatever the locale, hence the replacement. Fifteen
    // significant digits hide binary noise, so 0.1 shows as "0,1", and they hold any int in full
    // without an exponent.
    return QString::number(z, 'g', 15).replace(u'.', u',');
}

// Index of the first checked button, or -1 if none is checked. Slots without a button are skipped
// but still count, so the result is the array index that waehle expects back.
template <std::size_t N>
int gewaehlt(const std::array<QRadioButton*, N>& gruppe)
{
    for (std::size_t i = 0; i < N; ++i)
        if (gruppe[i] && gruppe[i]->isChecked())
            return int(i);
    return -1;
}

// Selects option `index` of a group; -1 clears them all.
template <std::size_t N>
void waehle(const std::array<QRadioButton*, N>& gruppe, int index)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (!gruppe[i])
            continue;
        // Qt refuses to uncheck the checked button of an auto-exclusive group, so without
        // switching this off an index of -1 would leave the old choice standing. The loop sets
        // each button itself and then gives it back its former setting.
        const bool exklusiv = gruppe[i]->autoExclusive();
        gruppe[i]->setAutoExclusive(false);
        gruppe[i]->setChecked(int(i) == index);
        gruppe[i]->setAutoExclusive(exklusiv);
    }
}

void fokus(QWidget* w)
{
    if (w->isEnabled())
        w->setFocus();
}

} // namespace

// Setting the index a tab widget already has signals no change, so the tab already shown is
// prepared by a direct call. Passing it as its own PreviousTab skips the save question, yet Apply
// still ends up disabled.
void frmParameter::TabWaehlen(int tab)
{
    if (tab == tabParameter->currentIndex())
        tabParameter_Click(tab);
    else
        tabParameter->setCurrentIndex(tab);
}

// Runs when the new tab is already current; PreviousTab is the one left. Apply's enabled state
// serves as the mark for unsaved changes, so it is read before the preparation and put back before
// the question. Preparing first does not harm the tab left: each tab has its own snapshot, m0 to
// m4, and only that of the tab now shown is taken anew.
void frmParameter::tabParameter_Click(int PreviousTab)
{
    Programmzustand& P = Prog();
    const int tab = tabParameter->currentIndex();
    // 1.
    const bool aenderungen = cmdUebernehmen->isEnabled();
    // 2. Prepare the tab now shown; a failing step is skipped.
    auto schritt = [](auto&& f) {
        // Each step has its own try, so if showing the room throws, for example, the snapshot and
        // the save question still follow.
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    switch (tab) {
    case 0:
        schritt([&] { fokus(fldAnzZimmer); });
        schritt([&] { WerteMerken(0); });
        break;
    case 1:
        schritt([&] { WerteMerken(1); });
        break;
    case 2:
        schritt([&] { fokus(fldAbsender1); });
        schritt([&] { WerteMerken(2); });
        break;
    case 3: {
        BusyCursor sanduhr;
        cmdUebernehmen->setText(QStringLiteral("&Übernehmen"));
        // The room rows follow the stored count only: a count typed on the
        // display tab and not yet saved removes no room row (its save asks
        // first and brings the rows to it).
        schritt([&] { ZusatzListenFuellen(); });
        schritt([&] { ZimmerzahlAnpassen(); });
        schritt([&] { ZimmerAnzeigen(); });
        schritt([&] { PositionsListeFuellen(); });
        // The snapshot comes after ZimmerAnzeigen so that it holds the fields of the room just
        // loaded, not those left from before.
        schritt([&] { WerteMerken(3); });
        schritt([&] { fokus(cboPosition); });
        break;
    }
    case 4:
        schritt([&] { WerteMerken(4); });
        schritt([&] { cboSpalte1->lineEdit()->deselect(); });
        schritt([&] { fokus(txtBeschriftung); });
        break;
    default:
        break;
    }
    // 3. Preparing may have marked fields as changed.
    cmdUebernehmen->setEnabled(aenderungen);
    // 4. The question about the tab left.
    if (tab != PreviousTab) {
        if (cmdUebernehmen->isEnabled()) {
            if (MsgBox(QStringLiteral("Änderungen speichern"), MsgButtons::YesNo | MsgIcon::Question)
                == MsgResult::Yes) {
                cmdUebernehmen->setText(QStringLiteral("&Übernehmen"));
                // A number the tab left cannot store was named; the tab
                // then shows what is stored again.
                const bool gespeichert = PreviousTab == 0 ? EinstellungenUebernehmen(true)
                                                          : (ZahlfelderPruefen(PreviousTab) && TabSpeichern(PreviousTab));
                // For tabs other than 0, a refusal by ZahlfelderPruefen means TabSpeichern is not
                // called at all. EinstellungenGespeichert is only set here and not cleared, so one
                // successful save still counts after a later refused one.
                if (gespeichert)
                    P.EinstellungenGespeichert = true;
                else
                    WerteZuruecksetzen(PreviousTab);
            } else {
                WerteZuruecksetzen(PreviousTab);
            }
        } else {
            // With nothing pending, the count field is set to the count held in the program state,
            // whichever tab was left.
            fldAnzZimmer->setText(QString::number(P.AnzahlZimmer));
        }
    }
    // 5.
    cmdUebernehmen->setEnabled(false);
    setBusyPointer(false);
}

// Counterpart of WerteZuruecksetzen: a field remembered here needs its line there, and the other
// way round. Texts are copied as they stand, numbers go through merke, and an unknown tab number
// does nothing.
void frmParameter::WerteMerken(int tab)
{
    switch (tab) {
    case 0:
        merke(m0.AnzZimmer, fldAnzZimmer->text());
        merke(m0.Darstellen, txtDarstellen->text());
        merke(m0.Hoehe, cboHoehe->currentText());
        m0.Wochentag = cboWochentag->currentText();
        m0.Waehrung = txtWaehrung->text();
        merke(m0.MWST, txtMWST->text());
        merke(m0.Tage, cboTage->currentText());
        merke(m0.Waesche1, txtWaesche1->text());
        merke(m0.Waesche2, txtWaesche2->text());
        m0.Waesche1Bez = txtWaesche1_Bez->text();
        m0.Waesche2Bez = txtWaesche2_Bez->text();
        m0.Mittag = chMittag->checkState();
        m0.Abend = chAbend->checkState();
        m0.Maus = gewaehlt(opMaus);
        m0.Zahlung = gewaehlt(opZahlung);
        merke(m0.ErsterTag, txtErsterTag->text());
        m0.Fruehstueck = chFruehstueck->checkState();
        break;
    case 1:
        for (std::size_t i = 0; i <= 10; ++i) {
            m1.Farbe[i] = Farbe(fldColor[i]);
            // isHidden reports whether the field itself was hidden. isVisible would also be false
            // when merely the page around it is not showing, and a reset would then hide fields
            // for good.
            m1.FarbeSichtbar[i] = !fldColor[i]->isHidden();
        }
        for (std::size_t k = 0; k <= 8; ++k) {
            m1.Name[k] = optBelArt[k]->text();
            m1.NameSichtbar[k] = !optBelArt[k]->isHidden();
        }
        break;
    case 2:
        m2.Absender1 = fldAbsender1->text();
        m2.Absender2 = fldAbsender2->text();
        m2.Absender3 = fldAbsender3->text();
        m2.Absender4 = fldAbsender4->text();
        m2.Steuernummer = txtSteuernummer->text();
        merke(m2.DruckAnzahl, fldDruckAnzahl->text());
        m2.Absender5 = fldAbsender5->text();
        m2.PLZ = fldPLZ->text();
        m2.Telefon = fldTelefon->text();
        m2.Fax = fldFax->text();
        m2.Email = fldEmail->text();
        m2.Internet = fldInternet->text();
        m2.Brieftext = fldBrieftext->text();
        m2.Absender = gewaehlt(optAbsender);
        break;
    case 3:
        merke(m3.Position, cboPosition->currentText());
        m3.AlteZimmernummer = txtAlteZimmernummer->text();
        m3.NeueZimmer = txtNeueZimmer->text();
        merke(m3.AnzahlG, txtAnzahlG->text());
        // 0 stands for neither button checked; on reset waehle then leaves both 1 and 2 unchecked.
        m3.Raucher = opRaucher[1]->isChecked() ? 1 : (opRaucher[2]->isChecked() ? 2 : 0);
        merke(m3.Preis, txtPreis->text());
        m3.Bemerkungen = txtBemerkungen->text();
        m3.BlockKat = txtBlockKat->currentText();
        m3.Spalte1 = cboSpalte1->currentText();
        m3.Spalte2 = cboSpalte2->currentText();
        merke(m3.Spalte1ID, cboSpalte1ID->currentText());
        merke(m3.Spalte2ID, CboSpalte2ID->currentText());
        // These colours are more than display: ZimmerwerteAusFenster takes any colour but kWeiss
        // as a sign that the room holds an extra value, even while its box is hidden.
        m3.Farbe1 = Farbe(txtFarbe1TEST);
        m3.Farbe2 = Farbe(txtFarbe2TEST);
        break;
    case 4:
        m4.FarbeZusatz = Farbe(fldColorZusatz);
        m4.Beschriftung = txtBeschriftung->text();
        m4.Spalten = cboSpalten->currentText();
        m4.Bedeutung = txtBedeutung->text();
        merke(m4.ID, txtID->text());
        break;
    default:
        break;
    }
}

// Writes the snapshot back into the fields without touching the database on its own account,
// except that tab 3 reloads its room first. Any change mark the setters raise is dropped by
// tabParameter_Click, which disables Apply afterwards.
void frmParameter::WerteZuruecksetzen(int tab)
{
    switch (tab) {
    case 0:
        fldAnzZimmer->setText(wechselZahlText(m0.AnzZimmer));
        txtDarstellen->setText(wechselZahlText(m0.Darstellen));
        cboHoehe->setEditText(wechselZahlText(m0.Hoehe));
        // The choice is found again by its text. If the list has no such entry, findText gives -1
        // and the box shows no selection.
        cboWochentag->setCurrentIndex(cboWochentag->findText(m0.Wochentag));
        txtWaehrung->setText(m0.Waehrung);
        txtMWST->setText(wechselZahlText(m0.MWST));
        cboTage->setEditText(wechselZahlText(m0.Tage));
        txtWaesche1->setText(wechselZahlText(m0.Waesche1));
        txtWaesche2->setText(wechselZahlText(m0.Waesche2));
        txtWaesche1_Bez->setText(m0.Waesche1Bez);
        txtWaesche2_Bez->setText(m0.Waesche2Bez);
        chMittag->setCheckState(m0.Mittag);
        chAbend->setCheckState(m0.Abend);
        waehle(opMaus, m0.Maus);
        waehle(opZahlung, m0.Zahlung);
        txtErsterTag->setText(wechselZahlText(m0.ErsterTag));
        chFruehstueck->setCheckState(m0.Fruehstueck);
        break;
    case 1:
        for (std::size_t i = 0; i <= 10; ++i) {
            FarbeSetzen(fldColor[i], m1.Farbe[i]);
            fldColor[i]->setVisible(m1.FarbeSichtbar[i]);
        }
        for (std::size_t k = 0; k <= 8; ++k) {
            optBelArt[k]->setText(m1.Name[k]);
            optBelArt[k]->setVisible(m1.NameSichtbar[k]);
        }
        optBelArt_Click(0);
        break;
    case 2:
        fldAbsender1->setText(m2.Absender1);
        fldAbsender2->setText(m2.Absender2);
        fldAbsender3->setText(m2.Absender3);
        fldAbsender4->setText(m2.Absender4);
        txtSteuernummer->setText(m2.Steuernummer);
        fldDruckAnzahl->setText(wechselZahlText(m2.DruckAnzahl));
        fldAbsender5->setText(m2.Absender5);
        fldPLZ->setText(m2.PLZ);
        fldTelefon->setText(m2.Telefon);
        fldFax->setText(m2.Fax);
        fldEmail->setText(m2.Email);
        fldInternet->setText(m2.Internet);
        fldBrieftext->setText(m2.Brieftext);
        waehle(optAbsender, m2.Absender);
        break;
    case 3:
        // The position first: it shows that room, whose fields the
        // remembered values then overwrite.
        PositionSetzen(wechselZahlText(m3.Position));
        // PositionSetzen has set m_positionDurchCode while it worked, so cboPosition_Change shows
        // the room without asking about unsaved changes a second time.
        txtAlteZimmernummer->setText(m3.AlteZimmernummer);
        // ZimmerAnzeigen empties this field, so a remembered new name survives only if it is put
        // back after the position.
        txtNeueZimmer->setText(m3.NeueZimmer);
        txtAnzahlG->setText(wechselZahlText(m3.AnzahlG));
        waehle(opRaucher, m3.Raucher);
        txtPreis->setText(wechselZahlText(m3.Preis));
        txtBemerkungen->setText(m3.Bemerkungen);
        txtBlockKat->setEditText(m3.BlockKat);
        cboSpalte1->setEditText(m3.Spalte1);
        cboSpalte2->setEditText(m3.Spalte2);
        // The IDs follow the captions because cboSpalte_Change derives the ID from the caption and
        // writes "0" when the text is not the selected list entry. In the reverse order it could
        // overwrite the remembered ID; the colours, which it also sets, come last for the same
        // reason.
        cboSpalte1ID->setEditText(wechselZahlText(m3.Spalte1ID));
        CboSpalte2ID->setEditText(wechselZahlText(m3.Spalte2ID));
        FarbeSetzen(txtFarbe1TEST, m3.Farbe1);
        FarbeSetzen(txtFarbe2TEST, m3.Farbe2);
        break;
    case 4:
        FarbeSetzen(fldColorZusatz, m4.FarbeZusatz);
        txtBeschriftung->setText(m4.Beschriftung);
        cboSpalten->setCurrentIndex(cboSpalten->findText(m4.Spalten));
        txtBedeutung->setText(m4.Bedeutung);
        txtID->setText(wechselZahlText(m4.ID));
        break;
    default:
        break;
    }
}

} // namespace kv
