#pragma once

#include <QString>

// The four kinds of document, as stored in `type_facture`.
namespace DocumentKind {

inline const QString kDevis = QStringLiteral("Devis");
inline const QString kBonDeCommande = QStringLiteral("Bon de commande");
inline const QString kFacture = QStringLiteral("Facture");
inline const QString kAvoir = QStringLiteral("Avoir");

// The displayed number: the kind's letter (D, B, F, and A for any other kind) and the number
// zero-padded to six digits, e.g. "D000001".
QString numeroAffiche(const QString& typeFacture, int numeroFacture);

}  // namespace DocumentKind
