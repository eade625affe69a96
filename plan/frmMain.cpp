// The main window's life: building it, loading it (the plan's first drawing
// and the housekeeping of the data), the unload with its backup question and
// the program's end.
#include "plan/frmMain.h"

#include "common/Aufenthaltsdauer.h"
#include "common/Beispieldaten.h"
#include "common/Datensicherung.h"
#include "common/EinstellungenLaden.h"
#include "common/Fensterdienste.h"
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/Start.h"
#include "common/TabellenAnlegen.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "common/Zimmer.h"
#include "common/clsDateien.h"
#include "common/clsMWST.h"
#include "common/frmMaskeAufbauen.h"
#include "plan/Reorganisation.h"
#include "plan/Reservierungsstatus.h"
#include "platform/Busy.h"
#include "platform/Fonts.h"
#include "platform/MeasuringAids.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QPointer>
#include <QScopeGuard>
#include <algorithm>

namespace kv {

namespace {

QPointer<frmMain>& instanz()
{
    static QPointer<frmMain> p;
    return p;
}

const QString Version = QStringLiteral(" Version 3.62");

} // namespace

frmMain::frmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    setWindowTitle(QStringLiteral("Kalvora") + Version);

    PlanAnlegen();
    SteuerelementeAnlegen();
    MenuesAnlegen();
    ZellenmenueAnlegen();
    // The buttons on the plan paint their own background: a button pressed,
    // released or passed over then repaints itself alone, never the plan
    // cells beneath it.
    for (QPushButton* b : m_raster->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        b->setBackgroundRole(QPalette::Window);
        b->setAutoFillBackground(true);
    }
    // The plan reads the rows in view only: a window grown taller reads the
    // rows that came into view.
    connect(m_raster, &PlanRaster::Sichtgeaendert, this, [this] {
        if (m_plan && m_plan->MehrZeilenImBild() && Prog().DBBelegung && Prog().PlanAnfang.isValid())
            m_plan->subReservierungen(Prog().PlanAnfang.date(), Prog().PlanTage);
    });

    TimerAktualisieren = new QTimer(this);
    TimerAktualisieren->setInterval(60000);
    connect(TimerAktualisieren, &QTimer::timeout, this, &frmMain::TimerAktualisieren_Timer);
    TimerAktualisieren->start();

    // Key preview: every key typed into this window passes Form_KeyPress first.
    qApp->installEventFilter(this);
}

void frmMain::PlanAnlegen()
{
    m_raster = new PlanRaster(this);
    setCentralWidget(m_raster);
    m_plan = std::make_unique<Plan>(*m_raster);
    m_darstellung = std::make_unique<PlanDarstellung>(*m_plan);
    m_bildlauf = std::make_unique<PlanBildlauf>(*m_raster, m_plan->txtZimmer1, txtLetztesZimmer);
    // Month names stand on their own background above the month markers.
    m_raster->lbMonat[0].Transparent = false;
    m_maus = new PlanMaus(*m_raster, this);
    m_maus->frmReservierungZeigen = [](const ReservierungsAufruf& a) { rufe(PlanFenster().Reservierung, a); };
    m_maus->subZeigeDatum = [this](const QDateTime& a, int t) { subZeigeDatum(a, t); };
    m_maus->subNachtragen = [this] { m_darstellung->subNachtragen(); };
    m_maus->subZellenMenue = [this](double x, double y, int i) { subZellenMenue(x, y, i); };
    m_maus->subZellenReservierungenOeffnen = [this](int i) {
        if (!Prog().ReservierungGeoeffnet)
            subZellenReservierungenOeffnen(i);
        Prog().ReservierungGeoeffnet = false;
    };
    m_maus->FeiertagName = [this](const QDate& d) { return FeiertagName(d); };
    m_maus->VScroll1Sichtbar = [this] { return VScroll1->isVisibleTo(this); };
    m_maus->txtLetztesZimmer = [this] { return txtLetztesZimmer; };
    connect(m_maus, &PlanMaus::Anzeige, this, &frmMain::MausanzeigeZeigen);
    // For a driver that times the program from outside: the centres of the
    // cells on screen that show a reservation.
    if (MeasuringAidsOn())
        AddMeasuringPoints(this, [this] {
            QStringList zellen;
            const PlanRaster& R = *m_raster;
            const QRegion sicht = R.visibleRegion();
            for (std::size_t k = 0; k < R.ZellenListe.size() && k < R.Tag1.size(); ++k) {
                const plan::Rechteck& c = R.Tag1[k];
                const ZellenEintrag& e = R.ZellenListe[k];
                const QPoint mitte = R.pixel(c.Left, c.Top, c.Width, c.Height).center();
                if (e.ID <= 0 || e.Geloescht || !c.Visible || !sicht.contains(mitte))
                    continue;
                const QPoint g = R.mapToGlobal(mitte);
                zellen << QStringLiteral("cell %1 %2 %3").arg(e.ID).arg(g.x()).arg(g.y());
            }
            return zellen;
        });
}

frmMain::~frmMain()
{
    // Destroyed without an unload (the program's end): nothing is asked.
    Abmelden();
}

frmMain* frmMain::Instanz()
{
    return instanz();
}

void frmMain::Laden()
{
    if (instanz())
        return;
    instanz() = new frmMain();
    instanz()->Form_Load();
}

void frmMain::Entladen()
{
    if (frmMain* f = instanz()) {
        if (!f->Form_Unload())
            return;
        f->hide();
        f->deleteLater();
    }
}

void frmMain::TitelSetzen(const QString& Titel)
{
    if (frmMain* f = instanz())
        f->setWindowTitle((Titel.isEmpty() ? QStringLiteral("Kalvora") : Titel) + Version);
}

void frmMain::Form_Load()
{
    Programmzustand& P = Prog();
    try {
        // Today's date in the date fields.
        P.HauptfensterNeuLaden = false;
        const QDate heute = Heute();
        fldDatum->setText(heute.toString(QStringLiteral("dd.MM.yy")));
        QCoreApplication::processEvents();
        fldWochentag->setText(PlanDarstellung::Wochentagkurz(heute.dayOfWeek()));
        QCoreApplication::processEvents();
        P.HauptfensterGeladen = true;

        // Window position, then the settings.
        Fensterplatzierung(m_layout, Bildschirmhoehe());
        move(0, 0);
        if (!EinstellungenLaden() || m_entladen) {
            // A refused load (this window goes; the wait form then ends the
            // program or leaves the data paths dialog), or this window was
            // replaced by a new one while the settings loaded (first run
            // with the sample data).
            LadenAbgebrochen();
            return;
        }
        PlanGroessenBegrenzen(P);
        // The stay length beside each reservation, before the plan's first
        // query reads it.
        AufenthaltsdauerAnlegen();

        // Row templates, rooms, day columns, the first drawing, captions.
        PlanAufbauen(heute);

        // On screen with the arrangement so far.
        const std::array<bool, 9> gezeigt = BelegArtGezeigt();
        Schlussanordnen(gezeigt);
        show();
        if (P.MaskeImAufbau)
            frmMaskeAufbauen::Entladen();

        BeispielschemaErgaenzen();
        if (m_entladen)
            return;
        Haushalten(heute);
        if (m_entladen)
            return;

        // Final arrangement; the link database's path for the companions.
        Schlussanordnen(gezeigt);
        setBusyPointer(false);
        LinkpfadSpeichern();
    } catch (const std::exception& e) {
        if (!m_entladen)
            FehlerMelden(e);
        if (isVisible()) {
            // The plan is on screen already: it stays usable.
            setBusyPointer(false);
            if (P.MaskeImAufbau)
                frmMaskeAufbauen::Entladen();
        } else {
            LadenAbgebrochen();
        }
    }
}

void frmMain::PlanAufbauen(const QDate& heute)
{
    Programmzustand& P = Prog();
    // Row templates, the room list and the extra columns.
    VorlagenHoehen(*m_raster, P.Kastenhoehe);
    ZimmerLaden();
    const int modus = ZusatzspaltenModus();
    m_plan->ZusatzspaltenModus = [modus] { return modus; };
    const QString zimmerUeberschrift = BeschriftungLesen(QStringLiteral("F2"));
    if (!P.RasterAufgebaut) {
        // The room column as wide as the names (the rooms and the waiting
        // position) and its caption need.
        QStringList namen;
        const std::size_t zeilen = std::min(std::size_t(std::max(P.AnzahlZimmer, 0)) + 1, P.ZimmerListe.size());
        for (std::size_t i = 0; i < zeilen; ++i)
            namen << P.ZimmerListe[i].NeueNummer;
        const double zusatz = Zimmerspaltenzusatz(*m_raster, m_layout, QFontMetrics(lbZimmerUeberschrift->font()),
                                                  namen, zimmerUeberschrift);
        VorlagenPlatzieren(*m_raster, m_layout, P.Kastenhoehe, modus, zusatz);
    }

    // The plan's room range, room labels, day columns and the first drawing.
    if (ZimVonBisFehlt())
        ZimVonBisSpeichern(1, P.AnzahlZimmer);
    const int unterkante = m_plan->SUBSetLabels(P.AnzahlZimmer);
    const double ersteZeileOben = m_raster->lblZimmerNr[1].Top;
    m_bildlauf->ZusatzspaltenModus = [modus] { return modus; };
    P.PlanAnfang = QDateTime(heute.addDays(-2), QTime(0, 0));
    P.Bildlauf.PlanRechterRand = m_plan->subGenTage(P.AnzahlZimmer, P.PlanTage, unterkante);
    subZeigeDatum(Jetzt().addDays(-2), P.PlanTage);

    // Rows and scroll bar, separator lines, captions.
    ZeilenUndBildlauf(*m_raster, m_layout, P);
    txtLetztesZimmer = m_layout.txtLetztesZimmer;
    if (m_layout.VScroll1.Visible) {
        VScroll1->setMinimum(0);
        VScroll1->setMaximum(P.Bildlauf.Maximalwert);
        VScroll1->setSingleStep(P.Bildlauf.KleineAenderung);
        VScroll1->setPageStep(P.Bildlauf.GrosseAenderung);
    }
    Trennlinien(*m_raster, m_layout, P);
    m_bildlauf->Einrichten(m_layout.AnzahlTrennlinien, ersteZeileOben);
    fraBelegungsart->setTitle(BeschriftungLesen(QStringLiteral("F1")));
    Hilfe(fraBelegungsart, BelegungsartHilfetext(fraBelegungsart->title()));
    lbZimmerUeberschrift->setText(zimmerUeberschrift);
}

std::array<bool, 9> frmMain::BelegArtGezeigt() const
{
    std::array<bool, 9> gezeigt{};
    for (int k = 1; k <= 8; ++k)
        gezeigt[std::size_t(k)] = !optBelArt[std::size_t(k)]->isHidden();
    return gezeigt;
}

void frmMain::Schlussanordnen(const std::array<bool, 9>& gezeigt)
{
    Schlussanordnung(*m_raster, m_layout, gezeigt, Bildschirmhoehe());
    AufDenBildschirm(m_layout, Bildschirmbreite());
    Anordnen();
}

void frmMain::BeispielschemaErgaenzen()
{
    // Schema additions on the sample database in sample mode.
    const Programmzustand& P = Prog();
    mnuBeispiedaten->setChecked(P.Beispielmodus);
    if (P.Beispielmodus) {
        BemerkAdrAnlegen();
        BlockbuchungAnlegen(true);
        KategorieTabelleAnlegen(true);
        ZahlartTabelleAnlegen(true);
        ParameterFelderAnlegen(true);
        ZahlartFeldAnlegen(true);
        AdressIndizesAnlegen(true);
        BelegungIndizesAnlegen(true);
    } else {
        ParameterFelderAnlegen(false);
    }
}

void frmMain::Haushalten(const QDate& heute)
{
    Programmzustand& P = Prog();
    // Today's holiday and the program title in the menu.
    const QString feiertag = FeiertagName(heute);
    txtFeiertag->setText(feiertag);
    if (!feiertag.isEmpty())
        txtFeiertag->show();
    mnuKalvora->setText(P.Programmtitel);

    // Housekeeping: default country, document folders, companion menus,
    // room defaults.
    P.RasterAufgebaut = false;
    LandVorgabeAnlegen();
    RechnungsordnerAnlegen();
    AnmeldungsordnerAnlegen();
    BestaetigungsordnerAnlegen();
    AngebotsordnerAnlegen();
    SicherungsordnerAnlegen();
    ZusatzprogrammeMenues();
    VorgabeZimmerEinlesen();

    // The sample-data warning.
    if (mnuBeispiedaten->isChecked()) {
        lbWarnung->show();
        mnuAuswert->setVisible(false);
    }
    LeereMenuesAusblenden();

    // Schema additions on the main database, expired offers.
    BlockbuchungAnlegen(false);
    KategorieTabelleAnlegen(false);
    ZahlartTabelleAnlegen(false);
    ZahlartFeldAnlegen(false);
    AdressIndizesAnlegen(false);
    BelegungIndizesAnlegen(false);
    AngeboteBereinigen(heute);
}

void frmMain::LinkpfadSpeichern()
{
    // Written only when it changed: a write of the settings file waits
    // for the disk.
    const Programmzustand& P = Prog();
    const QString lokal = QDir::toNativeSeparators(programFolder() + QLatin1Char('/') + P.DBNameLokal);
    const QString app = QString::fromLatin1(kSettingsApp), abschnitt = QString::fromLatin1(kStartupSection);
    if (GetSetting(app, abschnitt, P.SchluesselLokalDB) != lokal)
        SaveSetting(app, abschnitt, P.SchluesselLokalDB, lokal);
}

void frmMain::LadenAbgebrochen()
{
    setBusyPointer(false);
    if (m_entladen)
        return;
    // Not loaded: the window goes without ending the program; what comes
    // next is decided by the wait form (data paths dialog or the end).
    Programmzustand& P = Prog();
    const bool neuLaden = P.HauptfensterNeuLaden;
    P.HauptfensterNeuLaden = true;
    Entladen();
    P.HauptfensterNeuLaden = neuLaden;
}

bool frmMain::Form_Unload()
{
    if (m_entladen)
        return true;
    Programmzustand& P = Prog();
    setBusyPointer(true);
    P.HauptfensterGeladen = false;
    if (P.HauptfensterNeuLaden) {
        // Unloaded to be loaded again: nothing is asked, the program goes on.
        setBusyPointer(false);
        Abmelden();
        return true;
    }
    // The backup keeps the window painting: a second close meanwhile waits
    // for this one's outcome.
    m_imEntladen = true;
    const auto fertig = qScopeGuard([this] { m_imEntladen = false; });
    bool bleibt = false;
    try {
        const MsgResult antwort = MsgBox(QStringLiteral("Möchten Sie die Datenbanken jetzt sichern?"),
                                         MsgButtons::YesNoCancel, P.Programmtitel);
        if (antwort == MsgResult::Cancel) {
            setBusyPointer(false);
            P.HauptfensterGeladen = true;
            return false;
        }
        if (antwort == MsgResult::Yes) {
            // The engine releases the working connection before it copies.
            const QString ordner = DatenSichern(QStringLiteral("Datenbank"), false);
            if (!ordner.isEmpty() && ordner != QLatin1String(kZugriffVerweigert)) {
                MsgBox(QStringLiteral("Die Daten wurden in folgendes Verzeichnis gesichert: ") + ordner,
                       MsgIcon::Information, P.Programmtitel);
                setBusyPointer(false);
                ArbeitsverbindungOeffnen();
            } else if (MsgBox(QStringLiteral("Die automatische Datensicherung konnte nicht durchgeführt werden. "
                                             "Möchten Sie das Programm trotzdem schließen?"),
                              MsgButtons::YesNo | MsgDefault::Button2, QStringLiteral("Datensicherung"))
                       == MsgResult::No) {
                bleibt = true;
                P.HauptfensterGeladen = true;
                setBusyPointer(false);
                ArbeitsverbindungOeffnen();
                return false;
            } else {
                // The exit's address clean-up needs the connection too.
                setBusyPointer(false);
                ArbeitsverbindungOeffnen();
            }
        } else {
            setBusyPointer(false);
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
        setBusyPointer(false);
        if (bleibt)
            return false;
        // The window goes: the program ends in order, whatever the steps
        // of the exit still manage.
    }
    subAnwendungBeenden();
    return true;
}

void frmMain::Abmelden()
{
    if (m_entladen)
        return;
    m_entladen = true;
    if (TimerAktualisieren)
        TimerAktualisieren->stop();
    if (instanz() == this)
        instanz() = nullptr;
    Prog().HauptfensterGeladen = false;
}

void frmMain::subAnwendungBeenden()
{
    // No unload event follows: the window is gone for the rest of the run.
    Abmelden();
    Programmzustand& P = Prog();
    try {
        DateienGlobal().LeereSichOrdnerLoeschen();
    } catch (...) {
    }
    try {
        rufe(PlanFenster().AdressdatenPflegen);
    } catch (...) {
    }
    P.DBBelegung.reset();
    P.RechnungGlobal.reset();
    MWSTGlobalFreigeben();
    hide();
    deleteLater();
    ProgrammBeenden();
}

void frmMain::closeEvent(QCloseEvent* ev)
{
    if (m_imEntladen) {
        ev->ignore();
        return;
    }
    if (!m_entladen && !Form_Unload()) {
        ev->ignore();
        return;
    }
    ev->accept();
    deleteLater();
}

} // namespace kv
