#pragma once

#include "InsertedRows.h"

// Rows of the statistics' tables, inserted straight into a test database.
class StatsRows : public InsertedRows {
 public:
  using InsertedRows::InsertedRows;

  int document(const QString& type, int idCategorie, const QString& created = QStringLiteral("2008-02-01")) {
    db_.exec(
        QStringLiteral("INSERT INTO facture (numero_facture, type_facture, date_creation, date_echeance, "
                       "id_categorie) VALUES (?, ?, ?, ?, ?)"),
        {++number_, type, created, created, idCategorie});
    return lastId();
  }

 private:
  int number_ = 0;
};
