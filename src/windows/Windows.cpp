/*
 * Registers, under the main window's role and under each of the four document kinds, a function
 * that returns the window form<> gives for that class. Other areas can then reach these windows by
 * role, without naming their classes.
 */
#include "windows/Windows.h"

#include "core/DocumentKind.h"
#include "platform/Forms.h"
#include "platform/MainWindow.h"
#include "windows/documents/FormAvoir.h"
#include "windows/documents/FormBonDeCommande.h"
#include "windows/documents/FormDevis.h"
#include "windows/documents/FormFacture.h"
#include "windows/shell/Form1.h"

void provideWindows() {
  Forms::provide(MainWindow::kRole, [] { return &form<Form1>(); });
  Forms::provide(DocumentKind::kDevis, [] { return &form<FormDevis>(); });
  Forms::provide(DocumentKind::kBonDeCommande, [] { return &form<FormBonDeCommande>(); });
  Forms::provide(DocumentKind::kFacture, [] { return &form<FormFacture>(); });
  Forms::provide(DocumentKind::kAvoir, [] { return &form<FormAvoir>(); });
}
