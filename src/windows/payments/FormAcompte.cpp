/*
 * Makes FormAcompte a PaymentWindow for deposits: its behaviour is PaymentWindow's, and kDeposits
 * supplies the title, the deposit table, the captions, the refusal texts and the unreadable-list
 * message.
 */
#include "windows/payments/FormAcompte.h"

namespace {

const PaymentWindowKind kDeposits{
    "Gestion des acomptes",
    kDepositTable,
    {1240, 2000, 1440, 1200},
    "Acompte(s) de la pièce commerciale en cours d'édition",
    "Acompte(s) de la nouvelle pièce commerciale",
    "Montant TTC de l'acompte:",
    "Total TTC Acompte:",
    "Merci de séléctionner un mode de paiement pour cet acompte.",
    "Merci de séléctionner une date pour cet acompte.",
    "Acompte",
    false,
    "La liste des acomptes de cette pièce n'a pas pu être lue",
};

}  // namespace

FormAcompte::FormAcompte() : PaymentWindow(kDeposits) {}
