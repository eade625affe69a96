/*
 * Keeps a list of named date periods that the user can add, change and delete, on top of
 * Stammdateneditor, which supplies the grid and the buttons. The constructor builds the fields and
 * attaches the checks for leaving them; the overrides supply the rows, the required fields and the
 * database calls. ZeileLaden fills the fields and remembers in m_stand what it read, and Schreiben
 * hands m_stand to the save with the current input, so a save of a stored period relies on the
 * load before it. Eingabe turns the fields into a Saisonzeit for both sides of that comparison.
 */
#include "masterdata/frmSaison.h"

#include "common/DatumPruefen.h"
#include "common/Programm.h"
#include "masterdata/Saisonzeiten.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"

#include <QGridLayout>
#include <QLineEdit>

namespace kv {

namespace {

const QString kSaisonPflichtHilfe = QStringLiteral("Dieses Feld darf zum Speichern nicht leer sein.");

} // namespace

frmSaison::frmSaison(QWidget* parent) : Stammdateneditor(parent)
{
    setObjectName(QStringLiteral("frmSaison"));
    setWindowTitle(QStringLiteral("Saisonzeiten"));
    lbCaption->setText(QStringLiteral("Festlegung der Saisonzeiten"));
    // A second name for the base class's grid, not a widget of its own.
    ctrflexzustand = Raster;
    ctrflexzustand->setObjectName(QStringLiteral("ctrflexzustand"));
    CmdNeueDaten->setText(QStringLiteral("&Neue Saisonzeit"));

    lbName = new QLabel(QStringLiteral("Saisonbezeichnung"), FramDaten);
    lbName->setObjectName(QStringLiteral("lbName"));
    txtName = new QComboBox(FramDaten);
    txtName->setObjectName(QStringLiteral("txtName"));
    // setEditText has an effect only on an editable box. NoInsert keeps the Enter key from adding
    // typed text to the list.
    txtName->setEditable(true);
    txtName->setInsertPolicy(QComboBox::NoInsert);
    txtName->addItems(Saisonnamen());
    // Filling an empty combo box selects its first entry, so the text is cleared to start without
    // a name.
    txtName->setEditText(QString());
    txtName->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Zwischensaisonxxxxxx")));
    lbVon = new QLabel(QStringLiteral("Saison-Beginn"), FramDaten);
    lbVon->setObjectName(QStringLiteral("lbVon"));
    txtVon = new QLineEdit(FramDaten);
    txtVon->setObjectName(QStringLiteral("txtVon"));
    lbBis = new QLabel(QStringLiteral("Saison-Ende"), FramDaten);
    lbBis->setObjectName(QStringLiteral("lbBis"));
    txtBis = new QLineEdit(FramDaten);
    txtBis->setObjectName(QStringLiteral("txtBis"));
    lbName->setBuddy(txtName);
    lbVon->setBuddy(txtVon);
    lbBis->setBuddy(txtBis);

    auto* felder = new QGridLayout;
    felder->addWidget(lbName, 0, 0);
    felder->addWidget(txtName, 1, 0);
    felder->addWidget(lbVon, 2, 0);
    felder->addWidget(txtVon, 3, 0);
    felder->addWidget(lbBis, 4, 0);
    felder->addWidget(txtBis, 5, 0);
    // Row 6 holds no widget and takes the spare height, which keeps the fields together at the
    // top.
    felder->setRowStretch(6, 1);

    // The name takes neither '"' nor ';', typed or pasted. Any change of a
    // field, also a name chosen from the list, counts as unsaved input.
    connect(txtName, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // setEditText below emits this signal again with the cleaned text. That inner call finds
        // neither character and sets the unsaved flag, so the outer one can return without doing
        // so. The signal also fires when the program changes the text, as ZeileLaden and
        // NeuVorgaben do.
        if (text.contains(u'"') || text.contains(u';')) {
            QString sauber = text;
            sauber.remove(u'"').remove(u';');
            QLineEdit* edit = txtName->lineEdit();
            // The cursor moves back by the number of removed characters: after "a;b" is pasted
            // into the empty field it stands at 3, and 3 - (3 - 2) puts it at 2, behind the b.
            const int pos = edit->cursorPosition() - int(text.size() - sauber.size());
            txtName->setEditText(sauber);
            edit->setCursorPosition(qMax(0, pos));
            return;
        }
        UngespeichertSetzen(true);
    });
    Pruefung(txtName, [this] { return txtName_Validate(); });
    for (QLineEdit* datum : {txtVon, txtBis}) {
        Aenderungsfeld(datum);
        GanzMarkieren(datum);
        // These are the characters of a Tag.Monat.Jahr date; whether they form a real date is
        // decided when the field is left.
        Tastenfilter(datum, QStringLiteral("0123456789."));
    }
    Pruefung(txtVon, [this] { return txtVon_Validate(); });
    Pruefung(txtBis, [this] { return txtBis_Validate(); });

    Hilfe(txtVon, QStringLiteral(
        "Geben Sie hier den ersten Tag einer neuen Saison (Tag.Monat.Jahr) ein. Der erste Tag einer "
        "neuen Saison ist identisch mit dem letzten Tag der vorherigen Saison."));
    Hilfe(txtBis, QStringLiteral(
        "Geben Sie hier den letzten Tag einer Saison(Tag.Monat.Jahr) an. Der letzte Tag einer Saison "
        "ist gleichzeitig der erste Tag einer folgenden Saison."));
    for (QLabel* l : {lbName, lbVon, lbBis})
        Hilfe(l, kSaisonPflichtHilfe);

    Aufbauen(felder);
}

void frmSaison::Zeigen()
{
    // The dialog lives on the stack and is gone once ShowModal returns, so it must be shown
    // modally.
    frmSaison dlg;
    ShowModal(dlg);
}

qint32& frmSaison::VorgabeID()
{
    // Returned by reference, so a caller can also change the value held in the program state.
    return Prog().SaisonVorgabeID;
}

QStringList frmSaison::RasterKopf() const
{
    // The headings, the cells in RasterZeilen and the widths in Spaltenbreiten share one column
    // order; a new column has to go into all three at the same place.
    return {QStringLiteral("IDSaisonzeiten"), QStringLiteral("Saison-Beginn"), QStringLiteral("Saison-Ende"),
            QStringLiteral("Saisonbezeichnung")};
}

QList<QStringList> frmSaison::RasterZeilen(int sortSpalte, bool absteigend)
{
    QList<QStringList> zeilen;
    for (const Saisonzeit& s : SaisonzeitenLesen(Arbeitsdatenbank(), sortSpalte, absteigend))
        zeilen << QStringList{QString::number(s.IDSaisonzeiten), germanDate(s.Start), germanDate(s.Ende),
                              s.Saisonbezeichnung};
    return zeilen;
}

QList<int> frmSaison::Spaltenbreiten() const
{
    return {0, 1400, 1400, 2600};
}

// Returns false when no period has this key; the fields and m_stand then keep their former
// contents.
bool frmSaison::ZeileLaden(qint32 key)
{
    // The stored row first: a change between the two reads counts as
    // another workstation's.
    db::Zeilenstand zeile = SaisonzeitstandLesen(Arbeitsdatenbank(), key);
    const std::optional<Saisonzeit> s = SaisonzeitLesen(Arbeitsdatenbank(), key);
    if (!s)
        return false;
    txtID->setText(QString::number(s->IDSaisonzeiten));
    txtName->setEditText(s->Saisonbezeichnung);
    txtVon->setText(germanDate(s->Start));
    txtBis->setText(germanDate(s->Ende));
    m_stand.Zeile = std::move(zeile);
    // Read back from the fields instead of copied from s, so the values have been through the same
    // formatting and parsing as those of a later save. It must come after the four fields are set.
    m_stand.Gezeigt = Eingabe();
    return true;
}

QList<Pflichtfeld> frmSaison::Pflichtfelder() const
{
    return {{txtName, QStringLiteral("Saisonbezeichnung")},
            {txtVon, QStringLiteral("Saisonbeginn")},
            {txtBis, QStringLiteral("Saisonende")}};
}

bool frmSaison::Pruefen()
{
    return SaisonzeitPruefen(Arbeitsdatenbank(), txtVon->text(), txtBis->text(), qint32(Val(txtID->text())));
}

Saisonzeit frmSaison::Eingabe() const
{
    Saisonzeit s;
    s.IDSaisonzeiten = qint32(Val(txtID->text()));
    s.Saisonbezeichnung = txtName->currentText();
    s.Start = DatumLesen(txtVon->text());
    s.Ende = DatumLesen(txtBis->text());
    return s;
}

std::optional<qint32> frmSaison::Schreiben()
{
    const std::optional<qint32> key = SaisonzeitSpeichern(Arbeitsdatenbank(), Eingabe(), &m_stand);
    // Another workstation saved an overlapping period after the check.
    if (!key)
        MsgBox(kSaisonUeberschneidung, MsgButtons::OK, QStringLiteral("Kalvora"));
    return key;
}

void frmSaison::Loeschen(qint32 key)
{
    SaisonzeitLoeschen(Arbeitsdatenbank(), key);
}

void frmSaison::NeuVorgaben()
{
    // Only the beginning and the name are preset here; txtBis is not touched.
    txtVon->setText(germanDate(SaisonbeginnVorschlag(Arbeitsdatenbank())));
    txtName->setEditText(QString());
}

bool frmSaison::txtName_Validate()
{
    const QString name = txtName->currentText();
    // An empty name may be left, since Pflichtfelder lists the field among those needed for
    // saving. The comparison is exact: a listed name typed with different capitals is refused.
    if (name.isEmpty() || Saisonnamen().contains(name, Qt::CaseSensitive))
        return true;
    MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgIcon::Information,
           QStringLiteral("Saisonzeiten"));
    return false;
}

bool frmSaison::datumGueltig(QLineEdit* feld)
{
    // DatumPruefen gets a local copy, so nothing it might do to the text reaches the field. A
    // blank date passes here, as it is also one of the required fields.
    QString text = feld->text();
    if (text.trimmed().isEmpty() || DatumPruefen(text))
        return true;
    MsgBox(QStringLiteral("Bitte überprüfen Sie das Datum"), MsgIcon::Exclamation, Prog().Programmtitel);
    return false;
}

bool frmSaison::txtVon_Validate()
{
    return datumGueltig(txtVon);
}

bool frmSaison::txtBis_Validate()
{
    return datumGueltig(txtBis);
}

} // namespace kv
