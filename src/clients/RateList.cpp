#include "clients/RateList.h"

#include <QComboBox>

#include "common/Database.h"
#include "common/ErrorPolicy.h"

namespace RateList {

bool fill(QComboBox* box, Database& db, const QString& rate) {
  box->clear();
  Query q = db.run(QStringLiteral("SELECT * FROM configuration"));
  if (failed(q, OnError::Stop)) return false;
  int selected = -1;
  if (q.next()) {
    const QString wanted = rate.isEmpty() ? q.text("TauxTVA1") : rate;
    for (const char* column : {"TauxTVA1", "TauxTVA2", "TauxTVA3", "TauxTVA4"}) {
      box->addItem(q.text(column));
      if (q.text(column) == wanted) selected = box->count() - 1;
    }
  }
  // A list that is filled selects its first item by itself: set the selection explicitly.
  box->setCurrentIndex(selected);
  return true;
}

}  // namespace RateList
