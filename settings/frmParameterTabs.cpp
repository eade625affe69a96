// The settings dialog's saving: one tab at a time (subSpeichern), the apply
// routine behind "&Übernehmen" with the room count change, OK, Cancel and
// the focus return of the two buttons.
#include "settings/frmParameter.h"

#include "common/Arbeitsverbindung.h"
#include "common/Bildlauf.h"
#include "common/Datensicherung.h"
#include "common/Einstellungswerte.h"
#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "common/Zimmer.h"
#include "platform/Busy.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "settings/Parameterdaten.h"
#include "settings/Speichern.h"
#include "settings/Tabdaten.h"
#include "common/Einstellungsgrenzen.h"
#include "masterdata/Zahleingabe.h"

#include <QApplication>
#include <QSignalBlocker>

#include <vector>

namespace kv {

namespace {

db::DatabasePtr arbeitsplatz()
{
    return db::Workspace::instance().openDatabase(programFolder() + u'/' + Prog().DBNameBeispiel,
                                                  databasePassword());
}

} // namespace

void frmParameter::subSpeichern(int intTab)
{
    TabSpeichern(intTab);
}

bool frmParameter::ZahlfelderPruefen(int tab)
{
    std::vector<std::pair<QLineEdit*, Einstellungsgrenze>> felder;
    if (tab == 0) {
        // An emptied colour step takes its default, and shows it.
        if (txtErsterTag->text().trimmed().isEmpty())
            txtErsterTag->setText(QString::number(kGrenzeErsterTag.Vorgabe));
        felder = {{fldAnzZimmer, kGrenzeZimmer}, {txtDarstellen, kGrenzeDarstellen},
                  {txtErsterTag, kGrenzeErsterTag}};
    }
    if (tab == 2) {
        if (fldDruckAnzahl->text().trimmed().isEmpty())
            fldDruckAnzahl->setText(QString::number(kGrenzeDruckAnzahl.Vorgabe));
        felder = {{fldDruckAnzahl, kGrenzeDruckAnzahl}};
    }
    // The laundry row is written with every save but the rooms' and the
    // extra columns'.
    if (tab >= 0 && tab <= 2) {
        felder.push_back({txtWaesche1, kGrenzeWaesche1});
        felder.push_back({txtWaesche2, kGrenzeWaesche2});
    }
    for (auto& [feld, grenze] : felder) {
        const Zahlfeld zf = Ganzzahlfeld(grenze.Name(), grenze.Kleinste, grenze.Groesste);
        const std::optional<double> z = ZahlLesen(feld->text(), zf);
        if (!z) {
            setBusyPointer(false);
            MsgBox(ZahlfeldMeldung(zf), MsgIcon::Exclamation);
            if (feld->isVisible())
                feld->setFocus();
            feld->selectAll();
            return false;
        }
        const QString gezeigt = Feldtext(*z, zf);
        if (gezeigt != feld->text())
            feld->setText(gezeigt);
    }
    return true;
}

bool frmParameter::TabSpeichern(int intTab)
{
    try {
        if (cmdUebernehmen->isEnabled() && intTab >= 0 && intTab <= 4) {
            if (!ZahlfelderPruefen(intTab))
                return false;
            switch (intTab) {
            case 3:
                ZimmerSpeichern();
                break;
            case 4:
                ZusatzSpeichern();
                break;
            default:
                TabUndEinstellungenSchreiben(intTab, false);
                break;
            }
        }
        cmdUebernehmen->setEnabled(false);
        rufe(Fenster().ErstesZimmerSetzen, 1);
        return true;
    } catch (const std::exception& e) {
        setBusyPointer(false);
        FehlerMelden(e);
        return false;
    }
}

void frmParameter::TabUndEinstellungenSchreiben(int intTab, bool mitAllem)
{
    // What the next save compares with; the writes below move it on as they
    // go, so a refusal puts it back.
    const auto anzeigestand = m_anzeigestand;
    const auto farbenstand = m_farbenstand;
    const auto textstand = m_textstand;
    const auto waeschestand = m_waeschestand;
    std::vector<std::function<void()>> danach;
    try {
        db::Database& arbeit = Arbeitsdatenbank();
        db::Transaction t(arbeit);
        // The tab's own rows only when something on it changed.
        if (cmdUebernehmen->isEnabled())
            danach.push_back(TabSchreiben(intTab));
        if (mitAllem) {
            // The display tab brings the room table along.
            if (intTab != 0) {
                ZimmerzeilenAnpassen(arbeit, Prog().AnzahlZimmer);
                danach.push_back([this] { PositionsListeFuellen(); });
            }
            danach.push_back(WaehrungSpeichern());
            WaescheEinstellungenSpeichern();
        }
        t.commit();
    } catch (...) {
        m_anzeigestand = anzeigestand;
        m_farbenstand = farbenstand;
        m_textstand = textstand;
        m_waeschestand = waeschestand;
        throw;
    }
    for (const std::function<void()>& f : danach)
        if (f)
            f();
}

std::function<void()> frmParameter::TabSchreiben(int intTab)
{
    switch (intTab) {
    case 0:
        return AnzeigeSchreiben();
    case 1: {
        std::array<qint32, 11> farben{};
        std::array<bool, 9> gezeigt{};
        std::array<QString, 9> namen;
        FarbenAusFenster(farben, gezeigt, namen);
        farben = FarbenSchreiben(Arbeitsdatenbank(), farben, gezeigt, namen,
                                 m_farbenstand ? &*m_farbenstand : nullptr);
        // The boxes and the program-wide values only after the commit.
        return [this, farben, gezeigt, namen] {
            Programmzustand& P = Prog();
            for (std::size_t i = 0; i <= 10; ++i)
                FarbeSetzen(fldColor[i], farben[i]);
            for (std::size_t k = 0; k <= 8; ++k) {
                if (gezeigt[k]) {
                    P.Belegungsfarben[k] = farben[k];
                    P.Belegungsarten[k] = Namensfeld(namen[k]);
                }
            }
            P.Wochenendfarbe1 = farben[9];
            P.Wochenendfarbe2 = farben[10];
        };
    }
    case 2: {
        const QMap<QString, QString> texte = TexteAusFenster();
        // Afterwards m_textstand is what was saved.
        TexteSchreiben(Arbeitsdatenbank(), texte, m_textstand ? &*m_textstand : nullptr);
        return [this] {
            Prog().AnzahlAusdrucke = fldDruckAnzahl->text().toInt();
            MitAdresseSchreiben(*arbeitsplatz(), optAbsender[0]->isChecked());
        };
    }
    default:
        return {};
    }
}

std::function<void()> frmParameter::AnzeigeSchreiben()
{
    // The fields were read by ZahlfelderPruefen: whole numbers within their
    // limits.
    int anzahl = fldAnzZimmer->text().toInt();
    if (Val(cboTage->currentText()) > MaxPlanTage)
        cboTage->setEditText(QString::number(MaxPlanTage));
    db::Database& arbeit = Arbeitsdatenbank();
    bool fremdeAnzahl = false;
    std::optional<Anzeigestand> jetzt;
    // The reservations of the rooms that go, the count and the room table in
    // the caller's transaction, after the questions and the backup.
    if (m_loeschenUeber)
        ReservierungenUeberZimmerLoeschen(arbeit, *m_loeschenUeber);
    const QString gespeichert = AnzeigeArbeitSchreiben(arbeit, fldAnzZimmer->text(), txtErsterTag->text().toInt(),
                                                       m_anzeigestand ? &*m_anzeigestand : nullptr);
    // A count another workstation set while the user left it alone stays,
    // and the room table follows it.
    if (gespeichert != fldAnzZimmer->text()) {
        if (const int n = FuehrendeZahl(gespeichert); n > 0 && n != anzahl) {
            anzahl = n;
            fremdeAnzahl = true;
        }
    }
    ZimmerzeilenAnpassen(arbeit, anzahl);
    // What was saved is what the next save compares with: read inside the
    // transaction, so that no other workstation's change in between counts
    // as loaded.
    if (m_anzeigestand)
        jetzt = AnzeigestandLesen(arbeit);
    return [this, anzahl, fremdeAnzahl, jetzt] {
        Programmzustand& P = Prog();
        const int wochentag = cboWochentag->currentIndex() + 1;
        if (fremdeAnzahl) {
            // Shown only: the count is no input of the user's.
            const QSignalBlocker stumm(fldAnzZimmer);
            fldAnzZimmer->setText(QString::number(anzahl));
        }
        m_loeschenUeber.reset();
        if (jetzt)
            m_anzeigestand = Anzeigestand{{jetzt->Raeume.Zeile, RaeumeFelder(fldAnzZimmer->text())},
                                          {jetzt->ErsterTag.Zeile, ErsterTagFelder(txtErsterTag->text().toInt())}};
        P.AnzahlZimmer = anzahl;
        AnzeigeArbeitsplatzSchreiben(*arbeitsplatz(), txtDarstellen->text(), cboHoehe->currentText(),
                                     cboTage->currentText(), wochentag);
        P.ZimmerSichtbar = txtDarstellen->text().toInt();
        P.FarbabstandErsterTag = txtErsterTag->text().toInt();
        P.Kastenhoehe = int(Val(cboHoehe->currentText()));
        P.PlanTage = int(Val(cboTage->currentText()));
        P.MarkierterWochentag = wochentag;
        PositionsListeFuellen();
    };
}

frmParameter::Zimmerzahlentscheid frmParameter::ZimmerzahlPruefen()
{
    Programmzustand& P = Prog();
    const int neu = int(Val(fldAnzZimmer->text()));
    if (neu >= P.AnzahlZimmer)
        return Zimmerzahlentscheid::Weiter;
    const MsgResult antwort =
        MsgBox(QStringLiteral("Wenn die Anzahl der Zimmer verkleinert wird,") + u'\r'
                   + QStringLiteral("werden die entsprechenden Reservierungen gelöscht. ") + u'\r'
                   + QStringLiteral("Soll eine Datensicherung durchgeführt werden?"),
               MsgButtons::YesNoCancel | MsgIcon::Question);
    bool loeschen = antwort == MsgResult::No;
    if (antwort == MsgResult::Yes) {
        QString ergebnis;
        {
            BusyCursor sanduhr;
            ergebnis = DatenSichern(QStringLiteral("Datenbank"), false);
            ArbeitsverbindungOeffnen();
        }
        if (!ergebnis.isEmpty() && ergebnis != QLatin1String(kZugriffVerweigert))
            loeschen = true;
        else
            loeschen = MsgBox(QStringLiteral("Die Datensicherung konnte nicht durchgeführt werden. Soll die "
                                             "Zimmerzahl trotzdem verkleinert werden?"),
                              MsgButtons::YesNo | MsgIcon::Critical | MsgDefault::Button2, P.Programmtitel)
                       == MsgResult::Yes;
    }
    if (!loeschen) {
        fldAnzZimmer->setText(QString::number(P.AnzahlZimmer));
        fldAnzZimmer->setFocus();
        setBusyPointer(false);
        MsgBox(QStringLiteral("Die Änderungen wurden nicht gespeichert."));
        return Zimmerzahlentscheid::Aufgeben;
    }
    m_loeschenUeber = neu;
    return Zimmerzahlentscheid::Loeschen;
}

bool frmParameter::EinstellungenUebernehmen(bool Anzeige)
{
    Programmzustand& P = Prog();
    try {
        MaxPlanTage = TageMaximal(BildschirmbreiteTwips(), ZusatzspaltenModus());
        const int tab = Anzeige ? 0 : tabParameter->currentIndex();
        m_loeschenUeber.reset();
        if (tab == 0) {
            // Only the display tab reads the room count and the days. An
            // empty room count is the usual 9; a 0 or beyond the plan's
            // limit is refused below.
            if (fldAnzZimmer->text().trimmed().isEmpty())
                fldAnzZimmer->setText(QStringLiteral("9"));
            if (Val(cboTage->currentText()) == 0)
                cboTage->setEditText(QString::number(MaxPlanTage));
        }
        if (tab >= 0 && tab <= 2 && !ZahlfelderPruefen(tab))
            return false;
        P.EinstellungenGespeichert = true;
        if (tab == 0 && ZimmerzahlPruefen() == Zimmerzahlentscheid::Aufgeben)
            return false;
        if (tab == 4) {
            ZusatzSpeichern();
        } else if (tab == 3) {
            ZimmerSpeichern();
        } else {
            // The tab, the room table, the currency and the laundry: all of
            // it or, when one is refused, nothing (Apply stays enabled).
            TabUndEinstellungenSchreiben(tab, true);
            cmdUebernehmen->setEnabled(false);
            rufe(Fenster().ErstesZimmerSetzen, 1);
            // The plan's scrolling, by the plan's own rule and the stored count.
            const bool bildlauf = P.AnzahlZimmer > P.ZimmerSichtbar;
            if (bildlauf)
                BildlaufwerteBerechnen(P.Bildlauf, P.AnzahlZimmer, P.ZimmerSichtbar, P.Kastenhoehe);
            rufe(Fenster().PlanBildlaufSetzen, bildlauf);
        }
        setBusyPointer(false);
        cmdUebernehmen->setEnabled(false);
        return true;
    } catch (const std::exception& e) {
        setBusyPointer(false);
        FehlerMelden(e);
        return false;
    }
}

void frmParameter::ZimmerzahlAnpassen()
{
    try {
        db::Transaction t(Arbeitsdatenbank());
        ZimmerzeilenAnpassen(Arbeitsdatenbank(), Prog().AnzahlZimmer);
        t.commit();
        PositionsListeFuellen();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}


void frmParameter::cmdOK_Click()
{
    // A refused field keeps the dialog open.
    if (cmdUebernehmen->isEnabled() && !EinstellungenUebernehmen(false))
        return;
    QApplication::processEvents();
    // Apply fills in 9 rooms or the largest day count; the change marks the
    // display tab, which it then saves.
    if ((fldAnzZimmer->text().isEmpty() || Val(cboTage->currentText()) == 0) && !EinstellungenUebernehmen(false))
        return;
    try {
        if (!BelegungsartenVorhanden(Arbeitsdatenbank()))
            StandardZeilenAnlegen(Arbeitsdatenbank());
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    accept();
}

void frmParameter::cmdAbbrechen_Click()
{
    Programmzustand& P = Prog();
    P.ParameterErgebnis = 1;
    const bool neuAufbauen = P.EinstellungenGespeichert;
    reject();
    P.EinstellungenGespeichert = false;
    setBusyPointer(false);
    if (neuAufbauen) {
        // Something was saved: the plan is built again now, and the caller,
        // seeing 1, does not build it a second time.
        P.HauptfensterNeuLaden = true;
        rufe(Fenster().HauptfensterEntladen);
        if (!P.MaskeImAufbau)
            rufe(Fenster().WartefensterLaden);
    }
}

void frmParameter::FokusZurueck(bool abbrechen)
{
    switch (tabParameter->currentIndex()) {
    case 0:
        fldAnzZimmer->setFocus();
        break;
    case 2:
        fldAbsender1->setFocus();
        break;
    case 3:
        cboPosition->setFocus();
        break;
    case 4:
        if (!abbrechen)
            cboPosition->setFocus();
        break;
    default:
        break;
    }
}

} // namespace kv
