#pragma once
// The small window "Zimmerauswahl" of the reservation editor's menu: the
// choice between offering all rooms and only the rooms free in the stay.
// It opens with the editor's current choice; choosing an option sets the
// editor's option of the same index, which lists the rooms anew.
#include <QDialog>
#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kv {

class frmReservierung;

class frmZimmerauswahl : public QDialog {
    Q_OBJECT
public:
    explicit frmZimmerauswahl(frmReservierung* editor);

    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 2> OptZiAuswahl1{};   // 0 "allen", 1 "freien"
    QPushButton* cmdAbbrechen = nullptr;

public slots:
    void OptZiAuswahl1_Click(int Index);

private:
    frmReservierung* m_editor;
};

} // namespace kv
