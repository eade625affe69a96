#pragma once
// Payment kinds: the lookup table tbZahlart ("Bar", transfers, cards ...) and
// the editable combo cboZahlart that offers them in the invoice editor, the
// settle dialog and the payment dialog. Enter adds the typed kind, F2 deletes
// the shown kind after a question. The kinds are copied as text where they
// are used, so deleting one changes no stored document or payment.
#include "platform/db/Database.h"

#include <QComboBox>
#include <QString>
#include <QStringList>

namespace kv {

// Every kind in name order.
QStringList ZahlartenLesen(db::Database& d);
// True when a stored kind equals the text, letter case ignored (the text is
// matched as itself, never as a pattern).
bool ZahlartVorhanden(db::Database& d, const QString& art);
// Adds the kind (the caller trims it); the table refuses an empty text with
// its own error.
void ZahlartAnlegen(db::Database& d, const QString& art);
// Deletes the first stored row equal to the text (case ignored); false when
// there is none.
bool ZahlartLoeschen(db::Database& d, const QString& art);

// The combo of one of the three windows. Every database failure is shown in
// the standard failure message and changes nothing.
class ZahlartAuswahl : public QComboBox {
    Q_OBJECT
public:
    // Where the combo sits; the windows differ in a few reactions.
    enum class Fenster { Rechnung, Abrechnen, Zahlung };

    explicit ZahlartAuswahl(Fenster fenster, QWidget* parent = nullptr);

    // Empties the list and fills it from the table (the text is kept).
    void ListeLaden();

    // Enter: the trimmed text becomes a stored kind and a list entry, unless
    // the list holds it exactly or the table holds it (case ignored). In the
    // payment dialog an empty text is ignored; elsewhere the table refuses it.
    void Hinzufuegen();
    // F2: after the question the shown kind leaves the table and the list.
    void Entfernen();
    // Leaving the combo: the invoice editor closes an odd double quote; the
    // invoice editor and the settle dialog make an empty text "Ohne". The
    // payment dialog leaves the text alone.
    void Verlassen();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    Fenster m_fenster;
};

} // namespace kv
