#pragma once

#include <QImage>

#include "platform/ChildWindow.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabBar;
class QTextBrowser;

// "Statistiques": the monthly cash dashboard of a chosen month on one tab, the turnover chart
// of a chosen year (all categories or one) on the other, which the user can save as a picture.
class FormStats : public ChildWindow {
  Q_OBJECT

 public:
  FormStats();

  void Form_Load();
  // Starts on the current month and year with every category: the year lists read again from
  // the documents, the dashboard and the chart rebuilt.
  void Reset();
  // The cash balance at the end of the month before `mois` ("01" to "12") of `annee`, carried
  // forward from the main window's starting balance; empty when it cannot be computed.
  QString ResultatCaisse_moisprec(const QString& mois, const QString& annee);
  // The cash result of the month; empty when it cannot be computed.
  QString ResultatCaisse(const QString& mois, const QString& annee);

  void TabStrip1_Click();
  void btn_afficher_Click();
  void btn_ca_afficher_Click();
  void btn_ca_enregistrer_Click();
  void btn_fermer_Click();

  QTabBar* TabStrip1 = nullptr;
  QGroupBox* frm_tdbj = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* cb_mois = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* cb_annee = nullptr;
  QPushButton* btn_afficher = nullptr;
  QTextBrowser* web = nullptr;
  QGroupBox* frm_ca = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* cb_ca_annee = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* cb_ca_id_categorie = nullptr;
  QPushButton* btn_ca_afficher = nullptr;
  QPushButton* btn_ca_enregistrer = nullptr;
  QLabel* statsimg = nullptr;
  QPushButton* btn_fermer = nullptr;

  // The chart shown in statsimg; null while there is none.
  const QImage& picture() const { return picture_; }

 protected:
  void closeRequested() override { btn_fermer_Click(); }

 private:
  // Writes the dashboard page of the month and shows it.
  void TableauDeBord(const QString& mois, const QString& annee);
  // Shows a page file of the program's folder, read as Windows-1252; nothing for a missing file.
  void navigate(const QString& path);
  // Makes the chart and shows it; false when it could not be made.
  bool showChart(const QString& annee, const QString& idCategorie);
  void showPicture(const QImage& image);
  QString pagePath(const char* name) const;

  int ongletMemorise_ = 0;  // the tab last clicked
  QImage picture_;
  QString savedName_;  // the name the save dialog proposes
};
