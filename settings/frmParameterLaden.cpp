// The settings dialog's loaders of the display, colours and texts tabs and
// of the laundry, meal and currency fields, with the handlers of their
// controls.
#include "settings/frmParameter.h"

#include "common/Einstellungsgrenzen.h"
#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "common/Standardwerte.h"
#include "common/Werkzeuge.h"
#include "common/Zimmer.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "settings/Feldregeln.h"
#include "settings/Parameterdaten.h"
#include "settings/Speichern.h"
#include "settings/Tabdaten.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// The database file in the program folder, separate from the one Arbeitsdatenbank() gives. The
// caller has to hold the returned pointer for as long as it uses the database.
db::DatabasePtr arbeitsplatzdatenbank()
{
    return db::Workspace::instance().openDatabase(programFolder() + u'/' + Prog().DBNameBeispiel,
                                                  databasePassword());
}

// Accepts the English and the German word in any letter case; everything else, including an empty
// text, counts as false. Callers for whom empty means "not set" must test that first.
bool istWahr(const QString& text)
{
    const QString t = text.toLower();
    return t == QLatin1String("true") || t == QLatin1String("wahr");
}

// QString::number writes a point whatever the system's language, so the replacement gives 7,5 for
// 7.5. Fifteen significant digits keep the rounding noise of a double out of the field.
QString zahlMitKomma(double z) { return QString::number(z, 'g', 15).replace(u'.', u','); }

} // namespace

// ------------------------------------------------------------ display tab

void frmParameter::subAnzeige()
{
    Programmzustand& P = Prog();
    db::DatabasePtr arbeitsplatz = arbeitsplatzdatenbank();
    // The working rows before their values: a change in between counts as
    // one made after the load.
    Anzeigestand stand = AnzeigestandLesen(Arbeitsdatenbank());
    const Anzeigewerte w = AnzeigeLesen(Arbeitsdatenbank(), *arbeitsplatz);
    // A value missing from the database leaves the program's current one in force, and the fields
    // below then show that one. The first day differs: without a stored value both the field and
    // the program state get 60.
    if (w.AnzahlZimmer)
        P.AnzahlZimmer = *w.AnzahlZimmer;
    txtErsterTag->setText(QString::number(w.ErsterTag.value_or(60)));
    P.FarbabstandErsterTag = w.ErsterTag.value_or(60);
    if (w.PlanTage)
        P.PlanTage = *w.PlanTage;
    if (w.MarkierterWochentag)
        P.MarkierterWochentag = *w.MarkierterWochentag;
    P.Kastenhoehe = w.Kastenhoehe;
    P.ZimmerSichtbar = w.ZimmerSichtbar;
    MaxPlanTage = TageMaximal(BildschirmbreiteTwips(), ZusatzspaltenModus());
    // The list ends one day below the maximum: with MaxPlanTage at 31 it offers 28, 29 and 30. At
    // 28 or less it gets no entries, and the current number of days is still set as text.
    for (int t = 28; t <= MaxPlanTage - 1; ++t)
        cboTage->addItem(QString::number(t));
    cboTage->setEditText(QString::number(P.PlanTage));
    // Weekdays count from 1 while the list counts from 0. A stored 0 is turned into 2 and so
    // selects index 1; qBound keeps a stray number such as 9 on the last entry, index 6.
    if (P.MarkierterWochentag == 0)
        P.MarkierterWochentag = 2;
    cboWochentag->setCurrentIndex(qBound(0, P.MarkierterWochentag - 1, 6));
    fldAnzZimmer->setText(QString::number(P.AnzahlZimmer));
    txtDarstellen->setText(QString::number(P.ZimmerSichtbar));
    cboHoehe->setEditText(QString::number(P.Kastenhoehe));
    // What counts as shown is taken from the fields after filling, not from the values read, so a
    // later comparison sets field text against field text.
    stand.Raeume.Gezeigt = RaeumeFelder(fldAnzZimmer->text());
    stand.ErsterTag.Gezeigt = ErsterTagFelder(txtErsterTag->text().toInt());
    m_anzeigestand = std::move(stand);
    // Today's standard rate, as the field's help text promises.
    txtMWST->setText(zahlMitKomma(P.MwStSatz));
}

// Puts the row height within its limits: empty gives the default, too small the smallest, too
// large the largest. The number of rooms shown depends on this height, so its check has to follow
// the correction.
void frmParameter::cboHoehe_Validate()
{
    const QString t = cboHoehe->currentText().trimmed();
    const Einstellungsgrenze& g = kGrenzeHoehe;
    if (t.isEmpty())
        cboHoehe->setEditText(QString::number(g.Vorgabe));
    else if (Val(t) < g.Kleinste)
        cboHoehe->setEditText(QString::number(g.Kleinste));
    else if (Val(t) > g.Groesste)
        cboHoehe->setEditText(QString::number(g.Groesste));
    txtDarstellen_Validate();
}

void frmParameter::txtDarstellen_Validate()
{
    const Fensterdienste& f = Fenster();
    const QString text = ZimmerDarstellenPruefen(txtDarstellen->text(), fldAnzZimmer->text(), BildschirmhoeheTwips(),
                                                 f.Tag1Oben ? f.Tag1Oben() : 0,
                                                 f.HilfezeileHoehe ? f.HilfezeileHoehe() : 0,
                                                 Val(cboHoehe->currentText()));
    // Writing only a real difference keeps the cursor and the undo history of an entry that was
    // already right.
    if (text != txtDarstellen->text())
        txtDarstellen->setText(text);
}

void frmParameter::fldAnzZimmer_Change()
{
    try {
        // Any typed number, however large, is compared as a count (the
        // save refuses what lies outside 1 to 70).
        const int v = int(std::clamp(Val(fldAnzZimmer->text()), -1.0, 71.0));
        if (v == 0)
            return;
        if (v > 70) {
            MsgBox(QStringLiteral("Die maximale Einstellung an dieser Stelle beträgt 70."), MsgIcon::Exclamation);
            fldAnzZimmer->setFocus();
            return;
        }
        const int sichtbar = Prog().ZimmerSichtbar;
        // Gives the number handed to the main window for the last room. With 20 rooms visible, a
        // count of 25 gives 20, a count of 20 gives 21 and a count of 12 gives 13.
        const int letztes = v > sichtbar ? sichtbar : (v == sichtbar ? sichtbar + 1 : v + 1);
        rufe(Fenster().LetztesZimmerSetzen, QString::number(letztes));
        ApplyAn();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// ------------------------------------------------------------ colours tab

void frmParameter::ArtZeigen(int k, bool sichtbar)
{
    optBelArt[std::size_t(k)]->setVisible(sichtbar);
    fldColor[std::size_t(k)]->setVisible(sichtbar);
    cmdFarbeEinstellen[std::size_t(k)]->setVisible(sichtbar);
}

int frmParameter::GezeigteArten() const
{
    int n = 0;
    // isHidden asks about the button itself. isVisible would also be false while the button's tab
    // is not in front, and the count would then be 0.
    for (QRadioButton* b : optBelArt)
        n += b->isHidden() ? 0 : 1;
    return n;
}

// Loads colours first and names second, because both decide which types are shown and the later
// one wins. A type with a colour but an empty name therefore ends up hidden when the names row
// exists; without that row, a colour other than 0 decides alone.
void frmParameter::subFarben()
{
    try {
        Programmzustand& P = Prog();
        GewaehlteBelegArt = 0;
        const Farbwerte w = FarbenLesen(Arbeitsdatenbank());
        if (w.FarbenVorhanden) {
            for (int k = 0; k <= 8; ++k) {
                const auto& f = w.Farbe[std::size_t(k)];
                if (f)
                    FarbeSetzen(fldColor[std::size_t(k)], *f);
                ArtZeigen(k, f && *f != 0);
            }
            FarbeSetzen(fldColor[9], w.Wochenende1);
            FarbeSetzen(fldColor[10], w.Wochenende2);
        }
        if (w.NamenVorhanden) {
            for (int k = 0; k <= 8; ++k) {
                const auto& n = w.Name[std::size_t(k)];
                if (n) {
                    optBelArt[std::size_t(k)]->setText(n->trimmed());
                    // The program state keeps at most 15 characters, while the button shows the
                    // whole trimmed name.
                    P.Belegungsarten[std::size_t(k)] = n->trimmed().left(15);
                } else {
                    P.Belegungsarten[std::size_t(k)].clear();
                }
                // The name decides whenever the row is there.
                ArtZeigen(k, !P.Belegungsarten[std::size_t(k)].trimmed().isEmpty());
            }
        }
        // Selecting type 0 here belongs to loading and is no input by the user, so the Apply
        // button is put back to the state it had before.
        const bool apply = cmdUebernehmen->isEnabled();
        optBelArt_Click(0);
        cmdUebernehmen->setEnabled(apply);
        cmdAddTyp->setEnabled(GezeigteArten() < 9);
        // Read after FarbenLesen, which completes the weekend colours of
        // the row itself.
        FarbenstandMerken();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Reads the tab as it stands: colours 0 to 8 belong to the types, 9 and 10 to the weekend. A
// hidden type still delivers its colour and name, and gezeigt tells the caller which ones count.
void frmParameter::FarbenAusFenster(std::array<qint32, 11>& farben, std::array<bool, 9>& gezeigt,
                                    std::array<QString, 9>& namen) const
{
    for (std::size_t i = 0; i <= 10; ++i)
        farben[i] = Farbe(fldColor[i]);
    for (std::size_t k = 0; k <= 8; ++k) {
        gezeigt[k] = !optBelArt[k]->isHidden();
        namen[k] = optBelArt[k]->text();
    }
}

// Remembers two things together: the rows as they are in the database now and the fields as the
// window shows them. The shown part goes through FarbfelderBerechnen, so it has the form of the
// table's columns. The window must be filled before this is called.
void frmParameter::FarbenstandMerken()
{
    Farbenstand stand = FarbenstandLesen(Arbeitsdatenbank());
    std::array<qint32, 11> farben{};
    std::array<bool, 9> gezeigt{};
    std::array<QString, 9> namen;
    FarbenAusFenster(farben, gezeigt, namen);
    const Farbfelder f = FarbfelderBerechnen(farben, gezeigt, namen);
    stand.Farben.Gezeigt = f.Farben;
    stand.Namen.Gezeigt = f.Namen;
    m_farbenstand = std::move(stand);
}

// Brings the remembered state up to date after a single name was written. Without a loaded state
// there is nothing to correct.
void frmParameter::BelegungsartNameGespeichert(int art, const QString& name)
{
    if (!m_farbenstand)
        return;
    // This dialog's own write of one name: only that field is taken as
    // loaded anew.
    Zeilengezeigt& z = m_farbenstand->Namen;
    // Types count from 0 and columns from 1, so type 2 is column F3.
    const QString feld = QStringLiteral("F%1").arg(art + 1);
    // Reads just this column again. Taking over the whole row would also accept changes made to
    // other names elsewhere since the load, and they could no longer be noticed.
    const db::Zeilenstand eins = db::ZeilenstandLesen(Arbeitsdatenbank(), z.Zeile.Tabelle, z.Zeile.Schluessel,
                                                      z.Zeile.ID, {feld});
    const qsizetype i = z.Zeile.Spalten.indexOf(feld);
    // The position is checked against both lists and the row must still exist; otherwise the old
    // value stays. The shown name is updated in either case.
    if (i >= 0 && i < z.Zeile.Werte.size() && eins.gefunden())
        z.Zeile.Werte[i] = eins.Werte.front();
    z.Gezeigt.insert(feld, Namensfeld(name));
}

// Takes the first hidden type, shows and selects it, and then asks for its name. An empty answer
// hides it again; with all nine shown nothing happens.
void frmParameter::cmdAddTyp_Click()
{
    try {
        Programmzustand& P = Prog();
        int k = -1;
        for (int i = 0; i <= 8 && k < 0; ++i)
            if (optBelArt[std::size_t(i)]->isHidden())
                k = i;
        if (k < 0)
            return;
        ArtZeigen(k, true);
        // Merely selecting the new type must not enable Apply; that happens further down, once a
        // name has been given.
        const bool apply = cmdUebernehmen->isEnabled();
        optBelArt_Click(k);
        cmdUebernehmen->setEnabled(apply);
        const QString frage =
            QStringLiteral("Bitte geben Sie eine Bezeichnung an:") + u'\n'
            + QStringLiteral("Die Bezeichnungen 'eins', 'zwei', 'drei' etc. ermöglichen die Übernahme ")
            + QStringLiteral(" als Personenzahl in die Reservierung.") + u'\n'
            + QStringLiteral("Die Bezeichnung 'Angebot' ermöglicht es, eine Reservierung als Angebot zu verwalten.")
            + u'\n'
            + QStringLiteral("Die Bezeichnung 'teilbelegt' markiert alle Zimmer, die nicht voll belegt sind, mit "
                             "dieser Farbe.");
        const QPoint ecke(pixelsToTwipsX(x()), pixelsToTwipsY(y()));
        QString name;
        for (;;) {
            // The cut to 15 characters comes before the test for separators, so a semicolon in
            // sixteenth place is already gone. The loop repeats until the name has neither
            // separator; an empty answer has none and so also ends it.
            name = InputBox(frage, QStringLiteral("Neuer Belegungstyp"), QStringLiteral("Bezeichnung%1").arg(k), ecke)
                       .left(15);
            if (name.contains(u';'))
                MsgBox(QStringLiteral("Bitte verwenden Sie in der Bezeichnung kein Semikolon ';'."));
            else if (name.contains(u'~'))
                MsgBox(QStringLiteral("Bitte verwenden Sie in der Bezeichnung keine Tilde '~'."));
            else
                break;
        }
        P.Belegungsarten[std::size_t(k)] = name;
        // A name of blanks counts as empty: the type is hidden and its button unchecked, so that
        // no hidden type stays selected.
        if (name.trimmed().isEmpty()) {
            ArtZeigen(k, false);
            optBelArt[std::size_t(k)]->setChecked(false);
        } else {
            // The button has room for 12 characters here, while the program state keeps up to 15.
            optBelArt[std::size_t(k)]->setText(name.trimmed().left(12));
            ApplyAn();
        }
        cmdAddTyp->setEnabled(GezeigteArten() < 9);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmParameter::cmdSubTyp_Click()
{
    try {
        // Goes from the top down, so the highest shown type is removed. Its name in the program
        // state is cleared too, and the selection moves to type 0 so that it does not rest on a
        // hidden button.
        for (int k = 8; k >= 0; --k) {
            if (!optBelArt[std::size_t(k)]->isHidden()) {
                ArtZeigen(k, false);
                Prog().Belegungsarten[std::size_t(k)].clear();
                optBelArt_Click(0);
                break;
            }
        }
        ApplyAn();
        cmdAddTyp->setEnabled(GezeigteArten() < 9);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Index -1 stands for the colour of the extra column, 0 to 10 for the fields in fldColor. If the
// dialog returns no colour, the field keeps the one it has.
void frmParameter::FarbeAuswaehlen(int Index)
{
    QWidget* feld = Index == -1 ? static_cast<QWidget*>(fldColorZusatz) : fldColor[std::size_t(Index)];
    if (const auto farbe = ColourDialog(std::uint32_t(Farbe(feld))))
        FarbeSetzen(feld, qint32(*farbe));
}

void frmParameter::cmdFarbeEinstellen_Click(int Index)
{
    try {
        FarbeAuswaehlen(Index);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    ApplyAn();
}

void frmParameter::fldColor_GotFocus(int Index)
{
    // Only the nine types have a radio button to select; the weekend colours 9 and 10 have none,
    // and using their index on optBelArt would run past its end.
    if (Index >= 0 && Index <= 8)
        optBelArt_Click(Index);
}

void frmParameter::cmdStandard_Click()
{
    if (MsgBox(QStringLiteral("Sollen die aktuellen Einstellungen gelöscht werden?"),
               MsgButtons::YesNo | MsgIcon::Critical)
        != MsgResult::Yes)
        return;
    try {
        StandardwerteEinrichten(true);
    } catch (const std::exception& e) {
        FehlerMelden(e);
        // After a failed reset the handler stops here, so the dialog is not confirmed through
        // cmdOK_Click with half-finished defaults.
        return;
    }
    TabWaehlen(3);
    cmdOK_Click();
}

// -------------------------------------------------------------- texts tab

void frmParameter::subTexte()
{
    try {
        const QMap<QString, QString> texte = TexteLesen(Arbeitsdatenbank());
        // The numbers of keys and fields do not run in step: fldAbsender4 holds "Bank", and there
        // is no key "Absender4". TexteAusFenster repeats the same pairs, so a change to one list
        // needs the same change in the other.
        const std::pair<const char*, QLineEdit*> felder[] = {
            {"Absender1", fldAbsender1}, {"Absender2", fldAbsender2}, {"Absender3", fldAbsender3},
            {"Absender5", fldAbsender5}, {"Bank", fldAbsender4},       {"Steuernummer", txtSteuernummer},
            {"DruckAnzahl", fldDruckAnzahl}, {"PLZ", fldPLZ},         {"Brieftext", fldBrieftext},
            {"Telefon", fldTelefon},     {"FAX", fldFax},               {"EMAIL", fldEmail},
            {"Internet", fldInternet}};
        for (const auto& [schluessel, feld] : felder) {
            const auto it = texte.constFind(QString::fromUtf8(schluessel));
            if (it != texte.constEnd())
                feld->setText(*it);
        }
        // Taken after the loop, since the first part is to be what the window now shows, including
        // fields for which no key was found.
        m_textstand = Textstand{TexteAusFenster(), texte};
        const bool mit = MitAdresseLesen(*arbeitsplatzdatenbank());
        OptionWaehlen(optAbsender, mit ? 0 : 1);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

QMap<QString, QString> frmParameter::TexteAusFenster() const
{
    return {{QStringLiteral("Absender1"), fldAbsender1->text()},
            {QStringLiteral("Absender2"), fldAbsender2->text()},
            {QStringLiteral("Absender3"), fldAbsender3->text()},
            {QStringLiteral("Absender5"), fldAbsender5->text()},
            {QStringLiteral("Bank"), fldAbsender4->text()},
            {QStringLiteral("Steuernummer"), txtSteuernummer->text()},
            {QStringLiteral("DruckAnzahl"), fldDruckAnzahl->text()},
            {QStringLiteral("PLZ"), fldPLZ->text()},
            {QStringLiteral("Brieftext"), fldBrieftext->text()},
            {QStringLiteral("Telefon"), fldTelefon->text()},
            {QStringLiteral("FAX"), fldFax->text()},
            {QStringLiteral("EMAIL"), fldEmail->text()},
            {QStringLiteral("Internet"), fldInternet->text()}};
}

// ------------------------------------------------ laundry, meals, currency

void frmParameter::WaescheFruehstueckAuslesen()
{
    try {
        db::Database& d = Arbeitsdatenbank();
        // The row before its values: a change in between counts as one made
        // after the load.
        db::Zeilenstand stand = ParameterstandLesen(d, QStringLiteral("Wäsche"), 9);
        const auto f = WaescheLesen(d);
        if (!f) {
            // Added just now with its defaults while the fields keep their
            // own: those count as input, as before any save.
            m_waeschestand.Waesche = {ParameterstandLesen(d, QStringLiteral("Wäsche"), 9),
                                      WaescheFelder(WaescheLesen(d).value_or(std::array<QString, 9>{}))};
            return;
        }
        // Positions 0 to 3 are name and days of the first laundry, then of the second; 4 to 6 are
        // the meals, where any number other than 0 means ticked.
        txtWaesche1_Bez->setText((*f)[0]);
        txtWaesche1->setText((*f)[1]);
        txtWaesche2_Bez->setText((*f)[2]);
        txtWaesche2->setText((*f)[3]);
        chFruehstueck->setChecked(Val((*f)[4]) != 0);
        chMittag->setChecked(Val((*f)[5]) != 0);
        chAbend->setChecked(Val((*f)[6]) != 0);
        // An empty value means nothing is stored, and the option group keeps its selection.
        // Without this test istWahr would read it as false and select the second button.
        if (!(*f)[7].isEmpty())
            OptionWaehlen(opMaus, istWahr((*f)[7]) ? 0 : 1);
        if (!(*f)[8].isEmpty())
            OptionWaehlen(opZahlung, istWahr((*f)[8]) ? 0 : 1);
        m_waeschestand.Waesche = {std::move(stand), WaescheFelder(WaescheAusFenster())};
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Builds the row to be saved, with defaults in place of empty names and of days that read as 0. An
// empty first name with 0 days, for example, gives "Handtücher" and "3". The fields themselves are
// not changed here.
std::array<QString, 9> frmParameter::WaescheAusFenster() const
{
    // Writes the German words, which istWahr recognises when the row is loaded again.
    auto wahr = [](bool b) { return b ? QStringLiteral("Wahr") : QStringLiteral("Falsch"); };
    auto tage = [](const QLineEdit* feld, const char* vorgabe) {
        return Val(feld->text()) == 0 ? QString::fromLatin1(vorgabe) : feld->text();
    };
    return {txtWaesche1_Bez->text().isEmpty() ? QStringLiteral("Handtücher") : txtWaesche1_Bez->text(),
            tage(txtWaesche1, "3"),
            txtWaesche2_Bez->text().isEmpty() ? QStringLiteral("Bettwäsche") : txtWaesche2_Bez->text(),
            tage(txtWaesche2, "5"),
            chFruehstueck->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
            chMittag->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
            chAbend->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
            wahr(opMaus[0]->isChecked()),
            wahr(opZahlung[0]->isChecked())};
}

// Puts the default days into the fields before writing, so the window shows what is saved. They
// must match the defaults in WaescheAusFenster, 3 and 5. The remembered state goes along with the
// write, so that it can be compared with the row as loaded.
void frmParameter::WaescheEinstellungenSpeichern()
{
    // The dialog's saves read the days by ZahlfelderPruefen first.
    if (Val(txtWaesche1->text()) == 0)
        txtWaesche1->setText(QStringLiteral("3"));
    if (Val(txtWaesche2->text()) == 0)
        txtWaesche2->setText(QStringLiteral("5"));
    WaescheSchreiben(Arbeitsdatenbank(), WaescheAusFenster(), m_waeschestand.Waesche);
}

// Writes the currency now but leaves the window alone; the returned function brings field and
// remembered state into line when the caller runs it. If WaehrungSchreiben gives no value the
// function is empty, and the caller has to test it before the call, as calling an empty one
// throws.
std::function<void()> frmParameter::WaehrungSpeichern()
{
    const std::optional<QString> gespeichert =
        WaehrungSchreiben(Arbeitsdatenbank(), txtWaehrung->text(), m_waeschestand.Waehrung);
    if (!gespeichert)
        return {};
    // The value is captured as a copy because the local result is gone by the time this runs. The
    // dialog is captured by pointer and must still exist then.
    return [this, wert = *gespeichert] {
        if (wert != txtWaehrung->text()) {
            // Another workstation's currency, kept while the user left the
            // field alone, is the one shown from now on.
            const QSignalBlocker stumm(txtWaehrung);
            txtWaehrung->setText(wert);
            m_waeschestand.Waehrung.Gezeigt.insert(QStringLiteral("F1"), wert);
        }
        // Runs whether or not the text was replaced, so the currency kept in m0 always equals the
        // field afterwards.
        m0.Waehrung = txtWaehrung->text();
    };
}

} // namespace kv
