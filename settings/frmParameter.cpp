// The settings dialog: opening, the lists it fills, the help line and
// closing.
#include "settings/frmParameter.h"

#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "common/Zimmer.h"
#include "platform/Busy.h"
#include "platform/Colour.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/ScreenFit.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"
#include "settings/Parameterdaten.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTabBar>

namespace kv {

namespace {

const QString kHintergrundHilfe =
    QStringLiteral("Hilfe erhalten Sie, wenn Sie die Maus über die Elemente des Formulars bewegen.");

QString zahlText(qint64 n) { return QString::number(n); }

} // namespace

frmParameter::frmParameter(QWidget* parent) : QDialog(parent)
{
    RahmenAufbauen();
    AenderungenVerbinden();
    Hilfe(this, kHintergrundHilfe);
    // The tab change runs on every change of the shown tab, by the user or
    // by code; the tab shown before is remembered here.
    connect(tabParameter, &QTabWidget::currentChanged, this, [this](int neu) {
        const int vorher = m_gezeigterTab;
        m_gezeigterTab = neu;
        tabParameter_Click(vorher);
    });
}

frmParameter::~frmParameter() = default;

void frmParameter::Zeigen()
{
    // No parent: Cancel after a save rebuilds the main window while the
    // dialog is still there.
    frmParameter f;
    f.Form_Load();
    ShowModal(f);
    setBusyPointer(false);
}

// ---------------------------------------------------------------- help line

void frmParameter::Hilfe(QWidget* w, const QString& text)
{
    w->setMouseTracking(true);
    if (w != this)
        w->installEventFilter(this);
    m_hilfe.insert(w, text);
}

bool frmParameter::eventFilter(QObject* obj, QEvent* e)
{
    if (TasteOderFokus(obj, e))
        return true;
    if (e->type() == QEvent::MouseMove) {
        auto* w = qobject_cast<QWidget*>(obj);
        const auto it = m_hilfe.constFind(w);
        if (it != m_hilfe.constEnd()) {
            lbHilfe->setText(*it);
            // Handled here: the areas around it must not write theirs.
            if (static_cast<QMouseEvent*>(e)->buttons() == Qt::NoButton)
                return true;
        }
    }
    if (e->type() == QEvent::MouseButtonPress) {
        for (int k = 0; k <= 8; ++k)
            if (obj == optBelArt[std::size_t(k)])
                optBelArt_MouseDown(k, static_cast<QMouseEvent*>(e)->button());
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        if (obj == optAbsender[0] || obj == optAbsender[1])
            lbHilfe->setText(QStringLiteral(
                "Stellt ein, ob Rechnungen etc. mit oder ohne Absenderanschrift gedruckt werden. Wenn Sie eigenes "
                "Briefpapier benutzen möchten, stellen Sie hier 'ohne Adresse' ein."));
    }
    return QDialog::eventFilter(obj, e);
}

void frmParameter::mouseMoveEvent(QMouseEvent* e)
{
    lbHilfe->setText(kHintergrundHilfe);
    QDialog::mouseMoveEvent(e);
}

void frmParameter::OptionWaehlen(const std::array<QRadioButton*, 2>& gruppe, int index)
{
    gruppe[std::size_t(index)]->setChecked(true);
}

// ------------------------------------------------------------------ colours

qint32 frmParameter::Farbe(const QWidget* feld)
{
    return feld->property("Farbe").toInt();
}

void frmParameter::FarbeSetzen(QWidget* feld, qint32 farbe)
{
    feld->setProperty("Farbe", farbe);
    const QColor c = colorFromBgr(std::uint32_t(farbe) & 0xFFFFFFu);
    feld->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
}

// ------------------------------------------------------------------ opening

void frmParameter::Form_Load()
{
    Programmzustand& P = Prog();
    try {
        // 1. As large as its content asks, centred on the screen; on a
        // small screen smaller, its tabs scrolling.
        resize(sizeHint());
        FitOnScreen(*this);
        // 2. The tab loaders.
        subAnzeige();
        subFarben();
        subTexte();
        // 3. The lists; each reports its own failure.
        PositionsListeFuellen();
        ErstenZusatzZeigen();
        ZusatzListenFuellen();
        BlockKategorienLesen();
        WaehrungLesen();
        // 4. Laundry, meals and the two plan options.
        WaescheFruehstueckAuslesen();
        // 5.
        PositionSetzen(QStringLiteral("1"));
        // 6. The preset tab. What the loaders filled is no edit of the
        // user's: Apply is off before the tab is selected, so selecting it
        // asks nothing.
        cmdUebernehmen->setEnabled(false);
        TabWaehlen(qBound(0, P.ParameterRegister, 4));
        // 7.
        cmdUebernehmen->setEnabled(false);
        // 8. The plan's names for the rooms and the booking kinds.
        const Fensterdienste& f = Fenster();
        QString zimmer = f.ZimmerUeberschrift ? f.ZimmerUeberschrift() : QString();
        if (zimmer.isEmpty())
            zimmer = QStringLiteral("Einheiten");
        QString arten = f.BelegungsartUeberschrift ? f.BelegungsartUeberschrift() : QString();
        if (arten.isEmpty())
            arten = QStringLiteral("Belegungsart");
        fraRaeume->setTitle(u'\'' + zimmer + u'\'');
        tabParameter->setTabText(1, u'\'' + arten + u'\'');
        tabParameter->setTabText(3, u'\'' + zimmer + u'\'');
        // 9. The snapshot of the tab shown.
        WerteMerken(tabParameter->currentIndex());
        // 10. Block-booking categories only with the block program.
        if (!DateiExistiert(programFolder() + u'/' + P.BlockProgramm)) {
            txtBlockKat->setEnabled(false);
            QPalette pal = txtBlockKat->palette();
            pal.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
            txtBlockKat->setPalette(pal);
            lbBlockbuchung->setEnabled(false);
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmParameter::BlockKategorienLesen()
{
    try {
        // Filling the list leaves the box's text as it was.
        const QString text = txtBlockKat->currentText();
        txtBlockKat->addItems(kv::BlockKategorienLesen(Arbeitsdatenbank()));
        txtBlockKat->setEditText(text);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmParameter::WaehrungLesen()
{
    try {
        db::Database& d = Arbeitsdatenbank();
        QString waehrung;
        // The row before its value: a change in between counts as one made
        // after the load.
        db::Zeilenstand stand = ParameterstandLesen(d, QStringLiteral("Währung"), 1);
        if (const auto gelesen = kv::WaehrungLesen(d)) {
            waehrung = *gelesen;
        } else {
            waehrung = InputBox(QStringLiteral("Wie lautet die aktuelle Währung?"), Prog().Programmtitel);
            WaehrungAnlegen(d, waehrung);
            stand = ParameterstandLesen(d, QStringLiteral("Währung"), 1);
        }
        txtWaehrung->setText(waehrung);
        m_waeschestand.Waehrung = {std::move(stand), {{QStringLiteral("F1"), txtWaehrung->text()}}};
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmParameter::ZusatzListenFuellen()
{
    try {
        // Filling the lists leaves the boxes' texts as they were.
        const QString texte[] = {cboSpalte1->currentText(), cboSpalte2->currentText(), cboSpalte1ID->currentText(),
                                 CboSpalte2ID->currentText()};
        cboSpalte1->clear();
        cboSpalte2->clear();
        cboSpalte1ID->clear();
        CboSpalte2ID->clear();
        const auto textZurueck = qScopeGuard([&] {
            cboSpalte1->setEditText(texte[0]);
            cboSpalte2->setEditText(texte[1]);
            cboSpalte1ID->setEditText(texte[2]);
            CboSpalte2ID->setEditText(texte[3]);
        });
        for (const Zusatzwert& z : ZusatzwerteLesen(Arbeitsdatenbank())) {
            if (z.Spalte == 1) {
                cboSpalte1->addItem(z.Beschriftung);
                cboSpalte1ID->addItem(zahlText(z.ZusatzFeld));
            } else {
                cboSpalte2->addItem(z.Beschriftung);
                CboSpalte2ID->addItem(zahlText(z.ZusatzFeld));
            }
        }
        const bool links = cboSpalte1->count() > 0;
        const bool rechts = cboSpalte2->count() > 0;
        for (QWidget* w : std::initializer_list<QWidget*>{cboSpalte1, txtFarbe1TEST, lblSpalte1})
            w->setVisible(links);
        for (QWidget* w : std::initializer_list<QWidget*>{cboSpalte2, txtFarbe2TEST, lblSpalte2})
            w->setVisible(rechts);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmParameter::ErstenZusatzZeigen()
{
    try {
        const std::vector<Zusatzwert> werte = ZusatzwerteLesen(Arbeitsdatenbank());
        if (werte.empty())
            return;
        ZusatzZeigen(werte.front());
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmParameter::PositionsListeFuellen()
{
    const bool vorher = m_positionDurchCode;
    m_positionDurchCode = true;
    const auto zurueck = qScopeGuard([&] { m_positionDurchCode = vorher; });
    try {
        cboPosition->clear();
        const int zeilen = ZimmerzeilenZaehlen(Arbeitsdatenbank());
        for (int i = 1; i <= zeilen; ++i)
            cboPosition->addItem(zahlText(i));
        if (zeilen > 0)
            cboPosition->setCurrentIndex(0);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// ------------------------------------------------------------------ closing

void frmParameter::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}

void frmParameter::Form_Unload()
{
    if (m_entladen)
        return;
    m_entladen = true;
    try {
        // 1.-2. The largest day count of this screen.
        MaxPlanTage = TageMaximal(BildschirmbreiteTwips(), ZusatzspaltenModus());
        // 3. The workstation's day count fits the screen.
        auto arbeitsplatz = db::Workspace::instance().openDatabase(programFolder() + u'/' + Prog().DBNameBeispiel,
                                                                   databasePassword());
        ZeitdarstellungBegrenzen(*arbeitsplatz, MaxPlanTage);
        // 4.-5. The kind names as the rest of the program reads them.
        BelegArtenUebertragen(Arbeitsdatenbank());
    } catch (const std::exception& e) {
        if (MsgBox(QStringLiteral("Anwendung beenden?"), MsgButtons::OKCancel) == MsgResult::OK) {
            m_doppAnf.reset();
            rufe(Fenster().ProgrammBeenden);
            return;
        }
        FehlerMelden(e);
    }
    // 6.
    m_doppAnf.reset();
}

} // namespace kv
