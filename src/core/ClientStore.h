#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/ClientRecord.h"
#include "core/Database.h"

// The statements of the client file on the shared connection. Every value is bound; the list's
// conditions come from the fixed filter table.
namespace ClientStore {

// The clients that a filter lets through, companies first by name, then private persons by
// surname. A read refused or cut short lists nobody, with the driver's words in *error.
std::vector<ClientListEntry> listed(const QString& filterKey, QString* error);

// Every client as a document editor's client list shows it (editorEntry), by surname then
// company name. A read refused or cut short lists nobody, with the driver's words in *error.
std::vector<ClientListEntry> forEditors(QString* error);

// The clients whose private surname (particuliers) or company name (sociétés) starts with the
// typed text, ordered by that name: private persons have an empty `societe`, companies not. A
// "%" or "_" typed keeps its pattern meaning ("any text", "any one character"); every other
// character, "\" included, matches itself; the text reaches the statement as a bound value.
// A read refused or cut short lists nobody, with the driver's words in *error.
std::vector<ClientListEntry> startingWith(const QString& typed, bool particuliers, QString* error);

// The client whose id is given (no row when there is none).
Query find(int id);

// The client snapshot (DocumentText::ficheClient) of client `id`, read on `db`; the empty text
// when no client has that id; nothing, with the driver's words in *error, when the read is
// refused, or with the refusal that names the client's texts when a backup could not hold the
// snapshot.
std::optional<QString> ficheClient(const Database& db, int id, QString* error);
// The refusal that names the client file's texts of client `id` whose snapshot a backup could
// not hold; nothing when it can be stored or no client has that id, and nothing with the
// driver's words in *error when the read is refused.
std::optional<QString> ficheClientRefusal(const Database& db, int id, QString* error);

// The countries of the country box, by name. A read refused or cut short gives none, with the
// driver's words in *error.
QStringList countries(QString* error);

// The clients equal to this one in surname, first name, civility, company, address, postcode
// and town, as the database compares texts.
Query sameClients(const ClientRow& row);

Query insert(const ClientRow& row, const QDate& creation);
// Writes every column of the row but the id and the creation date over client `id`.
Query update(int id, const ClientRow& row);
// Deletes the client's own row only; its documents keep their id and snapshot.
Query remove(int id);

}  // namespace ClientStore
