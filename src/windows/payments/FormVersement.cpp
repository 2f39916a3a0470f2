/*
 * Supplies the payments variant of the shared payment window: one constant kind holding its
 * captions, table, column widths and messages, given to the base constructor.
 */
#include "windows/payments/FormVersement.h"

namespace {

// With invoicesOnly true, closing always returns the total to the invoice editor.
const PaymentWindowKind kPayments{
    "Gestion des versements",
    kPaymentTable,
    {1440, 3000, 1440, 0},
    "Versement(s) de la pièce commerciale en cours d'édition",
    "Versement(s) de la nouvelle pièce commerciale",
    "Montant TTC du versement:",
    "Total TTC Versement:",
    "Merci de séléctionner un mode de paiement pour ce versement.",
    "Merci de séléctionner une date pour ce versement.",
    "Versement",
    true,
    "La liste des versements de cette pièce n'a pas pu être lue",
};

}  // namespace

FormVersement::FormVersement() : PaymentWindow(kPayments) {}
