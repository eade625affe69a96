/*
 * Builds the article dialog and supplies the hooks its base class needs to fill the grid, load,
 * check, write and delete an article. An article comes from the database through ZeileLaden into
 * the fields and goes back through Pruefen, Eingabe and Schreiben. m_stand joins the two ends:
 * ZeileLaden records the stored row and the fields as shown, and Schreiben hands both to the save.
 * The constructor has to create and connect the fields before Aufbauen takes over their layout.
 */
#include "masterdata/frmArtikel.h"

#include "common/Programm.h"
#include "masterdata/Artikel.h"
#include "masterdata/Zahleingabe.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "masterdata/Zahltasten.h"

#include <QGridLayout>

namespace kv {

namespace {

// '"' and ';' would break the merge data files the item texts go into:
// they are dropped, typed or pasted.
QString ohneTrenner(QString text)
{
    // Changes only the by-value copy, so a caller can compare the result with its own text: a
    // difference means something was dropped. For example a;b"c becomes abc.
    return text.remove(u'"').remove(u';');
}

} // namespace

frmArtikel::frmArtikel(QWidget* parent) : Stammdateneditor(parent)
{
    setObjectName(QStringLiteral("frmArtikel"));
    setWindowTitle(QStringLiteral("Artikel"));
    lbCaption->setText(QStringLiteral("Artikel"));
    // A second name for the grid of the base class; no new widget is created.
    ctrflexArtikel = Raster;
    ctrflexArtikel->setObjectName(QStringLiteral("ctrflexArtikel"));
    CmdNeueDaten->setText(QStringLiteral("&Neuer Artikel"));
    mniSchliessen->setText(QStringLiteral("Schli&eßen"));
    cmdSchliessen->setText(QString());
    cmdSchliessen->setToolTip(QStringLiteral("Schließen"));

    Label2 = new QLabel(QStringLiteral("Bezeichnung*"), FramDaten);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtName = new QLineEdit(FramDaten);
    txtName->setObjectName(QStringLiteral("txtName"));
    lbPreis = new QLabel(QStringLiteral("Preis"), FramDaten);
    lbPreis->setObjectName(QStringLiteral("lbPreis"));
    txtPreis = new QLineEdit(FramDaten);
    txtPreis->setObjectName(QStringLiteral("txtPreis"));
    txtPreis->setAlignment(Qt::AlignRight);
    lbStandort = new QLabel(QStringLiteral("MwSt-Satz"), FramDaten);
    lbStandort->setObjectName(QStringLiteral("lbStandort"));
    cboMwSt = new MwStAuswahl(FramDaten);
    cboMwSt->setObjectName(QStringLiteral("cboMwSt"));
    chKeinDatum = new QCheckBox(QStringLiteral("Kein Datum ausweisen"), FramDaten);
    chKeinDatum->setObjectName(QStringLiteral("chKeinDatum"));
    lbBemerkung = new QLabel(QStringLiteral("Bemerkung"), FramDaten);
    lbBemerkung->setObjectName(QStringLiteral("lbBemerkung"));
    txtBemerkung = new QPlainTextEdit(FramDaten);
    txtBemerkung->setObjectName(QStringLiteral("txtBemerkung"));
    // Tab moves on to the next field instead of putting a tab character into the remark.
    txtBemerkung->setTabChangesFocus(true);
    txtBemerkung->setMinimumHeight(fontMetrics().lineSpacing() * 5);
    Label2->setBuddy(txtName);
    lbPreis->setBuddy(txtPreis);
    lbStandort->setBuddy(cboMwSt);
    lbBemerkung->setBuddy(txtBemerkung);

    auto* felder = new QGridLayout;
    felder->addWidget(Label2, 0, 0);
    felder->addWidget(txtName, 1, 0);
    felder->addWidget(lbPreis, 2, 0);
    felder->addWidget(txtPreis, 3, 0);
    felder->addWidget(lbStandort, 4, 0);
    felder->addWidget(cboMwSt, 5, 0);
    felder->addWidget(chKeinDatum, 6, 0);
    felder->addWidget(lbBemerkung, 7, 0);
    felder->addWidget(txtBemerkung, 8, 0);
    // The remark's row takes the spare height, so the rows above keep theirs when the dialog
    // grows.
    felder->setRowStretch(8, 1);

    // setText with the cleaned text fires this signal again. That inner call finds nothing to drop
    // and sets the unsaved flag, so the outer one only restores the cursor and returns. Pasting
    // a;b into the empty field leaves the cursor at 3; one character is dropped, so it goes to 2,
    // the end of ab.
    connect(txtName, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString sauber = ohneTrenner(text);
        if (sauber != text) {
            const int pos = txtName->cursorPosition() - int(text.size() - sauber.size());
            txtName->setText(sauber);
            txtName->setCursorPosition(qMax(0, pos));
            return;
        }
        UngespeichertSetzen(true);
    });
    connect(txtBemerkung, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = txtBemerkung->toPlainText();
        const QString sauber = ohneTrenner(text);
        if (sauber != text) {
            // Worked out before setPlainText, which puts the cursor back to the start. The result
            // is held between 0 and the new length, because QTextCursor ignores a position outside
            // the document.
            const int pos = txtBemerkung->textCursor().position() - int(text.size() - sauber.size());
            txtBemerkung->setPlainText(sauber);
            QTextCursor c = txtBemerkung->textCursor();
            c.setPosition(qBound(0, pos, int(sauber.size())));
            txtBemerkung->setTextCursor(c);
            return;
        }
        UngespeichertSetzen(true);
    });
    Aenderungsfeld(txtPreis);
    connect(cboMwSt, &MwStAuswahl::Geaendert, this, [this] { UngespeichertSetzen(true); });
    // chKeinDatum marks no change: a tick alone is kept only by saving.
    Zahltasten(txtPreis, Artikelpreisfeld());
    GanzMarkieren(txtName);
    GanzMarkieren(txtPreis);
    // Both checks answer whether the field may be left. The one for the price only tidies the text
    // and never refuses.
    Pruefung(txtPreis, [this] { return txtPreis_Validate(); });
    Pruefung(cboMwSt, [this] { return cboMwSt->Verlassen(); });

    const QString hintergrund =
        QStringLiteral("Hilfe erhalten Sie, wenn Sie die Maus über die Anzeige- bzw. Eingabefelder bewegen.");
    Hilfe(this, hintergrund);
    lbHilfe->setText(hintergrund);
    const QString pflicht = QStringLiteral("Dieses Feld darf zum Speichern nicht leer sein.");
    Hilfe(txtName, pflicht);
    Hilfe(Label2, pflicht);
    Hilfe(txtPreis, QStringLiteral("Einzelpreis des Artikels"));
    Hilfe(txtBemerkung, QStringLiteral("Feld für Zusatzinformationen."));
    Hilfe(chKeinDatum, QStringLiteral("Wenn hier ein Häkchen gesetzt wird, wird das Datum dieses Artikels nicht "
                                      "mit auf den Rechnungen, Angeboten und Bestätigungen ausgewiesen."));
    Hilfe(cboMwSt, QStringLiteral("Löschen von Listeneinträgen mit F2, Ändern mit F3, Hinzufügen mit der "
                                  "Eingabetaste."));

    // The rates are loaded before the layout is built, so the combo has its entries by the time
    // ZeileLaden selects one by key.
    Ausfuehren([this] { cboMwSt->ListeLaden(); });
    Aufbauen(felder);
}

// The dialog is a local object and ends with this call together with its child widgets, so nothing
// may keep a pointer to them afterwards.
void frmArtikel::Zeigen()
{
    frmArtikel dlg;
    ShowModal(dlg);
}

qint32& frmArtikel::VorgabeID()
{
    // A reference into the program-wide object: a key assigned through it is still there after the
    // dialog is gone.
    return Prog().ArtikelVorgabeID;
}

QStringList frmArtikel::RasterKopf() const
{
    // The order here fixes the column numbers. RasterZeilen, Spaltenbreiten, Spaltenmuster,
    // Spaltenausrichtung and Sortierbar count on it, with the key in column 0, the price in 2 and
    // the rate in 3.
    return {QStringLiteral("IDArtKategorie"), QStringLiteral("Bezeichnung"), QStringLiteral("Preis"),
            QStringLiteral("MwSt"), QStringLiteral("Bemerkung"), QStringLiteral("Ohne Datum")};
}

// Sorting is left to ArtikelZeilenLesen, which gets the column and direction unchanged. A missing
// price or rate becomes an empty cell, so an article without a price differs from one at 0,00.
QList<QStringList> frmArtikel::RasterZeilen(int sortSpalte, bool absteigend)
{
    QList<QStringList> zeilen;
    for (const Artikel& a : ArtikelZeilenLesen(Arbeitsdatenbank(), sortSpalte, absteigend))
        zeilen << QStringList{a.IDArtKategorie ? QString::number(*a.IDArtKategorie) : QString(), a.ArtKategorie,
                              a.Preis ? germanNumber(*a.Preis, 2, true) : QString(),
                              a.Steuersatz ? SatzText(*a.Steuersatz) : QString(), a.Bemerkung,
                              a.KeinDatum ? QStringLiteral("Ja") : QStringLiteral("Nein")};
    return zeilen;
}

QList<int> frmArtikel::Spaltenbreiten() const
{
    // Twips, one width per heading. The key column gets 0: the key is part of the row but takes no
    // room.
    return {0, 1700, 800, 600, 1000, 1200};
}

QString frmArtikel::Spaltenmuster(int spalte) const
{
    // A price up to 99.999,99.
    return spalte == 2 ? germanNumber(99999.99, 2, true) : QString();
}

Qt::Alignment frmArtikel::Spaltenausrichtung(int spalte) const
{
    return (spalte == 2 || spalte == 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// A key that is no longer stored returns false before a field or m_stand is touched, so the
// article shown until then stays whole.
bool frmArtikel::ZeileLaden(qint32 key)
{
    // The stored row first: a change between the two reads counts as
    // another workstation's.
    db::Zeilenstand zeile = ArtikelstandLesen(Arbeitsdatenbank(), key);
    const std::optional<Artikel> a = ArtikelLesen(Arbeitsdatenbank(), key);
    if (!a)
        return false;
    txtID->setText(QString::number(key));
    txtName->setText(a->ArtKategorie);
    txtPreis->setText(a->Preis ? germanNumber(*a->Preis, 2, true) : QString());
    txtBemerkung->setPlainText(a->Bemerkung);
    // A rate deleted meanwhile shows an empty combo.
    cboMwSt->SchluesselSetzen(a->Steuersatz ? a->MWST_SL : std::nullopt);
    chKeinDatum->setChecked(a->KeinDatum);
    m_stand.Zeile = std::move(zeile);
    // Must follow the last field that is set, because Eingabe reads the fields back. Gezeigt
    // therefore holds the values as displayed: a stored price of 1.234 is shown as 1,23 and
    // remembered as 1.23, the same value a save of the untouched field reads.
    m_stand.Gezeigt = Eingabe();
    return true;
}

QList<Pflichtfeld> frmArtikel::Pflichtfelder() const
{
    // Only the name is required. A blank price passes Pruefen and is handed to the save as no
    // price.
    return {{txtName, QStringLiteral("Bezeichnung")}};
}

bool frmArtikel::Pruefen()
{
    // The rate saved is the rate the combo shows.
    if (cboMwSt->NeuerListeneintrag()) {
        MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgButtons::OK);
        return false;
    }
    const Zahlfeld preis = Artikelpreisfeld();
    // txtPreis_Validate lets a text that is no number pass, so it is refused here, with the focus
    // put back on the price. A blank price is no error.
    if (!txtPreis->text().trimmed().isEmpty() && !ZahlLesen(txtPreis->text(), preis)) {
        MsgBox(ZahlfeldMeldung(preis), MsgButtons::OK);
        txtPreis->setFocus();
        return false;
    }
    return true;
}

Artikel frmArtikel::Eingabe() const
{
    Artikel a;
    // An empty or "0" key field leaves the key unset, as for an article that is not stored yet.
    const qint32 key = qint32(Val(txtID->text()));
    if (key != 0)
        a.IDArtKategorie = key;
    // Taken over as typed; '"' and ';' were already removed by the textChanged handler.
    a.ArtKategorie = txtName->text();
    if (!txtPreis->text().trimmed().isEmpty())
        a.Preis = ZahlLesen(txtPreis->text(), Artikelpreisfeld()).value_or(0);
    a.MWST_SL = cboMwSt->Schluessel();
    a.Bemerkung = txtBemerkung->toPlainText();
    a.KeinDatum = chKeinDatum->isChecked();
    return a;
}

std::optional<qint32> frmArtikel::Schreiben()
{
    return ArtikelSpeichern(Arbeitsdatenbank(), Eingabe(), &m_stand);
}

QString frmArtikel::Loeschfrage() const
{
    return QStringLiteral("Soll dieser Datensatz endgültig gelöscht werden??");
}

void frmArtikel::Loeschen(qint32 key)
{
    ArtikelLoeschen(Arbeitsdatenbank(), key);
}

// Clearing a filled remark fires textChanged and so sets the unsaved flag. A caller that wants the
// form to count as unchanged has to reset the flag after this call, not before.
void frmArtikel::WeitereFelderLeeren()
{
    chKeinDatum->setChecked(false);
    txtBemerkung->clear();
    cboMwSt->Leeren();
}

bool frmArtikel::SchluesselErgaenzenBeimOeffnen()
{
    // The result of the step is not looked at: the answer is true even when it failed.
    Ausfuehren([] { ArtikeldatenErgaenzen(Arbeitsdatenbank()); });
    return true;
}

bool frmArtikel::EingabenVorhanden() const
{
    // Blanks alone do not count as input. The no-date tick is left out too, in line with the
    // constructor, where it marks no change.
    return !txtBemerkung->toPlainText().trimmed().isEmpty() || !txtName->text().trimmed().isEmpty()
        || !txtPreis->text().trimmed().isEmpty() || !cboMwSt->currentText().trimmed().isEmpty();
}

// Turns a typed 1250 into 1.250,00. A text that is no number stays as typed and the field may
// still be left; Pruefen refuses it when saving. The text is set only when it differs, so passing
// through a tidy field keeps its cursor and undo history.
bool frmArtikel::txtPreis_Validate()
{
    if (const std::optional<double> preis = ZahlAusEingabe(txtPreis->text())) {
        const QString form = germanNumber(*preis, 2, true);
        if (form != txtPreis->text())
            txtPreis->setText(form);
    }
    return true;
}

} // namespace kv
