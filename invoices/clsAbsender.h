#pragma once
// The sender data of the printed documents, read from the text blocks
// (tblTexte) of the working database when the object is made.
#include <QString>

namespace kv {

class clsAbsender {
public:
    // Reads the text blocks; database failures reach the caller.
    clsAbsender();

    // Copies of a printed document (text block 'Druckanzahl'): 1 when the
    // text is missing, 0 or no number, 2 when it is above 10.
    int Druckanzahl = 1;
};

} // namespace kv
