#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/DateText.h"

class Query;

// A row of table `client`. A company has an empty `nom`, `prenom` and `civilite`; a private
// person an empty `societe`.
struct ClientRow {
  int id_client = 0;
  StoredDate date_creation;
  QString civilite;
  QString nom;
  QString prenom;
  QString societe;
  QString adresse;
  QString code_postal;
  QString ville;
  QString pays;
  QString tel_fixe;
  QString tel_port;
  QString fax;
  QString email;
  QString rcs;
  QString tva;

  // The current row of a query on table `client`.
  static ClientRow from(const Query& query);
};

// A typed text of a client row: its column and the client file's caption for it.
struct ClientField {
  const char* caption;
  const char* column;
  QString ClientRow::*text;
};
// The typed texts of a client row, in column order.
const std::vector<ClientField>& clientFields();
// The client file's caption of one of them.
QString clientCaption(QString ClientRow::*text);

// How a client stands in a client list: key "#" + id, its text and its picture key.
struct ClientListEntry {
  QString key;
  QString text;
  QString picture;  // "S" company, "H" man, "F" woman; empty for no picture
};

// The lists take a row without a surname for a company ("S", its company name), any other
// row for a private person (surname, a blank, first name; "H" for "Mr.", "F" otherwise).
ClientListEntry listEntry(const ClientRow& row);

// How a document editor's client list shows a client: a company "(S)-" and its name, a private
// person "(P)-" and civility, surname and first name separated by ","; none for a row with
// neither a surname nor a company name.
std::optional<ClientListEntry> editorEntry(const ClientRow& row);

// The id that a list key ("#" followed by the id) names; 0 for the blank record "#0" and for
// a key that holds no number.
int idFromKey(const QString& key);

// ---- The filters of the client list

// A filter of the client list: its key, text and picture, and the condition it puts into the
// list query, each value of it bound in the order of its "?".
struct ClientFilter {
  const char* key;
  const char* text;
  const char* picture;
  const char* condition;
  std::vector<const char*> values;
};

// The five filters, in the order the list offers them.
const std::vector<ClientFilter>& clientFilters();
// The filter with this key; "Tout afficher" for any other key.
const ClientFilter& clientFilter(const QString& key);

// ---- The record of the client file

enum class ClientKind { None, Particulier, Societe };
enum class Civility { None, Mr, Mme, Mlle };

// What the record of the client file holds, as typed.
struct ClientEntry {
  ClientKind kind = ClientKind::None;
  Civility civility = Civility::None;
  QString nom;
  QString prenom;
  QString societe;
  QString adresse;
  QString code_postal;
  QString ville;
  QString pays;
  QString tel_fixe;
  QString tel_port;
  QString fax;
  QString email;
  QString rcs;
  QString tva;
};

// The `civilite` stored for the record: a private person without a title chosen is "Mlle.";
// anything but a private person has none.
QString civiliteOf(const ClientEntry& entry);

// The row the record writes (no id, no creation date).
ClientRow rowOf(const ClientEntry& entry);

enum class ClientAction { Add, Apply };

// A record refused before anything is written: the message, and the boxes it empties.
struct RefusedEntry {
  QString message;
  bool emptiesSociete = false;
  bool emptiesNames = false;  // surname and first name
};

// The first check the record fails, in the order the client file runs them; none when it
// may be written. Only an add requires the kind of client.
std::optional<RefusedEntry> firstFailedCheck(const ClientEntry& entry, ClientAction action);

// The refusal of a record whose texts a backup of the base could not hold, each in its column
// and joined in the snapshot that every document of the client keeps, named by the client
// file's captions; none when it may be stored.
std::optional<QString> typedTextRefusal(const ClientEntry& entry);
