/*
 * Records print calls as a flat list of PrintOperation values, drawing nothing, and counts the
 * pages such a list makes. Each PrintRecorder method appends one operation, in call order. Each
 * operation starts from of(), which sets only its type. Text and pictures share the text field,
 * which holds a picture's path. A line keeps its ends in x, y and x2, y2.
 */
#include "core/printing/PrintOperations.h"

#include <algorithm>

namespace {

PrintOperation of(PrintOperation::Type type) {
  PrintOperation o;
  o.type = type;
  return o;
}

}  // namespace

void PrintRecorder::BeginDocument() {
  operations_.push_back(of(PrintOperation::Type::BeginDocument));
}

void PrintRecorder::NewPage() {
  operations_.push_back(of(PrintOperation::Type::NewPage));
}

void PrintRecorder::PrintText(const QString& text, int x, int y, const QString& font, int size, int colour,
                              bool bold) {
  PrintOperation o = of(PrintOperation::Type::Text);
  o.text = text;
  o.x = x;
  o.y = y;
  o.font = font;
  o.size = size;
  o.colour = colour;
  o.bold = bold;
  operations_.push_back(std::move(o));
}

void PrintRecorder::DrawLine(int x1, int y1, int x2, int y2, int colour) {
  PrintOperation o = of(PrintOperation::Type::Line);
  o.x = x1;
  o.y = y1;
  o.x2 = x2;
  o.y2 = y2;
  o.colour = colour;
  operations_.push_back(std::move(o));
}

void PrintRecorder::DrawPicture(const QString& path, int x, int y) {
  PrintOperation o = of(PrintOperation::Type::Picture);
  o.text = path;
  o.x = x;
  o.y = y;
  operations_.push_back(std::move(o));
}

void PrintRecorder::EndDocument() {
  operations_.push_back(of(PrintOperation::Type::EndDocument));
}

// Counting starts at the first BeginDocument: 1 plus each NewPage from there on. Begin, NewPage,
// NewPage, End gives 3. A list without BeginDocument gives 0.
int pageCount(const std::vector<PrintOperation>& operations) {
  const auto begun = std::find_if(operations.begin(), operations.end(), [](const PrintOperation& o) {
    return o.type == PrintOperation::Type::BeginDocument;
  });
  if (begun == operations.end()) return 0;
  return 1 + static_cast<int>(std::count_if(begun, operations.end(), [](const PrintOperation& o) {
           return o.type == PrintOperation::Type::NewPage;
         }));
}
