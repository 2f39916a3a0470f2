/*
 * Turns one register row into a list item that carries its document key, alignment, printed mark,
 * colour and weight. The key is read back from the item, so a selection can be traced to its
 * document. The item is returned without a tree, so the caller takes ownership.
 */
#include "windows/shell/Register.h"

#include <QIcon>
#include <QTreeWidget>

#include "windows/shell/Colours.h"

namespace {

// The key is stored in column 0 under this role.
constexpr int kKeyRole = Qt::UserRole;

}  // namespace

namespace Register {

QTreeWidgetItem* item(const RegisterRow& row, const QFont& listFont) {
  // Loaded once, on the first call, and shared by all items.
  static const QIcon printedMark = QIcon::fromTheme(QStringLiteral("document-print"));
  auto* item = new QTreeWidgetItem(QStringList(row.cells.begin(), row.cells.end()));
  item->setData(0, kKeyRole, RegisterRow::key(row.idFacture));
  // Columns 5 to 12 are right-aligned, and column 4 is centred.
  for (int i = 5; i < 13; ++i) item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
  item->setTextAlignment(4, Qt::AlignHCenter | Qt::AlignVCenter);
  if (row.printed) item->setIcon(0, printedMark);

  // A current row keeps this colour and a normal weight.
  QColor colour = Colours::kActiveTitleBar;
  bool bold = false;
  switch (row.state) {
    case RegisterRow::State::Transformed: colour = Colours::kTransformed; break;
    case RegisterRow::State::Unpaid: colour = Colours::kUnpaid; bold = true; break;
    case RegisterRow::State::Paid: colour = Colours::kPaid; bold = true; break;
    case RegisterRow::State::Current: break;
  }
  QFont font = listFont;
  font.setBold(bold);
  // The colour covers all 13 columns; the font is set only for bold rows.
  for (int i = 0; i < 13; ++i) {
    item->setForeground(i, colour);
    if (bold) item->setFont(i, font);
  }
  return item;
}

}  // namespace Register
