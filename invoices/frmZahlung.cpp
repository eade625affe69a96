#include "invoices/frmZahlung.h"

#include "masterdata/Zahleingabe.h"

#include "common/DatumPruefen.h"
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/Spalten.h"
#include "common/Werkzeuge.h"
#include "invoices/Sortierliste.h"
#include "invoices/Zahlarten.h"
#include "platform/Busy.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/Captions.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace kv {

using namespace zahlungen;

namespace {

const QColor Hellgruen(149, 255, 173);
const QColor Lachs(255, 187, 164);
const QColor Hellgelb(255, 255, 192);

const QStringList Zahlungskopf = {QStringLiteral("IDZahlung"), QStringLiteral("IdRechnung"),
                                  QStringLiteral("Re-Nummer"), QStringLiteral("Zi.Nr."),
                                  QStringLiteral("Datum"),     QStringLiteral("Betrag"),
                                  QStringLiteral("Zahlart"),   QStringLiteral("Bezahlt als"),
                                  QStringLiteral("Bemerkung"), QStringLiteral("IdBelegung")};
const QList<int> Zahlungsbreiten = {0, 0, 1200, 1200, 800, 800, 800, 800, 2000, 0};
const QStringList Rechnungskopf = {QStringLiteral("ID "), QStringLiteral("Re-Nummer "), QStringLiteral("Datum "),
                                   QStringLiteral("Summe"), QStringLiteral("Adresse ")};
const QList<int> Rechnungsbreiten = {0, 1200, 1200, 1200, 1500};

QString Heute()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yy"));
}

void Melden(const QString& text)
{
    MsgBox(text, MsgButtons::OK | MsgIcon::None, Prog().Programmtitel);
}

// Keeps out the characters a field refuses.
class Tastensperre : public QObject {
public:
    Tastensperre(QObject* parent, std::function<bool(const QString&)> erlaubt)
        : QObject(parent)
        , m_erlaubt(std::move(erlaubt))
    {
    }
    bool eventFilter(QObject*, QEvent* ev) override
    {
        if (ev->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(ev);
        if (k->key() == Qt::Key_Backspace || k->text().isEmpty())
            return false;
        return !m_erlaubt(k->text());
    }

private:
    std::function<bool(const QString&)> m_erlaubt;
};

} // namespace

ZahlungsdialogFelder& ZahlungsdialogVorgaben()
{
    static ZahlungsdialogFelder f;
    return f;
}

void ZahlungsdialogZeigen(const ZahlungAufruf& aufruf)
{
    ZahlungsdialogFelder& f = ZahlungsdialogVorgaben();
    if (aufruf.IDBelegungbeiTeilzahlung)
        f.IDBelegungbeiTeilzahlung = *aufruf.IDBelegungbeiTeilzahlung;
    if (aufruf.Zahlart)
        f.Zahlart = *aufruf.Zahlart;
    frmZahlung dialog(QApplication::activeWindow());
    dialog.Form_Load();
    ShowModal(dialog);
    Prog().ZahlungNeuAnlegen = false;
}

frmZahlung::frmZahlung(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZahlung"));
    setWindowTitle(QStringLiteral("Zahlungen und Rechnungen"));
    Aufbauen();
}

void frmZahlung::Aufbauen()
{
    auto* haupt = new QVBoxLayout(this);
    Menueleiste = new QMenuBar(this);
    haupt->setMenuBar(Menueleiste);
    mnuDatei = Menueleiste->addMenu(QStringLiteral("&Datei"));
    mnuDatei->setObjectName(QStringLiteral("mnuDatei"));
    mnuNeu = mnuDatei->addAction(QStringLiteral("&Neu"));
    mnuNeu->setObjectName(QStringLiteral("mnuNeu"));
    mnuSpeichern = mnuDatei->addAction(QStringLiteral("&Speichern"));
    mnuSpeichern->setObjectName(QStringLiteral("mnuSpeichern"));
    mnuDatei->addSeparator()->setObjectName(QStringLiteral("mnuTeilung"));
    mniSchliessen = mnuDatei->addAction(QStringLiteral("Schli&eßen"));
    mniSchliessen->setObjectName(QStringLiteral("mniSchliessen"));
    mnuBearbeiten = Menueleiste->addMenu(QStringLiteral("&Bearbeiten"));
    mnuBearbeiten->setObjectName(QStringLiteral("mnuBearbeiten"));
    mnuLoeschen = mnuBearbeiten->addAction(QStringLiteral("Zahlung &Löschen"));
    mnuLoeschen->setObjectName(QStringLiteral("mnuLoeschen"));

    auto name = [](QWidget* w, const char* n) {
        w->setObjectName(QString::fromUtf8(n));
        return w;
    };
    auto box = [this, &name](const char* n) {
        auto* e = new QLineEdit(this);
        name(e, n);
        return e;
    };

    lbCaption = new QLabel(QStringLiteral("Zahlungen und Rechnungen"), this);
    name(lbCaption, "lbCaption");
    QFont f = lbCaption->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    lbCaption->setFont(f);
    haupt->addWidget(lbCaption);

    auto* info = new QHBoxLayout;
    lbIbnfo = new QLabel(QStringLiteral("Für folgende Zimmer:"), this);
    name(lbIbnfo, "lbIbnfo");
    txtKERechnung = box("txtKERechnung");
    txtKERechnung->setReadOnly(true);
    txtKERechnung->setFocusPolicy(Qt::NoFocus);
    txtKERechnung->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192);"));
    info->addWidget(lbIbnfo);
    info->addWidget(txtKERechnung, 1);
    haupt->addLayout(info);

    cmdWarnung = new QPushButton(
        QStringLiteral("Es existieren noch nicht abgerechnete Zusatzposten für diese Reservierung"), this);
    name(cmdWarnung, "cmdWarnung");
    cmdWarnung->setStyleSheet(QStringLiteral("background-color: rgb(255, 187, 164);"));
    cmdWarnung->setFocusPolicy(Qt::NoFocus);
    cmdWarnung->hide();
    haupt->addWidget(cmdWarnung);

    lbStatus = new QLabel(this);
    name(lbStatus, "lbStatus");
    lbStatus->setAutoFillBackground(true);
    lbStatus->setMargin(3);
    lbStatus->installEventFilter(this);
    haupt->addWidget(lbStatus);

    frDaten = new QGroupBox(this);
    name(frDaten, "frDaten");
    auto* felder = new QGridLayout(frDaten);
    auto label = [this, &name](const char* n, const QString& text) {
        auto* l = new QLabel(text, this);
        name(l, n);
        return l;
    };
    txtZahlDatum = box("txtZahlDatum");
    txtPreis = box("txtPreis");
    txtPreis->setAlignment(Qt::AlignRight);
    cboZahlart = new ZahlartAuswahl(ZahlartAuswahl::Fenster::Zahlung, this);
    cboWasBezahlt = new QComboBox(this);
    name(cboWasBezahlt, "cboWasBezahlt");
    cboWasBezahlt->setEditable(true);
    cboWasBezahlt->setInsertPolicy(QComboBox::NoInsert);
    cboWasBezahlt->addItems({QStringLiteral("Gesamtzahlung"), QStringLiteral("Anzahlung"), QStringLiteral("Abschlag"),
                             QStringLiteral("Skonto"), QStringLiteral("Restzahlung"), QStringLiteral("Sonstiges")});
    txtBemerkung = box("txtBemerkung");
    auto* lbDatum = label("Label2", QStringLiteral("Zahldatum* "));
    felder->addWidget(lbDatum, 0, 0);
    felder->addWidget(txtZahlDatum, 0, 1);
    felder->addWidget(label("Label3", QStringLiteral("Betrag* ")), 0, 2);
    felder->addWidget(txtPreis, 0, 3);
    felder->addWidget(label("lbStandort", QStringLiteral("Zahlart* ")), 1, 0);
    felder->addWidget(cboZahlart, 1, 1);
    felder->addWidget(label("Label4", QStringLiteral("Bezahlt als ")), 1, 2);
    felder->addWidget(cboWasBezahlt, 1, 3);
    felder->addWidget(label("Label3", QStringLiteral("Bemerkung ")), 2, 0);
    felder->addWidget(txtBemerkung, 2, 1, 1, 3);

    Frame1 = new QGroupBox(frDaten);
    name(Frame1, "Frame1");
    auto* f1 = new QHBoxLayout(Frame1);
    cboZimmer = new QComboBox(this);
    name(cboZimmer, "cboZimmer");
    cboZimmer->setEditable(true);
    cboZimmer->setInsertPolicy(QComboBox::NoInsert);
    f1->addWidget(label("Label5", QStringLiteral("Zimmer* ")));
    f1->addWidget(cboZimmer, 1);
    felder->addWidget(Frame1, 3, 0, 1, 2);
    Frame3 = new QGroupBox(frDaten);
    name(Frame3, "Frame3");
    auto* f3 = new QHBoxLayout(Frame3);
    cboRechnung = new QComboBox(this);
    name(cboRechnung, "cboRechnung");
    cboRechnung->setEditable(true);
    cboRechnung->setInsertPolicy(QComboBox::NoInsert);
    txtRechnungsAdresse = box("txtRechnungsAdresse");
    txtRechnungsAdresse->setReadOnly(true);
    f3->addWidget(label("Label6", QStringLiteral("Rechnung ")));
    f3->addWidget(cboRechnung, 1);
    f3->addWidget(txtRechnungsAdresse, 2);
    felder->addWidget(Frame3, 3, 2, 1, 2);
    haupt->addWidget(frDaten);

    auto* knoepfe = new QHBoxLayout;
    cmdSpeichern = new QPushButton(QStringLiteral("&Speichern"), this);
    name(cmdSpeichern, "cmdSpeichern");
    CmdNeueDaten = new QPushButton(QStringLiteral("&Neue Zahlung"), this);
    name(CmdNeueDaten, "CmdNeueDaten");
    cmdLoeschen = new QPushButton(QStringLiteral("Zahlung &löschen"), this);
    name(cmdLoeschen, "cmdLöschen");
    cmdSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
    name(cmdSchliessen, "cmdSchliessen");
    for (QPushButton* b : {cmdSpeichern, CmdNeueDaten, cmdLoeschen, cmdSchliessen}) {
        b->setAutoDefault(false);
        knoepfe->addWidget(b);
    }
    knoepfe->addStretch(1);
    haupt->addLayout(knoepfe);

    auto* listen = new QHBoxLayout;
    auto* links = new QVBoxLayout;
    links->addWidget(label("Label8", QStringLiteral("Zahlungen")));
    ctrflexZahlung = new Sortierliste(QStringLiteral("ctrflexZahlung"), this);
    links->addWidget(ctrflexZahlung);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(label("Label7", QStringLiteral("Rechnungen")));
    ctrFlexRechnungen = new QTableWidget(this);
    name(ctrFlexRechnungen, "ctrFlexRechnungen");
    ctrFlexRechnungen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ctrFlexRechnungen->setSelectionMode(QAbstractItemView::SingleSelection);
    ctrFlexRechnungen->verticalHeader()->hide();
    ctrFlexRechnungen->verticalHeader()->setDefaultSectionSize(twipsToPixelsY(240));
    ctrFlexRechnungen->horizontalHeader()->setFixedHeight(twipsToPixelsY(240));
    ctrFlexRechnungen->horizontalHeader()->setMinimumSectionSize(0);
    ctrFlexRechnungen->setMouseTracking(true);
    ctrFlexRechnungen->viewport()->setMouseTracking(true);
    rechts->addWidget(ctrFlexRechnungen);
    listen->addLayout(links, 3);
    listen->addLayout(rechts, 2);
    haupt->addLayout(listen, 1);

    FramHilfe = new QGroupBox(QStringLiteral("Hilfe"), this);
    name(FramHilfe, "FramHilfe");
    auto* hl = new QVBoxLayout(FramHilfe);
    lbHilfe = new QLabel(this);
    name(lbHilfe, "lbHilfe");
    lbHilfe->setWordWrap(true);
    lbHilfe->setMinimumHeight(2 * fontMetrics().height() + 4);
    hl->addWidget(lbHilfe);
    haupt->addWidget(FramHilfe);

    txtID = box("txtID");
    txtKESortMerken = box("txtKESortMerken");
    txtKESortDesc = box("txtKESortDesc");
    txtKESortDesc->setText(QStringLiteral("Nein"));
    txtKESchliessenMeldung = box("txtKESchliessenMeldung");
    txtKESchliessenMeldung->setText(QStringLiteral("0"));
    txtKEIDBelegungen = box("txtKEIDBelegungen");
    for (QLineEdit* e : {txtID, txtKESortMerken, txtKESortDesc, txtKESchliessenMeldung, txtKEIDBelegungen})
        e->hide();
    ctrflexZahlung->SortierfelderSetzen(txtKESortMerken, txtKESortDesc);
    ctrflexZahlung->AngezeigteID = [this] { return TextID(); };
    ctrflexZahlung->Sortierbar = [](int spalte) { return spalte != spBemerkung; };

    setTabOrder(txtZahlDatum, txtPreis);
    setTabOrder(txtPreis, cboZahlart);
    setTabOrder(cboZahlart, cboWasBezahlt);
    setTabOrder(cboWasBezahlt, txtBemerkung);
    setTabOrder(txtBemerkung, cboZimmer);
    setTabOrder(cboZimmer, cboRechnung);

    // ---- reactions ----
    auto aenderung = [this] { MarkeSetzen(true); };
    connect(txtZahlDatum, &QLineEdit::textChanged, this, aenderung);
    connect(txtPreis, &QLineEdit::textChanged, this, aenderung);
    connect(txtBemerkung, &QLineEdit::textChanged, this, aenderung);
    connect(cboZahlart, &QComboBox::editTextChanged, this, aenderung);
    connect(cboWasBezahlt, &QComboBox::editTextChanged, this, aenderung);
    connect(txtID, &QLineEdit::textChanged, this, [this] { StatusZeigen(); });
    connect(cboZimmer, &QComboBox::editTextChanged, this, [this] {
        MarkeSetzen(true);
        if (!ZimmerVorbelegung && cboZimmer->currentIndex() < 0)
            Ausfuehren([this] { RechnungenDesZimmersLaden(); });
    });
    connect(cboZimmer, &QComboBox::currentIndexChanged, this,
            [this] { Ausfuehren([this] { RechnungenDesZimmersLaden(); }); });
    auto rechnung = [this] {
        MarkeSetzen(true);
        RechnungsadresseAnzeigen();
    };
    connect(cboRechnung, &QComboBox::editTextChanged, this, rechnung);
    connect(cboRechnung, &QComboBox::currentIndexChanged, this, rechnung);

    // Keys and leave checks.
    auto* ohneAnfuehrung =
        new Tastensperre(this, [](const QString& t) { return t != QLatin1String("\"") && t != QLatin1String(";"); });
    txtZahlDatum->installEventFilter(ohneAnfuehrung);
    txtBemerkung->installEventFilter(ohneAnfuehrung);
    txtPreis->installEventFilter(new Tastensperre(this, [](const QString& t) {
        return t.size() == 1 && QStringLiteral("1234567890,.-").contains(t);
    }));
    Pruefung(txtZahlDatum, [this] { return txtZahlDatum_Validate(); });
    Pruefung(txtPreis, [this] { return txtPreis_Validate(); });
    Pruefung(cboZimmer, [this] { return cboZimmer_Validate(); });
    Pruefung(cboRechnung, [this] { return cboRechnung_Validate(); });
    for (QWidget* w : {static_cast<QWidget*>(txtZahlDatum), static_cast<QWidget*>(txtPreis),
                       static_cast<QWidget*>(txtBemerkung), static_cast<QWidget*>(cboZimmer),
                       static_cast<QWidget*>(cboRechnung), static_cast<QWidget*>(cboWasBezahlt)})
        w->installEventFilter(this);

    // Commands.
    connect(cmdSpeichern, &QPushButton::clicked, this, [this] { SpeichernAusfuehren(); });
    connect(mnuSpeichern, &QAction::triggered, this, [this] { SpeichernAusfuehren(); });
    connect(CmdNeueDaten, &QPushButton::clicked, this, [this] {
        Prog().ZahlungBezugsfeld = QStringLiteral("IDBelegung");
        Ausfuehren([this] { NeueZahlung(); });
    });
    connect(mnuNeu, &QAction::triggered, this, [this] { Ausfuehren([this] { NeueZahlung(); }); });
    connect(cmdLoeschen, &QPushButton::clicked, this, [this] { ZahlungLoeschen(); });
    connect(mnuLoeschen, &QAction::triggered, this, [this] { ZahlungLoeschen(); });
    connect(cmdSchliessen, &QPushButton::clicked, this, &QDialog::reject);
    connect(mniSchliessen, &QAction::triggered, this, &QDialog::reject);

    // The lists.
    connect(ctrflexZahlung, &Sortierliste::Auswahl, this, [this] { Ausfuehren([this] { ctrflexZahlung_SelChange(); }); });
    connect(ctrflexZahlung, &Sortierliste::Neusortieren, this, [this](qint32 id) {
        Ausfuehren([this, id] {
            SpaltenGlobal().BreitenSpeichern(*this, *ctrflexZahlung);
            FlexgridFuellenZahlung(id);
        });
    });
    connect(ctrflexZahlung, &Sortierliste::MausBewegt, this, [this] {
        lbHilfe->setText(QStringLiteral("Durch Klicken in eine Zeile werden die Daten zur Bearbeitung in die "
                                        "Eingabefelder gefüllt.\rDurch Klicken in die Spaltenüberschrift werden die "
                                        "Daten abwechselnd aufsteigend und absteigend sortiert."));
    });
    ctrflexZahlung->installEventFilter(this);
    connect(ctrFlexRechnungen, &QTableWidget::cellDoubleClicked, this, [this] { ctrFlexRechnungen_DblClick(); });
    Hilfe(ctrFlexRechnungen->viewport(),
          QStringLiteral("Übersicht der bisher erstellten Rechnungen für die oben angegebenen Zimmer.\rDurch "
                         "Doppelklick in den Bereich einer Rechnung werden die Daten der fehlenden Zahlung in die "
                         "Eingabefelder gefüllt."));

    // Help line.
    Hilfe(this, QStringLiteral("Hilfe erhalten Sie, wenn Sie die Maus über die Anzeige- bzw. Eingabefelder bewegen."));
    Hilfe(frDaten, QStringLiteral("Hilfe erhalten Sie, wenn Sie die Maus über die Elemente des Formulars bewegen."));
    Hilfe(Frame1, QStringLiteral("Auswahl der Zimmer, entweder auf bereits vorhandene Rechnungen oder auf die "
                                 "abzurechnenden Zimmer bezogen."));
    Hilfe(Frame3, QStringLiteral("Auswahl der bereits vorhandenen Rechnungen."));
    Hilfe(lbDatum, QStringLiteral("Dieses Feld darf zum Speichern nicht leer sein."));
    Hilfe(txtZahlDatum, QStringLiteral("Dieses Feld darf zum Speichern nicht leer sein."));
    Hilfe(txtBemerkung, QStringLiteral("Feld für Zusatzinformationen."));
    Hilfe(txtKERechnung, QString());
    Hilfe(cmdSpeichern, QStringLiteral("Speichert Änderungen bzw. neue Daten."));
    Hilfe(CmdNeueDaten, QStringLiteral("Leert die Eingabefelder, damit neue Daten gespeichert werden können. "
                                       "Betätigen Sie diese Schaltfläche, bevor Sie neue Daten eingeben."));
    Hilfe(cmdLoeschen, QStringLiteral("Löscht den gewählten Eintrag."));
    Hilfe(cmdSchliessen, QStringLiteral("Schließt dieses Formular."));
    StatusZeigen();
    resize(900, 620);
}

void frmZahlung::Hilfe(QWidget* element, const QString& text)
{
    element->setMouseTracking(true);
    element->installEventFilter(this);
    m_hilfen.append({element, text});
}

void frmZahlung::Pruefung(QWidget* feld, std::function<bool()> pruefen)
{
    m_pruefungen.append({feld, std::move(pruefen)});
}

bool frmZahlung::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::MouseMove || ev->type() == QEvent::Enter) {
        for (const auto& [w, text] : m_hilfen)
            if (w == obj) {
                lbHilfe->setText(w == txtKERechnung ? QStringLiteral("Anzeige für folgende Zimmer: ")
                                                          + txtKERechnung->text()
                                                    : text);
                break;
            }
    }
    if (obj == lbStatus && ev->type() == QEvent::MouseButtonRelease)
        lbStatus_Click();
    if (obj == ctrflexZahlung && ev->type() == QEvent::FocusIn)
        QTimer::singleShot(0, this, [this] { Ausfuehren([this] { ctrflexZahlung_GotFocus(); }); });
    if (ev->type() == QEvent::FocusIn) {
        if (auto* e = qobject_cast<QLineEdit*>(obj))
            QTimer::singleShot(0, e, [e] { e->selectAll(); });
        else if (auto* c = qobject_cast<QComboBox*>(obj); c && c->lineEdit())
            QTimer::singleShot(0, c, [c] { c->lineEdit()->selectAll(); });
    }
    if (ev->type() == QEvent::FocusOut && !m_pruefungLaeuft) {
        for (const auto& [feld, pruefen] : m_pruefungen)
            if (feld == obj) {
                m_pruefungLaeuft = true;
                const bool gut = pruefen();
                m_pruefungLaeuft = false;
                if (!gut) {
                    QWidget* w = feld;
                    QTimer::singleShot(0, w, [w] { w->setFocus(); });
                }
                break;
            }
    }
    return QDialog::eventFilter(obj, ev);
}

void frmZahlung::Ausfuehren(const std::function<void()>& aktion)
{
    try {
        aktion();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

bool frmZahlung::Ungespeichert() const
{
    return txtKESchliessenMeldung->text().trimmed().toInt() != 0;
}

void frmZahlung::MarkeSetzen(bool geaendert)
{
    txtKESchliessenMeldung->setText(geaendert ? QStringLiteral("1") : QStringLiteral("0"));
}

qint32 frmZahlung::TextID() const
{
    return txtID->text().trimmed().toInt();
}

void frmZahlung::StatusZeigen()
{
    const bool neu = TextID() == 0;
    QPalette p = lbStatus->palette();
    p.setColor(QPalette::Window, neu ? Hellgruen : Lachs);
    lbStatus->setPalette(p);
    lbStatus->setText(neu ? QStringLiteral("Eingabe einer neuen Zahlung")
                          : QStringLiteral("Achtung: Sie ändern die Daten der gewählten Zahlung."));
}

void frmZahlung::lbStatus_Click()
{
    if (lbStatus->palette().color(QPalette::Window) != Lachs)
        return;
    Prog().ZahlungBezugsfeld = QStringLiteral("IDBelegung");
    Ausfuehren([this] { NeueZahlung(); });
}

// ---- loading ----

void frmZahlung::Form_Load()
{
    BusyCursor sanduhr;
    Ausfuehren([this] {
        Programmzustand& P = Prog();
        const QString liste = P.ZahlungBelegungsListe;
        if (!liste.isEmpty()) {
            txtKERechnung->setText(ZimmerTextBilden(Arbeitsdatenbank(), liste));
            txtKEIDBelegungen->setText(liste);
        }
        txtKESortMerken->setText(QStringLiteral("1"));
        RechnungsListe.clear();
        cboZahlart->ListeLaden();
        txtID->clear();
        StatusZeigen();
        cboZahlart->setEditText(QStringLiteral("Bar"));
        txtZahlDatum->setText(Heute());
        MarkeSetzen(false);
        // The billing state first: the room and invoice presets below read it.
        AbrechnungsStand = txtKEIDBelegungen->text().isEmpty() ? QString() : OffenePostenArt(txtKEIDBelegungen->text());

        if (P.ZahlungVorgabeID != 0) {
            FlexgridFuellenZahlung(P.ZahlungVorgabeID);
            MarkeSetzen(false);
            DoEvents();
            if (P.ZahlungNeuAnlegen) {
                P.ZahlungBezugsfeld = QStringLiteral("IDBelegung");
                NeueZahlung();
            } else {
                DatenuebergabeZahlung(P.ZahlungVorgabeID);
            }
        } else {
            for (int runde = 0;; ++runde) {
                FlexgridFuellenZahlung(0);
                if (P.ZahlungNeuAnlegen) {
                    const ZahlungsdialogFelder& f = ZahlungsdialogVorgaben();
                    if (cboZimmer->count() == 1)
                        cboZimmer->setCurrentIndex(0);
                    else if (cboZimmer->count() > 1)
                        cboZimmer->setCurrentIndex(cboZimmer->findData(f.IDBelegungbeiTeilzahlung));
                    else
                        cboZimmer->setEditText(QString());
                    if (!f.Zahlart.isEmpty())
                        cboZahlart->setEditText(f.Zahlart);
                    cboWasBezahlt->setEditText(QStringLiteral("Teilzahlung"));
                    MarkeSetzen(false);
                } else if (ctrflexZahlung->rowCount() == 0) {
                    P.ZahlungVorgabeID = 0;
                } else if (runde == 0 && ctrflexZahlung->ID(qMax(0, ctrflexZahlung->currentRow())) == 0
                           && ZahlungdatenErgaenzen(Arbeitsdatenbank()) > 0) {
                    continue;
                } else {
                    P.ZahlungVorgabeID = ctrflexZahlung->ID(ctrflexZahlung->currentRow());
                    MarkeSetzen(false);
                    DatenuebergabeZahlung(P.ZahlungVorgabeID);
                }
                break;
            }
        }
        if (!liste.isEmpty())
            RechnungsListe = RechnungenDerBelegungen(Arbeitsdatenbank(), liste);
        const QString warnung = Abrechnungswarnung(AbrechnungsStand, liste.contains(QLatin1Char(',')));
        if (!warnung.isEmpty()) {
            cmdWarnung->setText(warnung);
            cmdWarnung->show();
        }
        FlexgridFuellenRechnungsliste();
    });
    MarkeSetzen(false);
    DoEvents();
}

// ---- rooms and invoices ----

void frmZahlung::ZimmerlisteFuellen(const QString& Bezug, const QString& Wert)
{
    // The chosen room stays chosen when the refilled list still holds it.
    const QVariant vorher = cboZimmer->currentData();
    {
        const QSignalBlocker sperre(cboZimmer);
        cboZimmer->clear();
        if (!Wert.trimmed().isEmpty())
            for (const Zimmerwahl& z : ZimmerlisteLesen(Arbeitsdatenbank(), Bezug, Wert))
                cboZimmer->addItem(z.Text, z.IDBelegung);
        cboZimmer->setCurrentIndex(-1);
        cboZimmer->setEditText(QString());
    }
    if (vorher.isValid() && cboZimmer->findData(vorher) >= 0)
        cboZimmer->setCurrentIndex(cboZimmer->findData(vorher));
    else
        RechnungenDesZimmersLaden();
}

void frmZahlung::RechnungenDesZimmersLaden()
{
    ZimmerRechnungen.clear();
    {
        const QSignalBlocker sperre(cboRechnung);
        cboRechnung->clear();
        cboRechnung->setEditText(QString());
    }
    if (cboZimmer->currentIndex() >= 0) {
        ZimmerRechnungen = RechnungenDesZimmers(Arbeitsdatenbank(), cboZimmer->currentData().toInt());
        cboRechnung->setEnabled(!ZimmerRechnungen.empty());
        const QSignalBlocker sperre(cboRechnung);
        for (const RechnungsEintrag& e : ZimmerRechnungen)
            cboRechnung->addItem(e.Renummer_eigen, e.ReNummer);
        cboRechnung->setCurrentIndex(-1);
        cboRechnung->setEditText(QString());
    } else {
        cboRechnung->setEnabled(false);
    }
    if (AbrechnungsStand.isEmpty() && cboRechnung->count() == 1)
        cboRechnung->setCurrentIndex(0);
    RechnungsadresseAnzeigen();
}

void frmZahlung::RechnungsadresseAnzeigen()
{
    const int i = cboRechnung->currentIndex();
    txtRechnungsAdresse->setText(i >= 0 && i < int(ZimmerRechnungen.size())
                                     ? RechnungsadresseText(ZimmerRechnungen[size_t(i)])
                                     : QString());
}

void frmZahlung::RaumWaehlen(qint32 IDBelegung)
{
    cboZimmer->setCurrentIndex(cboZimmer->findData(IDBelegung));
}

bool frmZahlung::cboZimmer_Validate()
{
    const QString text = cboZimmer->currentText();
    if (text.isEmpty() || (cboZimmer->currentIndex() >= 0 && cboZimmer->itemText(cboZimmer->currentIndex()) == text))
        return true;
    if (cboZimmer->count() == 0) {
        cboZimmer->setEditText(QString());
        return true;
    }
    const int i = cboZimmer->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) {
        cboZimmer->setCurrentIndex(i);
        return true;
    }
    MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgButtons::OK | MsgIcon::None);
    return false;
}

bool frmZahlung::cboRechnung_Validate()
{
    const QString text = cboRechnung->currentText();
    if (text.isEmpty()
        || (cboRechnung->currentIndex() >= 0 && cboRechnung->itemText(cboRechnung->currentIndex()) == text))
        return true;
    if (cboRechnung->count() == 0) {
        cboRechnung->setEditText(QString());
        return true;
    }
    for (int i = 0; i < cboRechnung->count(); ++i)
        if (cboRechnung->itemText(i).trimmed().toLower() == text.toLower()) {
            cboRechnung->setCurrentIndex(i);
            return true;
        }
    MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgButtons::OK | MsgIcon::None);
    return false;
}

// ---- field checks ----

bool frmZahlung::txtZahlDatum_Validate()
{
    return DatumOderLeerPruefen(txtZahlDatum->text());
}

bool frmZahlung::txtPreis_Validate()
{
    const QString text = txtPreis->text();
    if (text.isEmpty())
        return true;
    const std::optional<double> betrag = BetragLesen(text);
    if (!betrag) {
        MsgBox(ZahlfeldMeldung(Betragsfeld(QStringLiteral("Betrag"))), MsgButtons::OK | MsgIcon::Information);
        return false;
    }
    const bool marke = Ungespeichert();
    const QString neu = Betragstext(*betrag);
    if (neu != text) {
        txtPreis->setText(neu);
        MarkeSetzen(marke);
    }
    return true;
}

// ---- payments ----

void frmZahlung::DatenuebergabeZahlung(qint32 id)
{
    try {
        if (Ungespeichert()) {
            const MsgResult a = MsgBox(QStringLiteral("Änderung bzw. neue Daten speichern?"),
                                       MsgButtons::YesNoCancel | MsgIcon::None);
            if (a == MsgResult::Yes) {
                if (!ZahlungSpeichern()) {
                    ZeileMarkieren(TextID());
                    return;
                }
                MarkeSetzen(false);
                ZeileMarkieren(id);
                MarkeSetzen(false);
            } else if (a == MsgResult::Cancel) {
                MarkeSetzen(false);
                ZeileMarkieren(TextID());
                MarkeSetzen(true);
                return;
            }
        }
        // The stored row before the fields: the next save writes only what
        // the user changed against the payment as shown.
        m_stand = ZahlungsstandLesen(Arbeitsdatenbank(), id);
        const std::optional<ZahlungsDaten> z = m_stand ? std::optional<ZahlungsDaten>(m_stand->Daten) : std::nullopt;
        if (!z)
            return;
        m_rest.reset();
        txtID->setText(QString::number(z->IDZahlung));
        txtZahlDatum->setText(germanDate(z->ZahlDatum));
        txtPreis->setText(z->Betrag ? Betragstext(*z->Betrag) : QString());
        txtBemerkung->setText(z->Zahlung_Bem);
        cboZahlart->setEditText(z->Zahlart);
        cboWasBezahlt->setEditText(z->WasBezahlt);
        {
            const QSignalBlocker sperre(cboZimmer);
            cboZimmer->setCurrentIndex(-1);
        }
        if (z->IdRechnung)
            ZimmerlisteFuellen(QStringLiteral("IDRechnung"), QString::number(*z->IdRechnung));
        else if (z->IdBelegung)
            ZimmerlisteFuellen(QStringLiteral("IDBelegung"), QString::number(*z->IdBelegung));
        else
            ZimmerlisteFuellen(QStringLiteral("IDBelegung"), txtKEIDBelegungen->text());
        if (z->IdBelegung && cboZimmer->count() > 0)
            RaumWaehlen(*z->IdBelegung);
        else
            cboZimmer->setEditText(QString());
        if (z->IdRechnung && cboRechnung->isEnabled()) {
            cboRechnung->setCurrentIndex(cboRechnung->findData(*z->IdRechnung));
        } else {
            cboRechnung->setCurrentIndex(-1);
            cboRechnung->setEditText(QString());
            txtRechnungsAdresse->clear();
        }
        MarkeSetzen(false);
        DoEvents();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmZahlung::ZahlungAnzeigen()
{
    if (ctrflexZahlung->rowCount() > 0) {
        Prog().ZahlungVorgabeID = ctrflexZahlung->ID(qMax(0, ctrflexZahlung->currentRow()));
        DatenuebergabeZahlung(Prog().ZahlungVorgabeID);
    } else {
        Prog().ZahlungVorgabeID = 0;
    }
    MarkeSetzen(false);
    DoEvents();
}

void frmZahlung::ZahlungLeeren()
{
    m_rest.reset();
    m_stand.reset();
    for (QLineEdit* e : {txtID, txtZahlDatum, txtPreis, txtBemerkung, txtRechnungsAdresse})
        e->clear();
    for (QComboBox* c : {cboRechnung, cboZimmer, static_cast<QComboBox*>(cboZahlart), cboWasBezahlt}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    txtZahlDatum->setText(Heute());
    cboWasBezahlt->setEditText(QStringLiteral("Gesamtzahlung"));
    cboZahlart->setEditText(QStringLiteral("Bar"));
    if (cboZimmer->count() > 0)
        cboZimmer->setCurrentIndex(0);
}

void frmZahlung::NeueZahlung()
{
    if ((!txtZahlDatum->text().isEmpty() || !txtPreis->text().isEmpty()) && Ungespeichert()) {
        if (MsgBox(QStringLiteral("Änderungen oder neue Daten speichern?"), MsgButtons::YesNo | MsgIcon::None,
                   QStringLiteral("Änderungen speichern"))
            == MsgResult::Yes)
            ZahlungSpeichern();
    }
    ZahlungLeeren();
    {
        const QSignalBlocker sperre(cboZimmer);
        cboZimmer->setCurrentIndex(-1);
    }
    ZimmerlisteFuellen(QStringLiteral("IDBelegung"), txtKEIDBelegungen->text());
    if (cboZimmer->count() == 1)
        cboZimmer->setCurrentIndex(0);
    if (AbrechnungsStand.isEmpty() && cboRechnung->count() == 1)
        cboRechnung->setCurrentIndex(0);
    cboZahlart->setEditText(QStringLiteral("Bar"));
    MarkeSetzen(false);
    DoEvents();
    if (isVisible())
        cboZimmer->setFocus();
}

bool frmZahlung::ZahlungSpeichern()
{
    const QString titel = Prog().Programmtitel;
    auto verweigern = [&](const QString& text, QWidget* feld) {
        Melden(text);
        if (isVisible())
            feld->setFocus();
        return false;
    };
    try {
        db::Database& d = Arbeitsdatenbank();
        if (txtZahlDatum->text().trimmed().isEmpty())
            return verweigern(QStringLiteral("Das Feld 'Zahldatum' darf zum Speichern nicht leer sein"), txtZahlDatum);
        if (cboZimmer->currentText().isEmpty())
            return verweigern(QStringLiteral("Das Feld 'Zimmer' darf zum Speichern nicht leer sein"), cboZimmer);
        if (cboZahlart->currentText().isEmpty())
            return verweigern(QStringLiteral("Das Feld 'Zahlart' darf zum Speichern nicht leer sein"), cboZahlart);
        // A typed room must be one of the listed rooms: only those give a
        // reservation.
        if (cboZimmer->currentIndex() < 0 || cboZimmer->itemText(cboZimmer->currentIndex()) != cboZimmer->currentText()) {
            const int i = cboZimmer->findText(cboZimmer->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (i < 0) {
                MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgButtons::OK | MsgIcon::None);
                if (isVisible())
                    cboZimmer->setFocus();
                return false;
            }
            cboZimmer->setCurrentIndex(i);
        }
        const qint32 belegung = cboZimmer->currentData().toInt();

        bool ohneRechnung = false;
        if (cboRechnung->isEnabled() && cboRechnung->currentIndex() < 0) {
            const QString stand = OffenePostenArt(QString::number(belegung));
            if (stand.isEmpty()) {
                if (MsgBox(QStringLiteral("Möchten Sie diese Zahlung ohne Zuordnung zur Rechnung speichern?"),
                           MsgButtons::YesNo | MsgIcon::Question, QStringLiteral("Zahlungen speichern"))
                    == MsgResult::Yes) {
                    ohneRechnung = true;
                } else if (cboRechnung->count() == 1) {
                    cboRechnung->setCurrentIndex(0);
                } else {
                    if (isVisible())
                        cboRechnung->setFocus();
                    return false;
                }
            } else if (!RechnungenDerBelegungen(d, QString::number(belegung)).empty()
                       || stand.contains(QStringLiteral("Zusatzposten"), Qt::CaseInsensitive)) {
                ohneRechnung = true;
            } else if (cboRechnung->count() > 0) {
                cboRechnung->setCurrentIndex(0);
            }
        }

        const QString betragText = txtPreis->text();
        if (betragText.trimmed().isEmpty())
            return verweigern(QStringLiteral("Das Feld 'Betrag' darf zum Speichern nicht leer sein"), txtPreis);
        const std::optional<double> betrag = BetragLesen(betragText);
        if (!betrag) {
            MsgBox(ZahlfeldMeldung(Betragsfeld(QStringLiteral("Betrag"))), MsgButtons::OK | MsgIcon::Information);
            if (isVisible())
                txtPreis->setFocus();
            return false;
        }
        // "0", "-0" and "0,00" alike: no payment.
        if (db::money::cents(*betrag) == 0)
            return verweigern(QStringLiteral("Das Feld 'Betrag' darf zum Speichern nicht 0 sein"), txtPreis);
        if (txtBemerkung->text().size() > 255)
            return verweigern(
                QStringLiteral("Der Text ist zu lang für das Feld 'Bemerkung' (höchstens 255 Zeichen)."),
                txtBemerkung);
        const QDate datum = DatumLesen(txtZahlDatum->text().trimmed());
        if (!datum.isValid()) {
            MsgBox(QStringLiteral("Bitte überprüfen Sie das Datum"), MsgButtons::OK | MsgIcon::Exclamation, titel);
            if (isVisible())
                txtZahlDatum->setFocus();
            return false;
        }

        if (txtID->text().isEmpty())
            txtID->setText(QStringLiteral("0"));
        ZahlungsDaten z;
        z.IDZahlung = TextID();
        if (const std::optional<ZahlungsDaten> alt = ZahlungLesen(d, z.IDZahlung);
            alt && (!alt->Betrag || !db::money::equal(*alt->Betrag, *betrag))) {
            if (MsgBox(QStringLiteral("Möchten Sie den Betrag einer vorhandenen Zahlung wirklich ändern?"),
                       MsgButtons::YesNo | MsgIcon::Critical, titel)
                != MsgResult::Yes)
                return false;
        }
        z.IdBelegung = belegung;
        if (!ohneRechnung && cboRechnung->currentIndex() >= 0)
            z.IdRechnung = cboRechnung->currentData().toInt();
        z.Betrag = betrag;
        z.ZahlDatum = datum;
        z.Zahlung_Bem = txtBemerkung->text();
        z.Zahlart = cboZahlart->currentText();
        z.WasBezahlt = cboWasBezahlt->currentText();
        const Zuordnung zuordnung = ohneRechnung ? Zuordnung::Ohne
                                    : z.IdRechnung ? Zuordnung::Gewaehlt
                                                   : Zuordnung::Automatisch;
        // The rest a double click took counts only while the amount and the
        // invoice are still the taken ones.
        std::optional<GenommenerRest> rest;
        if (m_rest && z.IdRechnung == m_rest->ReNummer && db::money::cents(*betrag) == m_rest->Cent)
            rest = m_rest;
        const Zahlungsstand* geladen = m_stand && m_stand->Daten.IDZahlung == z.IDZahlung ? &*m_stand : nullptr;
        const std::optional<qint32> id = ZahlungSchreiben(d, z, zuordnung, rest, geladen);
        if (!id) {
            MsgBox(RestGeaendertText(), MsgButtons::OK | MsgIcon::None, titel);
            m_rest->Cent = RestCent(d, m_rest->ReNummer);
            const bool marke = Ungespeichert();
            txtPreis->setText(Betragstext(m_rest->Cent / 100.0));
            MarkeSetzen(marke);
            RechnungsListe = RechnungenDerBelegungen(d, txtKEIDBelegungen->text());
            FlexgridFuellenRechnungsliste();
            return false;
        }
        m_rest.reset();
        txtID->setText(QString::number(*id));
        // What was saved is the state the next save compares with.
        m_stand = ZahlungsstandLesen(d, *id);
        if (m_stand) {
            z.IDZahlung = *id;
            m_stand->Daten = z;
        }
        MarkeSetzen(false);
        DoEvents();
        FlexgridFuellenZahlung(*id);
        return true;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

void frmZahlung::SpeichernAusfuehren()
{
    if (!ZahlungSpeichern())
        return;
    Ausfuehren([this] {
        Programmzustand& P = Prog();
        P.ZahlungNeuAnlegen = true;
        MarkeSetzen(false);
        DoEvents();
        if (!P.ZahlungBelegungsListe.isEmpty())
            RechnungsListe = RechnungenDerBelegungen(Arbeitsdatenbank(), P.ZahlungBelegungsListe);
        FlexgridFuellenRechnungsliste();
        P.ZahlungBezugsfeld = QStringLiteral("IDBelegung");
        NeueZahlung();
        MarkeSetzen(false);
        DoEvents();
    });
}

void frmZahlung::ZahlungLoeschen()
{
    Ausfuehren([this] {
        if (ctrflexZahlung->rowCount() == 0)
            return;
        const qint32 id = ctrflexZahlung->ID(qMax(0, ctrflexZahlung->currentRow()));
        if (MsgBox(QStringLiteral("Soll dieser Datensatz endgültig gelöscht werden??"),
                   MsgButtons::YesNo | MsgIcon::Question, Prog().Programmtitel)
            != MsgResult::Yes)
            return;
        ZahlungEntfernen(Arbeitsdatenbank(), id);
        MarkeSetzen(true);
        FlexgridFuellenZahlung(0);
        ZahlungLeeren();
        MarkeSetzen(false);
        DoEvents();
        if (ctrflexZahlung->rowCount() == 0)
            ZeileMarkieren(0);
        FlexgridFuellenRechnungsliste();
        Prog().ZahlungBezugsfeld = QStringLiteral("IDBelegung");
        NeueZahlung();
    });
}

// ---- payments list ----

void frmZahlung::FlexgridFuellenZahlung(qint32 id)
{
    SpaltenGlobal().BreitenSpeichern(*this, *ctrflexZahlung);
    // Refreshing the room choice is no change of the user's input.
    const bool marke = Ungespeichert();
    ZimmerlisteFuellen(Prog().ZahlungBezugsfeld, Prog().ZahlungBelegungsListe);
    MarkeSetzen(marke);
    std::vector<QStringList> zeilen;
    if (!txtKEIDBelegungen->text().trimmed().isEmpty())
        zeilen = ZahlungslisteLesen(Arbeitsdatenbank(), txtKEIDBelegungen->text(), ctrflexZahlung->Sortierspalte(),
                                    ctrflexZahlung->Absteigend());
    ctrflexZahlung->Fuellen(Zahlungskopf, zeilen);
    for (int r = 0; r < ctrflexZahlung->rowCount(); ++r)
        if (QTableWidgetItem* i = ctrflexZahlung->item(r, spBetrag))
            i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 0; c < ZahlungsspaltenAnzahl; ++c)
        ctrflexZahlung->setColumnWidth(
            c, ColumnWidthAtLeastContent(*ctrflexZahlung, c, twipsToPixelsX(Zahlungsbreiten.value(c))));
    if (!zeilen.empty()) {
        clsSpalten& s = SpaltenGlobal();
        s.BreitenAbrufen(objectName(), *ctrflexZahlung);
        if (s.SpaltenbreitenListe.size() > 1)
            for (int c = spReNummer; c <= spBemerkung; ++c)
                if (!s.SpaltenbreitenListe.value(c).isEmpty())
                    ctrflexZahlung->setColumnWidth(c, twipsToPixelsX(s.SpaltenbreitenListe.value(c).toInt()));
    }
    for (int c : {int(spIDZahlung), int(spIdRechnung), int(spIdBelegung)})
        ctrflexZahlung->setColumnHidden(c, true);
    if (!zeilen.empty())
        ZeileMarkieren(id);
}

void frmZahlung::ZeileMarkieren(qint32 id)
{
    DoEvents();
    ctrflexZahlung->ZeileMarkieren(id, spBezahltAls);
    Prog().ZahlungVorgabeID = id;
}

void frmZahlung::ctrflexZahlung_SelChange()
{
    if (ctrflexZahlung->KopfzeileGeklickt || ctrflexZahlung->LetzteMausY < 240)
        return;
    if (ctrflexZahlung->rowCount() == 0) {
        Prog().ZahlungVorgabeID = 0;
        return;
    }
    const qint32 id = ctrflexZahlung->ID(ctrflexZahlung->currentRow());
    Prog().ZahlungVorgabeID = id;
    if (id != TextID())
        DatenuebergabeZahlung(id);
    else
        ZeileMarkieren(id);
}

void frmZahlung::ctrflexZahlung_GotFocus()
{
    Programmzustand& P = Prog();
    if (P.ZahlungNeuAnlegen) {
        if (cboZimmer->count() > 0 && ZahlungsdialogVorgaben().IDBelegungbeiTeilzahlung == 0)
            cboZimmer->setCurrentIndex(0);
        if (isVisible())
            txtPreis->setFocus();
        MarkeSetzen(false);
        P.ZahlungNeuAnlegen = false;
    } else if (!Ungespeichert() && TextID() == 0) {
        ZahlungAnzeigen();
    } else if (Ungespeichert() && ctrflexZahlung->rowCount() == 1 && txtID->text().isEmpty()) {
        ctrflexZahlung_SelChange();
    }
}

// ---- invoices list ----

void frmZahlung::FlexgridFuellenRechnungsliste()
{
    QTableWidget* g = ctrFlexRechnungen;
    if (g->columnCount() == 5)
        SpaltenGlobal().BreitenSpeichern(*this, *g);
    g->clear();
    g->setRowCount(0);
    g->setColumnCount(5);
    g->setHorizontalHeaderLabels(Rechnungskopf);
    const std::vector<Rechnungszeile> zeilen = RechnungszeilenBilden(Arbeitsdatenbank(), RechnungsListe);
    g->setRowCount(int(zeilen.size()));
    for (int r = 0; r < int(zeilen.size()); ++r) {
        const Rechnungszeile& z = zeilen[size_t(r)];
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(z.Zellen.value(c));
            if (c == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (z.Hintergrund == Rechnungszeile::Gelb)
                item->setBackground(Hellgelb);
            else if (z.Hintergrund == Rechnungszeile::Lachs)
                item->setBackground(Lachs);
            if (c == 0)
                item->setData(Qt::UserRole, z.Offen);
            g->setItem(r, c, item);
        }
    }
    // The widths once the rows are in: a default fits its texts
    // ("noch zu zahlen:", the document number).
    clsSpalten& s = SpaltenGlobal();
    s.BreitenAbrufen(objectName(), *g);
    for (int c = 0; c < 5; ++c) {
        const QString gespeichert = s.SpaltenbreitenListe.size() > 1 ? s.SpaltenbreitenListe.value(c) : QString();
        g->setColumnWidth(c, gespeichert.isEmpty()
                                 ? ColumnWidthAtLeastContent(*g, c, twipsToPixelsX(Rechnungsbreiten.value(c)))
                                 : twipsToPixelsX(gespeichert.toInt()));
    }
    g->setColumnHidden(0, true);
}

void frmZahlung::ctrFlexRechnungen_DblClick()
{
    // An empty list has nothing to take.
    if (ctrFlexRechnungen->rowCount() < 3 || ctrFlexRechnungen->currentRow() < 0)
        return;
    Ausfuehren([this] {
        const int r = ctrFlexRechnungen->currentRow() + 1;
        const int kopf = Rechnungskopfzeile(r) - 1;
        const int restzeile = Restzeile(r) - 1;
        if (!ctrFlexRechnungen->item(restzeile, 0)->data(Qt::UserRole).toBool())
            return;
        const QString rest = ctrFlexRechnungen->item(restzeile, 3)->text();
        const qint32 nummer = ctrFlexRechnungen->item(kopf, 0)->text().toInt();
        const QString eigen = ctrFlexRechnungen->item(kopf, 1)->text();
        NeueZahlung();
        ZimmerlisteFuellen(QStringLiteral("IDRechnung"), QString::number(nummer));
        ZimmerVorbelegung = true;
        if (cboZimmer->count() > 0)
            cboZimmer->setCurrentIndex(0);
        else
            cboZimmer->setEditText(QString());
        ZimmerVorbelegung = false;
        if (cboRechnung->count() > 0)
            cboRechnung->setCurrentIndex(cboRechnung->findText(eigen, Qt::MatchExactly | Qt::MatchCaseSensitive));
        cboRechnung->setEnabled(false);
        txtPreis->setText(rest);
        m_rest = GenommenerRest{nummer, db::money::cents(BetragLesen(rest).value_or(0))};
    });
}

// ---- closing ----

bool frmZahlung::SchliessenPruefen()
{
    SpaltenGlobal().BreitenSpeichern(*this, *ctrflexZahlung);
    if (Ungespeichert() && (!txtZahlDatum->text().trimmed().isEmpty() || !txtPreis->text().trimmed().isEmpty())) {
        switch (MsgBox(QStringLiteral("Änderungen oder neue Daten speichern?"),
                       MsgButtons::YesNoCancel | MsgIcon::Question, QString())) {
        case MsgResult::Yes:
            return ZahlungSpeichern();
        case MsgResult::No:
            return true;
        default:
            return false;
        }
    }
    return true;
}

void frmZahlung::done(int r)
{
    bool darf = false;
    try {
        darf = SchliessenPruefen();
        if (darf) {
            SpaltenGlobal().BreitenSpeichern(*this, *ctrFlexRechnungen);
            SpaltenGlobal().BreitenSpeichern(*this, *ctrflexZahlung);
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    Prog().ZahlungNeuAnlegen = false;
    if (darf)
        QDialog::done(r);
}

} // namespace kv
