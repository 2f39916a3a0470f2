/*
 * Inserts categories, documents, deposits, payments and cash outflows through the test database's
 * own connection, one INSERT per method. category() and document() return the new row's id, read
 * with LAST_INSERT_ID on that same connection. Those ids are then passed as the category or
 * document argument of later calls.
 */
#pragma once

#include "TestDatabase.h"

// Rows of the statistics' tables, inserted straight into a test database.
class StatsRows {
 public:
  explicit StatsRows(TestDatabase& db) : db_(db) {}

  int category(const QString& name) {
    db_.exec(QStringLiteral("INSERT INTO categorie (categorie) VALUES (?)"), {name});
    return lastId();
  }
  // Documents are numbered 1, 2, 3… in call order, separately for each StatsRows object, and each
  // one's due date equals its creation date.
  int document(const QString& type, int idCategorie, const QString& created = QStringLiteral("2008-02-01")) {
    db_.exec(
        QStringLiteral("INSERT INTO facture (numero_facture, type_facture, date_creation, date_echeance, "
                       "id_categorie) VALUES (?, ?, ?, ?, ?)"),
        {++number_, type, created, created, idCategorie});
    return lastId();
  }
  void payment(int document, const QString& date, const QString& mode, const QString& amount) {
    db_.exec(QStringLiteral("INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) "
                            "VALUES (?, ?, ?, ?)"),
             {document, date, mode, amount});
  }
  void deposit(int document, const QString& date, const QString& mode, const QString& amount,
               const QString& provenance = QString()) {
    db_.exec(
        QStringLiteral("INSERT INTO acompte (id_facture, date_acompte, mode_paiement, montant, provenance) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {document, date, mode, amount, provenance});
  }
  void outflow(const QString& date, const QString& amount, const QString& justification) {
    db_.exec(QStringLiteral("INSERT INTO sorties_espece (date_sortie, montant_sortie, justificatif_sortie) "
                            "VALUES (?, ?, ?)"),
             {date, amount, justification});
  }

 private:
  // The id comes back as text; toInt gives 0 when no row was read.
  int lastId() { return db_.scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt(); }

  TestDatabase& db_;
  int number_ = 0;
};
