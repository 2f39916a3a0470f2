#include "windows/settings/FormCalculatrice.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Configuration.h"
#include "platform/Desktop.h"

namespace {

// The path is saved without a check (the toolbar starts only an existing program); no edit
// counts and no key has an effect of its own.
const TextSettingsKind kCalculatrice{
    .caption = "Configuration de la calculatrice",
    .widthTwips = 7200,
    .heightTwips = 2700,
    .notice = {"Sauvegarde effectuée.", "Résultat de l'opération"},
    .settings = {{"calculatrice", true, &Configuration::calculatrice, "Chemin d'accès à la calculatrice"}},
    .editsCount = false,
    .enterSaves = false,
    .escapeCloses = false,
};

}  // namespace

FormCalculatrice::FormCalculatrice() : TextSettingsDialog(kCalculatrice) {
  Frame1 = new QGroupBox(QStringLiteral("Chemin d'accès à la calculatrice"));
  place(Frame1, 120, 60, 6960, 840);
  // The frame is drawn around the path box made before it: it stays beneath, so that a click on
  // the box reaches the box.
  Frame1->lower();
  Label3 = new QLabel(QStringLiteral("Fichier :"));
  place(Label3, 240, 450, 720, 255);
  txt_fichier = box(0);
  place(txt_fichier, 960, 420, 4440, 315);
  btn_parcourir = new QPushButton(QStringLiteral("&Parcourir"));
  place(btn_parcourir, 5520, 390, 1440, 375);
  Label2 =
      new QLabel(QStringLiteral("Le logiciel Brevix utilise la calculatrice intégrée à Windows. Veuillez SVP "
                                "indiquer le chemin d'accès à "
                                "la calculatrice. Elle se trouve dans le répertoire C:\\WINDOWS ou "
                                "C:\\WINDOWS\\SYSTEM32 sous le nom calc.exe "
                                "(la plupart du temps)"));
  Label2->setWordWrap(true);
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  place(Label2, 120, 1020, 6960, 960);
  btn_sauvegarder = new QPushButton(QStringLiteral("&Sauvegarder les modifications"));
  place(btn_sauvegarder, 2760, 2160, 2880, 375);
  btn_fermer = new QPushButton(QStringLiteral("&Fermer"));
  place(btn_fermer, 5760, 2160, 1320, 375);
  bindButtons(btn_sauvegarder, btn_fermer);
  connect(btn_parcourir, &QPushButton::clicked, this, &FormCalculatrice::btn_parcourir_Click);
}

void FormCalculatrice::btn_parcourir_Click() {
  // Programs carry no extension here, so every file is offered.
  const QString file = Desktop::current().openFileName(QString(), QStringLiteral("Tous (*)"));
  if (!file.isEmpty()) txt_fichier->setText(file);
}
