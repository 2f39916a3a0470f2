#pragma once

#include <QString>
#include <array>
#include <optional>

#include "core/settings/ConfigurationRow.h"

// What the settings dialogs write into the configuration row: the stored form of each value,
// the checks a save runs first and the numbers the main window keeps of it.
namespace SettingsRules {

// A save ready to be written, or the message of the first check that refused it.
struct Change {
  QString problem;                    // empty when every check passed
  ConfigurationRow::Columns columns;  // the update, in order and in stored form

  bool ok() const { return problem.isEmpty(); }
};

// ---- Paths and texts

// The logo shown and printed when the configuration names none: Images/Logo.bmp in the
// program's folder.
QString defaultLogoPath(const QString& programFolder);
// A path as stored: every "\" written "/".
QString storedPath(const QString& path);
// The page-bottom text as stored: on one line, each line break (CR LF or LF) one blank.
QString storedPageBottom(const QString& text);

// ---- Numbers typed in the settings

// A rate as typed, once accepted: its stored text ("." written ",", nothing else changed) and
// its value.
struct Rate {
  QString stored;
  double value = 0;
};
// The rate, when the text with "." read as "," is an optional sign, digits and at most one
// decimal comma, with nothing around them ("6.55957", "-1", "19,6", ",5").
std::optional<Rate> typedRate(const QString& text);

// ---- The header and page bottom

struct HeaderTexts {
  QString logo;
  std::array<QString, 5> lines;
  QString encartDevis;
  QString encartBdc;
  QString encartFacture;
  QString encartAvoir;
  QString pageBottom;
};
struct HeaderChange : Change {
  QString logo;  // the main window's logo: the path as typed, or the default picture
};
// No check: any text is accepted. An empty logo path saves the default picture's path.
HeaderChange headerChange(const HeaderTexts& texts, const QString& programFolder);

// ---- Currencies

// "1 EUR = 6,55957 FRF": the texts as they stand in the boxes.
QString exampleLine(const QString& devise, const QString& tauxConversion, const QString& autreDevise);

struct CurrencyTexts {
  QString devise;
  QString deviseDetails;
  QString autreDevise;
  QString tauxConversion;
};
struct CurrencyChange : Change {
  double tauxConversion = 0;
};
CurrencyChange currencyChange(const CurrencyTexts& texts);

// ---- VAT rates

struct VatChange : Change {
  std::array<double, 4> rates{};
};
// The rates are checked in order; only the first that is not a number is reported.
VatChange vatChange(const std::array<QString, 4>& typed);

}  // namespace SettingsRules
