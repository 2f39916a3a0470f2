/*
 * Edits the document header settings: the logo path with its preview, the five header lines with
 * live bold previews, the upper-box text of each kind of document and the footer of printed pages.
 * Each box is registered with storesTypedText under a caption and a configuration column. The
 * readRow hook reads the eleven columns and fill puts them into the boxes. The pendingSave hook
 * builds the checked HeaderChange with a function that copies the accepted values into the main
 * Configuration. Edits of a header line, and a file picked with Parcourir, mark the window
 * modified.
 */
#include "windows/settings/FormConfigEntete.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/TypedText.h"
#include "platform/Desktop.h"
#include "platform/MainWindow.h"

FormConfigEntete::FormConfigEntete()
    : SettingsDialog(QStringLiteral("Configuration en-tête et bas de page"), 9600, 8700, kSavedNotice) {
  place(new QLabel(QStringLiteral("Votre logo actuel :")), 120, 120, 2640, 255);
  img_logo = new QLabel;
  img_logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  img_logo->setFrameShape(QFrame::Box);
  // At 15 units per pixel (2640 / 176 = 1050 / 70 = 15), the extra 30 in each size is two pixels,
  // one per side of the box frame.
  place(img_logo, 120, 420, 2640 + 30, 1050 + 30);  // 176 x 70 pixels inside a one-pixel frame
  auto* help =
      new QLabel(QStringLiteral("Pour changer votre logo, merci d'indiquer ci-dessous, le fichier (.bmp) à "
                                "utiliser. Ce fichier doit avoir "
                                "une largeur de 176 pixels et une hauteur de 70 pixels. Si il ne respecte "
                                "pas ces dimensions, il se peut "
                                "qu'il apparaisse disproportionné ou avec une mauvaise qualité."));
  help->setWordWrap(true);
  help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  place(help, 3000, 420, 6480, 1080);

  place(new QLabel(QStringLiteral("Fichier :")), 120, 1650, 840, 255);
  txt_fichier_logo = new QLineEdit;
  place(txt_fichier_logo, 960, 1620, 6960, 315);
  storesTypedText(txt_fichier_logo, QStringLiteral("Fichier"), "logo");
  btn_parcourir = new QPushButton(QStringLiteral("&Parcourir"));
  place(btn_parcourir, 8040, 1590, 1440, 375);

  place(new QLabel(QStringLiteral("Votre en-tête actuelle :")), 120, 2160, 4320, 255);
  auto* frame = new QFrame;
  frame->setFrameShape(QFrame::Box);
  place(frame, 120, 2460, 4560, 1860);
  // The first header line is previewed in 12 points and the other four in 9.75.
  lbl_entete1 = boldLabel(QString(), 12);
  lbl_entete2 = boldLabel(QString(), 9.75);
  lbl_entete3 = boldLabel(QString(), 9.75);
  lbl_entete4 = boldLabel(QString(), 9.75);
  lbl_entete5 = boldLabel(QString(), 9.75);
  QLabel* const previews[] = {lbl_entete1, lbl_entete2, lbl_entete3, lbl_entete4, lbl_entete5};
  for (int i = 0; i < 5; ++i)
    place(previews[i], 240, 2520 + i * 345 + (i > 0 ? 60 : 0), 4320, i == 0 ? 375 : 285);

  // These three arrays are indexed alike, so box i, preview i and column ligne(i+1)_entete stay
  // paired. The member pointers let one loop create the boxes and set the fields themselves.
  QLineEdit** const lines[] = {&txt_entete1, &txt_entete2, &txt_entete3, &txt_entete4, &txt_entete5};
  const char* const kLineColumns[] = {"ligne1_entete", "ligne2_entete", "ligne3_entete", "ligne4_entete",
                                      "ligne5_entete"};
  for (int i = 0; i < 5; ++i) {
    *lines[i] = new QLineEdit;
    place(*lines[i], 4800, 2460 + i * 375, 4680, 315);
    QLineEdit* box = *lines[i];
    storesTypedText(box, QStringLiteral("En-tête, ligne %1").arg(i + 1), kLineColumns[i]);
    QLabel* preview = previews[i];
    // The preview is captured by value, so each lambda updates its own line. An edit mirrors the
    // text into the bold preview and counts as a modification.
    connect(box, &QLineEdit::textChanged, this, [this, preview](const QString& text) {
      preview->setText(text);
      markModified();
    });
  }

  // Builds the four upper-box rows: the caption at top and the box 255 below it, with rows 630
  // apart (4440, 5070, 5700, 6330). The field name is derived from the caption through
  // TypedText::fieldName.
  auto captionedBox = [this](const char* caption, int top, const char* column) {
    place(new QLabel(QString::fromUtf8(caption)), 120, top, 9360, 255);
    auto* box = new QLineEdit;
    place(box, 120, top + 255, 9360, 315);
    storesTypedText(box, TypedText::fieldName(QString::fromUtf8(caption)), column);
    return box;
  };
  txt_encart_devis = captionedBox("Texte à afficher sur un Devis (encart du haut) :", 4440, "encart_devis");
  txt_encart_bdc = captionedBox("Texte à afficher sur un Bon de commande (encart du haut) :", 5070, "encart_bdc");
  txt_encart_facture = captionedBox("Texte à afficher sur une Facture (encart du haut) :", 5700, "encart_facture");
  txt_encart_avoir = captionedBox("Texte à afficher sur un Avoir (encart du haut) :", 6330, "encart_avoir");
  place(new QLabel(QStringLiteral("Texte à afficher en bas de page (vue impression uniquement) :")), 120,
        6960, 9360, 255);
  txt_baspage = new QPlainTextEdit;
  storesTypedText(txt_baspage, QStringLiteral("Texte à afficher en bas de page (vue impression uniquement)"),
                  "texte_baspage");
  // Tab moves to the next control instead of inserting a tab character into the footer text.
  txt_baspage->setTabChangesFocus(true);
  place(txt_baspage, 120, 7215, 9360, 780);

  btn_appliquer = new QPushButton(QStringLiteral("&Sauvegarder les modifications"));
  place(btn_appliquer, 5040, 8160, 2880, 375);
  btn_fermer = new QPushButton(QStringLiteral("&Fermer"));
  place(btn_fermer, 8040, 8160, 1440, 375);
  bindButtons(btn_appliquer, btn_fermer);

  // A path typed by hand changes the preview only; it does not count as an edit.
  connect(txt_fichier_logo, &QLineEdit::textChanged, this, &FormConfigEntete::showLogo);
  connect(btn_parcourir, &QPushButton::clicked, this, &FormConfigEntete::btn_parcourir_Click);
  closeOnEscape({txt_fichier_logo, txt_entete1, txt_entete2, txt_entete3, txt_entete4, txt_entete5,
                 txt_encart_devis, txt_encart_bdc, txt_encart_facture, txt_encart_avoir, txt_baspage});
}

ConfigurationRow::Reading FormConfigEntete::readRow() const {
  return ConfigurationRow::read(
      MainWindow::get().cnx,
      {"logo", "ligne1_entete", "ligne2_entete", "ligne3_entete", "ligne4_entete", "ligne5_entete",
       "encart_devis", "encart_bdc", "encart_facture", "encart_avoir", "texte_baspage"});
}

void FormConfigEntete::fill(const ConfigurationRow::Reading& r) {
  QString logo = r.value("logo");
  // An empty stored logo is replaced by the default path under the program folder, so the path box
  // is never left empty by a load.
  if (logo.isEmpty()) logo = SettingsRules::defaultLogoPath(Desktop::current().programFolder());
  // The preview follows the path box; the same path as before is loaded again all the same.
  if (txt_fichier_logo->text() == logo) showLogo(logo);
  txt_fichier_logo->setText(logo);
  txt_entete1->setText(r.value("ligne1_entete"));
  txt_entete2->setText(r.value("ligne2_entete"));
  txt_entete3->setText(r.value("ligne3_entete"));
  txt_entete4->setText(r.value("ligne4_entete"));
  txt_entete5->setText(r.value("ligne5_entete"));
  txt_encart_devis->setText(r.value("encart_devis"));
  txt_encart_bdc->setText(r.value("encart_bdc"));
  txt_encart_facture->setText(r.value("encart_facture"));
  txt_encart_avoir->setText(r.value("encart_avoir"));
  txt_baspage->setPlainText(r.value("texte_baspage"));
}

// The footer is read with toPlainText, so its line breaks are kept.
SettingsDialog::PendingSave FormConfigEntete::pendingSave() const {
  SettingsRules::HeaderTexts texts;
  texts.logo = txt_fichier_logo->text();
  texts.lines = {txt_entete1->text(), txt_entete2->text(), txt_entete3->text(), txt_entete4->text(),
                 txt_entete5->text()};
  texts.encartDevis = txt_encart_devis->text();
  texts.encartBdc = txt_encart_bdc->text();
  texts.encartFacture = txt_encart_facture->text();
  texts.encartAvoir = txt_encart_avoir->text();
  texts.pageBottom = txt_baspage->toPlainText();
  const SettingsRules::HeaderChange change =
      SettingsRules::headerChange(texts, Desktop::current().programFolder());
  // The lambda owns copies of the texts, so the values written are those read when the save was
  // prepared. The logo stored is the one headerChange returned from the typed path and the program
  // folder, not the raw box text; lines[0] to lines[4] go to ligne1_entete to ligne5_entete.
  return {change, [texts, logo = change.logo](Configuration& main) {
            main.logo = logo;
            main.ligne1_entete = texts.lines[0];
            main.ligne2_entete = texts.lines[1];
            main.ligne3_entete = texts.lines[2];
            main.ligne4_entete = texts.lines[3];
            main.ligne5_entete = texts.lines[4];
            main.encart_devis = texts.encartDevis;
            main.encart_bdc = texts.encartBdc;
            main.encart_facture = texts.encartFacture;
            main.encart_avoir = texts.encartAvoir;
            main.texte_baspage = texts.pageBottom;
          }};
}

// A cancelled dialog gives an empty name and leaves everything unchanged. The preview is set
// before the path, so it also shows when the same file is picked again. markModified is needed
// because the path box's own signal only refreshes the preview.
void FormConfigEntete::btn_parcourir_Click() {
  const QString file = Desktop::current().openFileName(QString(), QStringLiteral("Images (*.bmp);;Tous (*)"));
  if (file.isEmpty()) return;
  showLogo(file);
  txt_fichier_logo->setText(file);
  markModified();
}

void FormConfigEntete::showLogo(const QString& path) {
  // The label has no scaling set, so a file of another size is shown at its own size.
  const QPixmap picture(path);
  if (!picture.isNull()) img_logo->setPixmap(picture);
}
