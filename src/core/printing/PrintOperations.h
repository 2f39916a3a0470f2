#pragma once

#include <QString>
#include <vector>

// One drawing call of a printout. Positions are whole twips from the page's top-left corner,
// x to the right and y downward; a text is anchored at its top-left corner.
struct PrintOperation {
  enum class Type { BeginDocument, NewPage, Text, Line, Picture, EndDocument };

  Type type = Type::BeginDocument;
  QString text;  // the text drawn, or the picture's file path
  int x = 0;     // a text's or a picture's top-left corner, a line's first point
  int y = 0;
  int x2 = 0;  // a line's second point
  int y2 = 0;
  QString font;    // texts only
  int size = 0;    // points
  int colour = 0;  // a Windows colour value: red in the low byte, then green, then blue
  bool bold = false;

  bool operator==(const PrintOperation&) const = default;
};

// Windows colour values of the printed pages.
namespace PrintColour {
constexpr int kBlack = 0;
constexpr int kBlue = 16711680;  // FF0000
constexpr int kNavy = 8388608;   // 800000
}  // namespace PrintColour

// Records the calls of a printout in order, as the print-preview component receives them: what
// the renderer draws and what the tests read.
class PrintRecorder {
 public:
  void BeginDocument();
  void NewPage();
  void PrintText(const QString& text, int x, int y, const QString& font, int size, int colour, bool bold);
  void DrawLine(int x1, int y1, int x2, int y2, int colour);
  void DrawPicture(const QString& path, int x, int y);
  void EndDocument();

  const std::vector<PrintOperation>& operations() const { return operations_; }
  std::vector<PrintOperation> take() { return std::move(operations_); }

 private:
  std::vector<PrintOperation> operations_;
};

// The number of pages of a recorded printout: one for the first page and one per new page.
int pageCount(const std::vector<PrintOperation>& operations);
