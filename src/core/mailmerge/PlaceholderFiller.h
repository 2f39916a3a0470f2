#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

class QIODevice;

// One placeholder of a template ("%NOM%") and the bytes that take its place.
struct Placeholder {
  QByteArray name;
  QByteArray value;
};
// Placeholders in the order they are replaced.
using Placeholders = std::vector<Placeholder>;

// Fills a template, handled as bytes: only the placeholders change.
namespace PlaceholderFiller {

// A text value as a template receives it: "&", "<", ">" and the double quote as XML character
// references, then the UTF-8 bytes. Characters that XML 1.0 does not allow in a document (the
// control characters other than tab, line feed and carriage return, U+FFFE, U+FFFF and half a
// surrogate pair) are left out.
QByteArray textValue(const QString& text);

// The line with each placeholder, in order, replaced at every occurrence whatever its letter
// case. What a placeholder inserted is never searched again, so a value that happens to hold
// a placeholder's name reaches the document as it is.
QByteArray fillLine(const QByteArray& line, const Placeholders& placeholders);

// Reads `source` line by line, a line ending at a carriage return or a carriage return and a
// line feed (a line feed alone stays inside its line), and writes each line filled and followed
// by CR LF into `target`. The template is streamed, never held whole. False, with the reason in
// *error, when reading or writing fails.
bool fill(QIODevice& source, QIODevice& target, const Placeholders& placeholders, QString* error = nullptr);

}  // namespace PlaceholderFiller
