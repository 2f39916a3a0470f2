/*
 * Sets up the dialog for the single courtesy formula. Loading, saving and the Enter and Escape
 * keys come from TextSettingsDialog, as set in kPolitesse. The entry's null member pointer names
 * no Configuration field, so only the stored row holds the text.
 */
#include "windows/settings/FormConfigPolitesse.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Enter in the box saves at once; no edit counts, so closing never asks.
const TextSettingsKind kPolitesse{
    .caption = "Ma Formule de politesse",
    .widthTwips = 7680,
    .heightTwips = 2520,
    .notice = kSavedNotice,
    .settings = {{"politesse", false, nullptr, "Ma Formule de politesse"}},
    .editsCount = false,
    .enterSaves = true,
    .escapeCloses = true,
};

}  // namespace

// Only the layout is done here. The box comes from box(0), the only entry of kPolitesse.settings,
// and bindButtons ties the save and close buttons to the base dialog.
FormConfigPolitesse::FormConfigPolitesse() : TextSettingsDialog(kPolitesse) {
  Label1 = new QLabel(QStringLiteral("Ma Formule de politesse :"));
  place(Label1, 120, 120, 7440, 255);
  txt_politesse = box(0);
  place(txt_politesse, 120, 420, 7440, 315);
  Label2 = new QLabel(QStringLiteral(
      "La formule de politesse apparaît en bas de chaque devis ou facture. Elle peut par exemple saluer "
      "votre "
      "clientèle, les remercier de l'achat qu'ils viennent d'effectuer, rappeler vos garanties, "
      "avantages...etc...etc..."));
  // The help text wraps inside a fixed 7440 by 960 area, anchored at the top left.
  Label2->setWordWrap(true);
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  place(Label2, 120, 840, 7440, 960);
  btn_appliquer = new QPushButton(QStringLiteral("&Sauvegarder les modifications"));
  place(btn_appliquer, 3240, 1980, 2880, 375);
  btn_fermer = new QPushButton(QStringLiteral("&Fermer"));
  place(btn_fermer, 6240, 1980, 1320, 375);
  bindButtons(btn_appliquer, btn_fermer);
}
