#pragma once

#include <QString>

class Database;

// The figures of an invoice as the mail merge writes them. The total follows the per-unit
// rounding of the client's purchase total, not the register's rule: each line's net unit
// price is rounded to three decimals and its unit price including VAT to two.
struct InvoiceFigures {
  double total_versements = 0;  // sum of the invoice's payments
  double total_ht = 0;          // sum of the line bases, each rounded to two decimals
  double total_ttc = 0;         // lines including VAT, plus the carriage
  double total_tva = 0;         // the VAT alone
  double total_remise = 0;      // sum of the line discounts, each rounded to two decimals
  double reste_a_payer = 0;     // total_ttc - total_versements - deposit

  // The figures of the lines and the carriage; the payments and the remaining sum stay 0. A
  // line field that cannot be read as a number counts as 0 for its line.
  static InvoiceFigures ofLines(const QString& contenu, double port);

  // The sum of the invoice's payments; an amount that is not a number is left out. On a refused
  // read, 0 and the driver's words in *error.
  static double paymentsTotal(const Database& db, int idFacture, QString* error = nullptr);

  // Every figure of a stored invoice: its lines, its payments and what remains due after them
  // and the deposit.
  static InvoiceFigures of(const Database& db, int idFacture, const QString& contenu, double port,
                           double acompte, QString* error = nullptr);

  // Whether more than one cent remains due: the remaining sum rounded to the cent is compared,
  // so 0,01 due counts as paid and 0,02 as owing.
  bool stillOwing() const;
};
