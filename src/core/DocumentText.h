#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <functional>
#include <vector>

#include "core/TypedText.h"

struct ClientRow;

// The three texts a document row carries: its lines (`contenu`), the client snapshot
// (`client`) and its comments (`commentaires`).
namespace DocumentText {

// One document line as stored: reference;designation;quantity;unit price HT;VAT rate;discount.
constexpr int kLineFields = 6;
struct Line {
  // The line's text as stored, without the "|" that ends it.
  QString stored;
  // How many fields it holds: six, unless it lacks some or has more (read by its first six).
  int fields = 0;
  QString reference;
  QString designation;
  QString quantityText;
  QString unitPriceText;
  QString rateText;
  QString discountText;
  // The numbers; a field that cannot be read as a number counts as 0 for its line.
  double quantity = 0;
  double unitPrice = 0;
  double rate = 0;
  double discount = 0;
};

// A grid row's six stored fields, in the stored order (the grid shows the discount before the
// rate; the caller passes them by name).
struct LineFields {
  QString reference;
  QString designation;
  QString quantity;   // shortest text, e.g. "1,5"
  QString unitPrice;  // "###0.000"
  QString rate;       // as the rate list showed it
  QString discount;   // as entered, "0" when none
  // A line that the editor keeps as it was stored: written back as this text, unchanged, and
  // the fields above are not used.
  std::optional<QString> kept = std::nullopt;
};

// The `contenu` of these lines: each line followed by "|". In the reference and the designation
// ";" becomes "," and "|" becomes "/", so that no reader cuts the line there; a kept line is
// written as it was stored.
QString buildContenu(const std::vector<LineFields>& lines);
// The same `contenu` with the place of each typed text in it, for the check before it is stored:
// `name(line, field)` names a line's reference (field 0) or designation (field 1), and a kept
// line as a whole (field -1); lines count from 1.
TypedText::Composed composeContenu(const std::vector<LineFields>& lines,
                                   const std::function<QString(int line, int field)>& name);

// The lines of a `contenu`; empty pieces (after the final "|", or between two "|") are skipped.
std::vector<Line> readContenu(const QString& contenu);
// One line from its stored text (without its "|"): fields split at ";", a missing field empty.
Line readLine(const QString& stored);

// The client snapshot of a client row: name (company, or surname, a blank and first name),
// address, postcode, town, landline, mobile, fax, e-mail, each followed by ";".
QString ficheClient(const ClientRow& client);
// The same snapshot with the client file's field that each of its texts comes from.
TypedText::Composed composeFicheClient(const ClientRow& client);

// The name held by a snapshot: the text before its first ";".
QString snapshotName(const QString& ficheClient);

// Comments: line breaks ("\r\n" or "\n") stored as "#;R;#", and back to "\n".
QString encodeComments(const QString& text);
// `markerCase`: whether "#;r;#" is a line break too (the invoice and credit-note editors read it
// whatever its letter case).
QString decodeComments(const QString& stored, Qt::CaseSensitivity markerCase = Qt::CaseSensitive);

}  // namespace DocumentText
