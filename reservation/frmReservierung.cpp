#include "reservation/frmReservierung.h"
#include "common/Listenfrage.h"

#include "addresses/Adressblock.h"
#include "addresses/Adressverwaltung.h"
#include "addresses/frmWeitere.h"
#include "common/Adressverwendung.h"
#include "common/DatumPruefen.h"
#include "common/Nachschlagen.h"
#include "common/Einstellungswerte.h"
#include "common/Programm.h"
#include "common/Startumgebung.h"
#include "common/clsDoppAnf.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "common/WordHilfen.h"
#include "common/Zusatzposten.h"
#include "common/Planfenster.h"
#include "common/Verknuepfung.h"
#include "common/clsMWST.h"
#include "invoices/clsAbsender.h"
#include "reservation/Reservierungsdokumente.h"
#include "platform/ProgramFolder.h"
#include "platform/word/DocumentOutput.h"
#include "common/Zimmer.h"
#include "invoices/clsADresse.h"
#include "invoices/clsRechnung.h"
#include "platform/Busy.h"
#include "platform/Captions.h"
#include "platform/Colour.h"
#include "platform/Fonts.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/Twips.h"
#include "common/Ladefunktionen.h"
#include "masterdata/clsSaisonpreis.h"
#include "reservation/Aufenthalt.h"
#include "platform/db/Database.h"
#include "platform/word/MergeData.h"
#include "reservation/Belegnummer.h"
#include "reservation/Entfernen.h"
#include "reservation/frmCollision.h"
#include "reservation/Feldereignisse.h"
#include "reservation/Schluesselmodell.h"
#include "reservation/Speichern.h"
#include "reservation/Ueberschneidung.h"
#include "reservation/Zeitraumbelegung.h"
#include "reservation/frmZimmerauswahl.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimer>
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
#include <QWindow>
#include <stdexcept>

namespace kv {

using namespace reservierung;

ReservierungsAufruf frmReservierung::Aufruf;
bool frmReservierung::ResVerwerfen = false;

namespace {

constexpr qint32 kWeissBgr = 0xFFFFFF;
constexpr qint32 kHellgelbBgr = 0xC0FFFF;   // red 255, green 255, blue 192: address block locked
const char* const kTag = "Tag";
const char* const kHilfe = "Hilfetext";
const char* const kEntwurf = "Entwurf";     // design rectangle in twips

// The overlap warning: a tall narrow strip whose text (stored letter by
// letter with blanks between, as the form sets it) is drawn as one word
// turned upwards, in white bold letters on the strip's red, as large as the
// strip allows.
class SenkrechteWarnung : public QLabel {
public:
    explicit SenkrechteWarnung(QWidget* parent) : QLabel(parent) { setProperty(kCaptionFixed, true); }

    // The word as drawn: the stored text without its blanks.
    QString Wort() const { return text().simplified().remove(u' '); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QString wort = Wort();
        if (wort.isEmpty())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont f = font();
        f.setBold(true);
        // Largest size (from 14 pt down) whose word fits the strip's length
        // and whose line fits its width.
        for (double pt = 14; pt >= 6; pt -= 0.5) {
            f.setPointSizeF(pt);
            const QFontMetrics fm(f);
            if (fm.horizontalAdvance(wort) <= height() - 8 && fm.height() <= width() - 2)
                break;
        }
        p.setFont(f);
        p.setPen(isEnabled() ? QColor(Qt::white) : palette().color(QPalette::Disabled, QPalette::WindowText));
        p.translate(0, height());
        p.rotate(-90);
        p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, wort);
    }
};

// A value a control refuses, or an empty value that cannot be shown: the
// display stops there (the number tells the browse buttons which errors
// pass without a message).
class Anzeigefehler : public std::runtime_error {
public:
    Anzeigefehler(int nummer, const QString& text) : std::runtime_error(text.toStdString()), Nummer(nummer) {}
    int Nummer;
};
constexpr int kUngueltigerWert = 380;
constexpr int kKeinDatensatz = 3021;

[[noreturn]] void ungueltig() { throw Anzeigefehler(kUngueltigerWert, QStringLiteral("Ungültiger Eigenschaftswert")); }

void Platz(QWidget* w, int l, int t, int b, int h)
{
    w->setProperty(kEntwurf, QRect(l, t, b, h));
    w->setGeometry(twipsToPixelsX(l), twipsToPixelsY(t), twipsToPixelsX(b), twipsToPixelsY(h));
}

void FarbeSetzen(QWidget* w, qint32 bgr)
{
    w->setProperty("BackColor", bgr);
    QPalette p = w->palette();
    QColor c;
    if (bgr == Schaltflaechenfarbe)
        c = QPalette().color(QPalette::Button);
    else
        c = colorFromBgr(std::uint32_t(bgr));
    p.setColor(QPalette::Button, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

QString Datumstext(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }
QString Betrag(double v) { return germanNumber(v, 2, true); }

// The invoice object over the program-wide invoice settings.
clsRechnung Rechnung()
{
    Programmzustand& P = Prog();
    if (!P.RechnungGlobal)
        P.RechnungGlobal = std::make_shared<RechnungsEinstellungen>();
    return clsRechnung(*P.RechnungGlobal);
}

} // namespace

// ---------------------------------------------------------------------------
// Opening

void frmReservierung::Zeigen(const ReservierungsAufruf& aufruf)
{
    Aufruf = aufruf;
    std::unique_ptr<frmReservierung> f(Laden());
    if (!f)
        return;
    ShowModal(*f);
    if (!f->m_entladen) {
        // The dialog ended without a close of its own (a test script, the
        // end of the program): the unload still resets the variables.
        f->Form_Unload();
        f->m_entladen = true;
    }
}

frmReservierung* frmReservierung::Laden()
{
    auto* f = new frmReservierung;
    f->Form_Load();
    if (f->m_entladen) {
        delete f;
        return nullptr;
    }
    return f;
}

frmReservierung::frmReservierung(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReservierung"));
    setWindowTitle(QStringLiteral("Reservierung"));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    Aufbauen();
    AufenthaltVerbinden();
}

frmReservierung::~frmReservierung() = default;

// ---------------------------------------------------------------------------
// Building the window. Positions are twips of the design; the size switch
// moves frZusatz and the warning frame.

void frmReservierung::Aufbauen()
{
    auto* aussen = this;
    menue = new QMenuBar(aussen);
    menue->setObjectName(QStringLiteral("menue"));
    flaeche = new QWidget(aussen);
    flaeche->setObjectName(QStringLiteral("flaeche"));
    flaeche->setMouseTracking(true);
    flaeche->installEventFilter(this);
    QWidget* F = flaeche;

    auto name = [](QObject* o, const char* n) { o->setObjectName(QString::fromUtf8(n)); };
    auto label = [&](QWidget* eltern, const char* n, const QString& text, int l, int t, int b, int h = 255) {
        auto* x = new QLabel(text, eltern);
        name(x, n);
        x->setWordWrap(h > 255);
        Platz(x, l, t, b, h);
        return x;
    };
    auto feld = [&](QWidget* eltern, const char* n, int l, int t, int b, int h = 315) {
        auto* x = new QLineEdit(eltern);
        name(x, n);
        Platz(x, l, t, b, h);
        connect(x, &QLineEdit::textChanged, this, &frmReservierung::Geaendert);
        return x;
    };
    auto combo = [&](QWidget* eltern, const char* n, bool editierbar, int l, int t, int b) {
        auto* x = new QComboBox(eltern);
        name(x, n);
        x->setEditable(editierbar);
        x->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        x->setMinimumContentsLength(4);
        Platz(x, l, t, b, 315);
        return x;
    };
    auto knopf = [&](QWidget* eltern, const char* n, const QString& text, int l, int t, int b, int h = 375) {
        auto* x = new QPushButton(text, eltern);
        name(x, n);
        x->setAutoDefault(false);
        Platz(x, l, t, b, h);
        return x;
    };
    auto kasten = [&](QWidget* eltern, const char* n, const QString& text, int l, int t, int b) {
        auto* x = new QCheckBox(text, eltern);
        name(x, n);
        Platz(x, l, t, b, 255);
        connect(x, &QCheckBox::clicked, this, &frmReservierung::Geaendert);
        return x;
    };
    auto rahmen = [&](QWidget* eltern, const char* n, const QString& text, int l, int t, int b, int h) {
        auto* x = new QGroupBox(text, eltern);
        name(x, n);
        Platz(x, l, t, b, h);
        return x;
    };
    auto versteckt = [&](const char* n) {
        auto* x = new QLineEdit(F);
        name(x, n);
        x->hide();
        return x;
    };

    // --- guest address ---
    label(F, "lbGast", QStringLiteral("Name"), 120, 165, 1380);
    cboGastNeu = combo(F, "cboGastNeu", true, 1500, 120, 2460);
    label(F, "lbVorname", QStringLiteral("Vorname, Anrede"), 120, 525, 1380);
    txtVorname = feld(F, "txtVorname", 1500, 480, 1380);
    txtAnrede = combo(F, "txtAnrede", true, 2940, 480, 1020);
    txtAnrede->addItems({QStringLiteral("Familie"), QStringLiteral("Firma"), QStringLiteral("Frau"), QStringLiteral("Herr")});
    txtAnrede->setCurrentIndex(-1);
    label(F, "lbFirma", QStringLiteral("2. Namenszeile"), 120, 885, 1380);
    fldFirma = feld(F, "fldFirma", 1500, 840, 2460);
    label(F, "lbStrasse", QStringLiteral("Straße"), 120, 1245, 1380);
    fldStrasse = feld(F, "fldStraße", 1500, 1200, 2460);
    label(F, "lbPLZ", QStringLiteral("PLZ / Ort"), 120, 1605, 1380);
    fldPLZ = feld(F, "fldPLZ", 1500, 1560, 640);
    fldStadt = combo(F, "fldStadt", true, 2200, 1560, 1760);
    label(F, "lbLand", QStringLiteral("Land*"), 120, 1965, 1380);
    cboLand = combo(F, "cboLand", true, 1500, 1920, 2460);
    label(F, "lbBemerkAdr", QStringLiteral("Adress- bemerkung"), 120, 2325, 1380);
    txtBemerkAdr = feld(F, "txtBemerkAdr", 1500, 2280, 3960);
    for (QLineEdit* e : {txtVorname, fldFirma, fldStrasse, txtBemerkAdr}) {
        disconnect(e, &QLineEdit::textChanged, this, &frmReservierung::Geaendert);
        connect(e, &QLineEdit::textEdited, this, [this] { AdressAenderung->setText(QStringLiteral("Ja")); });
    }
    cmdAuswahl = knopf(F, "cmdAuswahl", QStringLiteral("Adresse wä&hlen"), 4020, 105, 1440);
    cmdNeuAdress = knopf(F, "cmdNeuAdress", QStringLiteral("&Neue Adresse"), 4020, 510, 1440);
    cmdEditAdress = knopf(F, "cmdEditAdress", QStringLiteral("Adresse &ändern"), 4020, 915, 1440);
    cmdAdresseSpeichern = knopf(F, "cmdAdresseSpeichern", QStringLiteral("Adresse s&peichern"), 4020, 1320, 1440);

    // --- stay ---
    Label4 = label(F, "Label4", QStringLiteral("Zimmer"), 120, 2805, 1380);
    fldZimmer = combo(F, "fldZimmer", true, 1500, 2760, 900);
    connect(fldZimmer, &QComboBox::currentTextChanged, this, &frmReservierung::Geaendert);
    Frame3 = rahmen(F, "Frame3", QStringLiteral("Zimmerauswahl"), 2400, 2640, 2400, 540);
    OptZiAuswahl1[0] = new QRadioButton(QStringLiteral("aus allen"), Frame3);
    OptZiAuswahl1[1] = new QRadioButton(QStringLiteral("aus freien"), Frame3);
    for (int i = 0; i < 2; ++i) {
        OptZiAuswahl1[std::size_t(i)]->setObjectName(QStringLiteral("OptZiAuswahl1_%1").arg(i));
        OptZiAuswahl1[std::size_t(i)]->setProperty(kTag, QStringLiteral("gross"));
        Platz(OptZiAuswahl1[std::size_t(i)], 60 + i * 1140, 250, 1140, 240);
    }
    OptZiAuswahl1[0]->setChecked(true);
    label(F, "lblVon", QStringLiteral("Anreise"), 120, 3285, 1380);
    fldVon = feld(F, "fldVon", 1500, 3240, 1100);
    label(F, "lblBis", QStringLiteral("Abreise"), 2600, 3285, 700);
    fldBis = feld(F, "fldBis", 3300, 3240, 1100);
    lbArt = label(F, "lbArt", QStringLiteral("Belegungsart"), 120, 3705, 1380);
    cboArt = combo(F, "cboArt", false, 1500, 3660, 3020);
    connect(cboArt, &QComboBox::activated, this, &frmReservierung::Geaendert);

    // --- guests, meals ---
    auto* gaeste = rahmen(F, "frGaeste", QStringLiteral("Gäste"), 120, 4080, 3600, 660);
    label(gaeste, "lbGaeste", QStringLiteral("Gästezahl "), 60, 300, 900);
    fldAnzahlGaeste = feld(gaeste, "fldAnzahlGäste", 960, 255, 300);
    label(gaeste, "lbKinder", QStringLiteral("davon Kinder "), 1320, 300, 960);
    txtAnz_Kinder = feld(gaeste, "txtAnz_Kinder", 2280, 255, 300);
    label(gaeste, "lbAlter", QStringLiteral("Alter "), 2640, 300, 360);
    txtAlter = feld(gaeste, "txtAlter", 3000, 255, 540);
    auto* verpflegung = rahmen(F, "frVerpflegung", QStringLiteral("Verpflegung"), 3840, 4080, 2895, 660);
    chFruehstueck = kasten(verpflegung, "chFrühstück", QStringLiteral("Frühstück "), 60, 300, 1080);
    chMittag = kasten(verpflegung, "chMittag", QStringLiteral("Mittag "), 1140, 300, 840);
    chAbend = kasten(verpflegung, "chAbend", QStringLiteral("Abend "), 1980, 300, 855);

    // --- prices ---
    frPreise = rahmen(F, "frPreise", QStringLiteral("Preise in "), 120, 4800, 6615, 660);
    label(frPreise, "lbNaechte", QStringLiteral("Nächte"), 60, 300, 600);
    fldResTage = new QLineEdit(frPreise);
    fldResTage->setObjectName(QStringLiteral("fldResTage"));
    fldResTage->setReadOnly(true);
    Platz(fldResTage, 660, 255, 330, 315);
    label(frPreise, "lbEinzelpreis", QStringLiteral("Einzelpreis"), 1080, 300, 840);
    cboTarif = combo(frPreise, "cboTarif", true, 1920, 255, 1020);
    connect(cboTarif, &QComboBox::editTextChanged, this, &frmReservierung::Geaendert);
    label(frPreise, "lbGesamtpreis", QStringLiteral("Gesamt"), 3000, 300, 600);
    fldPreis = feld(frPreise, "fldPreis", 3600, 255, 960);
    chFix = kasten(frPreise, "chFix", QStringLiteral("Fix"), 4680, 300, 600);
    cmdSaisonpreis = knopf(frPreise, "cmdSaisonpreis", QStringLiteral("Sa&isonpreis"), 5340, 225, 1215, 375);

    // --- numbers and remark ---
    auto* nummern = rahmen(F, "frKurzinfo", QStringLiteral("Res.Nr. / Kurzinfo"), 120, 5520, 6615, 660);
    label(nummern, "lbResNr", QStringLiteral("Res.Nr."), 60, 300, 600);
    txtBeNummer_eigen = feld(nummern, "txtBeNummer_eigen", 660, 255, 1740);
    label(nummern, "lbKurzinfo", QStringLiteral("Kurzinfo"), 2520, 300, 660);
    fldKuerzel = feld(nummern, "fldKürzel", 3180, 255, 3375);
    label(F, "lbInfo", QStringLiteral("Reservierungs- bemerkung "), 120, 6270, 1380, 480);
    fldInfo = new QPlainTextEdit(F);
    fldInfo->setObjectName(QStringLiteral("fldInfo"));
    Platz(fldInfo, 1500, 6240, 5235, 540);
    connect(fldInfo, &QPlainTextEdit::textChanged, this, &frmReservierung::Geaendert);

    // --- states, documents ---
    lbChecked = knopf(F, "lbChecked", QStringLiteral("&Checked out"), 120, 6870, 1620);
    cmdAbgerechnet = knopf(F, "cmdAbgerechnet", QStringLiteral("&Offen"), 1785, 6870, 1620);
    cmdBezahlt = knopf(F, "cmdBezahlt", QStringLiteral("Nicht bezahlt"), 3450, 6870, 1620);
    cmdBlockbuchung = knopf(F, "cmdBlockbuchung", QStringLiteral("&Blockbuchung"), 5115, 6870, 1620);
    cmdBestVorschau = knopf(F, "cmdBestVorschau", QStringLiteral("Bestätigung (ein&f.)"), 120, 7290, 1560);
    cmdRechnung = knopf(F, "cmdRechnung", QStringLiteral("Bestätigung/ &Rechnung"), 1725, 7290, 1860);
    cmdAnmeldung = knopf(F, "cmdAnmeldung", QStringLiteral("An&meldung"), 3630, 7290, 1530);
    cmdZahlDetails = knopf(F, "cmdZahlDetails", QStringLiteral("&Zahlungen"), 5205, 7290, 1530);
    FarbeSetzen(lbChecked, FarbeHellrot);
    FarbeSetzen(cmdAbgerechnet, FarbeHellrot);
    FarbeSetzen(cmdBezahlt, FarbeHellrot);
    FarbeSetzen(cmdBlockbuchung, Schaltflaechenfarbe);
    FarbeSetzen(cmdSaisonpreis, Schaltflaechenfarbe);
    cmdBestVorschau->setProperty(kTag, QStringLiteral("gross"));

    // --- commands of the main area ---
    cmdReservieren = knopf(F, "cmdReservieren", QStringLiteral("Spei&chern"), 5520, 105, 1215);
    cmdZu = knopf(F, "cmdZu", QStringLiteral("&OK"), 5520, 510, 1215);
    cmdLoeschen = knopf(F, "cmdLöschen", QStringLiteral("&Löschen"), 5520, 915, 1215);
    cmdGroesser[1] = knopf(F, "cmdGroesser_1", QStringLiteral("&gross"), 5520, 1320, 600);
    cmdKleiner[1] = knopf(F, "cmdKleiner_1", QStringLiteral("&klein"), 6135, 1320, 600);
    cmdAbbrechen[0] = knopf(F, "cmdAbbrechen_0", QStringLiteral("Abbrechen"), 6840, 105, 1215);
    cmdGroesser[0] = knopf(F, "cmdGroesser_0", QStringLiteral(">>"), 6840, 510, 1215);
    cmdKleiner[1]->setProperty(kTag, QStringLiteral("gross"));

    // --- the extra frame of the large form ---
    frZusatz = rahmen(F, "frZusatz", QString(), 6840, 0, 4455, 7710);
    frZusatz->setAutoFillBackground(true);
    QWidget* Z = frZusatz;
    cmdAbbrechen[1] = knopf(Z, "cmdAbbrechen_1", QStringLiteral("Abbrechen"), 3120, 105, 1215);
    cmdKleiner[0] = knopf(Z, "cmdKleiner_0", QStringLiteral("<<"), 3120, 510, 1215);
    cmdAbbrechen[1]->setProperty(kTag, QStringLiteral("gross"));
    cmdKleiner[0]->setProperty(kTag, QStringLiteral("gross"));
    label(Z, "lbTelefon", QStringLiteral("Telefon"), 120, 165, 720);
    fldTelefon = feld(Z, "fldTelefon", 840, 120, 2160);
    label(Z, "lbFax", QStringLiteral("FAX"), 120, 525, 720);
    fldFax = feld(Z, "fldFax", 840, 480, 2160);
    label(Z, "lbEmail", QStringLiteral("eMail"), 120, 885, 720);
    fldEmail = feld(Z, "fldEmail", 840, 840, 2160);
    for (QLineEdit* e : {fldTelefon, fldFax, fldEmail}) {
        disconnect(e, &QLineEdit::textChanged, this, &frmReservierung::Geaendert);
        connect(e, &QLineEdit::textEdited, this, [this] { AdressAenderung->setText(QStringLiteral("Ja")); });
    }
    chStammkunde = new QCheckBox(QStringLiteral("Stammkunde"), Z);
    chStammkunde->setObjectName(QStringLiteral("chStammkunde"));
    Platz(chStammkunde, 840, 1230, 2160, 255);
    chStammkunde->setToolTip(QStringLiteral("Dieser Kunde wird beim Löschen alter Daten nicht gelöscht, wenn das Kästchen aktiviert ist."));
    label(Z, "lbRechnungsadresse", QStringLiteral("Rechnungsadresse"), 120, 1560, 2880);
    cboAdrRechnung = combo(Z, "cboAdrRechnung", true, 120, 1800, 2880);
    connect(cboAdrRechnung, &QComboBox::activated, this, &frmReservierung::Geaendert);
    auto* reservierung = rahmen(Z, "frReservierung", QStringLiteral("Reservierung"), 120, 2220, 2880, 1260);
    label(reservierung, "lbResDatum", QStringLiteral("Datum "), 60, 285, 1140);
    txtResDatum = feld(reservierung, "txtResDatum", 1200, 240, 1620);
    label(reservierung, "lbWE", QStringLiteral("Erstellt von "), 60, 615, 1140);
    txtWE = feld(reservierung, "txtWE", 1200, 570, 1620);
    txtWE->setToolTip(QStringLiteral("Wer hat die Reservierung erstellt?"));
    label(reservierung, "lbWG", QStringLiteral("Geändert von "), 60, 945, 1140);
    txtWG = feld(reservierung, "txtWG", 1200, 900, 1620);
    txtWG->setToolTip(QStringLiteral("Wer hat die Reservierung geändert?"));
    auto* waesche = rahmen(Z, "frWaesche", QStringLiteral("Wäschewechsel"), 120, 3570, 2880, 930);
    lbWaesche1 = label(waesche, "lbWäsche1", QStringLiteral("Wäsche 1"), 60, 285, 1800);
    fldWaesche1 = feld(waesche, "fldWäsche1", 1980, 240, 840);
    lbWaesche2 = label(waesche, "lbWäsche2", QStringLiteral("Wäsche 2"), 60, 615, 1800);
    fldWaesche2 = feld(waesche, "fldWäsche2", 1980, 570, 840);
    cmdWarten = knopf(Z, "cmdWarten", QStringLiteral("In  War&teposition"), 120, 4620, 2880);
    cmdHeute = knopf(Z, "cmdHeute", QStringLiteral("&Heute Check in/out"), 120, 5040, 2880);
    FarbeSetzen(cmdHeute, FarbeHellrot);
    cmdErster = knopf(Z, "cmdErster", QString(), 120, 5580, 690);
    cmdVoriger = knopf(Z, "cmdVoriger", QString(), 850, 5580, 690);
    cmdNaechster = knopf(Z, "cmdNächster", QString(), 1580, 5580, 690);
    cmdLetzter = knopf(Z, "cmdLetzter", QString(), 2310, 5580, 690);
    cmdErster->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    cmdVoriger->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    cmdNaechster->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    cmdLetzter->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    for (QPushButton* b : {cmdErster, cmdVoriger, cmdNaechster, cmdLetzter})
        b->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{txtResDatum, txtWE, txtWG, cmdWarten, cmdHeute, fldTelefon,
                                                      fldFax, fldEmail, chStammkunde, cboAdrRechnung,
                                                      fldWaesche1, fldWaesche2})
        w->setProperty(kTag, QStringLiteral("gross"));

    // --- overlap warning (shown by the date checks) and help line ---
    lbWarnung = new QFrame(F);
    lbWarnung->setObjectName(QStringLiteral("lbWarnung"));
    lbWarnung->setFrameShape(QFrame::Box);
    lbWarnung->setAutoFillBackground(true);
    lbWarnungSchrift = new SenkrechteWarnung(lbWarnung);
    lbWarnungSchrift->setObjectName(QStringLiteral("lbWarnungSchrift"));
    lbWarnung->hide();
    frZusatz->raise();
    lbWarnung->raise();
    sspHilfe = new QLabel(F);
    sspHilfe->setObjectName(QStringLiteral("sspHilfe"));
    sspHilfe->setFrameShape(QFrame::Panel);
    sspHilfe->setFrameShadow(QFrame::Sunken);
    sspHilfe->setWordWrap(true);
    sspHilfe->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Platz(sspHilfe, 60, 7770, 7995, 600);

    // --- hidden state boxes ---
    fldID = versteckt("fldID");
    Aenderung = versteckt("Änderung");
    AdressAenderung = versteckt("AdressÄnderung");
    fldCheckDatum = versteckt("fldCheckDatum");
    fldCheckDatum->setToolTip(QStringLiteral("Ändert das Reservierungsdatum beim Aus- bzw. Einchecken."));
    txtBeNummer = versteckt("txtBeNummer");
    txtIDadresse = versteckt("txtIDadresse");

    // The address block opens locked (light yellow, read-only).
    for (QWidget* w : std::initializer_list<QWidget*>{txtVorname, fldFirma, fldStrasse, fldPLZ, txtBemerkAdr,
                                                      fldTelefon, fldFax, fldEmail, txtAnrede, fldStadt, cboLand}) {
        FarbeSetzen(w, kHellgelbBgr);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setReadOnly(true);
        w->setFocusPolicy(Qt::NoFocus);
    }
    FarbeSetzen(fldKuerzel, FarbeHellrot);
    FarbeSetzen(txtBeNummer_eigen, kWeissBgr);

    // Shared models: the 25,000 addresses are one model behind both combos.
    m_adressen = new Schluesselmodell(this);
    m_laender = new Schluesselmodell(this);
    for (QComboBox* c : {cboGastNeu, cboAdrRechnung}) {
        auto* v = new QListView(c);
        v->setUniformItemSizes(true);
        c->setView(v);
        c->setModel(m_adressen);
        c->setMaxVisibleItems(20);
    }
    cboGastNeu->setModelColumn(0);
    cboAdrRechnung->setModelColumn(1);
    cboLand->setModel(m_laender);

    // --- handlers of this window ---
    connect(cmdErster, &QPushButton::clicked, this, &frmReservierung::cmdErster_Click);
    connect(cmdVoriger, &QPushButton::clicked, this, &frmReservierung::cmdVoriger_Click);
    connect(cmdNaechster, &QPushButton::clicked, this, &frmReservierung::cmdNaechster_Click);
    connect(cmdLetzter, &QPushButton::clicked, this, &frmReservierung::cmdLetzter_Click);
    for (int i = 0; i < 2; ++i) {
        connect(cmdGroesser[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdGroesser_Click(i); });
        connect(cmdKleiner[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdKleiner_Click(i); });
        connect(cmdAbbrechen[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdAbbrechen_Click(i); });
    }
    connect(cmdReservieren, &QPushButton::clicked, this, &frmReservierung::cmdReservieren_Click);
    connect(cmdZu, &QPushButton::clicked, this, &frmReservierung::cmdZu_Click);
    connect(cmdWarten, &QPushButton::clicked, this, &frmReservierung::cmdWarten_Click);
    connect(cmdLoeschen, &QPushButton::clicked, this, &frmReservierung::cmdLoeschen_Click);
    connect(cmdBlockbuchung, &QPushButton::clicked, this, &frmReservierung::cmdBlockbuchung_Click);
    timeBlock = new QTimer(this);
    timeBlock->setInterval(300);
    connect(timeBlock, &QTimer::timeout, this, &frmReservierung::timeBlock_Timer);
    timerKontrolle = new QTimer(this);
    timerKontrolle->setInterval(1000);
    connect(timerKontrolle, &QTimer::timeout, this, &frmReservierung::timerKontrolle_Timer);
    // The short key and the own number have change handlers of their own
    // (they set the change mark themselves).
    disconnect(fldKuerzel, &QLineEdit::textChanged, this, &frmReservierung::Geaendert);
    disconnect(txtBeNummer_eigen, &QLineEdit::textChanged, this, &frmReservierung::Geaendert);
    connect(fldKuerzel, &QLineEdit::textChanged, this, &frmReservierung::fldKuerzel_Change);
    connect(txtBeNummer_eigen, &QLineEdit::textChanged, this, &frmReservierung::txtBeNummer_eigen_Change);
    for (QWidget* w : std::initializer_list<QWidget*>{fldKuerzel, txtBeNummer_eigen, fldInfo, txtResDatum, txtWE, txtWG})
        w->installEventFilter(this);
    Hilfe(fldKuerzel, QStringLiteral("maximal 17 Zeichen"));
    Hilfe(txtBeNummer_eigen,
          QStringLiteral("Vergibt per Doppelklick die nächste freie Nummer nach dem Muster, das unter Einstellungen "
                         "festgelegt wurde.Wenn das Feld leer ist, wird die Nummer automatisch vergeben. Die Nummer "
                         "erscheint auf den Ausdrucken als Reservierungsnummer."));
    Hilfe(txtResDatum, QStringLiteral("Wann wurde die Reservierung angelegt?"));
    Hilfe(txtWE, QStringLiteral("Wer hat die Reservierung angelegt?"));
    Hilfe(txtWG, QStringLiteral("Wer hat die Reservierung geändert?"));

    // --- help line texts ---
    Hilfe(Frame3, QStringLiteral("Drücken Sie die Taste 'F2', um einzustellen, ob das Reservierungsformular beim "
                                 "Öffnen alle Zimmer oder nur alle freien Zimmer anzeigen soll."));
    Hilfe(lbWaesche1, QStringLiteral("Diese Bezeichnung können Sie unter 'Datei - Einstellungen' ändern."));
    Hilfe(lbWaesche2, QStringLiteral("Diese Bezeichnung können Sie unter 'Datei - Einstellungen' ändern."));
    Hilfe(cmdReservieren, QStringLiteral("Speichert die aktuelle Reservierung und gegebenenfalls Änderungen der Adresse."));
    Hilfe(cmdZu, QStringLiteral("Speichert die Daten und schließt das Fenster."));
    for (QPushButton* b : cmdAbbrechen)
        Hilfe(b, QStringLiteral("Schließt das Formular."));
    Hilfe(cboGastNeu, QStringLiteral("Adresse löschen mit 'F2'\rZum Aktualisieren der Adresseinträge in dieses Feld "
                                     "klicken.\rWeitersuchen  mit den 'Pfeil nach oben (unten)' - Tasten."));
    Hilfe(cboAdrRechnung,
          QStringLiteral("Wenn die Rechnungsadresse leer bleibt, wird die Reservierungsadresse auch als "
                         "Rechnungsadresse benutzt. Öffnen und Schließen des Feldes mit den 'Pfeil nach rechts' und"
                         " 'Pfeil nach links' Tasten. Übernehmen der Adresse auch als Reservierungsadresse mit der "
                         "rechten Maustaste."));
    Hilfe(cmdNeuAdress, QStringLiteral("Bietet die Möglichkeit, eine neue Adresse anzulegen."));
    Hilfe(cmdEditAdress, QStringLiteral("Bietet die Möglichkeit, die gewählte Adresse zu ändern."));
    Hilfe(cmdAuswahl, QStringLiteral("Klicken Sie hier, wenn Sie eine vorhandene Adresse auswählen möchten."));
    Hilfe(fldVon, QStringLiteral("Das Datum kann mit Hilfe der Tasten '+' und '-' verändert werden."));
    Hilfe(fldBis, QStringLiteral("Das Datum kann mit Hilfe der Tasten '+' und '-' verändert werden."));
    for (QRadioButton* o : OptZiAuswahl1)
        Hilfe(o, QStringLiteral("Klicken Sie hier und drücken danach die Taste 'F2', um einzustellen, ob das "
                                "Reservierungsformular beim Öffnen alle Zimmer oder nur alle freien Zimmer "
                                "anzeigen soll."));
    Hilfe(lbChecked, QStringLiteral("Verändert den Status, ohne das Anfangsdatum oder Enddatum zu ändern."));
    Hilfe(cmdWarten, QStringLiteral("Verschiebt die Reservierung in eine Warteposition."));
    Hilfe(cmdLoeschen, QStringLiteral("Löscht die Reservierung endgültig."));
    Hilfe(cmdZahlDetails, QStringLiteral("Öffnet die Übersicht über Rechnungen und Zahlungen und ermöglicht die "
                                         "Eingabe von z.B. Anzahlungen."));
    Hilfe(fldAnzahlGaeste, QStringLiteral("Die Anzahl der Gäste wird in den Statistiken ausgewertet."));
    Hilfe(txtAlter, QStringLiteral("Dieses Feld dient Ihrer Information. Es wird nicht ausgewertet."));
    Hilfe(chFruehstueck, QStringLiteral("Wenn hier ein Häkchen gesetzt ist, wird diese Reservierung in der "
                                        "Frühstücksliste berücksichtigt. Unter 'Datei - Einstellungen' können Sie "
                                        "die Vorgabe für neue Reservierungen ändern."));
    Hilfe(chMittag, QStringLiteral("Wenn hier ein Häkchen gesetzt ist, wird diese Reservierung in der "
                                   "Mittagsliste berücksichtigt."));
    Hilfe(chAbend, QStringLiteral("Wenn hier ein Häkchen gesetzt ist, wird diese Reservierung in der "
                                  "Abendessenliste berücksichtigt."));
    Hilfe(fldPreis, QStringLiteral("Wenn Sie hier einen Preis eingeben, wird er als Pauschalpreis gespeichert. "
                                   "Wenn im Feld Einzelpreis ein Eintrag gemacht wird, wird der Gesamtpreis "
                                   "berechnet."));
    Hilfe(chFix, QStringLiteral("Setzen Sie hier ein Häkchen, damit bei einer Änderung des Zimmers oder einer "
                                "Änderung des Zimmerpreises in den Stammdaten die Daten in dieser Rubrik erhalten "
                                "bleiben. Die Fixierung des Preises bezieht sich auch immer auf eventuell "
                                "vorhandene Blockbuchungen"));
    Hilfe(cmdSaisonpreis,
          QStringLiteral("Berechnet den Preis mit Hilfe der hinterlegten Saisonzeiten (Reservierungsübersicht - "
                         "Saisonzeiten) und Saisonpreise (Reservierungsübersicht - Einstellungen - Zimmer).\r"
                         "Die Berechnung wird nur durchgeführt, wenn alle nötigen Angaben vorhanden sind.\r"
                         "Wenn die Schaltfläche grün ist, wird die Saisonpreisberechnung gelöscht und der "
                         "Vorgabewert für das Zimmer wird gesetzt."));

    MenuesAufbauen();
    AdressblockVerbinden();
    StatusVerbinden();
    DokumenteVerbinden();

    m_entwurf.Abbrechen0Left = 6840;
    m_entwurf.Abbrechen0Width = 1215;
    m_entwurf.ZusatzWidth = 4455;
    m_entwurf.Abbrechen1Left = 3120;
    m_entwurf.Abbrechen1Width = 1215;
}

void frmReservierung::MenuesAufbauen()
{
    auto menu = [this](const char* n, const QString& text) {
        QMenu* m = menue->addMenu(text);
        m->setObjectName(QString::fromUtf8(n));
        return m;
    };
    auto eintrag = [this](QMenu* m, const char* n, const QString& text) {
        QAction* a = m->addAction(text);
        a->setObjectName(QString::fromUtf8(n));
        return a;
    };
    mnuDatei = menu("mnuDatei", QStringLiteral("&Datei"));
    mnuEinstellungenZimmer = eintrag(mnuDatei, "mnuEinstellungenZimmer", QStringLiteral("&Zimmerauswahl einstellen"));
    mnuNummerEinstellen = eintrag(mnuDatei, "mnuNummerEinstellen", QStringLiteral("&Nummernvergabe"));
    mnuGroesse = eintrag(mnuDatei, "mnuGroesse", QStringLiteral("&Formulargröße als Vorgabe speichern"));
    mnuDatei->addSeparator();
    mnuEnde = eintrag(mnuDatei, "mnuEnde", QStringLiteral("&Schließen"));
    mnuDrucken = menu("mnuDrucken", QStringLiteral("Dr&ucken"));
    mnuResDrucken = eintrag(mnuDrucken, "mnuResDrucken", QStringLiteral("&Reservierung drucken"));
    mnuRechnung = menu("mnuRechnung", QStringLiteral("&Rechnung"));
    mnuPosten = eintrag(mnuRechnung, "mnuPosten", QStringLiteral("&Rechnungsposten"));
    mnuPosten->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuRechnung->menuAction()->setVisible(false);
    mnuWeitere = menu("mnuWeitere", QStringLiteral("&Weitere Dokumente"));
    for (int i = 0; i < 5; ++i) {
        mnuDok[std::size_t(i)] = mnuWeitere->addAction(QStringLiteral("Dokument %1").arg(i + 1));
        mnuDok[std::size_t(i)]->setObjectName(QStringLiteral("mnuDok_%1").arg(i + 6));
    }
    mnuWeitere->addSeparator();
    mnuPfade = eintrag(mnuWeitere, "mnuPfade", QStringLiteral("&Pfade einrichten"));
    mnuVorhDatei = menu("mnuVorhDatei", QStringLiteral("Vorhandene Date&ien"));
    mnuVorhRechnung = eintrag(mnuVorhDatei, "mnuVorhRechnung", QStringLiteral("vorhandene Rechnung öffnen"));
    mnuVorhBest = eintrag(mnuVorhDatei, "mnuVorhBest", QStringLiteral("vorhandene Bestätigung öffnen"));
    mnuvorhAngebot = eintrag(mnuVorhDatei, "mnuvorhAngebot", QStringLiteral("vorhandener Angebot öffnen"));
    mnuVorhRechnung->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    mnuVorhBest->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuvorhAngebot->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuVorhDatei->menuAction()->setVisible(false);
    // The hidden menus' shortcut keys work while the editor has the focus.
    addActions({mnuPosten, mnuVorhRechnung, mnuVorhBest, mnuvorhAngebot});
    mnuAdressenUeberschrift = menu("mnuAdressenÜberschrift", QStringLiteral("&Adressen"));
    mnuAdressen = eintrag(mnuAdressenUeberschrift, "mnuAdressen", QStringLiteral("&Adressverwaltung"));
    mnuWeiterePersonen = eintrag(mnuAdressenUeberschrift, "mnuWeiterePersonen", QStringLiteral("&Weitere Personen"));
    mnuAdressenUeberschrift->addSeparator();
    mnuRechnungAdr = eintrag(mnuAdressenUeberschrift, "mnuRechnungAdr", QStringLiteral("Übersicht für die &Reservierungsadresse"));
    mnuRechnungsadresse = eintrag(mnuAdressenUeberschrift, "mnuRechnungsadresse", QStringLiteral("Übersicht für die R&echnungsadresse"));
    mnuAdressenUeberschrift->addSeparator();
    mnuAehnlich = eintrag(mnuAdressenUeberschrift, "mnuÄhnlich", QStringLiteral("&Ähnliche Adresse erstellen"));
    mnuStatus = eintrag(mnuAdressenUeberschrift, "mnuStatus", QStringLiteral("&Status Abgerechnet für alte Reservierungen ändern"));
    connect(mnuEnde, &QAction::triggered, this, &frmReservierung::mnuEnde_Click);
}

void frmReservierung::Hilfe(QWidget* w, const QString& text)
{
    w->setProperty(kHilfe, text);
    w->setMouseTracking(true);
    w->installEventFilter(this);
}

namespace {

// Characters the key filters refuse (typed text; control keys pass).
bool Verweigert(QObject* o, const QString& t, const QWidget* kuerzel, const QWidget* nummer, const QWidget* info,
                const QWidget* we, const QWidget* wg, const QString& text)
{
    if (o == nummer)
        return true;
    if (t.isEmpty())
        return false;
    const QChar c = t.at(0);
    if (o == kuerzel) {
        if (c == QLatin1Char(' ') && text.trimmed().isEmpty())
            return true;
        return c.unicode() == 22 || QStringLiteral("':$;@><(){}[]^=*/!\\%~?,\".").contains(c);
    }
    if (o == info)
        return QStringLiteral("\"~;'").contains(c);
    if (o == we)
        return QStringLiteral("'~;").contains(c);
    if (o == wg)
        return QStringLiteral(";~").contains(c);
    return false;
}

} // namespace

bool frmReservierung::eventFilter(QObject* o, QEvent* e)
{
    if (AdressEreignis(o, e))
        return true;
    if (e->type() == QEvent::KeyPress
        && (o == fldKuerzel || o == txtBeNummer_eigen || o == fldInfo || o == txtWE || o == txtWG)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == txtBeNummer_eigen)
            return true;  // the number is given by a double click or the save
        if (o == fldInfo && fldInfo->toPlainText().size() >= 255)
            return true;  // full: no key, Backspace included
        if (o == fldKuerzel && k->matches(QKeySequence::Paste))
            return true;
        const QString text = o == fldKuerzel ? fldKuerzel->text() : QString();
        if (Verweigert(o, k->text(), fldKuerzel, txtBeNummer_eigen, fldInfo, txtWE, txtWG, text))
            return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick && o == txtBeNummer_eigen) {
        txtBeNummer_eigen_DblClick();
        return true;
    }
    if (e->type() == QEvent::FocusIn) {
        if (o == fldKuerzel) {
            KuerzelBilden();
            QTimer::singleShot(0, fldKuerzel, [this] { fldKuerzel->selectAll(); });
        } else if (o == fldInfo) {
            QTimer::singleShot(0, fldInfo, [this] { fldInfo->selectAll(); });
        } else if (o == txtBeNummer_eigen || o == txtResDatum || o == txtWE || o == txtWG) {
            auto* le = static_cast<QLineEdit*>(o);
            QTimer::singleShot(0, le, [le] { le->selectAll(); });
        }
    }
    if (e->type() == QEvent::FocusOut && !m_anzeigeLaeuft && !m_entladen) {
        const auto grund = static_cast<QFocusEvent*>(e)->reason();
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason) {
            bool gut = true;
            if (o == fldInfo)
                gut = fldInfo_Validate();
            else if (o == txtBeNummer_eigen)
                gut = txtBeNummer_eigen_Validate();
            else if (o == txtResDatum)
                gut = txtResDatum_Validate();
            if (!gut)
                QTimer::singleShot(0, static_cast<QWidget*>(o), [w = static_cast<QWidget*>(o)] { w->setFocus(); });
        }
    }
    if (o == flaeche) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            m_ziehStart = m->globalPosition().toPoint() - pos();
        } else if (e->type() == QEvent::MouseMove) {
            // Form_MouseMove: the bare form empties the help line; with the
            // left button alone held the window follows the pointer, so it
            // can be dragged by any free spot.
            auto* m = static_cast<QMouseEvent*>(e);
            sspHilfe->clear();
            if (m->buttons() == Qt::LeftButton) {
                if (!(windowHandle() && windowHandle()->startSystemMove()))
                    move(m->globalPosition().toPoint() - m_ziehStart);
            }
        }
        return false;
    }
    if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
        if (o == cmdBestVorschau)   // its text follows the button's mode
            cmdBestVorschau->setProperty(kHilfe, BestVorschauHilfe());
        if (auto* w = qobject_cast<QWidget*>(o); w && w->property(kHilfe).isValid())
            sspHilfe->setText(w->property(kHilfe).toString());
    }
    return QDialog::eventFilter(o, e);
}

void frmReservierung::Faerben(QWidget* w, qint32 bgr)
{
    FarbeSetzen(w, bgr);
}

qint32 frmReservierung::Farbe(const QWidget* w)
{
    const QVariant v = w->property("BackColor");
    return v.isValid() ? v.toInt() : Schaltflaechenfarbe;
}

bool frmReservierung::IstGross() const
{
    return !cmdGroesser[0]->isEnabled();
}

void frmReservierung::Geaendert()
{
    Aenderung->setText(QStringLiteral("Ja"));
}

// ---------------------------------------------------------------------------
// Loading

void frmReservierung::Form_Load()
{
    if (!Prog().NeueReservierung)
        m_BestehendeWirdGeladen = true;
    FormularLaden();
    m_BestehendeWirdGeladen = false;
}

void frmReservierung::FormularLaden()
{
    Programmzustand& P = Prog();
    try {
        setBusyPointer(true);
        P.ReservierungGeoeffnet = true;
        frPreise->setTitle(QStringLiteral("Preise in ") + P.Waehrungstext);

        // Booking kinds: list position k - 1 is booking kind k.
        cboArt->clear();
        for (const BelegArtEintrag& a : P.BelegArtenListe)
            if (!a.Belegungsart.isEmpty())
                cboArt->addItem(a.Belegungsart, a.BelegungsID);

        {
            // Filling the lists chooses no address (the combo would take
            // the first row and its Change would load it).
            const QSignalBlocker gast(cboGastNeu);
            m_adressen->setzen(AdressenLesen());
            cboGastNeu->setCurrentIndex(-1);
            cboGastNeu->setEditText(QString());
            cboAdrRechnung->setCurrentIndex(-1);
            cboAdrRechnung->setEditText(QString());
            m_laender->setzen(LaenderLesen());
            cboLand->setCurrentIndex(-1);
            cboLand->setEditText(QString());
        }

        cboTarif->addItems(P.TarifListe);
        cboTarif->setEditText(QString());

        // Rooms: the counted rooms only, never the waiting position or
        // entries left over from a larger room list.
        // Filling the list chooses no room: the room's click stays out.
        m_zimmerlisteLaeuft = true;
        fldZimmer->clear();
        for (int k = 0; k < P.AnzahlZimmer && k < int(P.ZimmerListe.size()); ++k) {
            const ZimmerEintrag& z = P.ZimmerListe[std::size_t(k)];
            if (z.NeueNummer.isEmpty())
                break;
            fldZimmer->addItem(z.NeueNummer, z.Zimmernummer);
        }
        fldZimmer->setCurrentIndex(-1);
        fldZimmer->setEditText(QString());
        m_zimmerlisteLaeuft = false;

        const QStringList anreden = AnredenLesen();
        if (!anreden.isEmpty()) {
            txtAnrede->clear();
            txtAnrede->addItems(anreden);
            txtAnrede->setCurrentIndex(-1);
        }

        FormGroesseSetzen(P.ResGroesse == QLatin1String("gross"));
        chStammkunde->setChecked(P.StammkundenAktiv);

        if (!P.NeueReservierung) {
            QList<qint32> ids;
            if (Aufruf.sUeberhang.isEmpty())
                ids << Aufruf.lnIdBelegung;
            else
                ids = ReservierungslisteLesen(Aufruf.sUeberhang);
            m_belegungen = ReservierungenLesen(ids);
            if (m_belegungen.empty()) {
                // Deleted meanwhile: closes before it is shown.
                setBusyPointer(false);
                Form_Unload();
                m_entladen = true;
                return;
            }
            m_position = 0;
            BelegungAnzeigen(m_belegungen.front(), true);
            if (!Aufruf.sUeberhang.isEmpty()) {
                setWindowTitle(QStringLiteral("Warteposition für den ") + germanDate(P.VorgabeBis)
                               + QStringLiteral(" (") + QString::number(m_belegungen.size())
                               + QStringLiteral(" vorläufige Reservierungen)"));
                cmdGroesser_Click(0);
                for (QPushButton* b : {cmdErster, cmdVoriger, cmdNaechster, cmdLetzter})
                    b->show();
            }
            AngebotsBeschriftung();
            if (fldID->text().toInt() != 0 && IstBlockmitglied(fldID->text().toInt())) {
                FarbeSetzen(cmdBlockbuchung, FarbeGruen);
                cmdWarten->setEnabled(false);
            }
            AbgerechnetAnzeigen();
            BezahltAnzeigen();
        } else {
            if (Aufruf.lnIDzimmer != 0) {
                if (Aufruf.lnIDzimmer < 1 || Aufruf.lnIDzimmer > int(P.ZimmerListe.size()))
                    throw std::out_of_range("Index außerhalb des gültigen Bereichs");
                fldZimmer->setEditText(P.ZimmerListe[std::size_t(Aufruf.lnIDzimmer - 1)].NeueNummer);
            } else {
                fldZimmer->setEditText(QString());
            }
            m_DatumsvorgabeLaeuft = true;
            const QDate keins(1900, 1, 1);
            if (P.VorgabeVon.isValid() && P.VorgabeVon != keins) {
                fldVon->setText(Datumstext(P.VorgabeVon));
                fldCheckDatum->setText(fldVon->text());
            } else {
                fldVon->clear();
            }
            if (P.VorgabeBis == P.VorgabeVon)
                P.VorgabeBis = P.VorgabeVon.addDays(1);
            if (P.VorgabeBis.isValid() && P.VorgabeBis != keins)
                fldBis->setText(Datumstext(P.VorgabeBis));
            else
                fldBis->clear();
            OptZiAuswahl1[1]->setChecked(P.ZimmerAusAllen);
            if (Aufruf.IDAdresseVorgabe != 0)
                BoundTextSetzen(*cboGastNeu, QString::number(Aufruf.IDAdresseVorgabe));
            cmdLoeschen->setEnabled(false);
            FarbeSetzen(fldKuerzel, FarbeHellrot);
            chFruehstueck->setChecked(P.Waesche.FruehstueckVorgabe != 0);
            chMittag->setChecked(P.Waesche.MittagVorgabe != 0);
            chAbend->setChecked(P.Waesche.AbendessenVorgabe != 0);
            fldWaesche1->setText(QString::number(P.Waesche.Waesche1Intervall));
            fldWaesche2->setText(QString::number(P.Waesche.Waesche2Intervall));
            if (!fldZimmer->currentText().isEmpty()) {
                const qint32 z = ZimmernummerVonNeueNummer(fldZimmer->currentText());
                if (z > 0 && std::size_t(z) < P.ZimmerVorgaben.size()) {
                    const ZimmerVorgabe& v = P.ZimmerVorgaben[std::size_t(z)];
                    fldAnzahlGaeste->setText(QString::number(v.AnzahlGaesteDefault));
                    cboTarif->setEditText(Betrag(v.PreisDefault));
                    subSetPreis();
                }
            }
            cboArt->setCurrentIndex(P.AktuelleBelegungsart - 1 < cboArt->count() ? P.AktuelleBelegungsart - 1 : -1);
            if (cboArt->currentText() == QLatin1String("Angebot"))
                AngebotsBeschriftung();
            txtResDatum->setText(Heute().toString(QStringLiteral("dd.MM.yy")));
            txtResDatum->setProperty("Datum", Heute());
            m_DatumsvorgabeLaeuft = false;
        }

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
        if (fldID->text().isEmpty())
            fldID->setText(QStringLiteral("0"));
        if (BetragLesen(fldPreis->text()).value_or(0) != 0)
            FarbeSetzen(cmdSaisonpreis, SaisonpreisRechnen() ? FarbeGruen : Schaltflaechenfarbe);
        if (fldAnzahlGaeste->text().trimmed().isEmpty())
            fldAnzahlGaeste->setText(QStringLiteral("0"));
        else if (const auto g = ZahlLesen(fldAnzahlGaeste->text(), Anzahlfeld16(QStringLiteral("Gästezahl"))))
            fldAnzahlGaeste->setText(QString::number(qint64(*g)));
        if (!fldZimmer->currentText().isEmpty() && !fldVon->text().isEmpty() && !fldBis->text().isEmpty())
            cboGastNeu->setFocus();
        setBusyPointer(false);
        Aenderung->setText(QStringLiteral("Nein"));
        AdressAenderung->setText(QStringLiteral("Nein"));
    } catch (const std::exception& e) {
        setBusyPointer(false);
        FehlerMelden(e);
    }
}

// ---------------------------------------------------------------------------
// Showing a reservation

void frmReservierung::BelegungAnzeigen(const Reservierung& b, bool BeimOeffnen, bool mitSchluss)
{
    const Programmzustand& P = Prog();
    int schritt = 1;
    m_anzeigeLaeuft = true;
    try {
        fldID->setText(QString::number(b.ID));
        schritt = 2;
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
        Speicheraktiv(false);
        throw;
    }
    m_anzeigeLaeuft = false;
    // The warning follows the stay now shown (the field handlers stay out
    // while the display fills the fields).
    try {
        UeberschneidungAnzeigen(b.ID);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    if (mitSchluss)
        AnzeigeSchliessen();
}

void frmReservierung::AnzeigeSchliessen()
{
    FarbeSetzen(fldKuerzel, FarbeGruen);
    Aenderung->setText(QStringLiteral("Nein"));
    AdressAenderung->setText(QStringLiteral("Nein"));
}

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
    if (cboArt->currentText() == QLatin1String("Angebot") || fldZimmer->currentText().isEmpty()) {
        cmdBestVorschau->setText(QStringLiteral("Angebot (ein&f.)"));
        cmdRechnung->setText(QStringLiteral("&Angebot"));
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
    AbgerechnetAnzeigen();
    BezahltAnzeigen();
}

// Shows the row 'ziel'. Errors of Next and Previous that only mean "this
// row cannot be shown" pass without a message (stillAmEnde).
void frmReservierung::Bewegen(int ziel, bool stillAmEnde)
{
    try {
        if (m_belegungen.empty())
            throw Anzeigefehler(kKeinDatensatz, QStringLiteral("Kein aktueller Datensatz."));
        m_position = ziel;
        BelegungAnzeigen(m_belegungen[std::size_t(ziel)], false, true);
        ZustaendeAnzeigen();
    } catch (const Anzeigefehler& e) {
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
    const QRect z = frZusatz->property(kEntwurf).toRect();
    Platz(frZusatz, g.ZusatzLeft, z.top(), z.width(), z.height());
    frZusatz->setEnabled(g.ZusatzEnabled);
    const int breite = lbWarnung->property(kEntwurf).isValid() ? lbWarnung->property(kEntwurf).toRect().width() : 420;
    Platz(lbWarnung, g.WarnungLeft, g.WarnungTop, breite, g.WarnungHeight);
    lbWarnungSchrift->setGeometry(0, 0, lbWarnung->width(), lbWarnung->height());
    lbWarnungSchrift->setText(g.WarnungText);
    const QRect h = sspHilfe->property(kEntwurf).toRect();
    Platz(sspHilfe, h.left(), h.top(), g.HilfeBreite, h.height());
    setProperty("Breite", g.Breite);
    const int menuehoehe = menue->sizeHint().height();
    const int hoehe = twipsToPixelsY(Fensterhoehe);
    menue->setGeometry(0, 0, twipsToPixelsX(g.Breite), menuehoehe);
    flaeche->setGeometry(0, menuehoehe, twipsToPixelsX(g.Breite), hoehe - menuehoehe);
    setFixedSize(twipsToPixelsX(g.Breite), hoehe);

    cmdAbbrechen[0]->setVisible(!gross);
    cmdAbbrechen[gross ? 0 : 1]->setDefault(false);
    for (QPushButton* b : cmdGroesser)
        b->setEnabled(!gross);
    for (QWidget* w : flaeche->findChildren<QWidget*>())
        if (w->property(kTag).toString() == QLatin1String("gross"))
            w->setEnabled(gross);
    if (Farbe(cmdBlockbuchung) == FarbeGruen)
        cmdWarten->setEnabled(false);
    else if (gross)
        cmdWarten->setEnabled(true);
}

void frmReservierung::Speicheraktiv(bool JaOderNein)
{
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
        bool ok = false;
        const qint32 id = fldID->text().trimmed().toInt(&ok);
        if (!ok)
            throw std::invalid_argument("Typen unverträglich");
        if (Rechnung().NochNichtBezEinzReservierung(id)) {
            cmdBezahlt->setText(QStringLiteral("Nicht Bezahlt"));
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

// ---------------------------------------------------------------------------
// The address block: guest and billing combo, the address fields, the
// country combo and the regular-customer box. The reads and writes live in
// addresses/Adressblock.h; here are the widgets' reactions.

namespace {

const QString kJa = QStringLiteral("Ja");
const QString kNein = QStringLiteral("Nein");
const char* const kGesperrt = "Adressblock gesperrt";

constexpr int kF2 = 113;
constexpr int kEnter = 13;
constexpr int kRuecktaste = 8;

// The key code a KeyPress handler sees (the character typed), 0 for keys
// that type nothing.
int Tastencode(const QKeyEvent* k)
{
    if (k->key() == Qt::Key_Backspace)
        return kRuecktaste;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
        return kEnter;
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    const QString t = k->text();
    if (t.size() != 1 || t.at(0).unicode() < 32 || t.at(0).unicode() == 127)
        return 0;
    return t.at(0).unicode();
}

// The key code of a KeyDown/KeyUp handler (F2 113, Enter 13, arrows 37/39).
int Tastennummer(const QKeyEvent* k)
{
    switch (k->key()) {
    case Qt::Key_F2: return kF2;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kEnter;
    case Qt::Key_Left: return 37;
    case Qt::Key_Right: return 39;
    default: return k->key();
    }
}

bool Trennzeichen(int code) { return code == 39 || code == 126 || code == 59; }

qint32 Zahl(const QString& text) { return qint32(qBound(-2147483648.0, Val(text), 2147483647.0)); }

} // namespace

void frmReservierung::AdressblockVerbinden()
{
    disconnect(fldPLZ, &QLineEdit::textChanged, this, &frmReservierung::Geaendert);
    for (QComboBox* c : {cboGastNeu, cboAdrRechnung, cboLand, txtAnrede, fldStadt}) {
        c->setCompleter(nullptr);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
    }
    for (QLineEdit* e : {txtVorname, fldFirma, fldStrasse, fldPLZ, fldTelefon, fldFax, fldEmail, txtBemerkAdr}) {
        e->setMaxLength(255);
        e->setMouseTracking(true);
        e->installEventFilter(this);
    }
    for (QComboBox* c : {cboGastNeu, txtAnrede, fldStadt, cboLand})
        c->lineEdit()->setMaxLength(255);
    chStammkunde->installEventFilter(this);
    chStammkunde->setMouseTracking(true);
    for (QWidget* w : std::initializer_list<QWidget*>{txtVorname, fldFirma, fldStrasse, fldPLZ, fldTelefon, fldFax,
                                                      fldEmail, txtBemerkAdr, chStammkunde})
        m_adressObjekte.insert(w);
    for (QComboBox* c : {cboGastNeu, cboAdrRechnung, cboLand, txtAnrede, fldStadt}) {
        m_adressObjekte.insert(c);
        m_adressObjekte.insert(c->lineEdit());
    }

    connect(cboGastNeu, &QComboBox::editTextChanged, this, &frmReservierung::cboGastNeu_Change);
    connect(cboGastNeu, &QComboBox::currentIndexChanged, this, &frmReservierung::cboGastNeu_Change);
    connect(cboGastNeu, &QComboBox::activated, this, &frmReservierung::cboGastNeu_Click);
    connect(fldPLZ, &QLineEdit::textEdited, this, &frmReservierung::fldPLZ_Change);
    connect(fldStadt, &QComboBox::activated, this, &frmReservierung::fldStadt_Click);
    for (QComboBox* c : {txtAnrede, fldStadt})
        connect(c->lineEdit(), &QLineEdit::textEdited, this, [this] { AdressAenderung->setText(kJa); });
    connect(cboLand, &QComboBox::activated, this, [this] { AdressAenderung->setText(kJa); });
    connect(chStammkunde, &QCheckBox::clicked, this, [this] { AdressAenderung->setText(kJa); });
    connect(cmdNeuAdress, &QPushButton::clicked, this, &frmReservierung::cmdNeuAdress_Click);
    connect(cmdEditAdress, &QPushButton::clicked, this, &frmReservierung::cmdEditAdress_Click);
    connect(cmdAuswahl, &QPushButton::clicked, this, &frmReservierung::cmdAuswahl_Click);
    connect(cmdAdresseSpeichern, &QPushButton::clicked, this, &frmReservierung::cmdAdresseSpeichern_Click);

    Hilfe(cmdAdresseSpeichern, QStringLiteral("Speichert nur die Änderungen der Adresse und exportiert die Daten in "
                                              "die Datei ")
                                   + ImProgrammordner(QStringLiteral("adresse.doc")) + u'.');
    Hilfe(chStammkunde, QStringLiteral("Sie können mit der Taste 'F2' den Vorgabewert für das Kästchen 'Stammkunde' "
                                       "einstellen. Mit Hilfe der Einstellung können in der Übersicht Daten gefiltert "
                                       "werden."));
    m_uebergabe = std::make_unique<Adressuebergabe>(this, [this](qint32 N) { AdresseUebernehmen(N); });
    connect(mnuAdressen, &QAction::triggered, this, &frmReservierung::mnuAdressen_Click);
    connect(mnuWeiterePersonen, &QAction::triggered, this, &frmReservierung::mnuWeiterePersonen_Click);
    connect(mnuAehnlich, &QAction::triggered, this, &frmReservierung::mnuAehnlich_Click);
    AdressfelderSperren();
}

bool frmReservierung::AdressfeldGesperrt(const QWidget* w) const
{
    return w->property(kGesperrt).toBool();
}

// Runs a Validate handler when the focus leaves a control for another one of
// this window; a refusal puts the focus back.
void frmReservierung::Validieren(QWidget* w, const std::function<bool()>& pruefung)
{
    m_pruefungLaeuft = true;
    bool gueltig = true;
    try {
        gueltig = pruefung();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    m_pruefungLaeuft = false;
    if (!gueltig)
        QTimer::singleShot(0, w, [w] { w->setFocus(Qt::OtherFocusReason); });
}

bool frmReservierung::AdressEreignis(QObject* o, QEvent* e)
{
    if (!m_adressObjekte.contains(o))
        return false;
    // Events of a combo's line edit count as the combo's.
    QObject* ziel = o;
    for (QComboBox* c : {cboGastNeu, cboAdrRechnung, cboLand, txtAnrede, fldStadt})
        if (o == c->lineEdit())
            ziel = c;
    auto* w = qobject_cast<QWidget*>(ziel);
    const QList<QWidget*> textfelder = {txtVorname, fldFirma, fldStrasse, fldPLZ,
                                        fldTelefon, fldFax,   fldEmail,  txtBemerkAdr};
    const QList<QWidget*> felder = textfelder + QList<QWidget*>{txtAnrede, fldStadt, cboLand};
    if (!w || !(felder.contains(w) || w == cboGastNeu || w == cboAdrRechnung || w == chStammkunde))
        return false;

    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o != ziel && o != w)
            return false;
        // A locked field takes no key but Tab.
        if (felder.contains(w) && AdressfeldGesperrt(w) && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab)
            return true;
        if (w == chStammkunde) {
            if (k->key() == Qt::Key_F2) {
                chStammkunde_KeyDown(kF2);
                return true;
            }
            return false;
        }
        if (w == cboAdrRechnung) {
            const int n = Tastennummer(k);
            if (n == 37 || n == 39) {
                // The arrows open and close the list.
                if (cboAdrRechnung->view()->isVisible())
                    cboAdrRechnung->hidePopup();
                else
                    cboAdrRechnung->showPopup();
                return true;
            }
            return false;
        }
        if (w == cboLand && (Tastennummer(k) == kEnter || Tastennummer(k) == kF2)) {
            cboLand_KeyDown(Tastennummer(k));
            return true;
        }
        int code = Tastencode(k);
        if (w == cboGastNeu) {
            if (code == 0)
                return false;
            cboGastNeu_KeyPress(code);
            return code == 0;
        }
        if (code == 0)
            return false;
        if (Trennzeichen(code))
            return true;
        if (w == txtBemerkAdr && (code == 34 || txtBemerkAdr->text().size() >= 255))
            return true;
        return false;
    }
    case QEvent::KeyRelease:
        if (w == cboGastNeu && o == ziel && !static_cast<QKeyEvent*>(e)->isAutoRepeat())
            cboGastNeu_KeyUp(Tastennummer(static_cast<QKeyEvent*>(e)));
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (felder.contains(w) && AdressfeldGesperrt(w))
            return true;   // a locked combo does not open its list
        // A double click into a combo's text reaches the combo a second
        // time when the text box passes it on: it counts once.
        if (auto* c = qobject_cast<QComboBox*>(w); e->type() == QEvent::MouseButtonDblClick
            && !(c && o == c && c->lineEdit()
                 && c->lineEdit()->geometry().contains(static_cast<QMouseEvent*>(e)->position().toPoint()))) {
            if (w == cboGastNeu)
                cboGastNeu_DblClick();
            else if (w == cboAdrRechnung)
                cboAdrRechnung_DblClick();
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (w == chStammkunde && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
            chStammkunde_KeyDown(kF2);
        return false;
    case QEvent::Enter:
    case QEvent::MouseMove:
        if (textfelder.contains(w)) {
            if (Farbe(w) != kWeissBgr)
                sspHilfe->setText(QStringLiteral("Zum Ändern der Adresse klicken Sie zuerst auf die Schaltfläche "
                                                 "'Adresse ändern'."));
            else if (w == fldPLZ)
                sspHilfe->setText(QStringLiteral(
                    "Beim Verlassen des Feldes wird das Feld Ort mit allen Orten gefüllt, die für die eingegebene "
                    "Postleitzahl gefunden wurden. Wenn die Postleitzahl nicht vollständig war, wird sie durch die "
                    "Auswahl eines Ortes ergänzt. Für eine neue Suche löschen Sie den Inhalt des Feldes Ort oder "
                    "Postleitzahl."));
            else
                sspHilfe->clear();
        }
        return false;
    case QEvent::FocusIn: {
        if (o != ziel && o != w)
            return false;
        const auto grund = static_cast<QFocusEvent*>(e)->reason();
        if (grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason)
            return false;
        if (w == cboGastNeu) {
            try {
                cboGastNeu_GotFocus();
            } catch (const std::exception& x) {
                FehlerMelden(x);
            }
        }
        QLineEdit* le = qobject_cast<QLineEdit*>(w);
        if (auto* c = qobject_cast<QComboBox*>(w))
            le = c->lineEdit();
        if (le && felder.contains(w))
            QTimer::singleShot(0, le, [le] { le->setSelection(le->cursorPosition(), le->text().size()); });
        return false;
    }
    case QEvent::FocusOut: {
        if (o != ziel && o != w)
            return false;
        const auto grund = static_cast<QFocusEvent*>(e)->reason();
        if (m_pruefungLaeuft || grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason)
            return false;
        if (w == cboGastNeu) {
            Validieren(w, [this] {
                bool cancel = false;
                cboGastNeu_Validate(cancel);
                return !cancel;
            });
            cboGastNeu_LostFocus();
        } else if (w == cboAdrRechnung) {
            Validieren(w, [this] {
                bool cancel = false;
                cboAdrRechnung_Validate(cancel);
                return !cancel;
            });
        } else if (w == cboLand) {
            Validieren(w, [this] {
                bool cancel = false;
                cboLand_Validate(cancel);
                return !cancel;
            });
        } else if (w == fldPLZ) {
            fldPLZ_Validate();
        } else if (felder.contains(w)) {
            // An unpaired double quote gets its partner.
            QLineEdit* le = qobject_cast<QLineEdit*>(w);
            if (auto* c = qobject_cast<QComboBox*>(w))
                le = c->lineEdit();
            if (le && clsDoppAnf().DoppZeichen(le->text()))
                le->setText(le->text() + u'"');
        }
        return false;
    }
    default:
        return false;
    }
}

// The lock: a locked block is light yellow, read-only and out of the tab
// order; the guest combo is disabled only for a settled reservation.
void frmReservierung::AdressfelderSperren()
{
    AdressfelderSchalten(true);
    if (Farbe(cmdAbgerechnet) == FarbeGruen)
        cboGastNeu->setEnabled(false);
}

void frmReservierung::AdressfelderFreigeben()
{
    AdressfelderSchalten(false);
    cboGastNeu->setEnabled(true);
}

void frmReservierung::AdressfelderSchalten(bool gesperrt)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtAnrede, txtVorname, fldFirma, fldStrasse, fldPLZ, fldStadt,
                                                      fldTelefon, fldFax, fldEmail, cboLand, txtBemerkAdr}) {
        FarbeSetzen(w, gesperrt ? kHellgelbBgr : kWeissBgr);
        w->setProperty(kGesperrt, gesperrt);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setReadOnly(gesperrt);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->lineEdit()->setReadOnly(gesperrt);
        w->setFocusPolicy(gesperrt ? Qt::NoFocus : Qt::StrongFocus);
    }
    chStammkunde->setEnabled(!gesperrt);
    chStammkunde->setFocusPolicy(gesperrt ? Qt::NoFocus : Qt::StrongFocus);
    txtAnrede->lineEdit()->deselect();
    fldStadt->lineEdit()->deselect();
}

// Chooses the address row of this ID in the guest combo, or, for ID 0,
// no row with the given text.
void frmReservierung::GastTextSetzen(qint32 AdressID, const QString& Text)
{
    const int zeile = AdressID != 0 ? m_adressen->zeileVon(AdressID) : -1;
    cboGastNeu->setCurrentIndex(zeile);
    if (zeile < 0)
        cboGastNeu->setEditText(Text);
}

// The country combo shows this name: its row when the list has it.
void frmReservierung::LandTextSetzen(const QString& Land)
{
    const int zeile = cboLand->findText(Land, Qt::MatchFixedString);
    cboLand->setCurrentIndex(zeile);
    if (zeile < 0)
        cboLand->setEditText(Land);
}

void frmReservierung::AdressfelderLeeren()
{
    for (QLineEdit* e : {txtVorname, fldPLZ, fldFirma, fldEmail, txtBemerkAdr, fldStrasse, fldTelefon, fldFax})
        e->clear();
    fldStadt->clear();
    fldStadt->setEditText(QString());
    txtAnrede->setCurrentIndex(-1);
    txtAnrede->setEditText(QString());
    LandTextSetzen(QStringLiteral("Deutschland"));
    m_geladeneAdresse = 0;
}

void frmReservierung::AdresseLaden(qint32 AdressID)
{
    const qint32 id = AdressID != 0 ? AdressID : Zahl(BoundText(*cboGastNeu));
    const std::optional<Adressfelder> a = AdresseLesen(id);
    if (!a)
        return;
    chStammkunde->setChecked(a->Stammkunde);
    txtVorname->setText(a->Vorname);
    fldStrasse->setText(a->Strasse);
    fldPLZ->setText(a->PLZ);
    txtAnrede->setCurrentIndex(-1);
    txtAnrede->setEditText(a->Anrede);
    fldFirma->setText(a->Firma);
    if (!a->IDLand.isEmpty() && m_laender->zeileVon(a->IDLand.toInt()) >= 0) {
        BoundTextSetzen(*cboLand, a->IDLand);
    } else {
        cboLand->setCurrentIndex(-1);
        cboLand->setEditText(a->Land);
    }
    txtBemerkAdr->setText(a->Bemerkung);
    fldEmail->setText(a->Email);
    fldStadt->setEditText(a->Ort);
    fldTelefon->setText(a->Telefon);
    fldFax->setText(a->Fax);
    m_geladeneAdresse = id;
}

void frmReservierung::cboGastNeu_Change()
{
    try {
        if (m_SucheLaeuft)
            return;
        if (!m_AdresseAendern)
            txtIDadresse->setText(BoundText(*cboGastNeu));
        if (m_NeueAdresse)
            return;
        if (!m_AdresseAendern)
            AdresseLaden(0);
        else
            AdressAenderung->setText(kJa);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::cboGastNeu_Click()
{
    try {
        GastUebernehmen();
        Aenderung->setText(kJa);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::GastUebernehmen()
{
    const QString alt = txtIDadresse->text();
    const QString gebunden = BoundText(*cboGastNeu);
    if (!m_AdresseAendern)
        txtIDadresse->setText(gebunden);
    if (Zahl(gebunden) == 0)
        return;
    DoEvents();
    if (cboGastNeu->currentText() == QLatin1String(",")) {
        cboGastNeu->setEditText(QString());
        return;
    }
    if (!m_NeueAdresse)
        AdresseLaden(0);
    if (txtIDadresse->text() != alt) {
        Aenderung->setText(kJa);
    } else if (m_AdressprogrammGestartet) {
        DoEvents();
        AdresslisteAktualisieren(txtIDadresse->text(), BoundText(*cboAdrRechnung));
        DoEvents();
        AdressAenderung->setText(kNein);
        m_AdressprogrammGestartet = false;
    }
}

void frmReservierung::AdresslisteAktualisieren(const QString& GastID, const QString& RechnungID)
{
    const QString aenderung = Aenderung->text();
    m_AdressprogrammGestartet = false;
    m_adressen->setzen(AdressenLesen());
    DoEvents();
    BoundTextSetzen(*cboGastNeu, GastID);
    BoundTextSetzen(*cboAdrRechnung, RechnungID);
    Aenderung->setText(aenderung);
}

void frmReservierung::cboGastNeu_GotFocus()
{
    if (m_AdresseAendern) {
        if (AdressAenderung->text() == kJa
            && MsgBox(QStringLiteral("Änderungen der Adresse speichern?"), MsgButtons::YesNo, Prog().Programmtitel)
                   == MsgResult::Yes)
            cmdAdresseSpeichern_Click();
        AdressAenderung->setText(kNein);
    }
}

void frmReservierung::cboGastNeu_LostFocus()
{
    try {
        if (!m_AdresseAendern) {
            txtIDadresse->setText(BoundText(*cboGastNeu));
            // A name completed by the type-ahead chose its address without
            // loading it: load it now, so the block never shows one address
            // under another's ID.
            const qint32 id = Zahl(txtIDadresse->text());
            if (!m_NeueAdresse && id != 0 && id != m_geladeneAdresse)
                AdresseLaden(id);
        }
        KuerzelBilden();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::cboGastNeu_Validate(bool&)
{
    if (clsDoppAnf().DoppZeichen(cboGastNeu->currentText()))
        cboGastNeu->setEditText(cboGastNeu->currentText() + u'"');
}

void frmReservierung::cboGastNeu_KeyPress(int& KeyAscii)
{
    QLineEdit* le = cboGastNeu->lineEdit();
    if (Trennzeichen(KeyAscii)) {
        KeyAscii = 0;
        return;
    }
    const QString text = cboGastNeu->currentText();
    if (text.size() < 2)
        return;
    if (KeyAscii == kEnter) {
        KeyAscii = 0;
        return;
    }
    if (text.isEmpty() && KeyAscii == kRuecktaste)
        return;
    if (m_AdresseAendern || m_NeueAdresse)
        return;

    const int P = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    QString S;
    bool rueckZumLeeren = false;
    if (P == 0) {
        S = KeyAscii == kRuecktaste ? QString() : QString(QChar(KeyAscii));
        rueckZumLeeren = KeyAscii == kRuecktaste;
    } else if (KeyAscii != kRuecktaste) {
        S = text.left(P) + QChar(KeyAscii);
    } else if (P > 1) {
        S = text.left(P - 1);
    } else {
        rueckZumLeeren = true;   // Backspace after the first character
    }
    const int N = rueckZumLeeren ? 0 : int(S.size());
    KeyAscii = 0;   // the text is written here
    if (m_SucheLaeuft)
        return;

    const Namenstreffer t = rueckZumLeeren ? Namenstreffer{} : NachnameSuchen(S);
    if (t.ID != 0) {
        m_SucheLaeuft = true;
        m_GefundenerNachname = t.Nachname;
        GastTextSetzen(t.ID, t.Nachname);
        le->setSelection(N, int(m_GefundenerNachname.size()) - N);
        m_SucheLaeuft = false;
        return;
    }

    // Nothing starts so: the block is emptied for a new address.
    m_SucheLaeuft = true;
    AdressfelderLeeren();
    GastTextSetzen(0, S);
    le->selectAll();
    chStammkunde->setChecked(StammkundenVorgabe());
    txtIDadresse->setText(QStringLiteral("0"));
    m_SucheLaeuft = false;
    if (N != 0) {
        QApplication::beep();
        if (MsgBox(QStringLiteral("Neue Adresse anlegen?"), MsgButtons::OKCancel, Prog().Programmtitel)
            == MsgResult::OK) {
            cmdNeuAdress_Click();
            cboGastNeu->setEditText(S);
            le->setCursorPosition(int(S.size()));
        } else {
            le->setSelection(N - 1, 1);
        }
    }
}

void frmReservierung::cboGastNeu_KeyUp(int KeyCode)
{
    try {
        if (!m_AdresseAendern)
            txtIDadresse->setText(BoundText(*cboGastNeu));
        const qint32 id = Zahl(BoundText(*cboGastNeu));
        if (KeyCode == kF2 && id != 0)
            AdresseLoeschen(id);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::AdresseLoeschen(qint32 AdressID)
{
    const QString titel = Prog().Programmtitel;
    UnbenutzteAdressenMarkieren();
    if (MsgBox(QStringLiteral("Soll die ausgewählte Adresse gelöscht werden?"), MsgButtons::OKCancel, titel)
        != MsgResult::OK)
        return;
    if (!AdresseInGebrauch(AdressID)) {
        MsgBox(QStringLiteral("Die ausgewählte Adresse wird noch  benutzt und kann deswegen nicht gelöscht werden."),
               MsgButtons::OK, titel);
        return;
    }
    AdresseEntfernen(AdressID);
    m_adressen->setzen(AdressenLesen());
    m_AdresseAendern = false;
    BoundTextSetzen(*cboGastNeu, QString());
    BoundTextSetzen(*cboAdrRechnung, QString());
    AdressfelderLeeren();
}

void frmReservierung::cboGastNeu_DblClick()
{
    try {
        if (m_AdresseAendern && AdressAenderung->text() == kJa
            && MsgBox(QStringLiteral("Änderungen der Adresse speichern?"), MsgButtons::YesNo, Prog().Programmtitel)
                   == MsgResult::Yes)
            cmdAdresseSpeichern_Click();
        DoEvents();
        const QString id = BoundText(*cboGastNeu);
        AdressverwaltungOeffnen(Zahl(id) >= 1 ? id : QStringLiteral("0"));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::cboAdrRechnung_Validate(bool& Cancel)
{
    const QString text = cboAdrRechnung->currentText();
    if (text.isEmpty())
        return;
    clsADresse adresse;
    const QString gebunden = BoundText(*cboAdrRechnung);
    bool zahl = false;
    const qint32 id = gebunden.toInt(&zahl);
    if (zahl && adresse.AdrSuchenID(id))
        return;
    const qint32 gefunden = adresse.AdrSuchen(text.section(u',', 0, 0));
    if (gefunden != 0) {
        BoundTextSetzen(*cboAdrRechnung, QString::number(gefunden));
        return;
    }
    MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgButtons::OK, Prog().Programmtitel);
    Cancel = true;
}

void frmReservierung::cboAdrRechnung_DblClick()
{
    try {
        bool cancel = false;
        cboAdrRechnung_Validate(cancel);
        const QString id = BoundText(*cboAdrRechnung);
        AdressverwaltungOeffnen(Zahl(id) >= 1 ? id : QStringLiteral("0"));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::mnuWeiterePersonen_Click()
{
    try {
        if (fldID->text().toInt() == 0) {
            if (MsgBox(QStringLiteral("Die Änderungen müssen zunächst gespeichert werden. Jetzt speichern?"),
                       MsgButtons::YesNo, Prog().Programmtitel)
                != MsgResult::Yes)
                return;
            if (!ReservierungSpeichern() || fldID->text().toInt() == 0)
                return;
        }
        frmWeitere::Eingaben e;
        e.IDBelegung = fldID->text().toInt();
        e.Zimmer = fldZimmer->currentText();
        e.AnzahlGaeste = fldAnzahlGaeste->text();
        e.Gast.Anrede = txtAnrede->currentText();
        e.Gast.Name = cboGastNeu->currentText();
        e.Gast.Vorname = txtVorname->text();
        e.Gast.Strasse = fldStrasse->text();
        e.Gast.PLZ = fldPLZ->text();
        e.Gast.Ort = fldStadt->currentText();
        e.Gast.Land = cboLand->currentText();
        e.Gast.ID_Adresse = txtIDadresse->text().trimmed().toInt() > 0 ? txtIDadresse->text().trimmed() : QString();
        // New addresses appear in both combos; the billing address is kept.
        e.AdresslisteAktualisieren = [this] {
            const qint32 rechnung = BoundText(*cboAdrRechnung).toInt();
            AdresslisteAktualisieren(BoundText(*cboGastNeu), rechnung != 0 ? QString::number(rechnung) : QString());
        };
        frmWeitere::Zeigen(std::move(e), this);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// A new address starting from the one shown: every field is kept, the
// guest combo no longer stands for a stored address, so saving the block
// stores a second address.
void frmReservierung::mnuAehnlich_Click()
{
    try {
        const QString name = cboGastNeu->currentText();
        m_NeueAdresse = true;
        m_AdresseAendern = false;
        AdressfelderFreigeben();
        BoundTextSetzen(*cboGastNeu, QStringLiteral("-1"));
        cboGastNeu->setEditText(name);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// "&Adressverwaltung": the program for the shown guest, or for none.
void frmReservierung::mnuAdressen_Click()
{
    const QString id = BoundText(*cboGastNeu);
    AdressverwaltungOeffnen(Zahl(id) >= 1 ? id : QString());
}

void frmReservierung::AdressverwaltungOeffnen(const QString& IDText)
{
    if (m_uebergabe->starten(IDText))
        m_AdressprogrammGestartet = true;
}

void frmReservierung::AdresseUebernehmen(qint32 N)
{
    const bool gesperrt = !cmdReservieren->isEnabled();
    const QWidget* aktiv = focusWidget();
    QComboBox* ziel = nullptr;
    for (QComboBox* c : {cboGastNeu, cboAdrRechnung})
        if (aktiv && (aktiv == c || aktiv == c->lineEdit()))
            ziel = c;
    const qint32 C = ziel ? qMax(0, Zahl(BoundText(*ziel))) : 0;
    switch (UebernahmeBestimmen(ziel != nullptr, N, C, gesperrt)) {
    case Uebernahme::Nichts:
        return;
    case Uebernahme::Behalten:
        // The shown address again, or a reservation that may not change:
        // only re-read what the program may have changed.
        GastUebernehmen();
        m_NeueAdresse = false;
        m_AdresseAendern = false;
        AdressfelderSperren();
        return;
    case Uebernahme::Fragen:
        break;
    }
    const bool ja = MsgBox(QStringLiteral("Adresse übernehmen?"), MsgButtons::YesNo | MsgIcon::Question,
                           QStringLiteral("Adresse übernehmen"))
        == MsgResult::Yes;
    // The list again, so that an address made in the program is there.
    const QString gast = BoundText(*cboGastNeu);
    const QString rechnung = BoundText(*cboAdrRechnung);
    m_adressen->setzen(AdressenLesen());
    BoundTextSetzen(*cboGastNeu, gast);
    BoundTextSetzen(*cboAdrRechnung, rechnung);
    if (!ja) {
        BoundTextSetzen(*ziel, C != 0 ? QString::number(C) : QString());
        return;
    }
    BoundTextSetzen(*ziel, QString::number(N));
    if (ziel == cboGastNeu)
        GastUebernehmen();
    Aenderung->setText(kJa);
}

void frmReservierung::cmdNeuAdress_Click()
{
    try {
        AdressfelderLeeren();
        cboGastNeu->setCurrentIndex(-1);
        cboGastNeu->setEditText(QString());
        m_NeueAdresse = true;
        m_AdresseAendern = false;
        AdressfelderFreigeben();
        chStammkunde->setChecked(StammkundenVorgabe());
        cboGastNeu->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::cmdEditAdress_Click()
{
    try {
        if (m_AdressprogrammGestartet) {
            AdresseLaden(0);
            m_AdressprogrammGestartet = false;
            AdressAenderung->setText(kNein);
        }
        AdressfelderFreigeben();
        const QString gebunden = BoundText(*cboGastNeu);
        if (Zahl(gebunden) != 0) {
            txtIDadresse->setText(gebunden);
            // The fields are those of the address being edited.
            if (m_geladeneAdresse != Zahl(gebunden))
                AdresseLaden(Zahl(gebunden));
            m_AdresseAendern = true;
        } else {
            MsgBox(QStringLiteral("Es ist keine Adresse zum Ändern ausgewählt."), MsgButtons::OK);
        }
        m_NeueAdresse = false;
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::cmdAuswahl_Click()
{
    try {
        m_NeueAdresse = false;
        m_AdresseAendern = false;
        AdressfelderSperren();
        cboGastNeu->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::cmdAdresseSpeichern_Click()
{
    try {
        AdressSpeichern();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

bool frmReservierung::AdressSpeichern()
{
    const QString titel = QStringLiteral("Adresse speichern");
    if (cboGastNeu->currentText().trimmed().size() < 3) {
        MsgBox(QStringLiteral("Bitte den Namen des Gastes eingeben. Der Name muss mindestens drei Zeichen lang sein."),
               MsgButtons::OK, titel);
        return false;
    }
    if (cboLand->currentText().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Bitte das Herkunftsland  des Gastes eingeben"), MsgButtons::OK, titel);
        return false;
    }
    qint32 id = Zahl(txtIDadresse->text());
    qint32 ziel = 0;   // 0: a new row
    if (m_NeueAdresse) {
        ziel = 0;
    } else if (m_AdresseAendern) {
        ziel = id;
    } else {
        // Showing: the chosen address is written with its own fields. A
        // name completed by the type-ahead has chosen an address whose
        // fields are not loaded yet: load them before anything is written.
        const qint32 gebunden = Zahl(BoundText(*cboGastNeu));
        if (gebunden != 0 && gebunden != id) {
            id = gebunden;
            txtIDadresse->setText(QString::number(id));
        }
        if (id != 0 && id != m_geladeneAdresse) {
            AdresseLaden(id);
            if (m_geladeneAdresse != id)
                throw db::DbError(db::ErrorKind::Other, QStringLiteral("Kein aktueller Datensatz."), 0, 3021);
        }
        if (id == 0
            && MsgBox(QStringLiteral("Möchten Sie eine neue Adresse mit diesen Daten anlegen?"),
                      MsgButtons::OKCancel | MsgIcon::Question, Prog().Programmtitel)
                   != MsgResult::OK)
            return false;
        ziel = id;
    }

    Adressfelder f;
    f.Nachname = cboGastNeu->currentText();
    f.Vorname = txtVorname->text();
    f.Telefon = fldTelefon->text();
    f.Fax = fldFax->text();
    f.Strasse = fldStrasse->text();
    f.PLZ = fldPLZ->text();
    f.Ort = fldStadt->currentText();
    f.Land = cboLand->currentText();
    f.IDLand = BoundText(*cboLand);
    f.Bemerkung = txtBemerkAdr->text();
    f.Email = fldEmail->text();
    f.Anrede = txtAnrede->currentText();
    f.Firma = fldFirma->text();
    f.Stammkunde = chStammkunde->isChecked();
    const QString wer = txtWE->text().isEmpty() ? NameDesUsers() : txtWE->text();
    const qint32 gespeichert = AdresseSchreiben(ziel, f, wer, Heute());

    // The list anew, the saved address chosen, the billing address kept.
    // A stored address whose list entry reads as before keeps the list:
    // reading every address again would cost more than the whole save.
    const QString rechnung = BoundText(*cboAdrRechnung);
    m_SucheLaeuft = true;   // the fields already hold the saved values
    const int zeile = ziel != 0 ? m_adressen->zeileVon(gespeichert) : -1;
    const bool unveraendert = zeile >= 0 && m_adressen->eintrag(zeile).Text == f.Nachname
                              && m_adressen->eintrag(zeile).Langtext
                                     == f.Nachname + QStringLiteral(", ") + f.Vorname + QStringLiteral(", ") + f.PLZ
                                            + u' ' + f.Ort;
    if (!unveraendert)
        m_adressen->setzen(AdressenLesen());
    BoundTextSetzen(*cboAdrRechnung, rechnung);
    BoundTextSetzen(*cboGastNeu, QString::number(gespeichert));
    m_SucheLaeuft = false;
    txtIDadresse->setText(QString::number(gespeichert));
    m_geladeneAdresse = gespeichert;

    // The letter data file of the further documents. The address is stored
    // already; a file that cannot be written is reported on its own.
    QString fehler;
    if (!writeMergeDataFile(ImProgrammordner(QStringLiteral("adresse.doc")), Adressdateizeile(f), &fehler))
        MsgBox(fehler, MsgIcon::Information, Prog().Programmtitel);

    m_NeueAdresse = false;
    m_AdresseAendern = false;
    AdressfelderSperren();
    AdressAenderung->setText(kNein);
    return true;
}

// Postcode and town: leaving the postcode with an empty town lists the towns
// of every postcode that begins so; choosing a town completes the postcode.
void frmReservierung::fldPLZ_Change()
{
    if (m_PLZWirdGesetzt)
        return;
    AdressAenderung->setText(kJa);
    if (fldPLZ->text().isEmpty()) {
        fldStadt->clear();
        fldStadt->setEditText(QString());
    }
    if (fldStadt->currentText().size() != 5) {
        fldStadt->clear();
        fldStadt->setEditText(QString());
    }
}

void frmReservierung::fldPLZ_Validate()
{
    try {
        if (clsDoppAnf().DoppZeichen(fldPLZ->text()))
            fldPLZ->setText(fldPLZ->text() + u'"');
        if (fldPLZ->text().isEmpty() || !fldStadt->currentText().isEmpty())
            return;
        OrteZurPLZ(fldPLZ->text());
        fldStadt->clear();
        const std::vector<OrtEintrag>& orte = OrteListe();
        if (!orte.empty() && !orte.front().Ort.isEmpty()) {
            for (std::size_t i = 0; i < orte.size(); ++i)
                fldStadt->addItem(orte[i].Ort, int(i));
            m_OrteWerdenGeladen = true;
            fldStadt->setCurrentIndex(0);
            fldStadt->lineEdit()->deselect();
            m_OrteWerdenGeladen = false;
        } else {
            fldStadt->setEditText(QString());
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::fldStadt_Click(int Index)
{
    try {
        if (m_OrteWerdenGeladen || Index < 0)
            return;
        const int eintrag = fldStadt->itemData(Index).toInt();
        const std::vector<OrtEintrag>& orte = OrteListe();
        if (eintrag < 0 || std::size_t(eintrag) >= orte.size())
            return;
        m_PLZWirdGesetzt = true;
        fldPLZ->setText(orte[std::size_t(eintrag)].PLZ);
        m_PLZWirdGesetzt = false;
    } catch (const std::exception& e) {
        m_PLZWirdGesetzt = false;
        FehlerMelden(e);
    }
}

// The country combo over tbLänder: its row from the bound value, else from
// the name typed (typing clears the bound value).
bool frmReservierung::LandZuordnen()
{
    try {
        QString name = cboLand->currentText();
        if (name.isEmpty())
            return false;
        QString schluessel = BoundText(*cboLand);
        const QString id = FeldWertSuchen(QStringLiteral("tbLänder"), QStringLiteral("Länder"), QStringLiteral("ID"),
                                          name, schluessel, false);
        if (id.isEmpty())
            return false;
        BoundTextSetzen(*cboLand, id);
        return true;
    } catch (const std::exception& e) {
        MsgBox(FehlerBeschreibung(e), MsgButtons::OK, Prog().Programmtitel);
        return false;
    }
}

void frmReservierung::cboLand_KeyDown(int KeyCode)
{
    try {
        if (KeyCode == kEnter) {
            const QString text = cboLand->currentText();
            if (text.isEmpty() || LandZuordnen())
                return;
            const qint32 id = LandHinzufuegen(text);
            m_laender->setzen(LaenderLesen());
            BoundTextSetzen(*cboLand, QString::number(id));
        } else if (KeyCode == kF2 && !cboLand->currentText().isEmpty()) {
            if (!LandZuordnen())
                return;
            if (!ListeneintragEntfernenBestaetigt())
                return;
            // The bound row, by its ID and its own name; never the typed text.
            const qint32 id = Zahl(BoundText(*cboLand));
            if (LandInGebrauch(id, LandName(id))) {
                MsgBox(QStringLiteral("Der Eintrag wird noch benutzt, und kann deshalb nicht entfernt werden."),
                       MsgButtons::OK | MsgIcon::Exclamation, QStringLiteral("Ländereinträge löschen"));
                return;
            }
            LandEntfernen(id);
            const QString text = cboLand->currentText();
            m_laender->setzen(LaenderLesen());
            cboLand->setCurrentIndex(-1);
            cboLand->setEditText(text);
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::cboLand_Validate(bool& Cancel)
{
    if (cboLand->currentText().isEmpty() || LandZuordnen())
        return;
    MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgButtons::OK);
    Cancel = true;
}

void frmReservierung::chStammkunde_KeyDown(int KeyCode)
{
    if (KeyCode != kF2)
        return;
    try {
        const MsgResult a = MsgBox(
            QStringLiteral("Mit diesem Dialog können Sie einstellen, ob das Reservierungsformular beim Anlegen neuer "
                           "Kunden  als Standardwert den Kunden als Stammkunden markiert oder nicht. Wählen Sie 'Ja', "
                           "damit bei der Anlage  neuer Adressen das Kästchen für Stammkunden aktiviert ist. Wählen "
                           "Sie 'Nein', wenn das Kästchen nicht aktiviert sein soll."),
            MsgButtons::YesNoCancel | MsgIcon::Question, QStringLiteral("Vorgabe beim Öffnen"));
        if (a == MsgResult::Yes)
            StammkundenVorgabeSpeichern(true);
        else if (a == MsgResult::No)
            StammkundenVorgabeSpeichern(false);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// ---------------------------------------------------------------------------
// Saving (the save itself comes with its own window logic) and closing

bool frmReservierung::fktTesteUeberschneidungen()
{
    Programmzustand& P = Prog();
    try {
        const QDate von = DatumLesen(fldVon->text());
        const QDate bis = DatumLesen(fldBis->text());
        const qint32 zimmer = ZimmernummerVonNeueNummer(fldZimmer->currentText());
        const qint32 eigene = P.NeueReservierung ? 0 : qint32(Val(fldID->text()));
        db::Database& d = Arbeitsdatenbank();
        const QList<qint32> ids = UeberschneidendeBelegungen(d, zimmer, von, bis, eigene);
        if (ids.isEmpty())
            return true;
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
        P.UeberschneidungBleibt = false;
        frmCollision::BlockAbbruch = false;
        {
            frmCollision dialog(this);
            if (dialog.Laden())
                ShowModal(dialog);
        }
        if (ResVerwerfen)
            return false;
        UeberschneidungAnzeigen(qint32(Val(fldID->text())));
        return P.UeberschneidungBleibt;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

bool frmReservierung::ZeitraumPruefen(qint32 IDBelegung, qint32 Zimmernummer)
{
    try {
        QString vonText = fldVon->text();
        QString bisText = fldBis->text();
        if (!DatumPruefen(vonText) || !DatumPruefen(bisText))
            return false;
        if (vonText == bisText) {
            MsgBox(QStringLiteral("Das Anfangs- und Enddatum sind gleich. Bitte korrigiren Sie die Eingaben."),
                   MsgButtons::OK, Prog().Programmtitel);
            return false;
        }
        const qint32 zimmer = fldZimmer->currentText().isEmpty()
                                  ? Zimmernummer
                                  : ZimmernummerVonNeueNummer(fldZimmer->currentText());
        if (zimmer == 0)
            return false;
        return !UeberschneidendeBelegungen(Arbeitsdatenbank(), zimmer, DatumLesen(vonText), DatumLesen(bisText),
                                           IDBelegung >= 1 ? IDBelegung : 0)
                    .isEmpty();
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

void frmReservierung::UeberschneidungAnzeigen(qint32 IDBelegung)
{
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
        lbWarnung->raise();
    } else {
        lbWarnung->setEnabled(false);
        FarbeSetzen(lbWarnung, Schaltflaechenfarbe);
        lbWarnung->setPalette(QPalette());
        lbWarnungSchrift->setEnabled(false);
        lbWarnung->hide();
    }
}

void frmReservierung::UeberschneidungMelden()
{
    MsgBox(QStringLiteral("Es liegt eine Überschneidung mit anderer Reservierung vor. Bitte korrigieren Sie "
                          "Zimmernummer oder Zeiten."),
           MsgButtons::OK | MsgIcon::Exclamation, QStringLiteral("Reservierung"));
    if (Farbe(cmdBlockbuchung) != FarbeGruen && Farbe(cmdAbgerechnet) == FarbeHellrot)
        cmdWarten->setEnabled(true);
    cmdLoeschen->setEnabled(false);
    fldZimmer->setFocus();
}

void frmReservierung::KuerzelBilden()
{
    if (!fldKuerzel->text().isEmpty())
        return;
    try {
        QString vonText = fldVon->text();
        QString bisText = fldBis->text();
        if (DatumPruefen(vonText) && DatumPruefen(bisText) && !cboGastNeu->currentText().isEmpty()) {
            // Built from the dates read, so "5.3.26" gives 05_03 like "05.03.2026".
            const QString k = KuerzelVorschlag(cboGastNeu->currentText(), DatumLesen(vonText), DatumLesen(bisText));
            const QSignalBlocker still(fldKuerzel);
            fldKuerzel->setText(k);
            Geaendert();
        }
    } catch (const std::exception&) {
        // as the step fails: the next one runs
    }
    if (fldKuerzel->text().isEmpty()) {
        FarbeSetzen(fldKuerzel, FarbeHellrot);
        return;
    }
    std::optional<QString> frei;
    try {
        frei = KuerzelFreiMachen(Arbeitsdatenbank(), fldKuerzel->text(), qint32(Val(fldID->text())));
    } catch (const std::exception&) {
    }
    if (!frei) {
        // No free key could be found: the save refuses the red key.
        FarbeSetzen(fldKuerzel, FarbeHellrot);
        return;
    }
    if (*frei != fldKuerzel->text()) {
        const QSignalBlocker still(fldKuerzel);
        fldKuerzel->setText(*frei);
        Geaendert();
    }
    FarbeSetzen(fldKuerzel, FarbeGruen);
}

void frmReservierung::fldKuerzel_Change()
{
    if (m_anzeigeLaeuft)
        return;
    try {
        if (Farbe(cmdBlockbuchung) != FarbeGruen && Farbe(cmdAbgerechnet) == FarbeHellrot)
            cmdWarten->setEnabled(true);
        const bool frei = KuerzelPruefen(Arbeitsdatenbank(), fldKuerzel->text(), qint32(Val(fldID->text())));
        FarbeSetzen(fldKuerzel, frei ? FarbeGruen : FarbeHellrot);
        Geaendert();
    } catch (const std::exception&) {
        FarbeSetzen(fldKuerzel, FarbeHellrot);
    }
}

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
        QDate datum = DatumLesen(fldVon->text());
        if (!datum.isValid())
            datum = Heute();
        txtBeNummer_eigen->setText(BelegNummerText(P.BeNummerVorsatz, zaehler, P.BeNummerDatumsformat, datum));
        txtBeNummer->setText(QString::number(zaehler));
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
        const bool vorhanden = BelegNummerEigenVorhanden(txtBeNummer_eigen->text(), qint32(Val(fldID->text())));
        FarbeSetzen(txtBeNummer_eigen, vorhanden ? FarbeHellrot : FarbeGruen);
        Geaendert();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::txtBeNummer_eigen_DblClick()
{
    EigeneNummerVergeben();
}

bool frmReservierung::txtBeNummer_eigen_Validate()
{
    try {
        QString text = txtBeNummer_eigen->text();
        if (text.trimmed().isEmpty()) {
            if (!text.isEmpty())
                txtBeNummer_eigen->clear();
            return true;
        }
        if (text.count(QLatin1Char('"')) % 2 == 1) {
            text += QLatin1Char('"');
            txtBeNummer_eigen->setText(text);
        }
        if (BelegNummerEigenVorhanden(text, qint32(Val(fldID->text())))) {
            MsgBox(QStringLiteral("Diese Belegnummer ist bereits vorhanden. Geben Sie eine andere Nummer ein oder "
                                  "leeren Sie das Feld, damit eine neue Nummer vergeben werden kann."),
                   MsgButtons::OK | MsgIcon::Information, Prog().Programmtitel);
            txtBeNummer_eigen->clear();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return true;
    }
}

bool frmReservierung::fldInfo_Validate()
{
    QString text = fldInfo->toPlainText();
    if (text.count(QLatin1Char('"')) % 2 == 1) {
        text += QLatin1Char('"');
        fldInfo->setPlainText(text);
    }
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
    return DatumOderLeerPruefen(txtResDatum->text());
}

bool frmReservierung::Reserv()
{
    Programmzustand& P = Prog();
    const QString titel = QStringLiteral("Reservierung");
    auto abweisen = [&](const QString& text, QWidget* fokus) {
        MsgBox(text, MsgButtons::OK | MsgIcon::Exclamation, titel);
        if (fokus)
            fokus->setFocus();
        return false;
    };
    bool ergebnis = false;
    bool zeileGeschrieben = false;
    bool gastUnbekannt = false;
    try {
        // 1. Dates typed the wrong way round are exchanged.
        {
            QString v = fldVon->text();
            QString b = fldBis->text();
            if (DatumPruefen(v) && DatumPruefen(b) && DatumLesen(v) > DatumLesen(b)) {
                const QDate von = DatumLesen(b);
                const QDate bis = DatumLesen(v);
                // The exchange is no edit of a date: between the two writes
                // both fields hold one day, which the date handlers would
                // report as equal dates.
                const QSignalBlocker stillVon(fldVon);
                const QSignalBlocker stillBis(fldBis);
                fldVon->setText(Datumstext(von));
                fldBis->setText(Datumstext(bis));
            }
        }
        NaechteBerechnen();
        if (cboGastNeu->currentText().trimmed().size() < 3)
            return abweisen(QStringLiteral("Bitte den Namen des Gastes eingeben oder aus der Liste auswählen. Der "
                                           "Name muss mindestens drei Zeichen lang sein."),
                            cboGastNeu);
        KuerzelBilden();
        if (txtBeNummer_eigen->text().trimmed().isEmpty())
            EigeneNummerVergeben();
        if (Farbe(fldKuerzel) == FarbeHellrot)
            return abweisen(QStringLiteral("Bitte geben Sie eine eindeutige Kurzinfo ein."), fldKuerzel);
        P.KollisionAbbruch = false;
        const qint32 zimmer = ZimmernummerVonNeueNummer(fldZimmer->currentText());
        if (!P.InWarteposition && zimmer == 0)
            return abweisen(QStringLiteral("Bitte Zimmernummer eingeben."), fldZimmer);
        QString vonText = fldVon->text();
        QString bisText = fldBis->text();
        if (!DatumPruefen(vonText) || !DatumPruefen(bisText))
            return abweisen(QStringLiteral("Bitte Anfang und Ende der Zimmerbelegung angeben."), nullptr);
        const QDate von = DatumLesen(vonText);
        const QDate bis = DatumLesen(bisText);
        if (cboLand->currentText().trimmed().isEmpty())
            return abweisen(QStringLiteral("Bitte wählen Sie ein Land aus."), cboLand);
        if (fldKuerzel->text().isEmpty())
            return abweisen(QStringLiteral("Bitte eindeutige Kunrzinfo eingeben."), fldKuerzel);
        if (cboArt->currentText() == QLatin1String("Angebot") && von < Heute()) {
            MsgBox(QStringLiteral("Ein Angebot kann nicht mit einem Anfangsdatum gespeichert werden, das in der "
                                  "Vergangenheit liegt."),
                   MsgButtons::OK, QStringLiteral("Angebote speichern"));
            fldVon->setFocus();
            return false;
        }
        // Typed counts and prices within their fields' limits, before
        // anything (the address first) is written. An empty field stays
        // empty (a count) or reads 0 (a price).
        for (const auto& [feld, grenzen] : Zahlfelder()) {
            const QString text = feld == cboTarif ? cboTarif->currentText() : static_cast<QLineEdit*>(feld)->text();
            if (!text.trimmed().isEmpty() && !ZahlLesen(text, grenzen)) {
                m_NeueAdresse = false;
                return abweisen(ZahlfeldMeldung(grenzen), feld);
            }
        }
        if (!AdressSpeichern()) {
            m_NeueAdresse = false;
            return false;
        }
        if (P.txtSuchenIstOffen == QLatin1String("1"))
            P.NeueReservierung = false;

        // The first overlap test, with the correction dialog: before the write.
        if (!P.InWarteposition) {
            if (fktTesteUeberschneidungen()) {
                NaechteBerechnen();
                if (P.KollisionAbbruch) {
                    m_NeueAdresse = false;
                    // The dialog discarded the reservation: nothing to ask.
                    Aenderung->setText(QStringLiteral("Nein"));
                    AdressAenderung->setText(QStringLiteral("Nein"));
                    QTimer::singleShot(0, this, [this] { Entladen(); });
                    return false;
                }
            } else if ((P.NeueReservierung && ResVerwerfen) || frmCollision::BlockAbbruch) {
                frmCollision::BlockAbbruch = false;
                m_NeueAdresse = false;
                return false;
            } else if (!(P.NeueReservierung && P.InWarteposition)) {
                UeberschneidungMelden();
                if (P.NeueReservierung)
                    m_UeberschneidungGemeldet = true;
                m_NeueAdresse = false;
                return false;
            }
        }

        const bool neu = P.NeueReservierung;
        if (neu) {
            if (fldKuerzel->text() == QLatin1String("Text1")) {
                m_NeueAdresse = false;
                return false;
            }
            if (!KuerzelPruefen(Arbeitsdatenbank(), fldKuerzel->text(), 0)
                && fldKuerzel->text().trimmed().size() >= 4) {
                if (!P.KuerzelPruefungAus)
                    MsgBox(QStringLiteral("Die Kurzinfo existiert bereits! Bitte ändern Sie sie."), MsgButtons::OK,
                           QStringLiteral("Neue Reservierung"));
                P.KuerzelPruefungAus = false;
                m_NeueAdresse = false;
                return false;
            }
        }

        // The values to write; every question comes before the write.
        Belegungswerte w;
        w.ID = neu ? 0 : qint32(Val(fldID->text()));
        if (!fldZimmer->currentText().isEmpty())
            w.Zimmernummer = zimmer;
        w.Von = von;
        w.Bis = bis;
        const QString gast = BoundText(*cboGastNeu);
        w.GastID = gast.isEmpty() ? QVariant() : QVariant(gast.toInt());
        const QString rechnung = BoundText(*cboAdrRechnung);
        if (!rechnung.isEmpty()) {
            w.IDAdressRechnung = rechnung.toInt();
        } else if (neu) {
            const qint32 letzte = LetzteRechnungsadresse(gast.toInt());
            if (letzte != 0
                && MsgBox(QStringLiteral("Möchten Sie die Rechnungsadresse der letzten Reservierung benutzen?"),
                          MsgButtons::YesNo, std::nullopt)
                       == MsgResult::Yes) {
                w.IDAdressRechnung = letzte;
                BoundTextSetzen(*cboAdrRechnung, QString::number(letzte));
            }
        }
        w.Belegungsart = cboArt->currentIndex() + 1;
        auto ganzOderNull = [](const QLineEdit* e) {
            return e->text().trimmed().isEmpty() ? QVariant() : QVariant(qint32(Val(e->text())));
        };
        // A count the checks above let through.
        auto anzahl = [this](QLineEdit* e) {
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
        if (w.AnzahlGaeste == 0)
            w.AnzahlGaeste = 1;
        {
            // A typed creation date is read as typed; an untouched box keeps
            // the date it was filled with (its two-digit year may lie outside
            // the window of typed years).
            const QDate behalten = txtResDatum->property("Datum").toDate();
            const QString text = txtResDatum->text().trimmed();
            if (text.isEmpty())
                w.WannErstellt = neu ? Heute() : QDate();
            else if (behalten.isValid() && text == behalten.toString(QStringLiteral("dd.MM.yy")))
                w.WannErstellt = behalten;
            else if (DatumLesen(text).isValid())
                w.WannErstellt = DatumLesen(text);
            else
                w.WannErstellt = behalten.isValid() ? behalten : (neu ? Heute() : QDate());
        }
        w.Anz_Kinder = anzahl(txtAnz_Kinder);
        w.FIX = chFix->isChecked();
        w.WerErstellt = txtWE->text();
        w.WerGeaendert = txtWG->text();
        w.Info = fldInfo->toPlainText();
        w.Kuerzel = fldKuerzel->text();
        // Amounts: checked above; a text changed since (none is) ends the
        // save without a message (the caller reports that nothing was saved).
        auto betrag = [](const QString& text, double& wert) {
            if (text.trimmed().isEmpty()) {
                wert = 0;
                return true;
            }
            const std::optional<double> v = BetragLesen(text);
            if (!v)
                return false;
            wert = db::money::round2(*v);
            return true;
        };
        if (!neu && cboTarif->currentText().isEmpty())
            cboTarif->setEditText(QStringLiteral("0,00"));
        if (!neu && fldPreis->text().isEmpty())
            fldPreis->setText(QStringLiteral("0"));
        if (fldResTage->text().isEmpty())
            fldResTage->setText(QStringLiteral("0"));
        if (!betrag(cboTarif->currentText(), w.PreisProNacht) || !betrag(fldPreis->text(), w.Preis)) {
            m_NeueAdresse = false;
            return false;
        }
        w.AnzahlUebernachtungen = qint32(Val(fldResTage->text()));
        w.Checked = lbChecked->text() != QLatin1String("&Checked out");
        w.Geloescht = P.InWarteposition;

        std::optional<Nummernregel> regel;
        if (m_ZaehlerVergeben)
            regel = Nummernregel{P.BeNummerVorsatz, P.BeNummerDatumsformat, P.BeNummerLuecken,
                                 von.isValid() ? von : Heute()};
        const QString nummerVorher = w.BelegNummer_eigen;

        const Schreibergebnis e = BelegungSchreiben(Arbeitsdatenbank(), w, neu, regel);

        switch (e) {
        case Schreibergebnis::Ueberschneidung:
            // Another workstation booked the room meanwhile.
            UeberschneidungMelden();
            if (neu)
                m_UeberschneidungGemeldet = true;
            m_NeueAdresse = false;
            return false;
        case Schreibergebnis::KuerzelVorhanden:
            if (!P.KuerzelPruefungAus)
                MsgBox(QStringLiteral("Die Kurzinfo existiert bereits! Bitte ändern Sie sie."), MsgButtons::OK,
                       QStringLiteral("Neue Reservierung"));
            P.KuerzelPruefungAus = false;
            m_NeueAdresse = false;
            return false;
        case Schreibergebnis::NichtGefunden:
            m_NeueAdresse = false;
            return false;
        case Schreibergebnis::Geschrieben:
        case Schreibergebnis::NachtraeglichEntfernt:
            break;
        }
        zeileGeschrieben = true;
        gastUnbekannt = w.GastUnbekannt;
        if (neu)
            P.KuerzelPruefungAus = false;
        m_ZaehlerVergeben = false;
        if (w.BelegNummer_eigen != nummerVorher) {
            txtBeNummer->setText(w.BelegNummer.toString());
            txtBeNummer_eigen->setText(w.BelegNummer_eigen);
        }
        if (neu)
            fldID->setText(QString::number(w.ID));
        ergebnis = true;
        Aenderung->setText(QStringLiteral("Nein"));
        if (!neu)
            DoEvents();
        if (Farbe(cmdBlockbuchung) != FarbeGruen)
            cmdLoeschen->setEnabled(true);
        if (P.InWarteposition) {
            fldZimmer->setCurrentIndex(-1);
            fldZimmer->setEditText(QString());
        }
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
    }
    if (zeileGeschrieben) {
        // The guest's usage mark was written with the row.
        P.NeueReservierung = false;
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
    m_NeueAdresse = false;
    return ergebnis;
}

bool frmReservierung::ReservierungSpeichern()
{
    Programmzustand& P = Prog();
    P.InWarteposition = false;
    cmdReservieren->setEnabled(false);
    KuerzelBilden();
    const bool ergebnis = Reserv();
    if (ergebnis) {
        P.NeueReservierung = false;
    } else if (ResVerwerfen) {
        Aenderung->setText(QStringLiteral("Nein"));
        cmdReservieren->setEnabled(true);
        Entladen();
        return false;
    } else if (Farbe(cmdAbgerechnet) == FarbeGruen) {
        MsgBox(QStringLiteral("Diese Reservierung wurde bereits abgerechnet. Wenn Sie trotzdem noch etwas ändern "
                              "möchten, stornieren Sie zunächst die Rechnung."),
               MsgButtons::OK, P.Programmtitel);
        Aenderung->setText(QStringLiteral("Nein"));
    } else {
        MsgBox(QStringLiteral("Die Reservierung konnte nicht gespeichert werden"), MsgButtons::OK,
               QStringLiteral("Speicherkontrolle"));
    }
    cmdReservieren->setEnabled(true);
    return ergebnis;
}

void frmReservierung::cmdReservieren_Click()
{
    ReservierungSpeichern();
}

void frmReservierung::cmdZu_Click()
{
    Programmzustand& P = Prog();
    auto knoepfeFrei = [&] {
        setBusyPointer(false);
        if (Farbe(cmdBlockbuchung) != FarbeGruen && Farbe(cmdAbgerechnet) == FarbeHellrot) {
            cmdLoeschen->setEnabled(true);
            cmdWarten->setEnabled(true);
        }
        cmdZu->setEnabled(true);
        for (QPushButton* b : cmdAbbrechen)
            b->setEnabled(true);
    };
    try {
        cmdZu->setEnabled(false);
        if (Farbe(cmdAbgerechnet) == FarbeGruen)
            MsgBox(QStringLiteral("Diese Reservierung wurde bereits abgerechnet. Wenn Sie trotzdem noch etwas "
                                  "ändern möchten, stornieren Sie zunächst die Rechnung."),
                   MsgButtons::OK, P.Programmtitel);
        setBusyPointer(true);
        cmdLoeschen->setEnabled(false);
        for (QPushButton* b : cmdAbbrechen)
            b->setEnabled(false);
        cmdWarten->setEnabled(false);
        P.InWarteposition = false;
        KuerzelBilden();
        if (Reserv()) {
            DoEvents();
            if (!P.AendernGewaehlt && !m_UeberschneidungGemeldet) {
                setBusyPointer(false);
                for (QPushButton* b : cmdAbbrechen)
                    b->setEnabled(true);
                cmdZu->setEnabled(true);
                cmdAbbrechen_Click(0);
                return;
            }
            P.AendernGewaehlt = false;
            m_UeberschneidungGemeldet = false;
        } else {
            if (m_entladen)
                return;
            setBusyPointer(false);
            MsgBox(QStringLiteral("Die Reservierung konnte nicht gespeichert werden."), MsgButtons::OK,
                   QStringLiteral("Speicherkontrolle"));
            P.AendernGewaehlt = false;
            m_UeberschneidungGemeldet = false;
        }
        knoepfeFrei();
    } catch (const std::exception& e) {
        FehlerMelden(e);
        knoepfeFrei();
    }
}

void frmReservierung::cmdWarten_Click()
{
    Programmzustand& P = Prog();
    try {
        cmdWarten->setEnabled(false);
        if (Farbe(cmdAbgerechnet) == FarbeGruen) {
            MsgBox(QStringLiteral("Diese Reservierung wurde bereits abgerechnet."), MsgButtons::OK, P.Programmtitel);
            cmdWarten->setEnabled(true);
            return;
        }
        // A guest in the house cannot wait for a room: the save would write
        // Gelöscht and Checked together.
        if (Farbe(lbChecked) == FarbeGruen) {
            MsgBox(QStringLiteral("Der Gast ist bereits eingecheckt. Die Reservierung kann dewegen nicht in die "
                                  "Warteposition verschoben werden."),
                   MsgButtons::OK, P.Programmtitel);
            cmdWarten->setEnabled(true);
            return;
        }
        P.InWarteposition = true;
        if (Reserv()) {
            DoEvents();
            Aenderung->setText(QStringLiteral("Nein"));
            AdressAenderung->setText(QStringLiteral("Nein"));
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    P.InWarteposition = false;
    if (!m_entladen)
        cmdWarten->setEnabled(true);
}

void frmReservierung::cmdLoeschen_Click()
{
    Programmzustand& P = Prog();
    try {
        cmdLoeschen->setEnabled(false);
        if (Farbe(cmdAbgerechnet) == FarbeGruen) {
            MsgBox(QStringLiteral("Diese Reservierung wurde bereits abgerechnet."), MsgButtons::OK, P.Programmtitel);
            Aenderung->setText(QStringLiteral("Nein"));
            cmdLoeschen->setEnabled(true);
            return;
        }
        const qint32 id = qint32(Val(fldID->text()));
        if (id == 0)
            return;
        db::Database& d = Arbeitsdatenbank();
        if (Farbe(cmdBlockbuchung) == FarbeGruen) {
            if (MsgBox(QStringLiteral("Diese Reservierung gehört zu einer Blockbuchung. Soll sie aus der "
                                      "Blockbuchung herausgenommen werden?"),
                       MsgButtons::OKCancel, P.Programmtitel)
                != MsgResult::OK) {
                Aenderung->setText(QStringLiteral("Nein"));
                cmdLoeschen->setEnabled(true);
                return;
            }
            AusBlockbuchungNehmen(d, id);
            FarbeSetzen(cmdBlockbuchung, Schaltflaechenfarbe);
        }
        if (MsgBox(QStringLiteral("Soll die aktuelle Reservierung gelöscht werden?"),
                   MsgButtons::YesNo | MsgIcon::Question, QStringLiteral("Reservierung"))
            != MsgResult::Yes) {
            cmdLoeschen->setEnabled(true);
            return;
        }
        BelegungLoeschen(d, id);
        DoEvents();
        // After the deletion, so that the mark stays only while another
        // reservation still names the guest.
        const qint32 gast = qint32(Val(BoundText(*cboGastNeu)));
        if (gast != 0)
            AdresseVerwendungSetzen(gast, false);
        Aenderung->setText(QStringLiteral("Nein"));
        Entladen();
    } catch (const std::exception& e) {
        FehlerMelden(e);
        cmdLoeschen->setEnabled(true);
    }
}

namespace {
// The title part by which the block-booking program is known while it runs.
const QString kBlockTitel = QStringLiteral("Blockbuchung");
} // namespace

void frmReservierung::cmdBlockbuchung_Click()
{
    Programmzustand& P = Prog();
    try {
        cmdBlockbuchung->setEnabled(false);
        P.InWarteposition = false;
        KuerzelBilden();
        if (Reserv()) {
            P.NeueReservierung = false;
        } else if (m_entladen) {
            return;
        } else if (cmdAbgerechnet->text() == QLatin1String("Abgerechnet")) {
            // A settled reservation is handed over all the same.
            P.NeueReservierung = false;
        } else {
            MsgBox(QStringLiteral("Die Reservierung konnte nicht gespeichert werden"), MsgButtons::OK,
                   QStringLiteral("Speicherkontrolle"));
            cmdBlockbuchung->setEnabled(true);
            return;
        }
        BlockParameterSetzen();
        // An earlier block-booking program still running is closed first.
        FensterSuchen(false, kBlockTitel, this);
        DoEvents();
        timeBlock->start();
        DoEvents();
        const QString id = QString::number(qint32(Val(fldID->text())));
        if (Companions::instance().start(kBlockTitel, programPath(P.BlockProgramm), {id}) == 0) {
            timeBlock->stop();
            MsgBox(QStringLiteral("Das Programm ") + P.BlockProgramm
                       + QStringLiteral(" konnte nicht gestartet werden."),
                   MsgButtons::OK | MsgIcon::Information, P.Programmtitel);
        }
        cmdBlockbuchung->setEnabled(true);
    } catch (const std::exception& e) {
        FehlerMelden(e);
        if (!m_entladen)
            cmdBlockbuchung->setEnabled(true);
    }
}

void frmReservierung::BlockParameterSetzen()
{
    try {
        ParameterZeileSchreiben(Arbeitsdatenbank(), QStringLiteral("BlockBuchung"), {fldID->text()});
    } catch (const std::exception& e) {
        // The program still gets the reservation on its command line.
        FehlerMelden(e);
    }
}

void frmReservierung::BelegungNeuLaden(bool Abschluss)
{
    try {
        DoEvents();
        if (m_entladen)
            return;
        const qint32 id = qint32(Val(fldID->text()));
        if (id != 0) {
            FarbeSetzen(cmdBlockbuchung, IstBlockmitglied(id) ? FarbeGruen : Schaltflaechenfarbe);
            const std::vector<Reservierung> rs = ReservierungenLesen(Arbeitsdatenbank(), {id});
            if (rs.empty()) {
                // Deleted by the block-booking program: nothing is left to show or save.
                timeBlock->stop();
                timerKontrolle->stop();
                Aenderung->setText(QStringLiteral("Nein"));
                AdressAenderung->setText(QStringLiteral("Nein"));
                Entladen();
                return;
            }
            const Reservierung& b = rs.front();
            if (b.Checked) {
                lbChecked->setText(QStringLiteral("&Checked in"));
                FarbeSetzen(lbChecked, FarbeGruen);
                FarbeSetzen(cmdHeute, FarbeGruen);
            } else {
                lbChecked->setText(QStringLiteral("&Checked out"));
                FarbeSetzen(lbChecked, FarbeHellrot);
                FarbeSetzen(cmdHeute, FarbeHellrot);
            }
            cboTarif->setEditText(Betrag(b.PreisProNacht.value_or(0)));
            fldPreis->setText(Betrag(b.Preis.value_or(0)));
            chFix->setChecked(b.FIX);
            Aenderung->setText(QStringLiteral("Nein"));
        }
        if (!Abschluss && !FensterSuchen(true, kBlockTitel, this)) {
            timeBlock->stop();
            timerKontrolle->start();
        }
    } catch (const std::exception& e) {
        timeBlock->stop();
        FehlerMelden(e);
    }
}

void frmReservierung::timeBlock_Timer()
{
    BelegungNeuLaden(false);
}

void frmReservierung::timerKontrolle_Timer()
{
    timerKontrolle->stop();
    BelegungNeuLaden(true);
}

void frmReservierung::cmdAbbrechen_Click(int)
{
    Entladen();
}

void frmReservierung::mnuEnde_Click()
{
    Entladen();
}

void frmReservierung::reject()
{
    Entladen();
}

void frmReservierung::closeEvent(QCloseEvent* e)
{
    if (m_entladen || Entladen())
        e->accept();
    else
        e->ignore();
}

bool frmReservierung::Entladen()
{
    if (m_entladen)
        return true;
    if (!Form_QueryUnload())
        return false;
    Form_Unload();
    m_entladen = true;
    QDialog::done(QDialog::Rejected);
    return true;
}

bool frmReservierung::Form_QueryUnload()
{
    try {
        if (ResVerwerfen)
            return true;
        const QString titel = Prog().Programmtitel;
        if (Aenderung->text() == QLatin1String("Ja")) {
            switch (MsgBox(QStringLiteral("Änderungen der Reservierung speichern?"), MsgButtons::YesNoCancel, titel)) {
            case MsgResult::Yes:
                if (!ReservierungSpeichern())
                    return false;
                break;
            case MsgResult::Cancel:
                return false;
            default:
                break;
            }
        }
        if (AdressAenderung->text() == QLatin1String("Ja") && Farbe(txtVorname) == kWeissBgr) {
            switch (MsgBox(QStringLiteral("Änderungen der Adresse speichern?"), MsgButtons::YesNoCancel, titel)) {
            case MsgResult::Yes:
                return ReservierungSpeichern();
            case MsgResult::Cancel:
                return false;
            default:
                break;
            }
        }
        return true;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

void frmReservierung::Form_Unload()
{
    Programmzustand& P = Prog();
    try {
        timeBlock->stop();
        timerKontrolle->stop();
        m_belegungen.clear();
        P.LetzteBelegungID = qint32(qRound64(Val(fldID->text())));
        m_NeueAdresse = false;
        m_AdresseAendern = false;
        m_SucheLaeuft = false;
        m_AdressprogrammGestartet = false;
        P.NeueReservierung = false;
        ResVerwerfen = false;
        Aufruf.sUeberhang.clear();
        DoEvents();
        Aufruf.lnIdBelegung = 0;
        Aufruf.lnIDzimmer = 0;
        Aufruf.IDAdresseVorgabe = 0;
        P.ReservierungGeoeffnet = false;
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// ---------------------------------------------------------------------------
// Stay block: dates, room choice, prices, booking kind, guests, meals, linen

namespace {

// A key that only moves on (Tab, Enter, Escape) or types nothing passes
// every filter; Backspace too.
bool Durchlassen(const QKeyEvent& k)
{
    switch (k.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
        return true;
    default:
        return k.text().isEmpty();
    }
}

// True drops the key: a typed character outside the field's set.
bool Filtern(const QKeyEvent& k, const std::function<bool(QChar)>& erlaubt)
{
    if (Durchlassen(k))
        return false;
    for (QChar c : k.text())
        if (!erlaubt(c))
            return true;
    return false;
}

double BetragOder0(const QString& text)
{
    return BetragLesen(text).value_or(0);
}

void AllesMarkieren(QWidget* w)
{
    QTimer::singleShot(0, w, [w] {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
        else if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit())
            c->lineEdit()->selectAll();
    });
}

const QString kDatumPruefen = QStringLiteral("Bitte überprüfen Sie das Datum");
const QString kEingabePruefen = QStringLiteral("Bitte überprüfen Sie die Eingabe");
const QString kNichtLeer = QStringLiteral("Dieses Feld darf nicht leer bzw. '0' sein.");

} // namespace

void frmReservierung::AufenthaltVerbinden()
{
    m_felder = new Feldereignisse(this);
    lbWarnung->setEnabled(false);
    cboTarif->setInsertPolicy(QComboBox::NoInsert);
    fldZimmer->setInsertPolicy(QComboBox::NoInsert);

    // Dates: "+" and "-" move a valid date by a day; digits, '.' and
    // Backspace pass; the check on leaving keeps an invalid date.
    for (QLineEdit* feld : {fldVon, fldBis}) {
        Feldereignisse::Haken& h = m_felder->fuer(feld);
        h.Taste = [this, feld](QKeyEvent& k) {
            if (k.text() == QLatin1String("+") || k.text() == QLatin1String("-")) {
                if (const auto neu = DatumVerschieben(feld->text(), k.text() == QLatin1String("+") ? 1 : -1)) {
                    feld->setText(*neu);
                    if (BetragOder0(cboTarif->currentText()) != 0)
                        subSetPreis();
                }
                return true;
            }
            return Filtern(k, Datumszeichen);
        };
        h.Eintritt = [this, feld] {
            (feld == fldVon ? m_VonBeimEintritt : m_BisBeimEintritt) = feld->text();
            AllesMarkieren(feld);
        };
        h.Pruefen = [this, feld] { return fldDatum_Validate(feld); };
        h.Verlassen = [this, feld] { fldDatum_LostFocus(feld); };
    }
    connect(fldVon, &QLineEdit::textChanged, this, &frmReservierung::fldVon_Change);
    connect(fldBis, &QLineEdit::textChanged, this, &frmReservierung::fldBis_Change);

    // Room.
    connect(fldZimmer, &QComboBox::currentTextChanged, this, [this] {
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
        connect(o, &QRadioButton::toggled, this, [this, i](bool an) {
            if (an)
                OptZiAuswahl1_Click(i);
        });
        Feldereignisse::Haken& h = m_felder->fuer(o);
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

    // Rate, price, season button.
    {
        Feldereignisse::Haken& h = m_felder->fuer(cboTarif);
        h.Taste = [this](QKeyEvent& k) {
            if (k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter || k.key() == Qt::Key_F2) {
                cboTarif_KeyDown(k.key());
                return true;
            }
            return Filtern(k, [this](QChar c) { return Betragszeichen(cboTarif->currentText(), c); });
        };
        h.Eintritt = [this] { AllesMarkieren(cboTarif); };
        h.Pruefen = [this] { return cboTarif_Validate(); };
        h.Verlassen = [this] { cboTarif_LostFocus(); };
    }
    connect(cboTarif, &QComboBox::activated, this, &frmReservierung::cboTarif_Click);
    {
        Feldereignisse::Haken& h = m_felder->fuer(fldPreis);
        h.Taste = [this](QKeyEvent& k) {
            // A typed price is a lump sum: the rate becomes 0 at once.
            if (!k.text().isEmpty() && k.key() != Qt::Key_Tab && k.key() != Qt::Key_Backtab)
                cboTarif->setEditText(QStringLiteral("0,00"));
            return Filtern(k, [this](QChar c) { return Betragszeichen(fldPreis->text(), c); });
        };
        h.Eintritt = [this] { AllesMarkieren(fldPreis); };
        h.Pruefen = [this] { return fldPreis_Validate(); };
        h.Verlassen = [this] { fldPreis_LostFocus(); };
    }
    connect(cmdSaisonpreis, &QPushButton::clicked, this, &frmReservierung::cmdSaisonpreis_Click);

    // Booking kind.
    connect(cboArt, &QComboBox::activated, this, &frmReservierung::cboArt_Click);
    {
        Feldereignisse::Haken& h = m_felder->fuer(cboArt);
        h.TasteLos = [this](QKeyEvent&) { AngebotsBeschriftung(); };
        h.Verlassen = [this] { cboArt_LostFocus(); };
    }

    // Guests, children, ages, linen.
    auto nichtLeer = [this](QLineEdit* feld, const QString& titel) {
        return [this, feld, titel] {
            if (qint64(Val(feld->text())) != 0)
                return true;
            MsgBox(kNichtLeer, MsgButtons::OK | MsgIcon::Exclamation, titel);
            return false;
        };
    };
    for (QLineEdit* feld : {fldAnzahlGaeste, txtAnz_Kinder, fldWaesche1, fldWaesche2, txtAlter}) {
        Feldereignisse::Haken& h = m_felder->fuer(feld);
        h.Eintritt = [feld] { AllesMarkieren(feld); };
        if (feld != txtAlter)
            h.Taste = [](QKeyEvent& k) { return Filtern(k, Ziffer); };
    }
    m_felder->fuer(fldAnzahlGaeste).Pruefen = nichtLeer(fldAnzahlGaeste, QStringLiteral("Anzahl der Gäste"));
    m_felder->fuer(fldWaesche1).Pruefen = nichtLeer(fldWaesche1, QStringLiteral("Wäsche"));
    m_felder->fuer(fldWaesche2).Pruefen = nichtLeer(fldWaesche2, QStringLiteral("Wäsche"));
}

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
    return fldID->text().trimmed().toInt();
}

// The waiting button follows the states: enabled when the reservation is no
// block member and the settled button is open (nurOffen) or enabled.
void frmReservierung::WartenNachZustand(bool nurOffen)
{
    if (Farbe(cmdBlockbuchung) == FarbeGruen)
        return;
    if (nurOffen ? Farbe(cmdAbgerechnet) == FarbeHellrot : cmdAbgerechnet->isEnabled())
        cmdWarten->setEnabled(true);
}

// --- dates ---

void frmReservierung::fldVon_Change()
{
    if (m_DatumsvorgabeLaeuft || m_anzeigeLaeuft)
        return;
    try {
        WartenNachZustand(false);
        if (fldVon->text().size() >= 6 && fldBis->text().size() >= 6) {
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
    if (Farbe(cmdSaisonpreis) == FarbeGruen && feld->text() != vorher) {
        FarbeSetzen(cmdSaisonpreis, Schaltflaechenfarbe);
        cmdSaisonpreis_Click();
    }
    return true;
}

void frmReservierung::fldDatum_LostFocus(QLineEdit* feld)
{
    std::optional<BusyCursor> sanduhr;
    if (feld == fldBis)
        sanduhr.emplace();
    try {
        WartenNachZustand(true);
        QString anderes = (feld == fldVon ? fldBis : fldVon)->text();
        if (DatumPruefen(anderes)) {
            NaechteBerechnen();
            if (BetragOder0(cboTarif->currentText()) != 0)
                subSetPreis();
        }
        if (OptZiAuswahl1[1]->isChecked())
            FreieZimmerLaden();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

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
    if (fldVon->text().isEmpty() || fldBis->text().isEmpty())
        return;
    if (const auto n = NaechteZwischen(fldVon->text(), fldBis->text()))
        fldResTage->setText(QString::number(*n));
}

// --- room ---

void frmReservierung::FreieZimmerLaden()
{
    QString von = fldVon->text();
    QString bis = fldBis->text();
    if (!DatumPruefen(von) || !DatumPruefen(bis))
        return;
    const Programmzustand& P = Prog();
    const QDate v = DatumLesen(von);
    const QDate b = DatumLesen(bis);
    const QList<FreiesZimmer> frei = FreieZimmerLesen(*P.DBBelegung, v, b);
    const qint32 warteposition = P.AnzahlZimmer >= 0 && P.AnzahlZimmer < int(P.ZimmerListe.size())
                                     ? P.ZimmerListe[std::size_t(P.AnzahlZimmer)].Zimmernummer
                                     : 0;

    // The list is rebuilt without running the room's click: the room shown
    // stays the same, so its defaults are not applied again.
    const QString gemerkt = fldZimmer->currentText();
    m_zimmerlisteLaeuft = true;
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
        fldZimmer->addItem(z.NeueNummer, z.Zimmernummer);
        gefunden = gefunden || z.NeueNummer == gemerkt;
    }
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
                    const QString eigenes = P.ZimmerListe[std::size_t(g->Zimmernummer - 1)].NeueNummer;
                    if (fldZimmer->findText(eigenes, Qt::MatchExactly) < 0)
                        fldZimmer->addItem(eigenes, g->Zimmernummer);
                    gefunden = gefunden || eigenes == gemerkt;
                }
            } else {
                fldZimmer->setEditText(gemerkt);
            }
        }
    }
    auto zeigen = [this](const QString& text) {
        const int i = fldZimmer->findText(text, Qt::MatchExactly);
        if (i >= 0)
            fldZimmer->setCurrentIndex(i);
        else
            fldZimmer->setEditText(text);
    };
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
    const QStringList alle = AlleZimmerLesen(*Prog().DBBelegung);
    fldZimmer->clear();
    fldZimmer->addItems(alle);
    const int i = fldZimmer->findText(gemerkt, Qt::MatchExactly);
    if (i >= 0)
        fldZimmer->setCurrentIndex(i);
    else {
        fldZimmer->setCurrentIndex(-1);
        fldZimmer->setEditText(gemerkt);
    }
}

void frmReservierung::ZimmerBeschriftung()
{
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

// ---------------------------------------------------------------------------
// Documents: offer, confirmation and registration form through the merge
// layer, the saved copies, the further documents

void frmReservierung::DokumenteVerbinden()
{
    connect(cmdAnmeldung, &QPushButton::clicked, this, &frmReservierung::cmdAnmeldung_Click);
    connect(cmdBestVorschau, &QPushButton::clicked, this, &frmReservierung::cmdBestVorschau_Click);
    connect(mnuvorhAngebot, &QAction::triggered, this, &frmReservierung::mnuvorhAngebot_Click);
    connect(mnuVorhBest, &QAction::triggered, this, &frmReservierung::mnuVorhBest_Click);
    connect(mnuVorhRechnung, &QAction::triggered, this, &frmReservierung::mnuVorhRechnung_Click);
    for (int i = 0; i < 5; ++i)
        connect(mnuDok[std::size_t(i)], &QAction::triggered, this, [this, i] { mnuDok_Click(i + 6); });
    connect(mnuPfade, &QAction::triggered, this, &frmReservierung::mnuPfade_Click);
    Hilfe(cmdAnmeldung, QStringLiteral("Öffnet die Anmeldung und checkt den Gast ein."));
    Hilfe(cmdBestVorschau, BestVorschauHilfe());
    Hilfe(cmdRechnung, QStringLiteral("Öffnet die Übersicht für die Angebots-, Rechnungs- bzw. "
                                      "Bestätigungserstellung."));
    DokumentMenueLaden();
}

QString frmReservierung::BestVorschauHilfe() const
{
    if (cmdBestVorschau->text() == QStringLiteral("Bestätigung (ein&f.)"))
        return QStringLiteral("Öffnet eine einfache Reservierungsbestätigung.");
    if (cboArt->currentText() != QLatin1String("Angebot"))
        return QStringLiteral("Speichert die Reservierung in der Warteposition und öffnet die Vorschau des "
                              "Angebots.");
    return QStringLiteral("Speichert das Angebot und öffnet die Druckvorschau.");
}

void frmReservierung::cmdAnmeldung_Click()
{
    Programmzustand& P = Prog();
    cmdAnmeldung->setEnabled(false);
    try {
        if (cmdBestVorschau->text() != QStringLiteral("Bestätigung (ein&f.)")) {
            MsgBox(QStringLiteral("Für ein Angebot kann keine Anmeldung gedruckt werden."), MsgButtons::OK);
        } else {
            P.InWarteposition = false;
            DokumentGlobal().DruckVorschau = true;
            DoEvents();
            ReservierungDrucken(false, true);
            if (!IstEntladen() && lbChecked->text() == QLatin1String("&Checked out")
                && MsgBox(QStringLiteral("Gast einchecken?"), MsgButtons::YesNo | MsgIcon::Question)
                       == MsgResult::Yes)
                lbChecked->click();
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    cmdAnmeldung->setEnabled(true);
}

void frmReservierung::cmdBestVorschau_Click()
{
    Programmzustand& P = Prog();
    cmdBestVorschau->setEnabled(false);
    try {
        if (Farbe(cmdAbgerechnet) == FarbeGruen) {
            MsgBox(QStringLiteral("Diese Reservierung wurde bereits abgerechnet."), MsgButtons::OK, P.Programmtitel);
        } else if (cmdBestVorschau->text() != QStringLiteral("Bestätigung (ein&f.)")) {
            // An offer without a room goes into the waiting position.
            P.InWarteposition = fldZimmer->currentText().isEmpty();
            DokumentGlobal().DruckVorschau = true;
            DoEvents();
            ReservierungDrucken(true, false);
        } else {
            P.InWarteposition = false;
            DokumentGlobal().DruckVorschau = true;
            DoEvents();
            ReservierungDrucken(false, false);
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    cmdBestVorschau->setEnabled(true);
}

void frmReservierung::ReservierungDrucken(bool IstAngebot, bool IstAnmeldung)
{
    Programmzustand& P = Prog();
    Dokumentwerte& D = DokumentGlobal();
    if (!IstAnmeldung && Farbe(cmdAbgerechnet) == FarbeGruen) {
        MsgBox(QStringLiteral("Diese Reservierung wurde bereits abgerechnet."), MsgButtons::OK, P.Programmtitel);
        return;
    }
    D.DruckBestaetigung = true;
    if (!Reserv()) {
        MsgBox(QStringLiteral("Die Reservierung konnte nicht gespeichert werden."), MsgButtons::OK,
               QStringLiteral("Speicherkontrolle"));
        return;
    }
    DoEvents();
    const bool wort = WordVorhanden();
    // An offer without a word processor ends here, saved.
    if (!wort && IstAngebot)
        return;
    const clsAbsender absender;
    const double mwst = Prog().MwStSatz;
    if (wort && !IstAnmeldung) {
        RechnungspostenAufruf a;
        a.Titel = IstAngebot ? QStringLiteral("Weitere Posten für das Angebot")
                             : QStringLiteral("Weitere Posten für die Reservierung");
        a.Vorname = txtVorname->text();
        a.Gastname = cboGastNeu->currentText();
        a.Preis = fldPreis->text();
        a.MwStSatz = mwst;
        a.Druckanzahl = absender.Druckanzahl;
        PlanFenster().Rechnungsposten(a);
        if (D.ZusatzpostenAbbruch) {
            D.ZusatzpostenAbbruch = false;
            return;
        }
    } else {
        PostenOhneDialog(D.Posten, fldPreis->text(), mwst, absender.Druckanzahl);
    }
    WaehrungSetzen(D.Posten, frPreise->title(), P.Waehrungstext);
    DokumentErstellen(IstAngebot, IstAnmeldung);
}

void frmReservierung::DokumentErstellen(bool IstAngebot, bool IstAnmeldung)
{
    Programmzustand& P = Prog();
    Dokumentwerte& D = DokumentGlobal();
    const Reservierungsdokument art = IstAngebot     ? Reservierungsdokument::Angebot
                                      : IstAnmeldung ? Reservierungsdokument::Anmeldung
                                                     : Reservierungsdokument::Bestaetigung;
    try {
        const bool wort = WordVorhanden();
        D.AbsenderDrucken = AbsenderDruckenLesen();
        if (!wort) {
            MsgBox(QStringLiteral("Die Ausdrucke des Kalvoras benötigen ein Textverarbeitungsprogramm, das "
                                  "RTF-Dokumente öffnet (LibreOffice Writer)."),
                   MsgButtons::OK, P.Programmtitel);
            return;
        }
        const qint32 id = fldID->text().toInt();
        DokumentAngaben a;
        a.art = art;
        a.Vorschau = D.DruckVorschau;
        a.MitAbsender = D.AbsenderDrucken;
        a.Einheiten = BeschriftungLesen(QStringLiteral("F2"));
        a.heute = Heute();
        const QString text = ReservierungsDatenquelle(id, D.Posten, a);
        QString fehler;
        if (!writeMergeDataFile(DatenquellenPfad(art), text, &fehler)) {
            MsgBox(fehler + QStringLiteral("(75/2)"), MsgButtons::OK, P.Programmtitel);
            return;
        }
        WordGlobal().DokumentKuerzel = fldKuerzel->text();
        WordDokumentErstellen(D.DruckVorschau, DokumentArtText(art), {cmdBestVorschau, cmdRechnung});
    } catch (const db::DbError& e) {
        MsgBox(e.description() + QStringLiteral("(%1/2)").arg(e.jetNumber()), MsgButtons::OK,
               P.Programmtitel);
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()) + QStringLiteral("(0/2)"), MsgButtons::OK, P.Programmtitel);
    }
}

void frmReservierung::VorhandenesOeffnen(const QString& ordner, const QString& meldung)
{
    const QString kuerzel = fldKuerzel->text();
    if (kuerzel.isEmpty())
        return;
    const QString pfad = GespeichertesDokument(ordner, kuerzel);
    if (pfad.isEmpty()) {
        MsgBox(meldung, MsgButtons::OK, Prog().Programmtitel);
        return;
    }
    if (!PlanFenster().DokumentOeffnen(pfad))
        MsgBox(DokumentNichtAngezeigtText(pfad), MsgIcon::Information, Prog().Programmtitel);
}

void frmReservierung::mnuvorhAngebot_Click()
{
    const VorhandenesDokument d = VorhandenesAngebot();
    VorhandenesOeffnen(d.ordner, d.meldung);
}

void frmReservierung::mnuVorhBest_Click()
{
    const VorhandenesDokument d = VorhandeneBestaetigung();
    VorhandenesOeffnen(d.ordner, d.meldung);
}

void frmReservierung::mnuVorhRechnung_Click()
{
    const VorhandenesDokument d = VorhandeneRechnung();
    VorhandenesOeffnen(d.ordner, d.meldung);
}

void frmReservierung::DokumentMenueLaden()
{
    for (int k = 6; k <= 10; ++k)
        mnuDok[std::size_t(k - 6)]->setText(PfadeGlobal.Menuenamen[std::size_t(k)]);
}

void frmReservierung::mnuDok_Click(int Index)
{
    const Programmzustand& P = Prog();
    try {
        if (Index < 6 || Index > 10)
            return;
        const std::size_t k = std::size_t(Index);
        const QString pfad = PfadeGlobal.Dokumentpfade[k];
        if (PfadeGlobal.MenueExport[k] == QLatin1String("Ja")) {
            bool zahl = false;
            const qint32 id = txtIDadresse->text().trimmed().toInt(&zahl);
            if (!zahl)
                throw std::runtime_error("Typen unverträglich");
            QString datei = pfad;
            clsADresse adresse;
            if (adresse.Adress_Export(id, datei).isEmpty())
                MsgBox(QStringLiteral("Datenexport gescheitert"), MsgButtons::OK);
            else
                MsgBox(QStringLiteral("Adressdaten wurden exportiert nach ") + QDir::toNativeSeparators(datei)
                           + u'.',
                       MsgButtons::OK);
        }
        DoEvents();
        if (pfad.isEmpty() || !PlanFenster().DokumentOeffnen(pfad))
            MsgBox(QStringLiteral("Die gewünschte Datei konnte nicht geöffnet werden. Bitte richten Sie den Pfad "
                                  "neu ein."),
                   MsgButtons::OK | MsgIcon::Exclamation, P.Programmtitel);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::mnuPfade_Click()
{
    try {
        const QString antwort = InputBox(
            QStringLiteral("Für welchen Eintrag möchten Sie den Pfad festlegen. Wählen Sie 1 für den ersten "
                           "Eintrag, 2 für  den zweiten Eintrag usw."),
            QStringLiteral("Weitere Dokumente öffnen"), QStringLiteral("1"));
        const std::optional<int> k = WeitererEintrag(antwort);
        if (!k)
            return;
        const QString name = InputBox(QStringLiteral("Geben Sie einem Namen für den Menüeintrag an."),
                                      QStringLiteral("Menüeintrag Namen vergeben"));
        if (name.isEmpty())
            return;
        MsgBox(QStringLiteral("Wählen Sie im folgenden Dialog bitte die Datei aus, die geöffnet werden soll."),
               MsgButtons::OK, QStringLiteral("Datei festlegen"));
        FileDialogRequest anfrage;
        anfrage.folder = programFolder();
        anfrage.filter = QStringLiteral("Alle Dateien|*.*");
        const std::optional<QString> datei = FileOpenDialog(anfrage);
        if (!datei || datei->isEmpty())
            return;
        const QString flag = MsgBox(QStringLiteral("Möchten Sie vor dem Aufruf der Datei die Daten der aktuellen "
                                                   "Adresse exportieren?"),
                                    MsgButtons::YesNo, QStringLiteral("Seriendruck vorbereiten"))
                                     == MsgResult::Yes
                                 ? QStringLiteral("Ja")
                                 : QStringLiteral("Nein");
        PfadeGlobal.Pfadsetzen(*k, name, QDir::fromNativeSeparators(*datei), flag);
        DokumentMenueLaden();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::fldZimmer_Click()
{
    const Programmzustand& P = Prog();
    try {
        WartenNachZustand(true);
        const QString raum = fldZimmer->currentText();
        if (EigeneID() == 0)
            fldAnzahlGaeste->setText(raum.isEmpty() ? QStringLiteral("1")
                                                    : QString::number(GaesteVorgabeVonNeueNummer(raum)));
        UeberschneidungAnzeigen(EigeneID());
        if (!raum.isEmpty()) {
            const qint32 z = ZimmernummerVonNeueNummer(raum);
            if (z != 0 && !chFix->isChecked() && !m_BestehendeWirdGeladen && z < qint32(P.ZimmerVorgaben.size())) {
                const ZimmerVorgabe& v = P.ZimmerVorgaben[std::size_t(z)];
                fldAnzahlGaeste->setText(QString::number(v.AnzahlGaesteDefault));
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
    bool gueltig = true;
    try {
        const QString raum = fldZimmer->currentText();
        // The waiting position is no room either: it is never offered.
        const bool warteposition = P.AnzahlZimmer >= 0 && P.AnzahlZimmer < int(P.ZimmerListe.size())
                                   && !raum.isEmpty() && raum == P.ZimmerListe[std::size_t(P.AnzahlZimmer)].NeueNummer;
        if (!raum.isEmpty() && (warteposition || ZimmernummerVonNeueNummer(raum) == 0)) {
            MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgButtons::OK | MsgIcon::Exclamation,
                   QStringLiteral("Reservierung"));
            gueltig = false;
        }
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
    try {
        if (!fldVon->text().isEmpty() && !fldBis->text().isEmpty() && !cboTarif->currentText().isEmpty()) {
            const std::optional<qint64> naechte = NaechteZwischen(fldVon->text(), fldBis->text());
            if (!naechte)
                throw db::DbError(db::ErrorKind::Other, QStringLiteral("Typen unverträglich"), 0, 13);
            fldResTage->setText(QString::number(*naechte));
            const std::optional<double> satz = BetragLesen(cboTarif->currentText());
            if (!satz)
                throw db::DbError(db::ErrorKind::Other, QStringLiteral("Typen unverträglich"), 0, 13);
            cboTarif->setEditText(Betragstext(*satz));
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
    return {{fldAnzahlGaeste, Anzahlfeld16(QStringLiteral("Gästezahl"))},
            {txtAnz_Kinder, Anzahlfeld32(QStringLiteral("davon Kinder"))},
            {fldWaesche1, Anzahlfeld16(QStringLiteral("Wäsche 1"))},
            {fldWaesche2, Anzahlfeld16(QStringLiteral("Wäsche 2"))},
            {cboTarif, Betragsfeld(QStringLiteral("Einzelpreis"))},
            {fldPreis, Betragsfeld(QStringLiteral("Gesamt"))}};
}

bool frmReservierung::cboTarif_Validate()
{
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
            subSetPreis();
            if (BetragOder0(fldPreis->text()) != 0)
                FarbeSetzen(cmdSaisonpreis, SaisonpreisRechnen() ? FarbeGruen : Schaltflaechenfarbe);
        } else {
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
            MsgBox(ZahlfeldMeldung(Betragsfeld(QStringLiteral("Gesamt"))), MsgButtons::OK | MsgIcon::Exclamation,
                   Prog().Programmtitel);
            return false;
        }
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
    if (text.isEmpty())
        fldPreis->setText(QStringLiteral("0,00"));
    else if (const auto preis = BetragLesen(text))
        fldPreis->setText(Betragstext(*preis));
}

void frmReservierung::cmdSaisonpreis_Click()
{
    const Programmzustand& P = Prog();
    try {
        if (Farbe(cmdSaisonpreis) == FarbeGruen) {
            // Back to the room's default rate.
            const QString raum = fldZimmer->currentText();
            const qint32 z = raum.isEmpty() ? 0 : ZimmernummerVonNeueNummer(raum);
            if (z != 0) {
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
        if (preis != 0) {
            fldPreis->setText(Betragstext(preis));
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
        if (const auto n = PersonenAusArt(cboArt->currentText()))
            fldAnzahlGaeste->setText(QString::number(*n));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::cboArt_Click()
{
    AngebotsBeschriftung();
    if (!chFix->isChecked())
        PersonenAusArtSetzen();
    Geaendert();
}

void frmReservierung::cboArt_LostFocus()
{
    PersonenAusArtSetzen();
}

} // namespace kv
