/*
 * Converts between edited document lines and the stored text: fields are joined by ';' and each
 * line ends with '|'. It also builds the client snapshot as eight ';'-terminated fields, and swaps
 * comment line breaks for a marker and back. buildContenu and readContenu are the write and read
 * sides of the same format.
 */
#include "common/DocumentText.h"

#include "common/Database.h"
#include "common/NumberText.h"

namespace DocumentText {
namespace {

// Separators inside free text are replaced so they cannot split a field or a line: "A;B|C" is
// stored as "A,B/C". Quantity, price, rate and discount are appended unchanged.
QString storedText(QString text) {
  text.replace(u';', u',');
  text.replace(u'|', u'/');
  return text;
}

}  // namespace

QString buildContenu(const std::vector<LineFields>& lines) {
  QString contenu;
  for (const LineFields& l : lines) {
    contenu += storedText(l.reference) + u';' + storedText(l.designation) + u';' + l.quantity + u';' +
               l.unitPrice + u';' + l.rate + u';' + l.discount + u'|';
  }
  return contenu;
}

std::vector<Line> readContenu(const QString& contenu) {
  std::vector<Line> lines;
  // SkipEmptyParts drops the empty piece after the final '|', so "a;b;1;2;3;0|" gives one line. A
  // line with too few fields gets empty text for the missing ones.
  for (const QStringView piece : QStringView(contenu).split(u'|', Qt::SkipEmptyParts)) {
    const QList<QStringView> f = piece.split(u';');
    auto field = [&f](int i) { return i < f.size() ? f[i].toString() : QString(); };
    Line l;
    l.reference = field(0);
    l.designation = field(1);
    l.quantityText = field(2);
    l.unitPriceText = field(3);
    l.rateText = field(4);
    l.discountText = field(5);
    l.quantity = NumberText::valueOr0(l.quantityText);
    l.unitPrice = NumberText::valueOr0(l.unitPriceText);
    l.rate = NumberText::valueOr0(l.rateText);
    l.discount = NumberText::valueOr0(l.discountText);
    lines.push_back(std::move(l));
  }
  return lines;
}

std::optional<QString> buildFicheClient(const Database& db, int idClient, QString* error) {
  Query c = db.run(QStringLiteral("SELECT * FROM client WHERE id_client = ?"), {idClient});
  if (!c.ok()) {
    *error = c.error();
    return std::nullopt;
  }
  // A client id with no row gives an empty snapshot, not nullopt; nullopt only means the read was
  // refused.
  if (!c.next()) return QString();
  const QString societe = c.text("societe");
  // The company name wins; otherwise it is surname and first name with one space between.
  const QString name = !societe.isEmpty() ? societe : c.text("nom") + u' ' + c.text("prenom");
  QString fiche;
  for (const QString& v : {name, c.text("adresse"), c.text("code_postal"), c.text("ville"), c.text("tel_fixe"),
                           c.text("tel_port"), c.text("fax"), c.text("email")}) {
    fiche += v + u';';
  }
  return fiche;
}

// The name is the first field that buildFicheClient writes.
QString snapshotName(const QString& ficheClient) { return ficheClient.section(u';', 0, 0); }

QString encodeComments(const QString& text) {
  QString stored = text;
  // "\r\n" is replaced first so it becomes one marker, not a marker plus a stray '\r'.
  stored.replace(QStringLiteral("\r\n"), QStringLiteral("#;R;#"));
  stored.replace(u'\n', QStringLiteral("#;R;#"));
  return stored;
}

QString decodeComments(const QString& stored) {
  QString text = stored;
  // Decoding always gives "\n", so text typed with "\r\n" comes back with plain "\n".
  text.replace(QStringLiteral("#;R;#"), QStringLiteral("\n"));
  return text;
}

}  // namespace DocumentText
