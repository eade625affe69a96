#include "plan/frmMain.h"

#include "common/clsMWST.h"
#include "common/Aufenthaltsdauer.h"
#include "common/Ausgangsbild.h"
#include "common/Beispieldaten.h"
#include "common/DatumPruefen.h"
#include "common/EinstellungenLaden.h"
#include "common/Fensterdienste.h"
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/Start.h"
#include "common/TabellenAnlegen.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "common/Zimmer.h"
#include "common/Datensicherung.h"
#include "common/clsDateien.h"
#include "common/frmDatenbank.h"
#include "common/frmMaskeAufbauen.h"
#include "invoices/clsRechnung.h"
#include "plan/PlanDrucken.h"
#include "plan/Reorganisation.h"
#include "plan/Reservierungsstatus.h"
#include "invoices/frmZahlung.h"
#include "invoices/frmRechnungPo.h"
#include "reservation/frmReservierung.h"
#include "platform/Busy.h"
#include "platform/Colour.h"
#include "platform/Fonts.h"
#include "platform/GermanFormat.h"
#include "platform/MeasuringAids.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace kv {

namespace {

QPointer<frmMain>& instanz()
{
    static QPointer<frmMain> p;
    return p;
}

const QString Version = QStringLiteral(" Version 3.62");

struct Knopfbeschreibung {
    const char* name;
    const char* caption;
    const char* hilfe;
};

// The navigation buttons in the order of Navigationsknopf.
const Knopfbeschreibung navigation[AnzahlNavigationsknoepfe] = {
    {"cmdPrev3Months", "-3 Monate", "Verschiebt das Zeitfenster um 3 Monate zurück"},
    {"cmdPrevMonth", "-1 Monat", "Verschiebt das Zeitfenster um 1 Monat zurück"},
    {"cmdPrevWeek", "-1 Woche", "Verschiebt das Zeitfenster um 1 Woche zurück"},
    {"cmdPrevDay", "-1 Tag", "Verschiebt das Zeitfenster um 1 Tag zurück"},
    {"cmdHeute", "Heute", "Setzt Beginn des Zeitfensters auf das heutige Datum."},
    {"cmdNextDay", "+1 Tag", "Verschiebt das Zeitfenster um 1 Tag vor"},
    {"cmdNextWeek", "+1 Woche", "Verschiebt das Zeitfenster um 1 Woche vor"},
    {"cmdNextMonth", "+1 Monat", "Verschiebt das Zeitfenster um 1 Monat vor"},
    {"cmdNext3Months", "+3 Monate", "Verschiebt das Zeitfenster um 3 Monate vor"},
};

const char* const HilfeEigenschaft = "Hilfetext";

} // namespace

// ---------------------------------------------------------------------------
// Window life

frmMain::frmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    setWindowTitle(QStringLiteral("Kalvora") + Version);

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
    QWidget* f = m_raster;

    sspAktDatum = new QGroupBox(QStringLiteral("Reservierungsdatum"), f);
    sspAktDatum->setObjectName(QStringLiteral("sspAktDatum"));
    auto feld = [&](const char* name) {
        auto* e = new QLineEdit(sspAktDatum);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
        return e;
    };
    auto rand = [](QLineEdit* e) { e->setTextMargins(0, 0, 0, 0); e->setContentsMargins(0, 0, 0, 0); };
    fldWochentag = feld("fldWochentag");
    fldDatum = feld("fldDatum");
    txtFeiertag = feld("txtFeiertag");
    txtFeiertag->hide();
    // The room under the pointer: it can be selected, typed keys are lost.
    txtZimmerKontrolle = feld("txtZimmerKontrolle");
    for (QLineEdit* e : {fldWochentag, fldDatum, txtFeiertag, txtZimmerKontrolle})
        rand(e);
    Hilfe(txtZimmerKontrolle, QStringLiteral("Aktuelles Zimmer an der Mauszeiger-Position"));
    Hilfe(fldDatum, QStringLiteral("Aktuelles Datum an der Mauszeiger-Position"));
    Hilfe(fldWochentag, QStringLiteral("Aktueller Wochentag an der Mauszeiger-Position"));
    Hilfe(txtFeiertag, QStringLiteral("Anzeige der Feiertage"));

    fraBelegungsart = new QGroupBox(QStringLiteral("Belegungsart"), f);
    fraBelegungsart->setObjectName(QStringLiteral("fraBelegungsart"));
    for (int k = 1; k <= 8; ++k) {
        auto* b = new QRadioButton(fraBelegungsart);
        b->setObjectName(QStringLiteral("optBelArt%1").arg(k));
        b->setAutoFillBackground(true);
        b->hide();
        connect(b, &QRadioButton::clicked, this, [this, k] { optBelArt_Click(k); });
        optBelArt[std::size_t(k)] = b;
    }

    using Slot = void (frmMain::*)();
    static constexpr Slot klicks[AnzahlNavigationsknoepfe] = {
        &frmMain::cmdPrev3Months_Click, &frmMain::cmdPrevMonth_Click, &frmMain::cmdPrevWeek_Click,
        &frmMain::cmdPrevDay_Click, &frmMain::cmdHeute_Click, &frmMain::cmdNextDay_Click,
        &frmMain::cmdNextWeek_Click, &frmMain::cmdNextMonth_Click, &frmMain::cmdNext3Months_Click};
    for (int i = 0; i < AnzahlNavigationsknoepfe; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(navigation[i].caption), f);
        b->setObjectName(QString::fromLatin1(navigation[i].name));
        b->setFocusPolicy(Qt::TabFocus);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, klicks[i]);
        Hilfe(b, QString::fromUtf8(navigation[i].hilfe));
        Navigation[std::size_t(i)] = b;
    }

    lbZimmerUeberschrift = new QLabel(QStringLiteral("Einheiten"), f);
    lbZimmerUeberschrift->setObjectName(QStringLiteral("lbZimmerÜberschrift"));
    lbZimmerUeberschrift->setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    for (QWidget* w : std::initializer_list<QWidget*>{fraBelegungsart, lbZimmerUeberschrift})
        w->setToolTip(QStringLiteral("Bezeichnung ändern mit der rechten Maustaste"));

    VScroll1 = new QScrollBar(Qt::Vertical, f);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmMain::VScroll1_Change);
    const QString bildlaufTipp = QStringLiteral("Die Bildlaufleiste erhält mit 'Alt'  S den Fokus.");
    cmdErster = new QToolButton(f);
    cmdErster->setObjectName(QStringLiteral("cmdErster"));
    cmdErster->setArrowType(Qt::UpArrow);
    cmdErster->setToolTip(bildlaufTipp);
    connect(cmdErster, &QToolButton::clicked, this, &frmMain::cmdErster_Click);
    cmdLetzter = new QToolButton(f);
    cmdLetzter->setObjectName(QStringLiteral("cmdLetzter"));
    cmdLetzter->setArrowType(Qt::DownArrow);
    cmdLetzter->setToolTip(bildlaufTipp);
    connect(cmdLetzter, &QToolButton::clicked, this, &frmMain::cmdLetzter_Click);
    // Alt+S gives the scroll bar the focus; the button itself takes no room.
    cmdScrollBar = new QPushButton(QStringLiteral("&Scrollbar"), f);
    cmdScrollBar->setObjectName(QStringLiteral("cmdScrollBar"));
    cmdScrollBar->setGeometry(0, 0, 0, 0);
    connect(cmdScrollBar, &QPushButton::clicked, this, &frmMain::cmdScrollBar_Click);

    cmdAktualisieren = new QPushButton(QStringLiteral("&Aktualisieren"), f);
    cmdAktualisieren->setObjectName(QStringLiteral("cmdAktualisieren"));
    cmdAktualisieren->setToolTip(QStringLiteral("Geänderte Daten einlesen (Netzwerk, Blockbuchungen)"));
    connect(cmdAktualisieren, &QPushButton::clicked, this, &frmMain::cmdAktualisieren_Click);
    Hilfe(cmdAktualisieren, QStringLiteral("Liest die Reservierungsdaten neu ein."));
    cmdReservierung = new QPushButton(QStringLiteral("&Neu"), f);
    cmdReservierung->setObjectName(QStringLiteral("cmdReservierung"));
    connect(cmdReservierung, &QPushButton::clicked, this, &frmMain::cmdReservierung_Click);
    Hilfe(cmdReservierung, QStringLiteral("Öffnet ein Formular für die Eingabe einer neuen Reservierung"));
    cmdBezahlt = new QLabel(f);
    cmdBezahlt->setObjectName(QStringLiteral("cmdBezahlt"));
    cmdBezahlt->setFrameShape(QFrame::Panel);
    cmdBezahlt->setFrameShadow(QFrame::Sunken);
    cmdBezahlt->setAutoFillBackground(true);
    Hilfe(cmdBezahlt, QStringLiteral("Dieses Feld wird nur grün gekennzeichnet, wenn alle Posten abgerechnet "
                                     "wurden und wenn keine unbezahlten Rechnungen vorhanden sind "
                                     " - weder für die betroffene Reservierungsadresse, noch für die "
                                     "betroffene Rechnungsadresse."));
    cmdSchliessen = new QPushButton(f);
    cmdSchliessen->setObjectName(QStringLiteral("cmdSchliessen"));
    cmdSchliessen->setIcon(Ausgangsbild());
    cmdSchliessen->setIconSize(QSize(28, 28));
    cmdSchliessen->setToolTip(QStringLiteral("Beenden"));
    connect(cmdSchliessen, &QPushButton::clicked, this, &frmMain::cmdSchliessen_Click);
    Hilfe(cmdSchliessen, QStringLiteral("Beendet das Programm."));
    cmdDrucken = new QPushButton(QStringLiteral("Kalvora dr&ucken"), f);
    cmdDrucken->setObjectName(QStringLiteral("cmdDrucken"));
    connect(cmdDrucken, &QPushButton::clicked, this, &frmMain::cmdDrucken_Click);
    Hilfe(cmdDrucken, QStringLiteral("Druckt den Belegungsplan so, wie er angezeigt wird, "
                                     "mit den Kürzeln der Reservierungen."));

    lblHilfe = new QPlainTextEdit(f);
    lblHilfe->setObjectName(QStringLiteral("lblHilfe"));
    lblHilfe->setReadOnly(true);
    lblHilfe->setFocusPolicy(Qt::NoFocus);
    lblHilfe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbWarnung = new QLabel(QStringLiteral("Sie sehen zur Zeit die Beispieldaten"), f);
    lbWarnung->setObjectName(QStringLiteral("lbWarnung"));
    lbWarnung->setAlignment(Qt::AlignCenter);
    lbWarnung->setAutoFillBackground(true);
    QPalette rot = lbWarnung->palette();
    rot.setColor(QPalette::Window, QColor(255, 0, 0));
    rot.setColor(QPalette::WindowText, QColor(255, 255, 255));
    lbWarnung->setPalette(rot);
    lbWarnung->hide();

    MenuesAnlegen();

    auto eintrag = [](QMenu* menu, const char* name, const QString& text) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuKontRes = new QMenu(QStringLiteral("KontReservierung"), this);
    mnuKontRes->setObjectName(QStringLiteral("mnuKontRes"));
    mnKontuRes_Oeffnen = eintrag(mnuKontRes, "mnKontuRes_Oeffnen", QStringLiteral("&Reservierung öffnen"));
    mnuKontRes->addSeparator();
    mnuKontCheckIn = eintrag(mnuKontRes, "mnuKontCheckIn", QStringLiteral("Check &in"));
    mnuKontCheck_aus = eintrag(mnuKontRes, "mnuKontCheck_aus", QStringLiteral("Check &out"));
    mnuKontRes->addSeparator();
    mnuKontRechnung = eintrag(mnuKontRes, "mnuKontRechnung", QStringLiteral("R&echnungen"));
    mnuKontZahlungen = eintrag(mnuKontRes, "mnuKontZahlungen", QStringLiteral("&Zahlungen"));
    mnuKontRes->addSeparator();
    mnuKontResAdresse = eintrag(mnuKontRes, "mnuKontResAdresse", QStringLiteral("&Übersicht für Reservierungsadresse"));
    mnuKontAdrRechnung = eintrag(mnuKontRes, "mnuKontAdrRechnung", QStringLiteral("Übersicht für Rechnungs&adresse"));
    mnuKontRes->addSeparator();
    mnuKontStatus = eintrag(mnuKontRes, "mnuKontStatus", QStringLiteral("&Status anzeigen"));
    mnuAbbrechenKont = eintrag(mnuKontRes, "mnuAbbrechenKont", QStringLiteral("A&bbrechen"));
    connect(mnKontuRes_Oeffnen, &QAction::triggered, this, [this] { subZellenReservierungenOeffnen(m_kontextIndex); });
    connect(mnuKontCheckIn, &QAction::triggered, this, &frmMain::mnuKontCheckIn_Click);
    connect(mnuKontCheck_aus, &QAction::triggered, this, &frmMain::mnuKontCheck_aus_Click);
    connect(mnuKontRechnung, &QAction::triggered, this, &frmMain::mnuKontRechnung_Click);
    connect(mnuKontZahlungen, &QAction::triggered, this, &frmMain::mnuKontZahlungen_Click);
    connect(mnuKontResAdresse, &QAction::triggered, this, &frmMain::mnuKontResAdresse_Click);
    connect(mnuKontAdrRechnung, &QAction::triggered, this, &frmMain::mnuKontAdrRechnung_Click);
    connect(mnuKontStatus, &QAction::triggered, this, &frmMain::mnuKontStatus_Click);
    connect(mnuAbbrechenKont, &QAction::triggered, mnuKontRes, &QMenu::hide);
    connect(m_raster, &PlanRaster::lblKuerzel_MouseDown, this, &frmMain::lblKuerzel_MouseDown);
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

void frmMain::StartdiensteAnmelden()
{
    Fensterdienste& f = Fenster();
    f.DatenbankDialogZeigen = &frmDatenbank::Zeigen;
    f.DatenbankPfadAnzeigen = [](const QString& pfad) { frmDatenbank::Laden()->txtDatenbankAktuell->setText(pfad); };
    f.WartefensterLaden = &frmMaskeAufbauen::Laden;
    f.WartefensterEntladen = &frmMaskeAufbauen::Entladen;
    f.ProgrammBeenden = &ProgrammBeenden;
    f.EreignisseVerarbeiten = &DoEvents;
    PlanFenster().Reservierung = &frmReservierung::Zeigen;
    PlanFenster().Zahlung = &ZahlungsdialogZeigen;
    PlanFenster().Rechnung = &frmRechnungPo::Oeffnen;
    FensterdiensteAnmelden();
}

void frmMain::FensterdiensteAnmelden()
{
    Fensterdienste& f = Fenster();
    f.HauptfensterEntladen = &frmMain::Entladen;
    f.HauptfensterTitelSetzen = &frmMain::TitelSetzen;
    f.PlanAktualisieren = [] {
        if (frmMain* m = instanz())
            m->cmdAktualisieren_Click();
    };
    f.BelegArtKnopfSetzen = [](int k, qint32 farbe, const QString& text, bool sichtbar) {
        if (frmMain* m = instanz())
            m->BelegArtKnopfSetzen(k, farbe, text, sichtbar);
    };
    f.BelegArtKnopfWaehlen = [](int k) {
        if (frmMain* m = instanz())
            m->BelegArtKnopfWaehlen(k);
    };
    f.BeispielBlockSicherung = [] {
        if (instanz())
            kv::BeispielBlockSicherung();
    };
    f.ZimmerUeberschrift = [] {
        frmMain* m = instanz();
        return m ? m->lbZimmerUeberschrift->text() : QString();
    };
    f.BelegungsartUeberschrift = [] {
        frmMain* m = instanz();
        return m ? m->fraBelegungsart->title() : QString();
    };
    f.Tag1Oben = [] {
        frmMain* m = instanz();
        return m && !m->Raster()->Tag1.empty() ? qRound(m->Raster()->Tag1[0].Top) : 0;
    };
    f.LetztesZimmerSetzen = [](const QString& text) {
        if (frmMain* m = instanz())
            m->txtLetztesZimmer = text;
    };
    f.ErstesZimmerSetzen = [](int zimmer) {
        if (frmMain* m = instanz())
            m->m_plan->txtZimmer1 = zimmer;
    };
    f.PlanBildlaufSetzen = [](bool sichtbar) {
        frmMain* m = instanz();
        if (!m)
            return;
        const Bildlaufwerte& B = Prog().Bildlauf;
        if (sichtbar) {
            m->VScroll1->setMinimum(0);
            m->VScroll1->setMaximum(B.Maximalwert);
            m->VScroll1->setSingleStep(B.KleineAenderung);
            m->VScroll1->setPageStep(B.GrosseAenderung);
            m->VScroll1->setValue(0);
        }
        m->VScroll1->setVisible(sichtbar);
        m->cmdErster->setVisible(sichtbar);
        m->cmdLetzter->setVisible(sichtbar);
    };
    f.HilfezeileHoehe = [] {
        frmMain* m = instanz();
        return m ? qRound(m->Layout().lblHilfe.Height) : 0;
    };
}

double frmMain::Bildschirmhoehe() const
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int pixel = s ? s->availableGeometry().height() : 768;
    return pixelsToTwipsY(pixel);
}

double frmMain::Bildschirmbreite() const
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int pixel = s ? s->availableGeometry().width() : 1024;
    // The window manager's frame on both sides.
    constexpr int rahmen = 16;
    return pixelsToTwipsX(pixel - rahmen);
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

        // Row templates, the room list and the extra columns.
        VorlagenHoehen(*m_raster, P.Kastenhoehe);
        ZimmerLaden();
        const int modus = ZusatzspaltenModus();
        m_plan->ZusatzspaltenModus = [modus] { return modus; };
        if (!P.RasterAufgebaut)
            VorlagenPlatzieren(*m_raster, m_layout, P.Kastenhoehe, modus);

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
        lbZimmerUeberschrift->setText(BeschriftungLesen(QStringLiteral("F2")));

        // On screen with the arrangement so far.
        std::array<bool, 9> gezeigt{};
        for (int k = 1; k <= 8; ++k)
            gezeigt[std::size_t(k)] = !optBelArt[std::size_t(k)]->isHidden();
        Schlussanordnung(*m_raster, m_layout, gezeigt, Bildschirmhoehe());
        AufDenBildschirm(m_layout, Bildschirmbreite());
        Anordnen();
        show();
        if (P.MaskeImAufbau)
            frmMaskeAufbauen::Entladen();

        // Schema additions on the sample database in sample mode.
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
        if (m_entladen)
            return;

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
        if (m_entladen)
            return;

        // Final arrangement; the link database's path for the companions.
        Schlussanordnung(*m_raster, m_layout, gezeigt, Bildschirmhoehe());
        AufDenBildschirm(m_layout, Bildschirmbreite());
        Anordnen();
        setBusyPointer(false);
        // Written only when it changed: a write of the settings file waits
        // for the disk.
        const QString lokal = QDir::toNativeSeparators(programFolder() + QLatin1Char('/') + P.DBNameLokal);
        const QString app = QString::fromLatin1(kSettingsApp), abschnitt = QString::fromLatin1(kStartupSection);
        if (GetSetting(app, abschnitt, P.SchluesselLokalDB) != lokal)
            SaveSetting(app, abschnitt, P.SchluesselLokalDB, lokal);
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

// ---------------------------------------------------------------------------
// Layout on screen

void frmMain::Platzieren(QWidget* w, const Mass& m)
{
    w->setGeometry(m_raster->pixel(m.Left, m.Top, m.Width, m.Height));
}

void frmMain::Anordnen()
{
    const Fensterlayout& L = m_layout;
    Platzieren(sspAktDatum, L.sspAktDatum);
    Platzieren(fldWochentag, L.fldWochentag);
    Platzieren(fldDatum, L.fldDatum);
    Platzieren(txtFeiertag, L.txtFeiertag);
    Platzieren(txtZimmerKontrolle, L.txtZimmerKontrolle);
    Platzieren(fraBelegungsart, L.fraBelegungsart);
    for (int k = 1; k <= 8; ++k)
        Platzieren(optBelArt[std::size_t(k)], L.optBelArt[std::size_t(k)]);
    for (int i = 0; i < AnzahlNavigationsknoepfe; ++i)
        Platzieren(Navigation[std::size_t(i)], L.Navigation[std::size_t(i)]);
    Platzieren(lbZimmerUeberschrift, L.lbZimmerUeberschrift);
    Platzieren(VScroll1, L.VScroll1);
    Platzieren(cmdErster, L.cmdErster);
    Platzieren(cmdLetzter, L.cmdLetzter);
    VScroll1->setVisible(L.VScroll1.Visible);
    cmdErster->setVisible(L.cmdErster.Visible);
    cmdLetzter->setVisible(L.cmdLetzter.Visible);
    Platzieren(cmdAktualisieren, L.cmdAktualisieren);
    Platzieren(cmdReservierung, L.cmdReservierung);
    Platzieren(cmdBezahlt, L.cmdBezahlt);
    Platzieren(cmdSchliessen, L.cmdSchliessen);
    Platzieren(cmdDrucken, L.cmdDrucken);
    Platzieren(lblHilfe, L.lblHilfe);
    Platzieren(lbWarnung, L.lbWarnung);
    // The window's height and width count its menu bar; the title bar and
    // the frame are the window manager's.
    const QRect flaeche = m_raster->pixel(0, 0, L.Breite, L.Hoehe);
    const int rahmen = 30;
    resize(flaeche.width(), std::max(200, flaeche.height() - rahmen));
}

// ---------------------------------------------------------------------------
// Redraw

void frmMain::subZeigeDatum(const QDateTime& Anfang, int inttage)
{
    m_darstellung->subZeigeDatum(Anfang, inttage);
    m_maus->ZahlstatusVergessen();
}

void frmMain::MausanzeigeZeigen()
{
    const PlanMaus& m = *m_maus;
    fldDatum->setText(m.fldDatum);
    fldWochentag->setText(m.fldWochentag);
    txtFeiertag->setText(m.txtFeiertag);
    txtZimmerKontrolle->setText(m.txtZimmerKontrolle);
    if (!m.txtFeiertag.isEmpty())
        txtFeiertag->show();
    if (lblHilfe->toPlainText() != m.lblHilfe)
        lblHilfe->setPlainText(m.lblHilfe);
    cmdBezahlt->setText(m.cmdBezahltCaption);
    QPalette pal = cmdBezahlt->palette();
    const qint32 farbe = m.cmdBezahltBackColor;
    pal.setColor(QPalette::Window, (quint32(farbe) & 0x80000000u) ? palette().color(QPalette::Disabled, QPalette::WindowText)
                                                                 : colorFromBgr(std::uint32_t(farbe) & 0xFFFFFFu));
    cmdBezahlt->setPalette(pal);
    cmdBezahlt->setAlignment(Qt::AlignCenter);
}

// ---------------------------------------------------------------------------
// Reservation context menu

void frmMain::subZellenMenue(double, double, int Index)
{
    Programmzustand& P = Prog();
    if (P.ReservierungGeoeffnet)
        return;
    m_kontextIndex = Index;
    const QString taste = P.Waesche.RechteMaustaste.toLower();
    if (taste == QLatin1String("true") || taste == QLatin1String("wahr")) {
        subZellenReservierungenOeffnen(Index);
    } else {
        mnuKontAdrRechnung->setEnabled(Val(m_maus->txtIdAdrRechnung) != 0);
        mnuKontStatus->setVisible(!P.Waesche.ZahlstatusAnzeigen);
        const bool angebot = Index >= 0 && std::size_t(Index) < m_raster->ZellenListe.size()
                             && m_raster->ZellenListe[std::size_t(Index)].Angebot;
        mnuKontZahlungen->setEnabled(!angebot);
        mnuKontCheck_aus->setEnabled(!angebot);
        mnuKontCheckIn->setEnabled(!angebot);
        mnuKontRechnung->setText(angebot ? QStringLiteral("A&ngebot") : QStringLiteral("R&echnungen"));
        // Beside the short-text label, 300 twips to its right.
        const plan::Beschriftung& k = m_raster->lblKuerzel;
        KontextmenueOrt = m_raster->mapTo(this, m_raster->pixel(k.Left + 300, k.Top, 1, 1).topLeft());
        mnuKontRes->exec(mapToGlobal(KontextmenueOrt));
    }
    P.ReservierungGeoeffnet = false;
}

void frmMain::lblKuerzel_MouseDown(int Button, int, double X, double Y)
{
    if (Button != plan::TasteRechts)
        return;
    try {
        subZellenMenue(X, Y, m_maus->txtAktIndex.toInt());
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmMain::NachSchrittNeuZeichnen(const std::function<bool()>& oeffnen, bool nurGeschriebenes)
{
    try {
        if (!oeffnen() || m_entladen)
            return;
        if (nurGeschriebenes) {
            m_darstellung->subNachtragen();
            m_maus->ZahlstatusVergessen();
        } else {
            subZeigeDatum(Prog().PlanAnfang, Prog().PlanTage);
        }
        setBusyPointer(false);
    } catch (const std::exception& e) {
        setBusyPointer(false);
        FehlerMelden(e);
    }
}

void frmMain::subZellenReservierungenOeffnen(int Index)
{
    NachSchrittNeuZeichnen([&] {
        Programmzustand& P = Prog();
        bool zahl = false;
        const qint32 id = m_maus->txtIDBelegung.trimmed().toInt(&zahl);
        if (!zahl)
            throw std::invalid_argument("Typen unverträglich");
        P.NeueReservierung = false;
        ReservierungsAufruf a;
        // In the last row shown (the waiting position when every room fits
        // on the screen) several reservations may share the cell: all of
        // them are handed over to browse, from the cell's day.
        const bool zelle = Index >= 0 && std::size_t(Index) < m_raster->ZellenListe.size();
        if (zelle && m_maus->txtIDZimmer == txtLetztesZimmer) {
            const ZellenEintrag& z = m_raster->ZellenListe[std::size_t(Index)];
            a.sUeberhang = z.IDListe;
            P.VorgabeVon = z.DatumWert;
            P.VorgabeBis = z.DatumWert;
        }
        a.IDAdresseVorgabe = 0;
        a.lnIdBelegung = id;
        rufe(PlanFenster().Reservierung, a);
        return true;
    }, true);
}

void frmMain::mnuKontCheckIn_Click()
{
    CheckInOderAus(true);
}

void frmMain::mnuKontCheck_aus_Click()
{
    CheckInOderAus(false);
}

void frmMain::CheckInOderAus(bool einchecken)
{
    NachSchrittNeuZeichnen([&] {
        const Programmzustand& P = Prog();
        const qint32 id = m_maus->txtIDBelegung.toInt();
        if (fktIstAngebot(id)) {
            MsgBox(QStringLiteral("Die Reservierung ist als Angebot gekennzeichnet, deshalb ist ein '%1' nicht möglich.")
                       .arg(einchecken ? QStringLiteral("Check in") : QStringLiteral("Check out")),
                   MsgIcon::Information, P.Programmtitel);
            return false;
        }
        subCheckedSetzen(einchecken, id);
        if (!einchecken
            && MsgBox(QStringLiteral("Rechnung schreiben?"), MsgButtons::YesNo, P.Programmtitel) == MsgResult::Yes)
            subRechnungOeffnen(qint32(Val(m_maus->txtIDBelegung)));
        return true;
    });
}

void frmMain::mnuKontRechnung_Click()
{
    try {
        subRechnungOeffnen(qint32(Val(m_maus->txtIDBelegung)));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmMain::mnuKontZahlungen_Click()
{
    Programmzustand& P = Prog();
    setBusyPointer(true);
    try {
        const qint32 id = qint32(Val(m_maus->txtIDBelegung));
        if (id != 0) {
            // A block booking's reservations are paid for together.
            qint32 belegung = id;
            P.ZahlungBelegungsListe = RechnungGlobal().AlleBelegungenAufListen(belegung, 0);
            P.ZahlungNeuAnlegen = true;
            P.ZahlungBezugsfeld = QStringLiteral("IDBelegung");
            setBusyPointer(false);
            P.ZahlungVorgabeID = 0;
            rufe(PlanFenster().Zahlung, ZahlungAufruf{id, std::nullopt});
        }
    } catch (const std::exception& e) {
        setBusyPointer(false);
        FehlerMelden(e);
    }
    setBusyPointer(false);
}

void frmMain::Kontouebersicht(const QString& adresse, bool ereignisse)
{
    try {
        const qint32 id = qint32(Val(m_maus->txtIDBelegung));
        if (id == 0)
            return;
        ZahlungAdrAufruf a;
        a.IDBelegung = id;
        a.IDAdresse = qint32(Val(adresse));
        if (ereignisse)
            DoEvents();
        rufe(PlanFenster().ZahlungAdr, a);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmMain::mnuKontResAdresse_Click()
{
    Kontouebersicht(m_maus->txtIDAdrReservierung, true);
}

void frmMain::mnuKontAdrRechnung_Click()
{
    Kontouebersicht(m_maus->txtIdAdrRechnung, false);
}

void frmMain::mnuKontStatus_Click()
{
    setBusyPointer(true);
    try {
        const bool offen = RechnungGlobal().NochNichtBezahlt(qint32(Val(m_maus->txtIDBelegung)));
        setBusyPointer(false);
        MsgBox(offen ? QStringLiteral("Status: Offen") : QStringLiteral("Status: Bezahlt"), MsgButtons::OK);
    } catch (const std::exception& e) {
        setBusyPointer(false);
        MsgBox(QString::fromUtf8(e.what()), MsgButtons::OK, Prog().Programmtitel);
    }
}

QString frmMain::FeiertagName(const QDate& Datum) const
{
    return m_darstellung->FeiertagName(Datum);
}

// ---------------------------------------------------------------------------
// Navigation and toolbar

void frmMain::Schrittknopf(int Monate, int Tage)
{
    const Programmzustand& P = Prog();
    subZeigeDatum(P.PlanAnfang.addMonths(Monate).addDays(Tage), P.PlanTage);
    setBusyPointer(false);
}

void frmMain::cmdPrev3Months_Click() { Schrittknopf(-3, 0); }
void frmMain::cmdPrevMonth_Click() { Schrittknopf(-1, 0); }
void frmMain::cmdPrevWeek_Click() { Schrittknopf(0, -7); }
void frmMain::cmdPrevDay_Click() { Schrittknopf(0, -1); }
void frmMain::cmdNextDay_Click() { Schrittknopf(0, 1); }
void frmMain::cmdNextWeek_Click() { Schrittknopf(0, 7); }
void frmMain::cmdNextMonth_Click() { Schrittknopf(1, 0); }
void frmMain::cmdNext3Months_Click() { Schrittknopf(3, 0); }

void frmMain::cmdHeute_Click()
{
    try {
        subZeigeDatum(Jetzt().addDays(-2), Prog().PlanTage);
    } catch (const std::exception& e) {
        FehlerMelden(e);
        setBusyPointer(false);
    }
}

void frmMain::Navigation_MouseDown(int Button)
{
    if (Button == plan::TasteRechts)
        subAnfangsdatumEingeben();
}

void frmMain::cmdAktualisieren_Click()
{
    NachSchrittNeuZeichnen([] { return true; });
}

void frmMain::cmdErster_Click()
{
    VScroll1->setValue(0);
}

void frmMain::cmdLetzter_Click()
{
    VScroll1->setValue(VScroll1->maximum());
}

void frmMain::cmdScrollBar_Click()
{
    if (VScroll1->isVisible())
        VScroll1->setFocus();
}

void frmMain::cmdReservierung_Click()
{
    NachSchrittNeuZeichnen([] {
        NeueReservierungOeffnen();
        return true;
    }, true);
}

void frmMain::cmdSchliessen_Click()
{
    close();
}

void frmMain::cmdDrucken_Click()
{
    const QString haupt = GetSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                                     Prog().SchluesselPfad);
    PlanDrucken(*this, *m_raster, haupt, PlanFenster().Drucker ? PlanFenster().Drucker() : nullptr,
                m_plan->txtZimmer1);
}

void frmMain::optBelArt_Click(int Index)
{
    // The colour of the button itself: the plan fills a new stay's start
    // cell with it.
    Programmzustand& P = Prog();
    if (Index < 1 || Index > 8)
        return;
    P.AktuelleBelegungsfarbe = qint32(bgrFromColor(optBelArt[std::size_t(Index)]->palette().color(QPalette::Window)));
    P.AktuelleBelegungsart = Index;
}

void frmMain::fraBelegungsart_MouseDown(int Button)
{
    if (Button == plan::TasteRechts)
        BeschriftungAendern(BelegungsartRahmen);
}

void frmMain::lbZimmerUeberschrift_MouseDown(int Button)
{
    if (Button == plan::TasteRechts)
        BeschriftungAendern(ZimmerUeberschrift);
}

void frmMain::BeschriftungAendern(const Beschriftungsfelder& Felder)
{
    // The settings rows are written before the caption changes: a failed
    // write leaves the caption as it was.
    try {
        const std::optional<QString> text = NeueBezeichnungErfragen();
        if (!text)
            return;
        BeschriftungSpeichern(Felder, *text);
        if (qstrcmp(Felder.Feld, BelegungsartRahmen.Feld) == 0) {
            fraBelegungsart->setTitle(*text);
            Hilfe(fraBelegungsart, BelegungsartHilfetext(*text));
        } else {
            lbZimmerUeberschrift->setText(*text);
        }
    } catch (const UnexpectedPrompt&) {
        // an unanswered prompt in a test run: already recorded as a failure
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmMain::TimerAktualisieren_Timer()
{
    // The counter is program-wide: a rebuilt window goes on counting, so the
    // first refresh comes on the sixth tick after the start, then every fifth.
    Programmzustand& P = Prog();
    // No refresh while a backup or restore has the working connection closed.
    if (!P.DBBelegung || !P.DBBelegung->isOpen())
        return;
    try {
        if (P.AktualisierenZaehler == 5) {
            P.AktualisierenZaehler = 1;
            cmdAktualisieren->click();
        } else {
            ++P.AktualisierenZaehler;
        }
    } catch (...) {
        // a failed refresh waits for the next one
    }
}

void frmMain::VScroll1_Change()
{
    // The room rows follow the scroll bar; the plan is redrawn once when
    // they moved.
    NachSchrittNeuZeichnen([this] { return m_bildlauf->Aendern(VScroll1->value(), VScroll1->maximum()); });
}

void frmMain::subAnfangsdatumEingeben()
{
    for (;;) {
        QString wert = InputBox(QStringLiteral("Geben Sie das Anfangsdatum der Darstellung ein:"),
                                QStringLiteral("Zeitleiste verschieben"));
        if (wert.isEmpty())
            return;
        if (DatumPruefen(wert)) {
            subZeigeDatum(QDateTime(DatumLesen(wert), QTime(0, 0)), Prog().PlanTage);
            setBusyPointer(false);
            return;
        }
        if (MsgBox(QStringLiteral("Bitte wiederholen Sie die Eingabe."),
                   MsgButtons::OKCancel | MsgIcon::Exclamation, Prog().Programmtitel)
            != MsgResult::OK)
            return;
    }
}

// ---------------------------------------------------------------------------
// Quick search key

void frmMain::Form_KeyPress(const QString& Zeichen)
{
    SchnellsucheOeffnen(Zeichen);
}

void frmMain::SchnellsucheOeffnen(const QString& strSuchwort)
{
    try {
        rufe(PlanFenster().AdressSuche, strSuchwort);
    } catch (...) {
        // the search window's failures do not reach the plan
    }
}

void frmMain::mnuSchnellsuche_Click()
{
    SchnellsucheOeffnen();
}

void frmMain::mnuAufbereiten_Click()
{
    try {
        rufe(PlanFenster().DatenAufbereiten);
    } catch (...) {
        // the clean-up reports its own failures
    }
}

bool frmMain::eventFilter(QObject* obj, QEvent* ev)
{
    // A key the focused control does not take goes on to its parents, each
    // time through this filter, and the search window it opens runs its own
    // event loop in between: the search opens at the first delivery only.
    // Later deliveries of the same event go to an ancestor of the previous
    // receiver; a new key (even at a reused address) starts further down.
    switch (ev->type()) {
    case QEvent::KeyPress: {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w || w->window() != this || m_entladen)
            break;
        const bool weitergereicht = ev == m_letzteTaste && m_letzterEmpfaenger && w->isAncestorOf(m_letzterEmpfaenger);
        m_letzteTaste = ev;
        m_letzterEmpfaenger = w;
        if (weitergereicht)
            break;
        const auto* k = static_cast<QKeyEvent*>(ev);
        // Shortcut keys (Alt, Ctrl) belong to menus and buttons.
        if (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            break;
        const QString text = k->text();
        if (!text.isEmpty() && !k->isAutoRepeat())
            Form_KeyPress(text);
        break;  // the key goes on to the control that has the focus
    }
    case QEvent::MouseButtonPress: {
        if ((obj == fraBelegungsart || obj == lbZimmerUeberschrift)
            && static_cast<QMouseEvent*>(ev)->button() == Qt::RightButton) {
            if (obj == fraBelegungsart)
                fraBelegungsart_MouseDown(plan::TasteRechts);
            else
                lbZimmerUeberschrift_MouseDown(plan::TasteRechts);
            return true;
        }
        auto* b = qobject_cast<QPushButton*>(obj);
        if (b && std::find(Navigation.begin(), Navigation.end(), b) != Navigation.end()
            && static_cast<QMouseEvent*>(ev)->button() == Qt::RightButton) {
            Navigation_MouseDown(plan::TasteRechts);
            return true;
        }
        break;
    }
    case QEvent::Enter:
    case QEvent::MouseMove: {
        auto* w = qobject_cast<QWidget*>(obj);
        if (w && w->window() == this) {
            const QVariant text = w->property(HilfeEigenschaft);
            if (text.isValid() && lblHilfe->toPlainText() != text.toString())
                lblHilfe->setPlainText(text.toString());
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(obj, ev);
}

void frmMain::Hilfe(QWidget* w, const QString& text)
{
    w->setProperty(HilfeEigenschaft, text);
}

// ---------------------------------------------------------------------------
// Booking-kind buttons

void frmMain::BelegArtKnopfSetzen(int k, qint32 Farbe, const QString& Text, bool Sichtbar)
{
    if (k < 1 || k > 8)
        return;
    QRadioButton* b = optBelArt[std::size_t(k)];
    QPalette pal = b->palette();
    pal.setColor(QPalette::Window, colorFromBgr(std::uint32_t(Farbe) & 0xFFFFFFu));
    pal.setColor(QPalette::Button, colorFromBgr(std::uint32_t(Farbe) & 0xFFFFFFu));
    b->setPalette(pal);
    // The window's font at its size; a long name goes onto two lines (the
    // button is two lines high) rather than into a smaller or narrower font.
    const int platz = m_raster->pixel(0, 0, m_layout.optBelArt[std::size_t(k)].Width, 1).width()
                      - b->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b)
                      - b->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b) - 4;
    b->setFont(font());
    b->setText(KnopfBeschriftung(Text, QFontMetrics(font()), platz));
    b->setToolTip(Text);
    b->setVisible(Sichtbar);
}

void frmMain::BelegArtKnopfWaehlen(int k)
{
    if (k >= 1 && k <= 8)
        optBelArt[std::size_t(k)]->setChecked(true);
}

// ---------------------------------------------------------------------------
// Services of the window

void frmMain::Ordner(const QString& name)
{
    const QString pfad = programFolder() + QLatin1Char('/') + name;
    try {
        if (!QDir(pfad).exists())
            QDir().mkpath(pfad);
        if (!QDir(pfad).exists())
            MsgBox(QStringLiteral("Fehler beim Anlegen des Systemordners ") + QDir::toNativeSeparators(pfad)
                       + QStringLiteral(". Bitte wenden Sie sich an den Hersteller der Software."),
                   MsgButtons::OK, Prog().Programmtitel);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmMain::RechnungsordnerAnlegen() { Ordner(QStringLiteral("Rechnungen")); }
void frmMain::AnmeldungsordnerAnlegen() { Ordner(QStringLiteral("Anmeldungen")); }
void frmMain::BestaetigungsordnerAnlegen() { Ordner(QStringLiteral("Bestätigungen")); }
void frmMain::AngebotsordnerAnlegen() { Ordner(QStringLiteral("Angebote")); }
void frmMain::SicherungsordnerAnlegen() { Ordner(QStringLiteral("Sicherungen")); }

void frmMain::ZusatzprogrammeMenues()
{
    try {
        const auto& vorhanden = PlanFenster().ProgrammVorhanden;
        if (!vorhanden)
            return;
        if (!vorhanden(QString::fromLatin1(programs::Einleser)))
            mnuDatenimport->setVisible(false);
        if (!vorhanden(QString::fromLatin1(programs::Auslagerer)))
            mnuDatenexport->setVisible(false);
        if (!vorhanden(QString::fromLatin1(programs::Zaehlwerk)))
            mnuAuswert->setVisible(false);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmMain::LeereMenuesAusblenden()
{
    // A menu with nothing to choose is left out of the menu bar.
    for (QMenu* menu : {mnuDatei, mnuBearbeiten, mnuInternet, mnuExtras, mnuDaten, mnuHilfe}) {
        const auto eintraege = menu->actions();
        const bool etwas = std::any_of(eintraege.begin(), eintraege.end(),
                                       [](const QAction* a) { return !a->isSeparator() && a->isVisible(); });
        menu->menuAction()->setVisible(etwas);
    }
}

} // namespace kv

