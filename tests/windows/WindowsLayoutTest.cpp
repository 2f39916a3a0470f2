#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <functional>

#include "documents/EditorFixture.h"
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

// A bare widget only lays out the controls it holds; it draws nothing of its own.
bool isBare(const QWidget* w) {
  return QByteArray(w->metaObject()->className()) == "QWidget";
}

QRect inWindow(const QWidget* w, const QWidget* window) {
  return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

QString nameOf(const QWidget* w, const QWidget* window) {
  QString text;
  if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
  if (auto* box = qobject_cast<const QGroupBox*>(w)) text = box->title();
  const QRect r = inWindow(w, window);
  return QStringLiteral("%1 \"%2\" %3,%4 %5x%6")
      .arg(QString::fromLatin1(w->metaObject()->className()), text.left(30))
      .arg(r.x())
      .arg(r.y())
      .arg(r.width())
      .arg(r.height());
}

// The shown controls of a container and, through the frames and bare widgets that hold them, of
// everything it holds; a control's own parts (a list's header, a combo's box) belong to it.
void collectControls(const QWidget* container, const QWidget* window, std::vector<const QWidget*>& controls) {
  for (QObject* child : container->children()) {
    auto* w = qobject_cast<const QWidget*>(child);
    if (!w || w->isWindow() || !w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0) continue;
    if (!isBare(w)) controls.push_back(w);
    if (isBare(w) || isFrame(w)) collectControls(w, window, controls);
  }
}

bool holds(const QWidget* ancestor, const QWidget* w) {
  return ancestor->isAncestorOf(w);
}

// Whether `upper` is drawn over `lower`: of their two branches from the nearest widget that
// holds both, the later child is drawn last. Neither holds the other.
bool drawnOver(const QWidget* upper, const QWidget* lower) {
  for (const QWidget* u = upper; u->parentWidget(); u = u->parentWidget()) {
    const QWidget* shared = u->parentWidget();
    if (shared == lower) return false;
    if (!shared->isAncestorOf(lower)) continue;
    const QWidget* l = lower;
    while (l->parentWidget() != shared) l = l->parentWidget();
    if (l == u) return false;
    const QObjectList& order = shared->children();
    return order.indexOf(const_cast<QWidget*>(u)) > order.indexOf(const_cast<QWidget*>(l));
  }
  return false;
}

// Layers that a window keeps beneath an opaque frame drawn over them on purpose, while the user
// cannot reach them: each pair is the frame hidden (with all it holds) and the frame over it.
using HiddenLayers = std::vector<std::pair<const QWidget*, const QWidget*>>;

// The opaque control drawn over `w` that covers it whole, if any.
const QWidget* coverOf(const QWidget* w, const std::vector<const QWidget*>& shown, const QWidget* window) {
  for (const QWidget* cover : shown) {
    if (cover != w && cover->autoFillBackground() && !holds(cover, w) && !holds(w, cover) && drawnOver(cover, w) &&
        inWindow(cover, window).contains(inWindow(w, window)))
      return cover;
  }
  return nullptr;
}

// The controls a user sees: the shown controls, less those of a layer hidden on purpose beneath
// the frame drawn over it. Any other shown control that an opaque control drawn over it covers
// whole is hidden from a user who needs it.
std::vector<const QWidget*> seenControls(const QWidget* window, const HiddenLayers& hidden, QStringList& found) {
  const QWidget* content = window;
  if (auto* mainWindow = qobject_cast<const QMainWindow*>(window)) content = mainWindow->centralWidget();
  std::vector<const QWidget*> shown;
  collectControls(content, window, shown);
  std::vector<const QWidget*> seen;
  for (const QWidget* w : shown) {
    const QWidget* cover = coverOf(w, shown, window);
    if (!cover) {
      seen.push_back(w);
      continue;
    }
    const bool onPurpose = std::any_of(hidden.begin(), hidden.end(), [&](const auto& layer) {
      return cover == layer.second && (w == layer.first || holds(layer.first, w));
    });
    if (!onPurpose) found << QStringLiteral("hidden: ") + nameOf(w, window) + QStringLiteral("  under  ") + nameOf(cover, window);
  }
  return seen;
}

// Seen controls that a click on their centre does not reach: the window finds another control
// there, drawn over them (a frame drawn after what it surrounds takes the click), or nothing (a
// control outside its frame or its window). A frame itself is not clicked: its caption is read.
void findUnreachable(const std::vector<const QWidget*>& seen, const QWidget* window, QStringList& found) {
  for (const QWidget* w : seen) {
    if (isFrame(w)) continue;
    const QWidget* there = window->childAt(inWindow(w, window).center());
    if (there != w && !(there && holds(w, there)))
      found << QStringLiteral("unreachable: ") + nameOf(w, window) + QStringLiteral("  a click on its centre reaches  ") +
                   (there ? nameOf(there, window) : QStringLiteral("nothing"));
  }
}

// Where a frame's caption is drawn, in the window; empty for a frame without one.
QRect captionOf(const QWidget* w, const QWidget* window) {
  auto* box = qobject_cast<const QGroupBox*>(w);
  if (!box || (box->title().isEmpty() && !box->isCheckable())) return {};
  QStyleOptionGroupBox option;
  option.initFrom(box);
  option.text = box->title();
  option.textAlignment = box->alignment();
  option.lineWidth = 1;
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (box->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
  if (box->isFlat()) option.features |= QStyleOptionFrame::Flat;
  QRect caption = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
  if (box->isCheckable())
    caption |= box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, box);
  return caption.translated(box->mapTo(window, QPoint(0, 0)));
}

// Seen controls laid over a seen frame's caption, whether the frame holds them or not: the
// caption is read, so nothing may lie over it. A frame drawn beneath the whole captioned frame
// (a panel it lies on) only surrounds it.
void findCoveredCaptions(const std::vector<const QWidget*>& seen, const QWidget* window, QStringList& found) {
  for (const QWidget* frame : seen) {
    const QRect caption = captionOf(frame, window);
    if (caption.isEmpty()) continue;
    for (const QWidget* w : seen) {
      const bool beneath = isFrame(w) && inWindow(w, window).contains(inWindow(frame, window)) && !drawnOver(w, frame);
      if (w != frame && !holds(w, frame) && !beneath && inWindow(w, window).intersects(caption))
        found << QStringLiteral("over the caption of ") + nameOf(frame, window) + QStringLiteral(": ") + nameOf(w, window);
    }
  }
}

// Seen controls that overlap one another in the window, a frame and what it holds excepted.
void findOverlaps(const std::vector<const QWidget*>& seen, const QWidget* window, QStringList& found) {
  for (size_t i = 0; i < seen.size(); ++i) {
    for (size_t j = i + 1; j < seen.size(); ++j) {
      const QWidget* a = seen[i];
      const QWidget* b = seen[j];
      if (holds(a, b) || holds(b, a)) continue;
      const QRect ra = inWindow(a, window);
      const QRect rb = inWindow(b, window);
      if (!ra.intersects(rb)) continue;
      if ((isFrame(a) && ra.contains(rb)) || (isFrame(b) && rb.contains(ra))) continue;
      found << nameOf(a, window) + QStringLiteral("  and  ") + nameOf(b, window);
    }
  }
}

// Seen captions that do not fit their control.
void findCutTexts(const std::vector<const QWidget*>& seen, const QWidget* window, QStringList& found) {
  for (const QWidget* w : seen) {
    if (auto* label = qobject_cast<const QLabel*>(w)) {
      if (label->text().isEmpty() || label->pixmap().isNull() == false) continue;
      const QSize hint = label->sizeHint();
      const int wrapped = label->heightForWidth(label->width());
      const bool cut = label->wordWrap()
                           ? wrapped > label->height()
                           : hint.width() > label->width() || hint.height() > label->height() + 2;
      if (cut)
        found << QStringLiteral("cut: ") + nameOf(w, window) +
                     (label->wordWrap()
                          ? QStringLiteral(" needs a height of %1").arg(wrapped)
                          : QStringLiteral(" needs %1x%2").arg(hint.width()).arg(hint.height()));
    } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
      if (button->text().isEmpty()) continue;
      // The caption's own width, the "&" of its shortcut left out, and a few pixels of border (and
      // the mark of a radio button or check box).
      QString caption = button->text();
      caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
      int needed = button->fontMetrics().horizontalAdvance(caption) + 4;
      if (qobject_cast<const QRadioButton*>(w) || qobject_cast<const QCheckBox*>(w)) needed += 20;
      if (needed > button->width())
        found << QStringLiteral("cut: ") + nameOf(w, window) + QStringLiteral(" needs %1").arg(needed);
    }
  }
}

// Everything wrong with what the user sees of a window as it stands, the layers it hides on
// purpose left out.
QStringList layoutProblems(const QWidget* window, const HiddenLayers& hidden = {}) {
  QStringList found;
  const std::vector<const QWidget*> seen = seenControls(window, hidden, found);
  findUnreachable(seen, window, found);
  findCoveredCaptions(seen, window, found);
  findOverlaps(seen, window, found);
  findCutTexts(seen, window, found);
  return found;
}

// The layers a window hides on purpose as it stands: while the chart's tab is selected, the
// statistics window may keep its dashboard frame shown beneath the chart frame, which lies in
// front of it at the same place; a click on the dashboard's tab brings the dashboard back.
HiddenLayers hiddenLayers(const QWidget* window) {
  auto* stats = qobject_cast<const FormStats*>(window);
  if (stats && stats->TabStrip1->currentIndex() == 1) return {{stats->frm_tdbj, stats->frm_ca}};
  return {};
}

class WindowsLayoutTest : public EditorTest {
 protected:
  // A stored document of each kind and state, for one client: each editor's stored layer, and
  // the read-only layer of a transformed quote and order.
  void storeDocuments() {
    client(1, "M.", "Durand", "Paul", "");
    document({.id = 1, .type = "Devis", .numero = 1, .commentaires = "Peinture#;R;#Deux couches"});
    document({.id = 2, .type = "Devis", .numero = 2, .transforme = "3"});
    document({.id = 3, .type = "Bon de commande", .numero = 1, .acompte = "5,00", .transforme = "5"});
    document({.id = 4, .type = "Bon de commande", .numero = 2, .port = "7,50"});
    document({.id = 5, .type = "Facture", .numero = 1, .port = "7,50", .acompte = "5,00"});
    document({.id = 6, .type = "Avoir", .numero = 1, .transforme = "5"});
  }

  // How each state is reached, each window made at its first use as in the program: a window
  // at its opening, an editor opened from the toolbar on a new document or from the register on
  // a stored one, the statistics window with a tab clicked.
  using Opening = std::function<QWidget*()>;
  template <class Window>
  static Opening opening() {
    return [] { return static_cast<QWidget*>(&form<Window>()); };
  }
  template <class Editor>
  static Opening newDocument(int toolbarButton) {
    return [toolbarButton] {
      Form1& f = form<Form1>();
      f.setEnabled(true);
      f.Toolbar1_ButtonClick(toolbarButton);
      return static_cast<QWidget*>(&form<Editor>());
    };
  }
  template <class Editor>
  Opening storedDocument(int id) {
    return [this, id] {
      openStored(id);
      return static_cast<QWidget*>(&form<Editor>());
    };
  }
  // A side window opened by an editor's button, the editor opened by `editor`.
  template <class Editor, class Side>
  static Opening sideWindow(Opening editor, QPushButton* Editor::*button) {
    return [editor, button] {
      editor();
      QPushButton* shown = form<Editor>().*button;
      EXPECT_TRUE(shown->isVisible() && shown->isEnabled()) << shown->text().toStdString();
      QTest::mouseClick(shown, Qt::LeftButton);
      return static_cast<QWidget*>(&form<Side>());
    };
  }
  // The first click on the second tab leaves the dashboard's frame shown beneath the chart's.
  static Opening statsTab(int index) {
    return [index] {
      FormStats& stats = form<FormStats>();
      stats.show();
      QTest::mouseClick(stats.TabStrip1, Qt::LeftButton, {}, stats.TabStrip1->tabRect(index).center());
      return static_cast<QWidget*>(&stats);
    };
  }
};

}  // namespace

TEST(WindowsLayoutCheck, FindsHiddenUnreachableAndOverlappingControlsCoveredFrameCaptionsAndCutTexts) {
  // Small windows made for the check: what it must find, and what it must let pass.
  struct Case {
    const char* name;
    // Builds the window and names the layers it hides on purpose.
    std::function<HiddenLayers(QWidget&)> build;
    int problems;
  };
  const Case cases[] = {
      {"a line edit laid over a button inside a frame, taking its clicks",
       [](QWidget& w) -> HiddenLayers {
         auto* frame = new QGroupBox(&w);
         frame->setGeometry(10, 10, 200, 100);
         (new QPushButton(QStringLiteral("OK"), frame))->setGeometry(10, 20, 80, 25);
         (new QLineEdit(&w))->setGeometry(20, 30, 80, 25);
         return {};
       },
       2},
      {"a frame with its caption and the button it holds",
       [](QWidget& w) -> HiddenLayers {
         auto* frame = new QGroupBox(QStringLiteral("Cadre"), &w);
         frame->setGeometry(10, 10, 200, 100);
         (new QPushButton(QStringLiteral("OK"), frame))->setGeometry(10, 30, 80, 25);
         return {};
       },
       0},
      {"a caption under an opaque frame drawn over it",
       [](QWidget& w) -> HiddenLayers {
         (new QLabel(QStringLiteral("Dessous"), &w))->setGeometry(20, 30, 80, 20);
         auto* frame = new QGroupBox(&w);
         frame->setAutoFillBackground(true);
         frame->setGeometry(10, 10, 200, 100);
         (new QPushButton(QStringLiteral("OK"), frame))->setGeometry(10, 20, 80, 25);
         return {};
       },
       1},
      {"a button beneath a frame without a background drawn over it, which takes its clicks",
       [](QWidget& w) -> HiddenLayers {
         (new QPushButton(QStringLiteral("OK"), &w))->setGeometry(20, 30, 80, 25);
         (new QGroupBox(&w))->setGeometry(10, 10, 200, 100);
         return {};
       },
       1},
      {"a frame kept on purpose with what it holds beneath an opaque frame in front of it",
       [](QWidget& w) -> HiddenLayers {
         std::vector<const QWidget*> layer;
         for (const char* title : {"Dessous", "Devant"}) {
           auto* frame = new QGroupBox(QString::fromUtf8(title), &w);
           frame->setAutoFillBackground(true);
           frame->setGeometry(10, 10, 200, 100);
           (new QPushButton(QStringLiteral("OK"), frame))->setGeometry(10, 30, 80, 25);
           layer.push_back(frame);
         }
         return {{layer[0], layer[1]}};
       },
       0},
      {"a button of the window beneath the frame in front, outside the layer hidden on purpose",
       [](QWidget& w) -> HiddenLayers {
         (new QPushButton(QStringLiteral("Fermer"), &w))->setGeometry(100, 70, 80, 25);
         std::vector<const QWidget*> layer;
         for (const char* title : {"Dessous", "Devant"}) {
           auto* frame = new QGroupBox(QString::fromUtf8(title), &w);
           frame->setAutoFillBackground(true);
           frame->setGeometry(10, 10, 200, 100);
           layer.push_back(frame);
         }
         return {{layer[0], layer[1]}};
       },
       1},
      {"a button laid over the caption of a frame drawn before it",
       [](QWidget& w) -> HiddenLayers {
         (new QGroupBox(QStringLiteral("Cadre"), &w))->setGeometry(10, 10, 200, 100);
         (new QPushButton(QStringLiteral("OK"), &w))->setGeometry(12, 10, 80, 20);
         return {};
       },
       1},
      {"a button held by a frame over its caption",
       [](QWidget& w) -> HiddenLayers {
         auto* frame = new QGroupBox(QStringLiteral("Cadre"), &w);
         frame->setGeometry(10, 10, 200, 100);
         (new QPushButton(QStringLiteral("OK"), frame))->setGeometry(4, 0, 80, 20);
         return {};
       },
       1},
      {"a button held by a frame, its centre outside the frame",
       [](QWidget& w) -> HiddenLayers {
         auto* frame = new QGroupBox(&w);
         frame->setGeometry(10, 10, 100, 50);
         (new QPushButton(QStringLiteral("OK"), frame))->setGeometry(80, 20, 80, 25);
         return {};
       },
       1},
      {"a caption wrapped to two lines in one line's height",
       [](QWidget& w) -> HiddenLayers {
         auto* label = new QLabel(QStringLiteral("Une phrase trop longue pour tenir sur une ligne"), &w);
         label->setWordWrap(true);
         label->setGeometry(10, 10, 120, 18);
         return {};
       },
       1},
  };
  for (const Case& c : cases) {
    QWidget window;
    window.resize(300, 200);
    const HiddenLayers hidden = c.build(window);
    window.show();
    const QStringList problems = layoutProblems(&window, hidden);
    EXPECT_EQ(problems.size(), c.problems) << c.name << ": " << problems.join(u'\n').toStdString();
  }
}

TEST_F(WindowsLayoutTest, EveryControlIsSeenAndReachedAndNoneOverlapsAFrameCaptionOrAnotherInEveryLayerAndTab) {
  storeDocuments();
  Form1& f = main();
  f.show();
  struct State {
    const char* name;
    Opening open;
  };
  const State states[] = {
      {"Form1", opening<Form1>()},
      {"FormDevis, new", newDocument<FormDevis>(1)},
      {"FormDevis, stored", storedDocument<FormDevis>(1)},
      {"FormDevis, transformed", storedDocument<FormDevis>(2)},
      {"FormBonDeCommande, new", newDocument<FormBonDeCommande>(2)},
      {"FormBonDeCommande, stored", storedDocument<FormBonDeCommande>(4)},
      {"FormBonDeCommande, transformed", storedDocument<FormBonDeCommande>(3)},
      {"FormFacture, new", newDocument<FormFacture>(3)},
      {"FormFacture, stored", storedDocument<FormFacture>(5)},
      {"FormAvoir, new", newDocument<FormAvoir>(4)},
      {"FormAvoir, stored", storedDocument<FormAvoir>(6)},
      {"FormStats, first tab", opening<FormStats>()},
      {"FormStats, second tab", statsTab(1)},
      {"FormStats, first tab again", statsTab(0)},
      {"FormStats, second tab again", statsTab(1)},
      {"FormSelectContenu", opening<FormSelectContenu>()},
      {"FormAcompte, new order", sideWindow<FormBonDeCommande, FormAcompte>(newDocument<FormBonDeCommande>(2),
                                                                            &FormBonDeCommande::btn_acompte)},
      {"FormAcompte, stored order",
       sideWindow<FormBonDeCommande, FormAcompte>(storedDocument<FormBonDeCommande>(4),
                                                  &FormBonDeCommande::btn_acompte)},
      {"FormAcompte, stored invoice",
       sideWindow<FormFacture, FormAcompte>(storedDocument<FormFacture>(5), &FormFacture::btn_acompte)},
      {"FormVersement, new invoice",
       sideWindow<FormFacture, FormVersement>(newDocument<FormFacture>(3), &FormFacture::btn_versement)},
      {"FormVersement, stored invoice",
       sideWindow<FormFacture, FormVersement>(storedDocument<FormFacture>(5), &FormFacture::btn_versement)},
      {"FormClients", opening<FormClients>()},
      {"FormSelectClient", opening<FormSelectClient>()},
      {"FormRef", opening<FormRef>()},
      {"FormSelectRef", opening<FormSelectRef>()},
      {"FormConfigCategorie", opening<FormConfigCategorie>()},
      {"FormConfigModePaiement", opening<FormConfigModePaiement>()},
      {"FormConfigTVA", opening<FormConfigTVA>()},
      {"FormConfigDevise", opening<FormConfigDevise>()},
      {"FormConfigLibelle", opening<FormConfigLibelle>()},
      {"FormConfigPolitesse", opening<FormConfigPolitesse>()},
      {"FormCalculatrice", opening<FormCalculatrice>()},
      {"FormConfigEntete", opening<FormConfigEntete>()},
      {"FormConnexion", opening<FormConnexion>()},
      {"FormExtraction", opening<FormExtraction>()},
      {"FormRecherche", opening<FormRecherche>()},
      {"FormSoldeCaisse", opening<FormSoldeCaisse>()},
      {"FormSortiesEspeces", opening<FormSortiesEspeces>()},
      {"FormPublipostage", opening<FormPublipostage>()},
      {"FormVersion", opening<FormVersion>()},
  };
  for (const State& s : states) {
    SCOPED_TRACE(s.name);
    QWidget* window = s.open();
    window->show();
    QCoreApplication::processEvents();
    for (const QString& problem : layoutProblems(window, hiddenLayers(window)))
      ADD_FAILURE() << s.name << ": " << problem.toStdString();
    // Back to the main window alone, each editor emptied as its cancel leaves it and enabled
    // again as the closing of its side window leaves it.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top == &f || !top->isVisible()) continue;
      if (auto* editor = qobject_cast<DocumentEditor*>(top)) {
        editor->setEnabled(true);
        leave(*editor);
      } else {
        top->hide();
      }
    }
  }
}
