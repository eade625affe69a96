// Tabs 1 to 5 of frmRenummer: payment terms, night words, print options.
#include "settings/frmRenummer.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "settings/Nummerneinstellungen.h"

#include <QGridLayout>
#include <QRegularExpression>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace kv {

namespace {

// The payment fields as a save would write them now.
Zahlungsfelder ZahlungsfelderTexte(const frmRenummer& f)
{
    // The order is fixed: ZahlungszieleSpeichernAusfuehren lists the same seven fields in the same
    // order to find the one that was refused. It differs from the order in which
    // ZahlungszieleAufbauen creates them.
    return {f.txtZahlungszielAllgvR->text(), f.txtZahlungszielSkonto->text(), f.txtAnzahlungvR->text(),
            f.txtAnzProzentvR->text(),       f.txtZahlungszielAllgnR->text(), f.txtAnzahlungnR->text(),
            f.txtAnzProzentnR->text()};
}

// A payment value as the field shows it: German number form, a whole
// number without decimals.
QString vorgabeZahlText(double wert)
{
    // A value such as 14.0 leaves here as "14" and needs no trimming.
    if (wert == std::trunc(wert))
        return QString::number(qint64(wert));
    // The pattern takes off trailing zeros, and the comma too when nothing but zeros follows it:
    // "7,50" becomes "7,5" and "7,00" becomes "7". Zeros before the comma stay, because the match
    // must reach the end of the text.
    return germanNumber(wert, 2, false).remove(QRegularExpression(QStringLiteral(",?0+$")));
}

// One box of the print-option tabs: the option name and its caption.
struct Box {
    // Together with the kind letter this forms the key in Druckoptionen, so "Gastname" on the
    // offer tab is found under "GastnameA". It can differ from the control name, as "Zwischen" and
    // "chZwischensumme" do.
    const char16_t* option;
    const char16_t* name;   // control name without the kind letter
    const char16_t* text;
};

// A group box with its caption and boxes. The texts are pointers to string literals, which last as
// long as the program, so copying the struct is harmless.
struct Rahmen {
    const char16_t* titel;
    QList<Box> boxen;
};

// Puts together the group boxes for one document kind; their order in the list is their order on
// the page. Offers get 9 boxes in 5 frames, confirmations 12 in 6 and invoices 11 in 5, which
// makes the 32 entries of Druckoptionen.
QList<Rahmen> rahmenFuer(const QString& art)
{
    const bool a = art == u"A", b = art == u"B", r = art == u"R";
    QList<Rahmen> liste;
    liste << Rahmen{u"Daten des Gastes",
                    {{u"MitGästezahl", u"chMitGästezahl", u"Gästezahl"},
                     {u"Gastname", u"chGastname", u"Namen des Gastes, falls abweichend von der Rechnungsadresse"}}};
    Rahmen zimmer{u"Daten des Zimmers",
                  {{u"Zwischen", u"chZwischensumme", u"Zwischensumme bei mehreren Zimmern"},
                   {u"Zimmerbemerkung", u"ChBemerkungstext", u"Bemerkungstext"}}};
    if (!a) {
        // Added while zimmer is still a local value: the list below takes a copy, so boxes
        // appended after that would not appear.
        zimmer.boxen << Box{u"TextZimmerNummer", u"chZimmernummer", u"Zimmernummer"};
        zimmer.boxen << Box{u"Blockbez", u"chBlockBez", u"Zusammenfassungsname für Blockbuchungen"};
    }
    liste << zimmer;
    liste << Rahmen{u"Sonstiges",
                    {{u"TextMitFrühstück", u"chEssen", u"Text 'mit Frühstück', 'Halbpension' etc."},
                     {u"Saisonaufteilung", u"chSaison", u"Saisonaufschlüsselung"}}};
    liste << Rahmen{u"Artikel/Zusatzposten",
                    {{u"Artikel_Bemerkung", u"chArtikelBem", u"Bemerkungstext für Artikel"},
                     {u"DatumZusatzposten", u"chDatumZusatzposten", u"Datum für Artikel"}}};
    if (!r)
        liste << Rahmen{u"MwSt", {{u"Keine_MWST", u"chMwSt", u"keine MwSt-Berechnung"}}};
    if (b)
        liste << Rahmen{u"Zahlungen", {{u"Zahlung", u"chZahlung", u"Zahlungen ausweisen"}}};
    if (r)
        liste << Rahmen{u"vorhandene Zahlungen", {{u"Zahlung", u"chZahlung", u"Zahlungen ausweisen"}}};
    return liste;
}

} // namespace

void frmRenummer::ZahlungszieleAufbauen(QWidget* seite)
{
    // Creates one payment field with its limits, filters and change flag. Membership in
    // m_zahlfelder is what makes eventFilter select the text on entry and put a 0 into an emptied
    // field.
    auto feld = [&](const char* name) {
        auto* f = new QLineEdit(seite);
        f->setObjectName(QLatin1String(name));
        // The limit counts characters, so a decimal comma uses up one of the six.
        f->setMaxLength(6);
        f->setValidator(new Ziffernfilter(f));
        f->installEventFilter(new Tastenfilter(Tastenfilter::Art::Zahl, f));
        // Installed after the key filter and therefore called before it, since Qt runs the filter
        // installed last first.
        f->installEventFilter(this);
        f->setMaximumWidth(f->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
        // Fires for setText too, so code that fills the fields has to clear the flag afterwards,
        // as Form_Load and the save do.
        connect(f, &QLineEdit::textChanged, this, [this] { ZahlungszieleGeaendert = true; });
        m_zahlfelder << f;
        return f;
    };
    // Creation order is also the default Tab key order: row by row, left column before right, and
    // the cash-discount field last.
    txtAnzProzentvR = feld("txtAnzProzentvR");
    txtAnzProzentnR = feld("txtAnzProzentnR");
    txtAnzahlungvR = feld("txtAnzahlungvR");
    txtAnzahlungnR = feld("txtAnzahlungnR");
    txtZahlungszielAllgvR = feld("txtZahlungszielAllgvR");
    txtZahlungszielAllgnR = feld("txtZahlungszielAllgnR");
    txtZahlungszielSkonto = feld("txtZahlungszielSkonto");

    auto* raster = new QGridLayout;
    auto label = [&](const QString& text, int zeile, int spalte) {
        raster->addWidget(new QLabel(text, seite), zeile, spalte);
    };
    label(QStringLiteral("vor Reiseantritt"), 0, 1);
    label(QStringLiteral("nach Rechnungsdatum"), 0, 2);
    label(QStringLiteral("Anzahlung in Prozent"), 1, 0);
    raster->addWidget(txtAnzProzentvR, 1, 1);
    raster->addWidget(txtAnzProzentnR, 1, 2);
    label(QStringLiteral("Anzahlung fällig (in Tagen)"), 2, 0);
    raster->addWidget(txtAnzahlungvR, 2, 1);
    raster->addWidget(txtAnzahlungnR, 2, 2);
    label(QStringLiteral("Restzahlung fällig (in Tagen)"), 3, 0);
    raster->addWidget(txtZahlungszielAllgvR, 3, 1);
    raster->addWidget(txtZahlungszielAllgnR, 3, 2);
    label(QStringLiteral("Zahlungsziel für Skonto (in Tagen)"), 5, 0);
    raster->addWidget(txtZahlungszielSkonto, 5, 1);
    // Row 4 holds no widget; it is a gap that sets the cash-discount line apart from the deposit
    // and balance lines.
    raster->setRowMinimumHeight(4, 10);
    raster->setColumnStretch(3, 1);

    auto* hinweis = new QLabel(
        QStringLiteral("Hinweis:  Die Eingaben bei Anzahlung und Restzahlung werden nur auf den "
                       "Rechnungsausdrucken berücksichtigt, wenn im Rechnungsformular das Häkchen für "
                       "'An- und Restzahlung ausweisen' aktiviert ist."),
        seite);
    hinweis->setObjectName(QStringLiteral("lbHinweis"));
    hinweis->setWordWrap(true);
    cmdZahlspeichern = new QPushButton(QStringLiteral("&Speichern"), seite);
    cmdZahlspeichern->setObjectName(QStringLiteral("cmdZahlspeichern"));
    // Without this, Enter in one of the fields could press the button, as push buttons in a
    // QDialog are auto-default.
    cmdZahlspeichern->setAutoDefault(false);
    connect(cmdZahlspeichern, &QPushButton::clicked, this, &frmRenummer::cmdZahlspeichern_Click);

    auto* knopf = new QHBoxLayout;
    knopf->addStretch(1);
    knopf->addWidget(cmdZahlspeichern);
    auto* l = new QVBoxLayout(seite);
    l->addLayout(raster);
    l->addSpacing(8);
    l->addWidget(hinweis);
    l->addStretch(1);
    l->addLayout(knopf);

    m_hilfe->Hilfe(txtAnzahlungvR,
                   QStringLiteral("Wenn die Darstellung der Anzahlung in der Rechnung gewählt wird, wird die "
                                  "Fälligkeit berechnet (Angabe in Tagen nach der Buchung)."));
    m_hilfe->Hilfe(txtAnzProzentvR,
                   QStringLiteral("Wenn die Darstellung der Anzahlung in der Rechnung gewählt wird, wird der "
                                  "Betrag ausgerechnet (Angabe in Prozent des Endpreises)."));
    m_hilfe->Hilfe(txtZahlungszielSkonto,
                   QStringLiteral("Wenn Skonto gewährt wird, wird erscheint das Zahlungsziel in der Rechnung "
                                  "(Eintrag in Tagen)."));
    m_hilfe->Hilfe(txtZahlungszielAllgvR, QString());
}

void frmRenummer::VorgabenAufbauen(QWidget* seite)
{
    auto feld = [&](const QString& name) {
        auto* f = new QLineEdit(seite);
        f->setObjectName(name);
        f->setMaxLength(50);
        f->setValidator(new Zeichensperre(QString::fromUtf16(kWortVerboten), f));
        // Sends the focus events to eventFilter, which selects the whole word on entry and
        // restores the standard word when the field is left blank.
        f->installEventFilter(this);
        connect(f, &QLineEdit::textChanged, this, [this] { VorgabenGeaendert = true; });
        return f;
    };
    txtTextFuerUebernachtung = feld(QStringLiteral("txtTextFürÜbernachtung"));
    txtTextFuerUebernachtungMZ = feld(QStringLiteral("txtTextFürÜbernachtungMZ"));
    Command3 = new QPushButton(QStringLiteral("&Speichern"), seite);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setAutoDefault(false);
    connect(Command3, &QPushButton::clicked, this, &frmRenummer::Command3_Click);

    auto* raster = new QGridLayout;
    raster->addWidget(new QLabel(QStringLiteral("Bezeichnung für Übernachtung"), seite), 0, 0);
    raster->addWidget(txtTextFuerUebernachtung, 1, 0);
    raster->addWidget(new QLabel(QStringLiteral("Bezeichnung für Übernachtungen (Mehrzahl)"), seite), 2, 0);
    raster->addWidget(txtTextFuerUebernachtungMZ, 3, 0);
    raster->setColumnStretch(1, 1);
    auto* knopf = new QHBoxLayout;
    knopf->addStretch(1);
    knopf->addWidget(Command3);
    auto* l = new QVBoxLayout(seite);
    l->addLayout(raster);
    l->addStretch(1);
    l->addLayout(knopf);

    m_hilfe->Hilfe(txtTextFuerUebernachtung,
                   QStringLiteral("Dieser Text erscheint auf der Rechnung anstelle des Wortes 'Übernachtung'. "
                                  "(z.B. Seminaraufenthalt o.ä.)"));
    m_hilfe->Hilfe(txtTextFuerUebernachtungMZ,
                   QStringLiteral("Dieser Text erscheint auf der Rechnung anstelle des Wortes 'Übernachtungen', "
                                  "wenn es sich um mehrere Nächte handelt (z.B. Seminaraufenthalt o.ä.)"));
}

// Builds the page for one kind letter and registers its boxes in Druckoptionen. It has to run for
// A, B and R before Form_Load, because DruckoptionenLaden fills the boxes from that map and uses
// chZahlungsziele without a null check.
void frmRenummer::DruckoptionenAufbauen(QWidget* seite, const QString& art)
{
    auto* raster = new QGridLayout(seite);
    int n = 0;
    for (const Rahmen& r : rahmenFuer(art)) {
        auto* g = new QGroupBox(QString::fromUtf16(r.titel), seite);
        auto* l = new QVBoxLayout(g);
        for (const Box& b : r.boxen) {
            auto* box = new QCheckBox(QString::fromUtf16(b.text), g);
            const QString option = QString::fromUtf16(b.option);
            box->setObjectName(QString::fromUtf16(b.name) + art);
            l->addWidget(box);
            // The letter at the end keeps the same option apart for the three kinds, for example
            // "ZahlungB" and "ZahlungR". DruckoptionenLaden splits the key again at that place.
            Druckoptionen.insert(option + art, box);
            // The handler outlives this call, so it holds copies of the letter and the option
            // name. Since toggled also answers setChecked, Druckoption_Click has to check for
            // loading.
            connect(box, &QCheckBox::toggled, this,
                    [this, art, option, box] { Druckoption_Click(art, option, box); });
        }
        l->addStretch(1);
        // Two frames to a row: number 3 goes to row 1, column 1.
        raster->addWidget(g, n / 2, n % 2);
        ++n;
    }
    // This box is not entered in Druckoptionen; it has its own stored value and its own handler.
    // On the invoice page it follows five frames, so n is 5 and it lands in row 2, column 1.
    if (art == u"R") {
        auto* g = new QGroupBox(QStringLiteral("Zahlungsziele"), seite);
        chZahlungsziele = new QCheckBox(QStringLiteral("An- und Restzahlungen berechnen"), g);
        chZahlungsziele->setObjectName(QStringLiteral("chZahlungsziele"));
        auto* l = new QVBoxLayout(g);
        l->addWidget(chZahlungsziele);
        l->addStretch(1);
        raster->addWidget(g, n / 2, n % 2);
        ++n;
        connect(chZahlungsziele, &QCheckBox::toggled, this, &frmRenummer::chZahlungsziele_Click);
    }
    // Gives the spare height to the first row below the frames: 5 or 6 frames fill rows 0 to 2,
    // and (n + 1) / 2 is 3 for both.
    raster->setRowStretch((n + 1) / 2, 1);
}

void frmRenummer::ZahlungszieleZeigen(const RechnungsEinstellungen& r)
{
    // Each setText that alters a field raises ZahlungszieleGeaendert, so the callers' side has to
    // clear it after this method.
    txtZahlungszielAllgvR->setText(vorgabeZahlText(r.ZahlungszielvR));
    txtZahlungszielSkonto->setText(vorgabeZahlText(r.ZahlungszielSkonto));
    txtAnzahlungvR->setText(vorgabeZahlText(r.AnzahlungvR));
    txtAnzProzentvR->setText(vorgabeZahlText(r.AnzProzentvR));
    txtZahlungszielAllgnR->setText(vorgabeZahlText(r.ZahlungsZielnR));
    txtAnzahlungnR->setText(vorgabeZahlText(r.AnzahlungnR));
    txtAnzProzentnR->setText(vorgabeZahlText(r.AnzProzentnR));
}

void frmRenummer::ZahlungsfelderLaden()
{
    // The row before the fields: a change in between counts as one made
    // after the load.
    m_zahlungsstand = {ZahlungszielstandLesen(), {}};
    // Without program-wide invoice settings the fields show the defaults of an empty
    // RechnungsEinstellungen.
    ZahlungszieleZeigen(Prog().RechnungGlobal ? *Prog().RechnungGlobal : RechnungsEinstellungen{});
    try {
        // Taken from the fields and not from the settings, because the display rounds to two
        // decimals: a stored 7.004 is shown as "7", and that is what an untouched field will give
        // at the next save.
        m_zahlungsstand.Gezeigt = ZahlungszielSpalten(ZahlungsfelderTexte(*this));
    } catch (const Eingabefehler&) {
        // A shown value the reader refuses: any typed value counts as the
        // user's.
    }
    // The rows before the words shown.
    const Nachtwortstand stand = NachtwortstandLesen(Prog().WortUebernachtung, Prog().WortUebernachtungen);
    m_nachtwortEine = stand.Eine;
    m_nachtwortMehrere = stand.Mehrere;
    // The same program-wide words were passed to NachtwortstandLesen above, so the remembered
    // state and the display start from the same texts.
    txtTextFuerUebernachtung->setText(Prog().WortUebernachtung);
    txtTextFuerUebernachtungMZ->setText(Prog().WortUebernachtungen);
}

void frmRenummer::DruckoptionenLaden()
{
    for (auto it = Druckoptionen.cbegin(); it != Druckoptionen.cend(); ++it) {
        const QString& schluessel = it.key();
        // The kind is exactly one character, so "GastnameA" splits into "A" and "Gastname". A
        // longer kind name would break this.
        const QString art = schluessel.right(1);
        const QString option = schluessel.chopped(1);
        // A missing kind or option yields an empty text and leaves the box unticked; nothing but
        // the exact "Ja" ticks it.
        it.value()->setChecked(Prog().Druckoptionen.value(art).value(option) == u"Ja");
    }
    // Its handler runs while loading: a ticked box writes its row again.
    chZahlungsziele->setChecked(Prog().RechnungAnzahlungVorgabe == u"Ja");
}

void frmRenummer::Druckoption_Click(const QString& art, const QString& option, QCheckBox* box)
{
    // Form_Load sets the boxes with setChecked, which raises the same signal as a click; without
    // this test loading would write the options back.
    if (WirdGeladen)
        return;
    DruckoptionSpeichern(art, option, box->isChecked());
}

// Connected to toggled, which comes when the state really changes, so loading an unticked box as
// unticked stores nothing.
void frmRenummer::chZahlungsziele_Click()
{
    try {
        RechnungAnzahlungSpeichern(chZahlungsziele->isChecked());
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

bool frmRenummer::ZahlungszieleSpeichernAusfuehren()
{
    try {
        // The remembered row goes along for the comparison. Input that cannot be accepted comes
        // back as Eingabefehler and is handled apart from other failures.
        ZahlungszieleSpeichern(ZahlungsfelderTexte(*this), m_zahlungsstand);
        // The fields show what is stored, and the next save compares with it.
        ZahlungszieleZeigen(*Prog().RechnungGlobal);
        m_zahlungsstand.Gezeigt = ZahlungszielSpalten(ZahlungsfelderTexte(*this));
        // Cleared after the fields were refilled, because that refilling can set the flag again.
        // When an exception comes earlier, this line is not reached.
        ZahlungszieleGeaendert = false;
        return true;
    } catch (const Eingabefehler& e) {
        MsgBox(e.Meldung, MsgIcon::Exclamation);
        const Zahlungszielfelder g = Zahlungszielgrenzen();
        // Must list the fields in the order of Zahlungszielgrenzen, as the loop uses one index for
        // both.
        const std::array<QLineEdit*, 7> felder{txtZahlungszielAllgvR, txtZahlungszielSkonto, txtAnzahlungvR,
                                               txtAnzProzentvR,       txtZahlungszielAllgnR, txtAnzahlungnR,
                                               txtAnzProzentnR};
        // The refused field is found by its Bezeichnung. It gets the focus if it is visible, which
        // it is not when the save was started by leaving the tab, since another page is showing by
        // then.
        for (std::size_t i = 0; i < felder.size(); ++i)
            if (g[i].Bezeichnung == e.Feld.Bezeichnung && felder[i]->isVisible()) {
                felder[i]->setFocus();
                felder[i]->selectAll();
            }
        return false;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

void frmRenummer::cmdZahlspeichern_Click()
{
    ZahlungszieleSpeichernAusfuehren();
}

bool frmRenummer::VorgabenSpeichern()
{
    return AenderungSpeichern(VorgabenGeaendert, [this] {
        // The save works on a local pair, and the members are updated after it returns. If it
        // throws, both members keep the rows they had, and the next attempt compares with those.
        Nachtwortstand stand{m_nachtwortEine, m_nachtwortMehrere};
        UebernachtungsworteSpeichern(txtTextFuerUebernachtung->text(), txtTextFuerUebernachtungMZ->text(), stand);
        m_nachtwortEine = stand.Eine;
        m_nachtwortMehrere = stand.Mehrere;
    });
}

void frmRenummer::Command3_Click()
{
    // The result is not needed for the button, as the dialog stays open either way; Teil passes it
    // on for the questions on leaving and closing.
    VorgabenSpeichern();
}

} // namespace kv
