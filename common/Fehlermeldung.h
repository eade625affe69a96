#pragma once
// The program's standard failure message: the failure's description, the
// information icon and the program title as caption.
#include <QString>
#include <exception>

namespace kv {

// The description of a failure (the German text of a database failure).
QString Fehlerbeschreibung(const std::exception& e);
void FehlerMelden(const QString& beschreibung);
void FehlerMelden(const std::exception& e);

} // namespace kv
