#pragma once

#include <QString>
#include <optional>
#include <vector>

// Texts typed into a window before they are stored. Everything the database holds must fit a
// backup of it: Windows-1252 text whose lines join a row's values with "#;#". A character outside
// Windows-1252, a line break or a separator stored in a value would make every later backup stop
// on it, so the save refuses it first, checked on the value as it will be stored.
namespace TypedText {

// A typed text and its field, named as the window captions it.
struct Field {
  QString name;
  QString text;  // as it will be stored
  // Where it is stored: its table and column, whose place in a backup line is checked too.
  // Empty: only its characters are checked.
  QString table = QString();
  QString column = QString();
};

// A value stored composed of several typed fields: a document's lines, the client snapshot that
// each document keeps, comments with their line-break marks. Fields that pass one by one can
// make a value that a backup cannot hold once joined; the refusal names the fields at fault.
struct Composed {
  QString what;  // the stored value, as the message names it
  QString table;
  QString column;
  QString value = QString();  // as it will be stored
  struct Piece {
    QString name;
    qsizetype start = 0;
    qsizetype length = 0;
  };
  std::vector<Piece> pieces = {};

  // Appends a field's text as a piece of the value; glue() appends what joins the pieces.
  void add(const QString& name, const QString& text);
  void glue(const QString& text) { value += text; }
};

// The name of a field from the caption beside it: the caption without its closing ":" and the
// blanks around it ("Ajouter une nouvelle catégorie :" gives "Ajouter une nouvelle catégorie").
QString fieldName(const QString& caption);

// The refusal of the first field, in the order given, whose text a backup could not hold as it
// will be stored (a character outside Windows-1252, then the file's separators and line breaks),
// naming the field and the character or text at fault; nothing when every text can be stored.
std::optional<QString> refusal(const std::vector<Field>& fields);
std::optional<QString> refusal(const Composed& composed);

// Comments typed in a multi-line box, stored with each line break written "#;R;#": refused when
// a reader of the stored text would not read it back as typed (a "#;R;#" typed as text, in any
// letter case, since the invoice and credit-note editors read "#;r;#" too; or "#;R;" before a
// line break), or when a backup could not hold it.
std::optional<QString> commentsRefusal(const QString& name, const QString& typed);
// Comments the user did not change, as a save writes them: as they were read when a backup can
// hold them so; else (a raw line break written by another program) in the program's own form, each
// line break of the text shown written "#;R;#", when that form reads back as shown. What is left
// refused is refused as typed comments are, naming what to change in the text shown.
struct CommentsToStore {
  QString value;
  std::optional<QString> refusal;
};
CommentsToStore keptComments(const QString& name, const QString& stored, const QString& shown);
// Typed comments as a save writes them: each line break written "#;R;#", with commentsRefusal().
CommentsToStore typedComments(const QString& name, const QString& typed);

}  // namespace TypedText
