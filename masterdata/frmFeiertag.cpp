/*
 * Runs the holiday dialog: it fills the list, moves one holiday between the database and the two
 * fields, and starts the import. A row is taken over by ZeileUebernehmen, after a mouse release
 * over the list or a click on a heading, and m_mausGedrueckt holds it back while the button is
 * down. Each refill stores the grid's column widths and works out m_breiten anew. AusfuehrenAls
 * sets m_meldeart around an action so that FehlerAnzeigen reports a failure in the matching form.
 * Closing runs through done, which stores the widths, asks about unsaved input and refreshes the
 * plan before the dialog ends.
 */
#include "masterdata/frmFeiertag.h"

#include "common/DatumPruefen.h"
#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "common/Spalten.h"
#include "common/Werkzeuge.h"
#include "masterdata/Feiertage.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include <QFontMetrics>

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QValidator>
#include <algorithm>

namespace kv {

namespace {

const QString kPflichtHilfe = QStringLiteral("Dieses Feld darf zum Speichern nicht leer sein.");

// Takes every text but '"' and ';', which are dropped, typed or pasted.
class OhneAnfuehrungUndSemikolon : public QValidator {
public:
    using QValidator::QValidator;
    // Cleans the text in place and accepts it, so a paste loses only the two characters and not
    // the whole insert. It runs from the end because a removal then shifts no character still to
    // be looked at. With a;b and the cursor at 3, index 1 is removed and the cursor moves to 2; a
    // character removed at or behind the cursor leaves it where it is.
    State validate(QString& text, int& pos) const override
    {
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            if (text.at(i) == u'"' || text.at(i) == u';') {
                text.remove(i, 1);
                if (i < pos)
                    --pos;
            }
        }
        return Acceptable;
    }
};

// An empty key field counts as key 0, which this dialog treats as no holiday loaded.
qint32 zahl(const QString& text)
{
    return qint32(Val(text));
}

} // namespace

frmFeiertag::frmFeiertag(QWidget* parent) : Stammdateneditor(parent)
{
    setObjectName(QStringLiteral("frmFeiertag"));
    setWindowTitle(QStringLiteral("Feiertage"));
    lbCaption->setText(QStringLiteral("Feiertage"));
    ctrflexzustand = Raster;
    ctrflexzustand->setObjectName(QStringLiteral("ctrflexzustand"));
    FramDaten->setObjectName(QStringLiteral("frDaten"));
    CmdNeueDaten->setText(QStringLiteral("&Neuer Feiertag"));
    mnuNeu->setText(QStringLiteral("&Neuer Feiertag"));
    mniSchliessen->setText(QStringLiteral("Schli&eßen (ESC)"));

    mnuImport = new QAction(QStringLiteral("&Feiertage importieren"), this);
    mnuImport->setObjectName(QStringLiteral("mnuImport"));
    // Both inserts go directly before the close entry, so the order becomes import, separator,
    // close. Swapping the two calls would put the separator above the import.
    mnuDatei->insertAction(mniSchliessen, mnuImport);
    mnuDatei->insertSeparator(mniSchliessen);

    Label2 = new QLabel(QStringLiteral("Bezeichnung"), FramDaten);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtName = new QLineEdit(FramDaten);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(50);
    txtName->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Tag der Deutschen Einheitxxxx")));
    Label3 = new QLabel(QStringLiteral("Datum"), FramDaten);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtKurzbezeichnung = new QLineEdit(FramDaten);
    txtKurzbezeichnung->setObjectName(QStringLiteral("txtKurzbezeichnung"));
    Label2->setBuddy(txtName);
    Label3->setBuddy(txtKurzbezeichnung);
    cmdImport = new QPushButton(QStringLiteral("&Feiertage importieren"), FramDaten);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    // Push buttons in a dialog are auto-default otherwise, and Enter in a text field could then
    // start the import.
    cmdImport->setAutoDefault(false);

    auto* felder = new QGridLayout;
    felder->addWidget(Label2, 0, 0);
    felder->addWidget(txtName, 1, 0);
    felder->addWidget(Label3, 2, 0);
    felder->addWidget(txtKurzbezeichnung, 3, 0);
    // The empty row 4 takes the spare height and so keeps the import button at the bottom.
    felder->setRowStretch(4, 1);
    felder->addWidget(cmdImport, 5, 0);

    for (QLineEdit* feld : {txtName, txtKurzbezeichnung}) {
        // The field is the validator's parent and deletes it. Each field gets its own.
        feld->setValidator(new OhneAnfuehrungUndSemikolon(feld));
        Aenderungsfeld(feld);
        GanzMarkieren(feld);
    }
    Pruefung(txtKurzbezeichnung, [this] { return txtKurzbezeichnung_Validate(); });

    connect(cmdImport, &QPushButton::clicked, this, &frmFeiertag::cmdImport_Click);
    connect(mnuImport, &QAction::triggered, this, &frmFeiertag::mnuImport_Click);

    // No row is taken over when the current row changes: only a mouse
    // button released over the list does it (eventFilter), and after a
    // press on a heading.
    disconnect(Raster, &QTableWidget::currentCellChanged, this, nullptr);
    // With nullptr as the slot, every connection from this signal to the dialog is cut. A new
    // connection of this kind has to be made after this point.
    disconnect(Raster, &QTableWidget::cellClicked, this, nullptr);
    connect(Raster->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { AusfuehrenAls(Meldeart::Anwendungsname, [this] { ZeileUebernehmen(); }); });

    Hilfe(Label2, kPflichtHilfe);
    Hilfe(txtName, QStringLiteral("Bezeichnung des Feiertags."));
    Hilfe(txtKurzbezeichnung, QStringLiteral("Datum des Feiertags."));

    Aufbauen(felder);
}

void frmFeiertag::Zeigen()
{
    frmFeiertag dlg;
    ShowModal(dlg);
}

qint32& frmFeiertag::VorgabeID()
{
    return Prog().FeiertagVorgabeID;
}

QStringList frmFeiertag::RasterKopf() const
{
    return {QStringLiteral("IDFeiertage"), QStringLiteral("Feiertag"), QStringLiteral("Datum")};
}

// Besides returning the rows this sets m_breiten, which Spaltenbreiten hands out, so the widths
// have to be asked for after the rows. With no rows m_breiten keeps its former values.
QList<QStringList> frmFeiertag::RasterZeilen(int sortSpalte, bool absteigend)
{
    // The widths the user gave the columns are kept before the list is
    // filled again, and the stored ones taken for the new filling.
    if (Raster->rowCount() > 0)
        BreitenSpeichern();
    QList<QStringList> zeilen;
    for (const FeiertagZeile& f : FeiertageLesen(Arbeitsdatenbank(), sortSpalte, absteigend))
        zeilen << QStringList{QString::number(f.IDFeiertage), f.FTBezeichnung,
                              f.FTDatum.isValid() ? germanDate(f.FTDatum) : QString()};
    if (!zeilen.isEmpty()) {
        clsSpalten& spalten = SpaltenGlobal();
        // The result is left in SpaltenbreitenListe of the shared object, so it is read right
        // here, before another request can replace it. A list of more than one entry counts as
        // stored widths.
        spalten.BreitenAbrufen(objectName(), Raster->objectName(), int(RasterKopf().size()), int(zeilen.size()));
        const bool gespeichert = spalten.SpaltenbreitenListe.size() > 1;
        // Without widths of the user's the columns show the longest name and
        // a date whole (cell padding included); the names' column stored at
        // the former fixed width counts as not chosen.
        const QFontMetrics schrift = Raster->fontMetrics();
        int name = 0;
        for (const QStringList& z : zeilen)
            name = std::max(name, schrift.horizontalAdvance(z.at(1)));
        // The names' column is never set narrower than 2000 by default. At 15 twips a pixel, a
        // longest name of 100 pixels gives 112 * 15 = 1680, so 2000 is used; one of 150 pixels
        // gives 162 * 15 = 2430, which is taken.
        const int vorgabe[3] = {0, std::max(2000, pixelsToTwipsX(name + 12)),
                                pixelsToTwipsX(schrift.horizontalAdvance(QStringLiteral("00.00.0000")) + 12)};
        // Starts at 1, so the key column stays at width 0. An entry that is missing, no number or
        // not positive falls back to the default. A stored 1800 for the names is kept and a stored
        // 2000 is not, while for the date 2000 counts as chosen.
        for (int c = 1; c < 3; ++c) {
            bool ok = false;
            const int breite = gespeichert ? spalten.SpaltenbreitenListe.value(c).toInt(&ok) : 0;
            const bool gewaehlt = ok && breite > 0 && !(c == 1 && breite == 2000);
            m_breiten[c] = gewaehlt ? breite : vorgabe[c];
        }
    }
    return zeilen;
}

void frmFeiertag::BreitenSpeichern()
{
    SpaltenGlobal().BreitenSpeichern(*this, *Raster);
}

bool frmFeiertag::ZeileLaden(qint32 key)
{
    // The stored row first: a change between the two reads counts as
    // another workstation's.
    db::Zeilenstand zeile = FeiertagstandLesen(Arbeitsdatenbank(), key);
    const std::optional<FeiertagZeile> f = FeiertagLesen(Arbeitsdatenbank(), key);
    // A holiday that is gone leaves the fields and m_stand untouched.
    if (!f)
        return false;
    txtID->setText(QString::number(f->IDFeiertage));
    txtName->setText(f->FTBezeichnung);
    txtKurzbezeichnung->setText(f->FTDatum.isValid() ? germanDate(f->FTDatum) : QString());
    m_stand.Zeile = std::move(zeile);
    // Read back from the fields once they are set, so the remembered date has passed through the
    // same text form as the one a later save reads.
    m_stand.Gezeigt = Eingabe();
    return true;
}

QList<Pflichtfeld> frmFeiertag::Pflichtfelder() const
{
    return {{txtName, QStringLiteral("Bezeichnung")}, {txtKurzbezeichnung, QStringLiteral("Datum")}};
}

FeiertagZeile frmFeiertag::Eingabe() const
{
    FeiertagZeile f;
    f.IDFeiertage = zahl(txtID->text());
    f.FTBezeichnung = txtName->text();
    // A text that is no date gives an invalid date here without a message; Schreiben turns that
    // into an error.
    f.FTDatum = DatumLesen(txtKurzbezeichnung->text());
    return f;
}

std::optional<qint32> frmFeiertag::Schreiben()
{
    const FeiertagZeile f = Eingabe();
    // A text that is no date (the menu's save does not leave the field).
    if (!f.FTDatum.isValid())
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Typen unverträglich"), 0, 13);
    // No key in the result means the date is already taken. The user is told here, and the empty
    // result tells the caller that nothing was saved.
    const std::optional<qint32> key = FeiertagSpeichern(Arbeitsdatenbank(), f, &m_stand);
    if (!key)
        MsgBox(QStringLiteral("Das Datum ist bereits vorhanden."), MsgButtons::OK, Prog().Programmtitel);
    return key;
}

void frmFeiertag::Loeschen(qint32 key)
{
    FeiertagLoeschen(Arbeitsdatenbank(), key);
}

bool frmFeiertag::DatenSpeichern()
{
    // A failing save is reported with the application's name as caption
    // and no icon; nothing is written and the input stays.
    try {
        return Stammdateneditor::DatenSpeichern();
    } catch (const UnexpectedPrompt&) {
        // Has to stand before the general handler, which could otherwise turn it into a message
        // like that of a failed save.
        throw;
    } catch (const std::exception& e) {
        MsgBox(FehlerBeschreibung(e), MsgButtons::OK, QStringLiteral("Kalvora"));
        return false;
    }
}

// The form depends on m_meldeart at the moment of the failure. AusfuehrenAls changes it for the
// length of one action; outside of that it is Standard.
void frmFeiertag::FehlerAnzeigen(const std::exception& e)
{
    switch (m_meldeart) {
    case Meldeart::Standard:
        MsgBox(FehlerBeschreibung(e), MsgButtons::OK, Prog().Programmtitel);
        break;
    case Meldeart::Anwendungsname:
        MsgBox(FehlerBeschreibung(e), MsgButtons::OK, QStringLiteral("Kalvora"));
        break;
    case Meldeart::Information:
        FehlerMelden(e);
        break;
    }
}

bool frmFeiertag::AusfuehrenAls(Meldeart art, const std::function<void()>& aktion)
{
    // The former kind is put back, not simply Standard, so calls may nest: a row taken over within
    // an import reports its own way, and the import then goes on as Information. Ausfuehren has to
    // return normally for the restore to run.
    const Meldeart vorher = m_meldeart;
    m_meldeart = art;
    const bool ok = Ausfuehren(aktion);
    m_meldeart = vorher;
    return ok;
}

bool frmFeiertag::txtKurzbezeichnung_Validate()
{
    // The check works on a local copy, so the field keeps the text as typed. A blank date may be
    // left; that it is required matters only when saving.
    QString text = txtKurzbezeichnung->text();
    if (text.trimmed().isEmpty() || DatumPruefen(text))
        return true;
    MsgBox(QStringLiteral("Bitte überprüfen Sie das Datum"), MsgIcon::Exclamation, Prog().Programmtitel);
    return false;
}

void frmFeiertag::ZeileUebernehmen()
{
    // The current row can still change while the button is held down; the release clears the flag
    // and then calls again.
    if (m_mausGedrueckt)
        return;
    if (Raster->rowCount() == 0) {
        VorgabeID() = 0;
        return;
    }
    // Without a current row the first one is taken; the list has at least one row here.
    const qint32 key = RasterSchluessel(Raster->currentRow() < 0 ? 0 : Raster->currentRow());
    VorgabeID() = key;
    // The holiday already shown is only marked, not loaded again, so a click on its own row does
    // not replace what was typed.
    if (key == zahl(txtID->text()))
        ZeileMarkieren(key);
    else
        DatenUebergabe(key);
}

void frmFeiertag::cmdImport_Click()
{
    importieren(true);
}

void frmFeiertag::mnuImport_Click()
{
    importieren(false);
}

void frmFeiertag::importieren(bool flagZuruecksetzen)
{
    AusfuehrenAls(Meldeart::Information, [&] {
        if (txtID->text().isEmpty())
            txtID->setText(QStringLiteral("0"));
        const qint32 gemerkt = zahl(txtID->text());
        // If the import throws, the steps below are skipped: the list is not read again and the
        // unsaved flag stays as it was.
        FeiertageImportieren();
        // The list read again; typed input stays in the fields.
        const bool ungespeichert = Ungespeichert();
        // The flag is read before the refill and set after it, so whatever the refill does to the
        // flag has no effect.
        FlexgridFuellen(gemerkt);
        UngespeichertSetzen(flagZuruecksetzen ? false : ungespeichert);
    });
}

bool frmFeiertag::SchliessenFragen()
{
    // No question while the name is blank (also when only a date was typed).
    if (!Ungespeichert() || txtName->text().trimmed().isEmpty())
        return true;
    // The answer decides about closing: No gives up the input and closes, Yes closes only if the
    // save succeeds, and anything else, such as Cancel, keeps the dialog open.
    const MsgResult antwort = MsgBox(QStringLiteral("Änderungen oder neue Daten speichern?"),
                                     MsgButtons::YesNoCancel | MsgIcon::Question, Prog().Programmtitel);
    if (antwort == MsgResult::No)
        return true;
    if (antwort != MsgResult::Yes)
        return false;
    return DatenSpeichern();
}

void frmFeiertag::done(int r)
{
    // Starts as false, so the dialog stays open when the block breaks off with an error before the
    // question is answered.
    bool erlaubt = false;
    Ausfuehren([&] {
        if (Raster->rowCount() > 0)
            BreitenSpeichern();
        erlaubt = SchliessenFragen();
    });
    // Every request to close redraws the plan with the current holidays,
    // also one the question refused.
    rufe(Fenster().PlanAktualisieren);
    if (erlaubt)
        QDialog::done(r);
}

bool frmFeiertag::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == Raster->viewport()) {
        if (ev->type() == QEvent::MouseButtonPress) {
            // Set only for a press on the list's own viewport. The heading is a widget of its own,
            // so a click there finds the flag clear and ZeileUebernehmen goes ahead.
            m_mausGedrueckt = true;
        } else if (ev->type() == QEvent::MouseButtonRelease) {
            // Must be cleared before the call below, which returns at once while the flag is set.
            m_mausGedrueckt = false;
            // After the view has made the row under the mouse current.
            AusfuehrenAls(Meldeart::Anwendungsname, [this] { ZeileUebernehmen(); });
        }
    } else if (obj == Raster && ev->type() == QEvent::FocusIn) {
        QPalette weiss = Raster->palette();
        weiss.setColor(QPalette::Base, Qt::white);
        weiss.setColor(QPalette::Window, Qt::white);
        Raster->setPalette(weiss);
        // Loads the marked row only when no holiday is loaded and nothing is unsaved, so moving
        // the focus to the list does not overwrite input.
        if (!Ungespeichert() && zahl(txtID->text()) == 0 && Raster->rowCount() > 0)
            AusfuehrenAls(Meldeart::Anwendungsname, [this] { MarkierteZeileLaden(); });
        // Passes over Stammdateneditor to the class above it, so any handling of this event there
        // does not run.
        return Stammdatenfenster::eventFilter(obj, ev);
    }
    return Stammdateneditor::eventFilter(obj, ev);
}

} // namespace kv
