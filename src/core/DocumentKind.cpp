#include "core/DocumentKind.h"

namespace DocumentKind {

QString numeroAffiche(const QString& typeFacture, int numeroFacture) {
  QChar letter = u'A';
  if (typeFacture == kDevis) letter = u'D';
  else if (typeFacture == kFacture) letter = u'F';
  else if (typeFacture == kBonDeCommande) letter = u'B';
  return letter + QStringLiteral("%1").arg(numeroFacture, 6, 10, QLatin1Char('0'));
}

}  // namespace DocumentKind
