#pragma once

#include "core/RegisterRow.h"

class QTreeWidget;

namespace Register {

// Appends a row to the register list, with its key, colour, weight and printed mark.
void addRow(QTreeWidget* list, const RegisterRow& row);

}  // namespace Register
