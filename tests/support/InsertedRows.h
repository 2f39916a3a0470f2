#pragma once

#include "TestDatabase.h"

// Categories, deposits, payments and cash outflows inserted straight into a test database, as
// the program would have stored them. ExportRows and StatsRows add the documents their tests need.
class InsertedRows {
 public:
  explicit InsertedRows(TestDatabase& db) : db_(db) {}

  int category(const QString& name) {
    db_.exec(QStringLiteral("INSERT INTO categorie (categorie) VALUES (?)"), {name});
    return lastId();
  }
  void deposit(int document, const QString& date, const QString& mode, const QString& amount,
               const QString& provenance = QString()) {
    db_.exec(
        QStringLiteral("INSERT INTO acompte (id_facture, date_acompte, mode_paiement, montant, provenance) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {document, date, mode, amount, provenance});
  }
  void payment(int document, const QString& date, const QString& mode, const QString& amount) {
    db_.exec(QStringLiteral("INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) "
                            "VALUES (?, ?, ?, ?)"),
             {document, date, mode, amount});
  }
  void outflow(const QString& date, const QString& amount, const QString& justification) {
    db_.exec(QStringLiteral("INSERT INTO sorties_espece (date_sortie, montant_sortie, justificatif_sortie) "
                            "VALUES (?, ?, ?)"),
             {date, amount, justification});
  }

 protected:
  int lastId() { return db_.scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt(); }

  TestDatabase& db_;
};
