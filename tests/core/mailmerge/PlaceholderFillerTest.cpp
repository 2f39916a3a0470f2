#include <gtest/gtest.h>

#include <QBuffer>
#include <QXmlStreamReader>

#include "core/mailmerge/PlaceholderFiller.h"
#include "core/mailmerge/UTF8.h"

namespace {

const Placeholders kValues = {{"%NOM%", "Dupont"}, {"%CP%", "75001"}, {"%PRENOM%", "%NOM%"}, {"%VILLE%", ""}};

QByteArray filled(const QByteArray& source) {
  QBuffer in;
  in.setData(source);
  in.open(QIODevice::ReadOnly);
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  QString error;
  EXPECT_TRUE(PlaceholderFiller::fill(in, out, kValues, &error)) << error.toStdString();
  return out.data();
}

}  // namespace

TEST(PlaceholderFiller, ReplacesEachPlaceholderInOrderAndNeverSearchesAValueAgain) {
  const struct {
    QByteArray line;
    QByteArray expected;
  } cases[] = {
      {"<t>%NOM%</t>", "<t>Dupont</t>"},
      {"%nom% et %Nom% et %NOM%", "Dupont et Dupont et Dupont"},  // any letter case, every occurrence
      {"%PRENOM%", "%NOM%"},                                      // an inserted value is not searched again
      {"%CP%NOM%", "%CPDupont"},                                  // "%NOM%" comes first in the order
      {"%VILLE%|", "|"},
      {"%NOM", "%NOM"},  // incomplete: left as it is
      {"caf\xc3\xa9 %NUMERO FACTURE%", "caf\xc3\xa9 %NUMERO FACTURE%"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlaceholderFiller::fillLine(c.line, kValues), c.expected) << c.line.toStdString();
  }
}

TEST(PlaceholderFiller, TextValuesAreEscapedForXmlThenUtf8) {
  EXPECT_EQ(PlaceholderFiller::textValue(QStringLiteral("Dupont & Fils <\"SA\">")),
            QByteArray("Dupont &amp; Fils &lt;&quot;SA&quot;&gt;"));
  EXPECT_EQ(PlaceholderFiller::textValue(QStringLiteral("Hélène l'été")),
            QByteArray("H\xc3\xa9l\xc3\xa8ne l'\xc3\xa9t\xc3\xa9"));
  EXPECT_EQ(UTF8::EncodeUTF8(QStringLiteral("é")), QByteArray("\xc3\xa9"));
  EXPECT_EQ(UTF8::EncodeUTF8(QStringLiteral("abc")), QByteArray("abc"));
  EXPECT_TRUE(UTF8::EncodeUTF8(QString()).isEmpty());
}

TEST(PlaceholderFiller, CharactersThatXmlForbidsAreLeftOutOfATextValue) {
  const struct {
    QString text;
    QByteArray expected;
  } cases[] = {
      {QStringLiteral("Dupont\x01\x08\x0b\x0c\x1b\x1f & Fils"), "Dupont &amp; Fils"},
      {QString(QChar(0)) + QStringLiteral("Dupont"), "Dupont"},
      {QStringLiteral("a\tb\nc\rd"), "a\tb\nc\rd"},  // tab, line feed and carriage return stay
      {QStringLiteral("a") + QChar(0xfffe) + QChar(0xffff) + QStringLiteral("b"), "ab"},
      {QStringLiteral("a") + QChar(0xd83d) + QStringLiteral("b") + QChar(0xde00), "ab"},  // halves of a pair
      {QStringLiteral("caf\u00e9 \u20ac ") + QChar(0xd83d) + QChar(0xde00),
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},  // a whole pair stays
      {QStringLiteral("\x7f\u0085\ufffd"), "\x7f\xc2\x85\xef\xbf\xbd"},
  };
  for (const auto& c : cases) {
    const QByteArray value = PlaceholderFiller::textValue(c.text);
    EXPECT_EQ(value, c.expected) << c.expected.toStdString();
    // The filled document can be read.
    QXmlStreamReader xml(PlaceholderFiller::fillLine("<p>%NOM%</p>", {{"%NOM%", value}}));
    while (!xml.atEnd()) xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  }
}

TEST(PlaceholderFiller, LinesEndAtACarriageReturnAndAreWrittenWithCrLf) {
  const struct {
    QByteArray source;
    QByteArray expected;
  } cases[] = {
      {"a\r\nb\r\n", "a\r\nb\r\n"},           // a Windows file is kept byte for byte
      {"a\rb", "a\r\nb\r\n"},                 // a lone CR ends a line; the last line gets its CR LF
      {"a\nb %NOM%\n", "a\nb Dupont\n\r\n"},  // a lone LF stays inside its line
      {"\r\n\r\n", "\r\n\r\n"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(filled(c.source), c.expected) << c.source.toStdString();

  // A CR LF split between two reads of the stream is still one line end.
  const QByteArray longLine(64 * 1024 - 1, 'x');
  EXPECT_EQ(filled(longLine + "\r\n%NOM%\r\n"), longLine + "\r\nDupont\r\n");
  EXPECT_EQ(filled(longLine + "\r\r\n"), longLine + "\r\n\r\n");
}
