#pragma once

#include "core/RegisterRow.h"

class QFont;
class QTreeWidgetItem;

namespace Register {

// The register list's item of a row, with its key, colour, weight (bold in the list's font) and
// printed mark.
QTreeWidgetItem* item(const RegisterRow& row, const QFont& listFont);

}  // namespace Register
