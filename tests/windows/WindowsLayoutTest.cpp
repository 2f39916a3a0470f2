#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QStackedWidget>
#include <QTest>
#include <functional>

#include "AppFixture.h"
#include "platform/Forms.h"
#include "windows/catalogue/FormRef.h"
#include "windows/catalogue/FormSelectRef.h"
#include "windows/clients/FormClients.h"
#include "windows/clients/FormSelectClient.h"
#include "windows/documents/FormAvoir.h"
#include "windows/documents/FormBonDeCommande.h"
#include "windows/documents/FormDevis.h"
#include "windows/documents/FormFacture.h"
#include "windows/documents/FormSelectContenu.h"
#include "windows/mailmerge/FormPublipostage.h"
#include "windows/payments/FormAcompte.h"
#include "windows/payments/FormExtraction.h"
#include "windows/payments/FormSortiesEspeces.h"
#include "windows/payments/FormVersement.h"
#include "windows/search/FormRecherche.h"
#include "windows/settings/FormCalculatrice.h"
#include "windows/settings/FormConfigCategorie.h"
#include "windows/settings/FormConfigDevise.h"
#include "windows/settings/FormConfigEntete.h"
#include "windows/settings/FormConfigLibelle.h"
#include "windows/settings/FormConfigModePaiement.h"
#include "windows/settings/FormConfigPolitesse.h"
#include "windows/settings/FormConfigTVA.h"
#include "windows/settings/FormConnexion.h"
#include "windows/settings/FormSoldeCaisse.h"
#include "windows/settings/FormVersion.h"
#include "windows/shell/Form1.h"
#include "windows/stats/FormStats.h"

namespace {

// A frame drawn around controls: it may hold them when it lies beneath them.
bool isFrame(const QWidget* w) {
  return qobject_cast<const QGroupBox*>(w) || QByteArray(w->metaObject()->className()) == "QFrame";
}

QString nameOf(const QWidget* w) {
  QString text;
  if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
  if (auto* box = qobject_cast<const QGroupBox*>(w)) text = box->title();
  return QStringLiteral("%1 \"%2\" %3,%4 %5x%6")
      .arg(QString::fromLatin1(w->metaObject()->className()), text.left(30))
      .arg(w->x())
      .arg(w->y())
      .arg(w->width())
      .arg(w->height());
}

// The shown controls of a container that overlap one another, and those inside frames.
void findOverlaps(const QWidget* container, const QWidget* window, QStringList& found) {
  std::vector<const QWidget*> shown;
  for (QObject* child : container->children()) {
    auto* w = qobject_cast<const QWidget*>(child);
    if (!w || w->isWindow() || !w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0) continue;
    shown.push_back(w);
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const QWidget* below = shown[i];
      const QWidget* above = shown[j];
      if (!below->geometry().intersects(above->geometry())) continue;
      if (isFrame(below) && below->geometry().contains(above->geometry())) continue;
      found << nameOf(below) + QStringLiteral("  under  ") + nameOf(above);
    }
  }
  for (const QWidget* w : shown) {
    if (isFrame(w)) findOverlaps(w, window, found);
  }
}

// Texts that do not fit their control.
void findCutTexts(const QWidget* window, QStringList& found) {
  for (const QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window)) continue;
    if (auto* label = qobject_cast<const QLabel*>(w)) {
      if (label->text().isEmpty() || label->pixmap().isNull() == false) continue;
      const QSize hint = label->sizeHint();
      const bool cut = label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                         : hint.width() > label->width() || hint.height() > label->height() + 2;
      if (cut) found << QStringLiteral("cut: ") + nameOf(w) + QStringLiteral(" needs %1x%2").arg(hint.width()).arg(hint.height());
    } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
      if (button->text().isEmpty()) continue;
      // The caption's own width, the "&" of its shortcut left out, and a few pixels of border (and
      // the mark of a radio button or check box).
      QString caption = button->text();
      caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
      int needed = button->fontMetrics().horizontalAdvance(caption) + 4;
      if (qobject_cast<const QRadioButton*>(w) || qobject_cast<const QCheckBox*>(w)) needed += 20;
      if (needed > button->width())
        found << QStringLiteral("cut: ") + nameOf(w) + QStringLiteral(" needs %1").arg(needed);
    }
  }
}

class WindowsLayoutTest : public AppTest {};

}  // namespace

TEST_F(WindowsLayoutTest, NoTwoShownControlsOverlap) {
  Form1& main = form<Form1>();
  main.show();
  struct Window {
    const char* name;
    std::function<QWidget*()> open;
  };
  const Window windows[] = {
      {"Form1", [&] { return &main; }},
      {"FormDevis", [&] { main.Toolbar1_ButtonClick(1); return static_cast<QWidget*>(&form<FormDevis>()); }},
      {"FormBonDeCommande", [&] { main.Toolbar1_ButtonClick(2); return static_cast<QWidget*>(&form<FormBonDeCommande>()); }},
      {"FormFacture", [&] { main.Toolbar1_ButtonClick(3); return static_cast<QWidget*>(&form<FormFacture>()); }},
      {"FormAvoir", [&] { main.Toolbar1_ButtonClick(4); return static_cast<QWidget*>(&form<FormAvoir>()); }},
      {"FormSelectContenu", [] { return &form<FormSelectContenu>(); }},
      {"FormAcompte", [] { return &form<FormAcompte>(); }},
      {"FormVersement", [] { return &form<FormVersement>(); }},
      {"FormClients", [] { return &form<FormClients>(); }},
      {"FormSelectClient", [] { return &form<FormSelectClient>(); }},
      {"FormRef", [] { return &form<FormRef>(); }},
      {"FormSelectRef", [] { return &form<FormSelectRef>(); }},
      {"FormConfigCategorie", [] { return &form<FormConfigCategorie>(); }},
      {"FormConfigModePaiement", [] { return &form<FormConfigModePaiement>(); }},
      {"FormConfigTVA", [] { return &form<FormConfigTVA>(); }},
      {"FormConfigDevise", [] { return &form<FormConfigDevise>(); }},
      {"FormConfigLibelle", [] { return &form<FormConfigLibelle>(); }},
      {"FormConfigPolitesse", [] { return &form<FormConfigPolitesse>(); }},
      {"FormCalculatrice", [] { return &form<FormCalculatrice>(); }},
      {"FormConfigEntete", [] { return &form<FormConfigEntete>(); }},
      {"FormConnexion", [] { return &form<FormConnexion>(); }},
      {"FormExtraction", [] { return &form<FormExtraction>(); }},
      {"FormRecherche", [] { return &form<FormRecherche>(); }},
      {"FormSoldeCaisse", [] { return &form<FormSoldeCaisse>(); }},
      {"FormStats", [] { return &form<FormStats>(); }},
      {"FormSortiesEspeces", [] { return &form<FormSortiesEspeces>(); }},
      {"FormPublipostage", [] { return &form<FormPublipostage>(); }},
      {"FormVersion", [] { return &form<FormVersion>(); }},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.name);
    QWidget* window = w.open();
    window->show();
    QCoreApplication::processEvents();
    QStringList found;
    const QWidget* content = window;
    if (auto* mainWindow = qobject_cast<QMainWindow*>(window)) content = mainWindow->centralWidget();
    findOverlaps(content, window, found);
    findCutTexts(window, found);
    for (const QString& f : found) ADD_FAILURE() << w.name << ": " << f.toStdString();
    if (window != &main) window->hide();
  }
}
