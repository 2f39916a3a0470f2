#include "core/DocumentText.h"

#include "core/ClientRecord.h"
#include "core/NumberText.h"

namespace DocumentText {
namespace {

QString storedText(QString text) {
  text.replace(u';', u',');
  text.replace(u'|', u'/');
  return text;
}

}  // namespace

QString buildContenu(const std::vector<LineFields>& lines) {
  QString contenu;
  for (const LineFields& l : lines) {
    if (l.kept) {
      contenu += *l.kept + u'|';
      continue;
    }
    contenu += storedText(l.reference) + u';' + storedText(l.designation) + u';' + l.quantity + u';' +
               l.unitPrice + u';' + l.rate + u';' + l.discount + u'|';
  }
  return contenu;
}

std::vector<Line> readContenu(const QString& contenu) {
  std::vector<Line> lines;
  for (const QStringView piece : QStringView(contenu).split(u'|', Qt::SkipEmptyParts)) {
    lines.push_back(readLine(piece.toString()));
  }
  return lines;
}

Line readLine(const QString& stored) {
  const QList<QStringView> f = QStringView(stored).split(u';');
  auto field = [&f](int i) { return i < f.size() ? f[i].toString() : QString(); };
  Line l;
  l.stored = stored;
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
  return l;
}

QString ficheClient(const ClientRow& c) {
  const QString name = !c.societe.isEmpty() ? c.societe : c.nom + u' ' + c.prenom;
  QString fiche;
  for (const QString& v : {name, c.adresse, c.code_postal, c.ville, c.tel_fixe, c.tel_port, c.fax, c.email}) {
    fiche += v + u';';
  }
  return fiche;
}

QString snapshotName(const QString& ficheClient) { return ficheClient.section(u';', 0, 0); }

QString encodeComments(const QString& text) {
  QString stored = text;
  stored.replace(QStringLiteral("\r\n"), QStringLiteral("#;R;#"));
  stored.replace(u'\n', QStringLiteral("#;R;#"));
  return stored;
}

QString decodeComments(const QString& stored, Qt::CaseSensitivity markerCase) {
  QString text = stored;
  text.replace(QStringLiteral("#;R;#"), QStringLiteral("\n"), markerCase);
  return text;
}

}  // namespace DocumentText
