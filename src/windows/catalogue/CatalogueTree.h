#pragma once

#include <QString>

class Catalogue;
class Database;
class QTreeWidget;
class QTreeWidgetItem;

// The catalogue shown as a tree: the bold root "Références internes", one node per rubrique,
// and under a rubrique its references, loaded at the rubrique's first click. Every node
// carries a key telling its kind and its rubrique name or code:
//   root       "P#Ref_internes#"
//   rubrique   "RI#" + name + "#"
//   reference  "SI#" + code + "#"
// and a picture key, "P", "G" or "S". The catalogue editor and the reference picker show the
// same tree.
class CatalogueTree {
 public:
  // What a key says: its kind ("P", "RI", "SI") and the name or code it carries.
  struct NodeKey {
    QString kind;
    QString name;
  };

  CatalogueTree(QTreeWidget* tree, Database& db);

  // Removes every node, then adds the root and one collapsed node per rubrique, in ascending
  // order of the names, and expands the root. False when the rubriques could not be read: that
  // is said, and the tree keeps what it showed.
  bool rebuild();

  // Gives a rubrique node its references, ordered by designation, unless it already has
  // children, and expands it. False when they could not be read: that is said, and the node stays
  // as it was.
  bool loadReferences(QTreeWidgetItem* rubriqueNode);

  static QString rootKey();
  static QString rubriqueKey(const QString& name);
  static QString referenceKey(const QString& code);

  // The kind is the text before the first "#"; the name or code is the text between the
  // first and the last "#", so a name holding "#" itself is read back whole.
  static NodeKey parse(const QString& key);

  static QString keyOf(const QTreeWidgetItem* node);
  static QString pictureOf(const QTreeWidgetItem* node);

  // The node of a key, or nullptr.
  QTreeWidgetItem* find(const QString& key) const;

 private:
  QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                           const QString& picture);

  QTreeWidget* tree_;
  Database& db_;
};

// Shows why the catalogue refused its last call: the stored price that stopped a variation, or
// the driver's words ("Erreur bloquante"). Always false, for the caller to return.
bool showRefusal(const Catalogue& catalogue);
