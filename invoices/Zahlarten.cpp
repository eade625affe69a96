/*
 * Keeps the payment kinds of a table and the entries of an editable combo in step. Each change
 * goes to the table first and reaches the combo's list only when the table took it, so a failed
 * statement leaves the list as it was. Keys and focus changes drive it: the event handlers call
 * the add, remove and leave steps, which then differ by the window the combo was built for. Since
 * filling or shortening the list disturbs the typed text, those steps save it and put it back.
 */
#include "invoices/Zahlarten.h"
#include "common/Listenfrage.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "common/clsDoppAnf.h"
#include "invoices/Eingabeliste.h"
#include "platform/Messages.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace kv {

QStringList ZahlartenLesen(db::Database& d)
{
    QStringList arten;
    for (db::Recordset r = d.openRecordset(QStringLiteral("SELECT Zahlarten FROM tbZahlart ORDER BY Zahlarten"));
         !r.eof(); r.moveNext())
        arten << r.field(0).toString();
    return arten;
}

bool ZahlartVorhanden(db::Database& d, const QString& art)
{
    // The text columns compare without letter case.
    return d.scalar(QStringLiteral("SELECT 1 FROM tbZahlart WHERE Zahlarten = ? LIMIT 1"), {art}).isValid();
}

void ZahlartAnlegen(db::Database& d, const QString& art)
{
    d.execute(QStringLiteral("INSERT INTO tbZahlart (Zahlarten) VALUES (?)"), {art});
}

// The inner SELECT picks a single rowid, so of several rows that differ just in letter case one
// goes and the others stay.
bool ZahlartLoeschen(db::Database& d, const QString& art)
{
    return d.execute(QStringLiteral("DELETE FROM tbZahlart WHERE rowid = "
                                    "(SELECT rowid FROM tbZahlart WHERE Zahlarten = ? LIMIT 1)"),
                     {art})
           > 0;
}

ZahlartAuswahl::ZahlartAuswahl(Fenster fenster, QWidget* parent)
    : QComboBox(parent)
    , m_fenster(fenster)
{
    setObjectName(QStringLiteral("cboZahlart"));
    EditierbarMachen(*this);
    // Without this Qt would put the typed text into the list on Enter by itself, before the table
    // has accepted it.
    setInsertPolicy(QComboBox::NoInsert);
    setToolTip(QStringLiteral("Hinzufügen von Listeneinträgen mit der Eingabetaste, Löschen mit F2."));
}

void ZahlartAuswahl::ListeLaden()
{
    const QString text = currentText();
    // The combo's signals stay blocked during the refill, so connected slots don't see the passing
    // states of an emptied and newly selected list.
    const QSignalBlocker sperre(this);
    clear();
    addItems(ZahlartenLesen(Arbeitsdatenbank()));
    // Filling an empty combo selects its first entry. Index -1 undoes that but also clears the
    // edit text, so the saved text has to be set last.
    setCurrentIndex(-1);
    setEditText(text);
}

void ZahlartAuswahl::Hinzufuegen()
{
    const QString text = currentText();
    // This compares the untrimmed text: " Bar" is not found here although "Bar" is listed, and is
    // then caught by the table check on the trimmed text.
    if (findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    const QString art = text.trimmed();
    if (m_fenster == Fenster::Zahlung && art.isEmpty())
        return;
    try {
        db::Database& d = Arbeitsdatenbank();
        if (ZahlartVorhanden(d, art))
            return;
        ZahlartAnlegen(d, art);
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return;
    }
    addItem(art);
    setCurrentIndex(count() - 1);
    setEditText(art);
}

void ZahlartAuswahl::Entfernen()
{
    const QString art = currentText().trimmed();
    if (art.isEmpty())
        return;
    int eintrag = -1;
    // Letter case counts here, unlike in the table: a typed "bar" doesn't match the entry "Bar",
    // and F2 then does nothing, without asking.
    for (int i = 0; i < count(); ++i)
        if (itemText(i).trimmed() == art) {
            eintrag = i;
            break;
        }
    if (eintrag < 0)
        return;
    if (!ListeneintragEntfernenBestaetigt())
        return;
    try {
        // The trimmed text is the kind that was found in the list.
        if (!ZahlartLoeschen(Arbeitsdatenbank(), art))
            return;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return;
    }
    // Removing the current entry changes the edit text, so the text is saved before and restored
    // after.
    const QString text = currentText();
    removeItem(eintrag);
    setCurrentIndex(-1);
    setEditText(text);
}

void ZahlartAuswahl::Verlassen()
{
    if (m_fenster == Fenster::Zahlung)
        return;
    QString text = currentText();
    if (m_fenster == Fenster::Rechnung && clsDoppAnf().DoppZeichen(text))
        text += QLatin1Char('"');
    // Blanks alone count as empty too.
    if (text.trimmed().isEmpty())
        text = QStringLiteral("Ohne");
    // Setting the text only when it differs keeps a mere leaving of the combo from looking like an
    // edit.
    if (text != currentText())
        setEditText(text);
}

void ZahlartAuswahl::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Hinzufuegen();
        // The accepted key isn't passed on to the parent, so Enter adds a kind without also
        // pressing the dialog's default button.
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_F2) {
        Entfernen();
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void ZahlartAuswahl::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    if (m_fenster != Fenster::Abrechnen && lineEdit())
        lineEdit()->selectAll();
}

void ZahlartAuswahl::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    Verlassen();
}

} // namespace kv
