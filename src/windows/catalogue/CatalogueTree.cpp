/*
 * Implements the catalogue tree. Keys are built and parsed as plain text. Each node carries its
 * key and its picture key in two data roles of column 0, and a rubrique's references are read from
 * the catalogue only while that node has no children. rebuild reads the rubriques before clearing
 * anything, so a failed read leaves the tree as it was. showRefusal turns the catalogue's last
 * refusal into a message and always returns false.
 */
#include "windows/catalogue/CatalogueTree.h"

#include <QFont>
#include <QIcon>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "core/Catalogue.h"
#include "platform/ErrorPolicy.h"
#include "platform/MessageBox.h"

namespace {

constexpr int kKeyRole = Qt::UserRole;
// The picture key sits beside the node key, one role further on, so pictureOf reads it back
// without using the icon.
constexpr int kPictureRole = Qt::UserRole + 1;

// "P" (the root) gives a home icon, "G" (a rubrique) gives a folder, and anything else, which
// includes the "S" of references, gives a generic file icon. All three come from the desktop's
// icon theme.
QIcon pictureIcon(const QString& picture) {
  if (picture == u'P') return QIcon::fromTheme(QStringLiteral("user-home"));
  if (picture == u'G') return QIcon::fromTheme(QStringLiteral("folder"));
  return QIcon::fromTheme(QStringLiteral("text-x-generic"));
}

}  // namespace

// A stored price that blocked a variation is reported in preference to the driver's error text.
bool showRefusal(const Catalogue& catalogue) {
  if (!catalogue.unreadablePrice().isEmpty()) {
    MsgBox(QStringLiteral("Le prix unitaire de la référence \"%1\" n'est pas une valeur numérique.")
                   .arg(catalogue.unreadablePrice()) +
               QStringLiteral("\r\n") + QStringLiteral("Aucune variation n'a été appliquée."),
           MsgStyle::Exclamation, QStringLiteral("Erreur bloquante"));
  } else {
    reportDatabaseError(catalogue.error());
  }
  return false;
}

CatalogueTree::CatalogueTree(QTreeWidget* tree, Database& db) : tree_(tree), db_(db) {}

QString CatalogueTree::rootKey() {
  return QStringLiteral("P#Ref_internes#");
}
QString CatalogueTree::rubriqueKey(const QString& name) {
  return QStringLiteral("RI#") + name + u'#';
}
QString CatalogueTree::referenceKey(const QString& code) {
  return QStringLiteral("SI#") + code + u'#';
}

// For example, "RI#Vis#" gives kind "RI" and name "Vis". "SI#A#B#" gives "SI" and "A#B". "RI#Vis",
// with a single "#", gives "RI" and "Vis". "abc" gives kind "abc" and an empty name.
CatalogueTree::NodeKey CatalogueTree::parse(const QString& key) {
  const qsizetype first = key.indexOf(u'#');
  if (first < 0) return {key, QString()};
  const qsizetype last = key.lastIndexOf(u'#');
  const QString name = last > first ? key.mid(first + 1, last - first - 1) : key.mid(first + 1);
  return {key.left(first), name};
}

QString CatalogueTree::keyOf(const QTreeWidgetItem* node) {
  return node ? node->data(0, kKeyRole).toString() : QString();
}

QString CatalogueTree::pictureOf(const QTreeWidgetItem* node) {
  return node ? node->data(0, kPictureRole).toString() : QString();
}

// Walks every node in the tree, expanded or not, and returns the first one whose key matches.
QTreeWidgetItem* CatalogueTree::find(const QString& key) const {
  for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
    if (keyOf(*it) == key) return *it;
  }
  return nullptr;
}

QTreeWidgetItem* CatalogueTree::addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                                        const QString& picture) {
  // Without a parent, the node becomes a top-level item of the tree.
  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
  node->setText(0, text);
  node->setData(0, kKeyRole, key);
  node->setData(0, kPictureRole, picture);
  node->setIcon(0, pictureIcon(picture));
  return node;
}

bool CatalogueTree::rebuild() {
  Catalogue catalogue(db_);
  const std::optional<QStringList> names = catalogue.rubriques();
  // A catalogue that could not be read is no empty catalogue: the tree keeps what it showed.
  if (!names) {
    reportUnreadable(QStringLiteral("Le catalogue n'a pas pu être lu"), catalogue.error());
    return false;
  }
  tree_->clear();
  QTreeWidgetItem* root =
      addNode(nullptr, rootKey(), QStringLiteral("Références internes"), QStringLiteral("P"));
  // Only the root is bold, and rubriques and references keep the tree's own font.
  QFont bold = root->font(0);
  bold.setBold(true);
  root->setFont(0, bold);
  for (const QString& name : *names) addNode(root, rubriqueKey(name), name, QStringLiteral("G"));
  root->setExpanded(true);
  return true;
}

bool CatalogueTree::loadReferences(QTreeWidgetItem* rubriqueNode) {
  // The child count is the only sign that a rubrique was already loaded, so an empty rubrique is
  // read again at each click.
  if (rubriqueNode->childCount() == 0) {
    Catalogue catalogue(db_);
    // The rubrique name comes from the node's key rather than from its displayed text.
    const QString rubrique = parse(keyOf(rubriqueNode)).name;
    const auto rows = catalogue.references(rubrique);
    // The rubrique stays closed and without references, to be read again at its next click.
    if (!rows) {
      reportUnreadable(QStringLiteral("Les références de la rubrique « %1 » n'ont pas pu être lues").arg(rubrique),
                       catalogue.error());
      return false;
    }
    for (const ReferenceRow& r : *rows)
      addNode(rubriqueNode, referenceKey(r.id_ref), r.designation, QStringLiteral("S"));
  }
  rubriqueNode->setExpanded(true);
  return true;
}
