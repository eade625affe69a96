#pragma once
// Editable combo boxes for the invoice windows, made without the cost Qt's
// setEditable(true) pays ahead: it builds the drop-down list (a pop-up
// window with its list view) at once, which the list builds itself anyway
// the first time it is opened. The box is the same as after setEditable:
// its text box with the box's palette, the size hint of the still empty box
// that the first layout uses, the list as the style makes it for an
// editable box.
class QComboBox;

namespace kv {

void EditierbarMachen(QComboBox& box);

} // namespace kv
