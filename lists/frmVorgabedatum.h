#pragma once
// The small dialog of the meal lists' default day: the label "Vorgabedatum
// für Essenslisten", the options "Heute" and "Morgen" (opDatum 0 and 1) and
// the close button. A click on an option takes effect at once (the settings
// row 'VorgabeDatum' and Prog().EssenVorgabeDatum); the dialog stays open
// until it is closed. The list window shows it with
//
//   frmVorgabedatum::Zeigen(this);
//
// Widgets and handlers only; the row is read and written by
// VorgabeDatumLesen/VorgabeDatumSetzen (lists/Gaestelisten.h).
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

namespace kv {

class frmVorgabedatum : public QDialog {
    Q_OBJECT
public:
    explicit frmVorgabedatum(QWidget* parent = nullptr);

    // Form_Load: checks the option of the stored default day; a failure is
    // reported and leaves the dialog open.
    void Laden();
    // Loads the dialog and shows it modally.
    static void Zeigen(QWidget* parent = nullptr);

    QLabel* lblText = nullptr;
    std::array<QRadioButton*, 2> opDatum{};
    QPushButton* cmdAbbrechen = nullptr;

public slots:
    void opDatum_Click(int Index);
    void cmdAbbrechen_Click();
};

} // namespace kv
