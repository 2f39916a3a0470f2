#include "windows/catalogue/RateList.h"

#include <QComboBox>

#include "core/Configuration.h"
#include "platform/ErrorPolicy.h"

namespace RateList {

bool fill(QComboBox* box, Database& db, const QString& rate) {
  QString error;
  const std::optional<QStringList> rates = ConfigurationStore::rateTexts(db, &error);
  // Rates that could not be read leave the box as it was.
  if (!rates) {
    reportUnreadable(QStringLiteral("La liste des taux de TVA n'a pas pu être lue"), error);
    return false;
  }
  box->clear();
  int selected = -1;
  if (!rates->isEmpty()) {
    const QString wanted = rate.isEmpty() ? rates->first() : rate;
    for (const QString& text : *rates) {
      box->addItem(text);
      if (text == wanted) selected = box->count() - 1;
    }
  }
  // A list that is filled selects its first item by itself: set the selection explicitly.
  box->setCurrentIndex(selected);
  return true;
}

}  // namespace RateList
