/*
 * Edits the two captions used for the client block and the carriage amount. The shared
 * TextSettingsDialog loads and saves them as described by kLibelles. The constructor only lays out
 * one group per caption, each with a picture that markedTitle draws, circling the place where that
 * caption appears.
 */
#include "windows/settings/FormConfigLibelle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "core/Configuration.h"

namespace {

// Both captions are saved together, carriage first; an edit of either counts.
const TextSettingsKind kLibelles{
    .caption = "Configuration des libellés",
    .widthTwips = 9000,
    .heightTwips = 4560,
    .notice = kSavedNotice,
    .settings = {{"libelle_port", false, &Configuration::libelle_port, "Configuration du libellé \"Port\""},
                 {"libelle_client", false, &Configuration::libelle_client,
                  "Configuration du libellé \"Client\""}},
    .editsCount = true,
    .enterSaves = false,
    .escapeCloses = true,
};

// A picture of part of a document editor with one column title circled in red and pointed at
// by an arrow: `titles` are drawn side by side and the one numbered `marked` is circled.
QPixmap markedTitle(const QStringList& titles, int marked) {
  // A 294 by 104 pixel picture on a grey-beige ground. The titles share 270 pixels of its width,
  // starting at x 12.
  QPixmap picture(294, 104);
  picture.fill(QColor(236, 233, 216));
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QFont bold(QStringLiteral("Liberation Sans"));
  bold.setPointSizeF(8);
  bold.setBold(true);
  p.setFont(bold);
  // Each title gets an equal share, so one title gets 270 pixels and five get 54 each. Cells are
  // drawn 6 pixels narrower to leave a gap. Callers pass at least one title, since the width is
  // divided by the count.
  const int width = 270 / int(titles.size());
  QRect markedCell;
  for (int i = 0; i < titles.size(); ++i) {
    const QRect cell(12 + i * width, 14, width - 6, 18);
    p.setPen(Qt::black);
    p.drawText(cell, Qt::AlignCenter, titles[i]);
    p.setPen(QColor(127, 157, 185));
    p.setBrush(Qt::white);
    p.drawRect(QRect(cell.left(), 36, cell.width(), 18));
    // The circle follows the text's bounding box rather than the cell, so it hugs the title word
    // itself.
    if (i == marked) markedCell = p.fontMetrics().boundingRect(cell, Qt::AlignCenter, titles[i]);
  }
  QPen red(QColor(220, 0, 0), 2.5);
  p.setPen(red);
  p.setBrush(Qt::NoBrush);
  // The ellipse reaches 12 pixels beyond the text on the left and right, and 6 above and below.
  p.drawEllipse(markedCell.adjusted(-12, -6, 12, 6));
  // The arrow's tip sits 10 pixels under the circled text and 6 right of its centre. Its tail is
  // 46 pixels further right, at y 94 near the bottom edge, and the head is a small triangle filled
  // in the same red.
  const QPointF tip(markedCell.center().x() + 6, markedCell.bottom() + 10);
  const QPointF tail(tip.x() + 46, 94);
  p.drawLine(tail, tip);
  QPainterPath head;
  head.moveTo(tip);
  head.lineTo(tip + QPointF(2, 11));
  head.lineTo(tip + QPointF(10, 5));
  head.closeSubpath();
  p.fillPath(head, red.color());
  return picture;
}

}  // namespace

FormConfigLibelle::FormConfigLibelle() : TextSettingsDialog(kLibelles) {
  // One group per caption: its title, the picture that shows where it appears, its box.
  auto group = [this](QLabel*& title, const char* caption, QLabel*& image, const QPixmap& pixmap,
                      QLabel*& valueLabel, QLineEdit* edit, int top) {
    title = boldLabel(QString::fromUtf8(caption));
    place(title, 120, top, 8760, 255);
    image = new QLabel;
    image->setPixmap(pixmap);
    image->setFrameShape(QFrame::Box);
    place(image, 120, top + 300, 4440, 1590);
    valueLabel = new QLabel(QStringLiteral("Valeur actuelle:"));
    place(valueLabel, 4800, top + 780, 4080, 255);
    place(edit, 4800, top + 1050, 4080, 315);
  };
  // The number given to box selects the entry in kLibelles.settings: 1 is libelle_client and 0 is
  // libelle_port.
  txt_libelle_client = box(1);
  txt_libelle_port = box(0);
  // The client group starts at 120 and the carriage group at 2160. This 2040 gap holds a title and
  // a 1590-high picture.
  group(Label1, "Configuration du libellé \"Client\":", Image1, markedTitle({QStringLiteral("Client")}, 0),
        Label2, txt_libelle_client, 120);
  group(Label4, "Configuration du libellé \"Port\":", Image2,
        markedTitle({QStringLiteral("Bases HT"), QStringLiteral("Remise"), QStringLiteral("TVA"),
                     QStringLiteral("Port"), QStringLiteral("Total TTC")},
                    3),
        Label3, txt_libelle_port, 2160);

  btn_appliquer = new QPushButton(QStringLiteral("&Sauvegarder les modifications"));
  place(btn_appliquer, 4560, 4080, 2880, 375);
  btn_fermer = new QPushButton(QStringLiteral("&Fermer"));
  place(btn_fermer, 7560, 4080, 1320, 375);
  bindButtons(btn_appliquer, btn_fermer);
  // The client box comes first on screen, so Tab moves from it to the carriage box.
  setTabOrder(txt_libelle_client, txt_libelle_port);
}
