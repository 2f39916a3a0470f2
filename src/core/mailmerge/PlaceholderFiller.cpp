#include "core/mailmerge/PlaceholderFiller.h"

#include <QIODevice>

#include "core/mailmerge/UTF8.h"

namespace PlaceholderFiller {

namespace {

// Whether XML 1.0 allows the character: tab, line feed, carriage return and every character
// from the blank on, but U+FFFE and U+FFFF (a surrogate is judged with its pair).
bool allowedInXml(char16_t c) {
  if (c < 0x20) return c == u'\t' || c == u'\n' || c == u'\r';
  return c != 0xfffe && c != 0xffff;
}

}  // namespace

QByteArray textValue(const QString& text) {
  QString escaped;
  escaped.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A character that XML forbids would make the document unreadable: it is left out, as is
    // half of a surrogate pair.
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      escaped += c;
      escaped += text[++i];
      continue;
    }
    if (c.isSurrogate() || !allowedInXml(c.unicode())) continue;
    switch (c.unicode()) {
      case u'&':
        escaped += QStringLiteral("&amp;");
        break;
      case u'<':
        escaped += QStringLiteral("&lt;");
        break;
      case u'>':
        escaped += QStringLiteral("&gt;");
        break;
      case u'"':
        escaped += QStringLiteral("&quot;");
        break;
      default:
        escaped += c;
    }
  }
  return UTF8::EncodeUTF8(escaped);
}

QByteArray fillLine(const QByteArray& line, const Placeholders& placeholders) {
  // The line as pieces: the template's own bytes, which are searched, and inserted values,
  // which are not.
  struct Piece {
    QByteArray bytes;
    bool inserted;
  };
  std::vector<Piece> pieces{{line, false}};
  for (const Placeholder& p : placeholders) {
    if (p.name.isEmpty()) continue;
    const QByteArray wanted = p.name.toLower();
    std::vector<Piece> next;
    for (Piece& piece : pieces) {
      if (piece.inserted) {
        next.push_back(std::move(piece));
        continue;
      }
      const QByteArray lower = piece.bytes.toLower();  // ASCII letters only: positions stay
      qsizetype from = 0;
      for (qsizetype at = lower.indexOf(wanted); at >= 0; at = lower.indexOf(wanted, from)) {
        if (at > from) next.push_back({piece.bytes.mid(from, at - from), false});
        next.push_back({p.value, true});
        from = at + wanted.size();
      }
      if (from < piece.bytes.size()) next.push_back({piece.bytes.mid(from), false});
    }
    pieces = std::move(next);
  }
  QByteArray filled;
  for (const Piece& piece : pieces) filled += piece.bytes;
  return filled;
}

bool fill(QIODevice& source, QIODevice& target, const Placeholders& placeholders, QString* error) {
  auto write = [&](const QByteArray& line) {
    const QByteArray out = fillLine(line, placeholders) + "\r\n";
    if (target.write(out) == out.size()) return true;
    if (error) *error = target.errorString();
    return false;
  };
  QByteArray pending;
  bool afterCr = false;  // the last chunk ended with a carriage return
  QByteArray chunk(64 * 1024, Qt::Uninitialized);
  while (true) {
    const qint64 read = source.read(chunk.data(), chunk.size());
    if (read < 0) {
      if (error) *error = source.errorString();
      return false;
    }
    if (read == 0) break;
    const QByteArrayView bytes(chunk.constData(), read);
    qsizetype from = afterCr && bytes.front() == '\n' ? 1 : 0;
    afterCr = false;
    for (qsizetype cr = bytes.indexOf('\r', from); cr >= 0; cr = bytes.indexOf('\r', from)) {
      pending += bytes.sliced(from, cr - from);
      if (!write(pending)) return false;
      pending.clear();
      from = cr + 1;
      if (from == bytes.size()) {
        afterCr = true;
      } else if (bytes[from] == '\n') {
        ++from;
      }
    }
    pending += bytes.sliced(from);
  }
  if (!pending.isEmpty() && !write(pending)) return false;
  return true;
}

}  // namespace PlaceholderFiller
