#pragma once

#include <QColor>

// The colours of the register's rows and of its legend.
namespace Colours {
inline const QColor kUnpaid(192, 0, 0);          // an invoice still owing money
inline const QColor kPaid(0, 128, 0);            // an invoice paid in full
inline const QColor kTransformed(128, 128, 128);  // a quote or an order made into another document
// The title-bar colour of an active window, used for documents in progress.
inline const QColor kActiveTitleBar(0, 84, 227);
}  // namespace Colours
