/*
 * Collects a period and the kinds of records to export, then has PaymentExport write them to a
 * chosen file. Form_Load centres the window and restores the defaults through Reset. choices takes
 * a snapshot of the controls, PaymentExport::check refuses bad input before any database access,
 * and PaymentExport::write does the reads and the writing. The result decides which of three
 * messages ends the action.
 */
#include "windows/payments/FormExtraction.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Desktop.h"
#include "platform/ErrorPolicy.h"
#include "platform/MainWindow.h"
#include "platform/MessageBox.h"

namespace {

QLabel* label(const QString& text) {
  auto* l = new QLabel(text);
  // Labels are left-aligned and vertically centred, so their text lines up with the boxes placed
  // beside them.
  l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return l;
}

// Both dates use day/month/year and a pop-up calendar.
QDateEdit* datePicker() {
  auto* picker = new QDateEdit;
  picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  picker->setCalendarPopup(true);
  return picker;
}

}  // namespace

FormExtraction::FormExtraction() : ChildWindow(QStringLiteral("Extraction des versements"), 7200, 5460) {
  setFont(QFont(QStringLiteral("Liberation Sans"), 9));

  QLabel* heading = label(QStringLiteral("Extraction des versements perçus sur une période donnée :"));
  // The heading keeps its own font and only adds bold.
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  place(heading, 120, 120, 6960, 255);

  place(label(QStringLiteral("Date de début :")), 240, 540, 1320, 255);
  DTPicker1 = datePicker();
  place(DTPicker1, 1560, 510, 1500, 315);
  place(label(QStringLiteral("Date de fin :")), 3600, 540, 1080, 255);
  DTPicker2 = datePicker();
  place(DTPicker2, 4680, 510, 1500, 315);

  grp_rubrique = new QGroupBox(QStringLiteral("Configuration de l'extraction"));
  place(grp_rubrique, 120, 960, 6960, 1380);
  // All five boxes share one size; only their positions differ.
  auto check = [this](const char* caption, int left, int top) {
    auto* box = new QCheckBox(QString::fromUtf8(caption));
    place(box, left, top, 3000, 255);
    return box;
  };
  chk_extraire_avoirs = check("Extraire Avoirs", 360, 1320);
  chk_extraire_factures = check("Extraire Factures", 360, 1620);
  chk_extraire_bdc = check("Extraire Bons de commande", 360, 1920);
  chk_inclure_versements = check("Inclure Versements", 3840, 1320);
  chk_inclure_acomptes = check("Inclure Acomptes", 3840, 1620);

  auto* note = label(
      QStringLiteral("L'extraction s'effectue au format .CSV. Le fichier obtenu s'ouvre avec un tableur, "
                     "par exemple LibreOffice Calc ou Microsoft Excel."));
  note->setWordWrap(true);
  place(note, 120, 2460, 6960, 480);

  auto* frame = new QGroupBox(QStringLiteral("Extraction"));
  place(frame, 120, 3060, 6960, 1680);
  place(label(QStringLiteral("Fichier :")), 240, 3420, 780, 255);
  txt_fichier = new QLineEdit;
  place(txt_fichier, 1020, 3390, 4440, 315);
  btn_parcourir = new QPushButton(QStringLiteral("&Parcourir"));
  place(btn_parcourir, 5580, 3360, 1380, 375);
  btn_extraction = new QPushButton(QStringLiteral("&Lancer l'extraction dans le fichier sélectionné"));
  place(btn_extraction, 240, 4020, 6720, 495);

  btn_fermer = new QPushButton(QStringLiteral("&Fermer"));
  place(btn_fermer, 5700, 4920, 1380, 375);

  connect(btn_parcourir, &QPushButton::clicked, this, &FormExtraction::btn_parcourir_Click);
  connect(btn_extraction, &QPushButton::clicked, this, &FormExtraction::btn_extraction_Click);
  connect(btn_fermer, &QPushButton::clicked, this, &FormExtraction::btn_fermer_Click);
}

void FormExtraction::Form_Load() {
  // The defaults are restored on each load, so a reopened window forgets the last period and file.
  centreOnScreen();
  Reset();
}

void FormExtraction::Reset() {
  const QDate today = Desktop::current().today();
  // The period starts on the first day of the current month.
  DTPicker1->setDate(QDate(today.year(), today.month(), 1));
  DTPicker2->setDate(today);
  for (QCheckBox* box : {chk_extraire_avoirs, chk_extraire_factures, chk_extraire_bdc, chk_inclure_versements,
                         chk_inclure_acomptes}) {
    box->setChecked(true);
  }
  txt_fichier->clear();
}

double FormExtraction::calcul_total(const QString& contenu) const {
  // Delegates to PaymentExport, so the result matches what the export writes.
  return PaymentExport::calcul_total(contenu);
}

PaymentExport::Choices FormExtraction::choices() const {
  PaymentExport::Choices c;
  c.debut = DTPicker1->date();
  c.fin = DTPicker2->date();
  c.avoirs = chk_extraire_avoirs->isChecked();
  c.factures = chk_extraire_factures->isChecked();
  c.bonsDeCommande = chk_extraire_bdc->isChecked();
  c.versements = chk_inclure_versements->isChecked();
  c.acomptes = chk_inclure_acomptes->isChecked();
  return c;
}

void FormExtraction::btn_parcourir_Click() {
  const QString chosen =
      Desktop::current().saveFileName(QString(), QStringLiteral("Fichiers CSV (*.csv);;Tous (*.*)"));
  // Only a non-empty name replaces the file text; the box stays editable, so a path can also be
  // typed.
  if (!chosen.isEmpty()) txt_fichier->setText(chosen);
}

void FormExtraction::btn_extraction_Click() {
  const PaymentExport::Choices c = choices();
  // check gives an empty string when the choices and the file allow an export, otherwise the
  // refusal to show; nothing is read in that case.
  const QString refusal = PaymentExport::check(c, txt_fichier->text());
  if (!refusal.isEmpty()) {
    MsgBox(refusal, MsgStyle::Exclamation, QStringLiteral("Attention"));
    return;
  }
  // Several reads: a server found unreachable is waited for once, and one failure is told.
  const DatabaseAction action;
  const PaymentExport::Result result = PaymentExport::write(MainWindow::get().cnx, c, txt_fichier->text());
  // A non-empty unread names the list that could not be read, and is reported apart from other
  // failures.
  if (!result.unread.isEmpty()) {
    reportUnreadable(result.unread, result.error);
    return;
  }
  // Other failures, e.g. while writing the file, are shown with their message as it is.
  if (!result.ok()) {
    MsgBox(result.error, MsgStyle::Exclamation, QStringLiteral("Attention"));
    return;
  }
  MsgBox(PaymentExport::closingMessage(result),
         result.skipped.isEmpty() ? MsgStyle::Information : MsgStyle::Exclamation,
         QStringLiteral("Résultat de l'opération"));
}

void FormExtraction::btn_fermer_Click() {
  // Re-enables and focuses the main window; nothing here is reset until the next Form_Load.
  MainWindow& main = MainWindow::get();
  main.setEnabled(true);
  hide();
  main.activateWindow();
}
