#pragma once

#include <QString>

class Database;
class QComboBox;

// The list of the four configured VAT rates (`TauxTVA1` to `TauxTVA4` of the configuration
// row, each as stored), with the given rate selected: the first rate when the given text is
// empty, the later of two equal rates, none when no rate equals it. False when the
// configuration could not be read: that is said, and the box stays as it was.
namespace RateList {
bool fill(QComboBox* box, Database& db, const QString& rate);
}
