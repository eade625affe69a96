#pragma once
// The picture of the close buttons: an open door with an arrow leading out.
// The main window and the companion programs' menus show the same one.
#include <QIcon>

namespace kv {

QIcon Ausgangsbild();

} // namespace kv
