#pragma once
// The season prices of one room: the four prices per night of the room's
// row in tbZimmernummern. The room comes from Prog().PreisZimmerNummer, set
// by the opener before loading; the opener also sets lbZimmer.
#include "masterdata/Saisonpreise.h"
#include "masterdata/Stammdatenfenster.h"
#include "masterdata/Zahleingabe.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kv {

class frmSaisonpreise : public Stammdatenfenster {
    Q_OBJECT
public:
    explicit frmSaisonpreise(QWidget* parent = nullptr);

    QLabel* lbCaption = nullptr;
    QLabel* lbZimmer = nullptr;
    QLineEdit* txtHaupt = nullptr;
    QLineEdit* txtZwischen = nullptr;
    QLineEdit* txtNeben = nullptr;
    QLineEdit* txtSonder = nullptr;
    QToolButton* cmdSchliessen = nullptr;

    // Loads the four prices of the room into the fields ("#,##0.00", empty
    // for Null); a room without a row leaves the fields as they are.
    void DatenuebergabeZustand(qint32 zimmernummer);

    // The check when a price field is left; false: refused, message shown.
    bool PreisfeldPruefen(QLineEdit* feld);
    // A price field's limits, named by its season.
    Zahlfeld Preisfeld(const QLineEdit* feld) const;

protected:
    bool DatenSpeichern() override;
    void NachSpeichern() override;

private:
    QList<QLineEdit*> preisfelder() const { return {txtHaupt, txtZwischen, txtNeben, txtSonder}; }
    // Reads the four fields into `preise` (rounded to cents, empty as
    // none); the first field refused, nullptr when all are read.
    QLineEdit* PreiseLesen(Saisonpreise& preise) const;
    // The loaded prices, which a save compares with.
    Saisonpreisstand m_stand;
};

} // namespace kv
