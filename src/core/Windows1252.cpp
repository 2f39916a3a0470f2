#include "core/Windows1252.h"

#include <array>

namespace Windows1252 {
namespace {

// The characters of bytes 0x80 to 0x9F; the other bytes are their Latin-1 characters.
// 0 marks the five bytes that Windows-1252 leaves undefined.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QString decode(const QByteArray& bytes) {
  QString text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    const char16_t mapped = (b >= 0x80 && b <= 0x9F) ? kHighControls[b - 0x80] : 0;
    text.append(QChar(mapped ? mapped : char16_t(b)));
  }
  return text;
}

std::optional<QByteArray> encode(const QString& text, QString* unrepresentable) {
  QByteArray bytes;
  bytes.reserve(text.size());
  for (qsizetype at = 0; at < text.size(); ++at) {
    const QChar ch = text[at];
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      bytes.append(static_cast<char>(u));
      continue;
    }
    int found = -1;
    for (int i = 0; i < 32; ++i) {
      if (kHighControls[i] == u && u != 0) found = i;
    }
    if (found < 0) {
      // A character outside the basic plane is named whole, not by its first half.
      const bool pair = ch.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
      if (unrepresentable) *unrepresentable = text.mid(at, pair ? 2 : 1);
      return std::nullopt;
    }
    bytes.append(static_cast<char>(0x80 + found));
  }
  return bytes;
}

QString firstUnrepresentable(const QString& text) {
  QString character;
  return encode(text, &character) ? QString() : character;
}

QStringList splitLines(const QString& text) {
  QStringList lines = text.split(u'\n');
  for (QString& line : lines) {
    if (line.endsWith(u'\r')) line.chop(1);
  }
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace Windows1252
