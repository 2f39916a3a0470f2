#pragma once

#include "InsertedRows.h"

// Documents, deposits, payments and categories inserted straight into a test database, as the
// editors would have stored them.
class ExportRows : public InsertedRows {
 public:
  using InsertedRows::InsertedRows;

  // A document of kind `type` numbered `numero`, for the client named `name` (the snapshot's
  // first field).
  int document(const QString& type, int numero, const QString& name, const QString& created,
               int idCategorie = 0, const QString& contenu = QString(),
               const QString& transforme = QString()) {
    db_.exec(
        QStringLiteral("INSERT INTO facture (numero_facture, type_facture, id_client, client, date_creation, "
                       "date_echeance, contenu, port, acompte, id_categorie, transforme) "
                       "VALUES (?, ?, 1, ?, ?, ?, ?, '0', '0', ?, ?)"),
        {numero, type, name + QStringLiteral(";1 rue du Port;75001;Paris;;;;;"), created, created, contenu,
         idCategorie, transforme});
    return lastId();
  }
};
