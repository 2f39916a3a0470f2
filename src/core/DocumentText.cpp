/*
 * Turns a document's lines, client snapshot and comments into the texts stored in table facture,
 * and stored lines back into fields. composeContenu and composeFicheClient record which named
 * piece of typed text sits where; buildContenu and ficheClient keep only the value. readContenu
 * cuts a contenu at "|" and hands each piece to readLine.
 */
#include "core/DocumentText.h"

#include "core/ClientRecord.h"
#include "core/NumberText.h"

namespace DocumentText {
namespace {

// Used only on the reference and the designation, the two free texts, so that a ";" or "|" typed
// in them cannot start a new field or line.
QString storedText(QString text) {
  text.replace(u';', u',');
  text.replace(u'|', u'/');
  return text;
}

}  // namespace

TypedText::Composed composeContenu(const std::vector<LineFields>& lines,
                                   const std::function<QString(int line, int field)>& name) {
  TypedText::Composed c{.what = QStringLiteral("les lignes de la pièce telles qu'elles sont enregistrées"),
                        .table = QStringLiteral("facture"),
                        .column = QStringLiteral("contenu")};
  int number = 0;
  for (const LineFields& l : lines) {
    ++number;
    // A kept line goes back as its stored text plus "|", named as a whole by field -1; its other
    // fields are ignored.
    if (l.kept) {
      c.add(name ? name(number, -1) : QString(), *l.kept);
      c.glue(QStringLiteral("|"));
      continue;
    }
    c.add(name ? name(number, 0) : QString(), storedText(l.reference));
    c.glue(QStringLiteral(";"));
    c.add(name ? name(number, 1) : QString(), storedText(l.designation));
    // The four number fields go in as glue, not as named texts, ahead of the closing "|":
    // reference "A;1", designation "Vis", quantity "2", price "1,500", rate "20", discount "0"
    // give "A,1;Vis;2;1,500;20;0|".
    c.glue(u';' + l.quantity + u';' + l.unitPrice + u';' + l.rate + u';' + l.discount + u'|');
  }
  return c;
}

QString buildContenu(const std::vector<LineFields>& lines) {
  return composeContenu(lines, {}).value;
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
  // Fields past the end read as empty, so "A;Vis;2" gives fields 3, and its unit price, rate and
  // discount read as 0.
  auto field = [&f](int i) { return i < f.size() ? f[i].toString() : QString(); };
  Line l;
  l.stored = stored;
  l.fields = static_cast<int>(f.size());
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

TypedText::Composed composeFicheClient(const ClientRow& c) {
  TypedText::Composed fiche{.what = QStringLiteral("la fiche du client que garde chaque pièce"),
                            .table = QStringLiteral("facture"),
                            .column = QStringLiteral("client")};
  // Each text is named by the client file's caption for it.
  const auto add = [&](QString ClientRow::*text) { fiche.add(clientCaption(text), c.*text); };
  // A company name stands alone; otherwise surname and first name are joined by a blank, even when
  // one of them is empty.
  if (!c.societe.isEmpty()) {
    add(&ClientRow::societe);
  } else {
    add(&ClientRow::nom);
    fiche.glue(QStringLiteral(" "));
    add(&ClientRow::prenom);
  }
  fiche.glue(QStringLiteral(";"));
  for (QString ClientRow::*text : {&ClientRow::adresse, &ClientRow::code_postal, &ClientRow::ville,
                                   &ClientRow::tel_fixe, &ClientRow::tel_port, &ClientRow::fax, &ClientRow::email}) {
    add(text);
    fiche.glue(QStringLiteral(";"));
  }
  return fiche;
}

QString ficheClient(const ClientRow& c) { return composeFicheClient(c).value; }

QString snapshotName(const QString& ficheClient) { return ficheClient.section(u';', 0, 0); }

QString encodeComments(const QString& text) {
  QString stored = text;
  // "\r\n" is replaced before a lone "\n"; the other order would leave a stray "\r" before each
  // marker.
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
