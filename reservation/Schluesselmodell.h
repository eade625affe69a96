#pragma once
// The keyed combo model is shared with the invoice editor and lives in common/.
#include "common/Schluesselmodell.h"
