#pragma once

#include "TestDatabase.h"

// Documents, deposits, payments and categories inserted straight into a test database, as the
// editors would have stored them.
class ExportRows {
 public:
  explicit ExportRows(TestDatabase& db) : db_(db) {}

  int category(const QString& name) {
    db_.exec(QStringLiteral("INSERT INTO categorie (categorie) VALUES (?)"), {name});
    return lastId();
  }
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

 private:
  int lastId() { return db_.scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt(); }

  TestDatabase& db_;
};
