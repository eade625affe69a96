#include "invoices/Eingabeliste.h"

#include <QComboBox>
#include <QLineEdit>

namespace kv {

void EditierbarMachen(QComboBox& box)
{
    if (box.isEditable())
        return;
    auto* feld = new QLineEdit(&box);
    feld->setPalette(box.palette());
    box.setLineEdit(feld);
    // setEditable asks for the size hint on the way, while the box is still
    // empty; the first layout of the window uses that hint, so it is asked
    // here too (an item added later does not change it before the box is
    // first shown).
    box.sizeHint();
}

} // namespace kv
