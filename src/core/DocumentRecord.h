#pragma once

#include <QString>

#include "core/DateText.h"

class Query;

// A row of table `facture`, typed: one quote, order, invoice or credit note as stored.
struct DocumentRecord {
  int id_facture = 0;
  int numero_facture = 0;
  QString type_facture;
  int id_client = 0;
  QString client;  // the client snapshot
  StoredDate date_creation;
  StoredDate date_echeance;
  QString mode_paiement;
  QString contenu;
  QString port;
  QString acompte;
  QString commentaires;  // encoded
  int id_categorie = 0;
  QString transforme;
  QString est_imprime;

  // The current row of a query on table `facture` that selects kColumns.
  static DocumentRecord from(const Query& query);
  // Every column of `facture`, the dates read as stored (Query::date).
  static constexpr const char* kColumns =
      "*, CAST(date_creation AS CHAR) AS date_creation, CAST(date_echeance AS CHAR) AS date_echeance";
};

// What the register shows of a document beyond its own row.
struct DocumentFigures {
  QString categorie;       // the name of its category; empty when none carries its id
  double versements = 0;   // the sum of its payments that read as numbers
};
