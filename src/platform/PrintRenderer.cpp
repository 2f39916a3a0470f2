/*
 * Renders recorded print operations on a printer, a PDF writer or an image through one draw
 * routine, which walks the operations in order, counts pages at each NewPage and draws only those
 * in the asked range. Each entry point makes one painter unit a twip and gives draw a callback
 * that moves its own device to the next page.
 */
#include "platform/PrintRenderer.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <functional>

#include "platform/Twips.h"

namespace PrintRenderer {
namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPoint = 20;
constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;
constexpr int kMaxPictureMegabytes = 64;  // decoded
constexpr qreal kLineWidth = 15;          // twips: one pixel of the screen

// Red sits in the lowest byte: 0x0000FF gives red, 0xFF0000 blue.
QColor colourOf(int windowsColour) {
  return QColor(windowsColour & 0xFF, (windowsColour >> 8) & 0xFF, (windowsColour >> 16) & 0xFF);
}

QFont fontOf(const PrintOperation& o) {
  QFont font(o.font == QLatin1String("Arial") ? QStringLiteral("Liberation Sans") : o.font);
  // Sizes are points; the painter works in twips.
  font.setPixelSize(std::max(1, o.size * kTwipsPerPoint));
  font.setBold(o.bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// Draws the operations of the pages from `first` to `last` (from 1; 0 for every page) with a
// painter whose unit is the twip. newPage() moves the device to its next page.
void draw(const std::vector<PrintOperation>& operations, QPainter& painter, int first, int last,
          const std::function<void()>& newPage) {
  QHash<QString, QImage> pictures;
  int page = 1;
  auto shown = [&] { return page >= first && (last == 0 || page <= last); };
  for (const PrintOperation& o : operations) {
    switch (o.type) {
      case PrintOperation::Type::BeginDocument:
      case PrintOperation::Type::EndDocument:
        break;
      case PrintOperation::Type::NewPage:
        ++page;
        // The device already stands on its first drawn page, so only later drawn pages ask for a
        // new one: for pages 2 to 2, the NewPage into page 2 asks nothing and page 3 is not drawn.
        if (shown() && page > first) newPage();
        break;
      case PrintOperation::Type::Text:
        if (shown()) {
          const QFont font = fontOf(o);
          painter.setFont(font);
          painter.setPen(colourOf(o.colour));
          // o.y is the top of the text while drawText takes the baseline, so the font's ascent on
          // this device is added.
          painter.drawText(QPointF(o.x, o.y + QFontMetricsF(font, painter.device()).ascent()), o.text);
        }
        break;
      case PrintOperation::Type::Line:
        if (shown()) {
          painter.setPen(QPen(colourOf(o.colour), kLineWidth, Qt::SolidLine, Qt::SquareCap));
          painter.drawLine(QPointF(o.x, o.y), QPointF(o.x2, o.y2));
        }
        break;
      case PrintOperation::Type::Picture:
        if (shown()) {
          // Each path is read once per drawing; a failed read caches a null image and is not
          // retried on later pages.
          if (!pictures.contains(o.text)) pictures.insert(o.text, readPicture(o.text));
          const QImage& picture = pictures[o.text];
          // At its own size: each pixel of the picture takes a pixel of the screen.
          if (!picture.isNull()) {
            painter.drawImage(
                QRectF(o.x, o.y, Twips::kPerPixel * picture.width(), Twips::kPerPixel * picture.height()),
                picture);
          }
        }
        break;
    }
  }
}

}  // namespace

QImage readPicture(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.isFile() || info.size() > kMaxPictureBytes) return {};
  QImageReader reader(path);
  reader.setAllocationLimit(kMaxPictureMegabytes);
  return reader.read();
}

bool print(const std::vector<PrintOperation>& operations, QPrinter& printer, QString* error) {
  // The reason follows what the printer was set to: an output file first, then a named printer,
  // else none; the result is false, so callers return it directly.
  auto failed = [&printer, error] {
    if (!error) return false;
    if (!printer.outputFileName().isEmpty()) {
      *error = QStringLiteral("Le fichier « %1 » ne peut pas être écrit.").arg(printer.outputFileName());
    } else if (!printer.printerName().isEmpty()) {
      *error = QStringLiteral("L'imprimante « %1 » n'est pas disponible.").arg(printer.printerName());
    } else {
      *error = QStringLiteral("Aucune imprimante n'est disponible.");
    }
    return false;
  };
  QPainter painter;
  if (!painter.begin(&printer)) return failed();
  const qreal scale = static_cast<qreal>(printer.resolution()) / kTwipsPerInch;
  painter.scale(scale, scale);
  draw(operations, painter, 1, 0, [&] { printer.newPage(); });
  // A failed end() still fills *error.
  return painter.end() || failed();
}

bool writePdf(const std::vector<PrintOperation>& operations, const QString& path, QString* error) {
  {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 1440 dots per inch one device unit is already a twip, so the painter needs no scaling.
    writer.setResolution(kTwipsPerInch);
    writer.setCreator(QStringLiteral("Brevix"));
    QPainter painter;
    if (!painter.begin(&writer)) {
      if (error) *error = QStringLiteral("Impossible d'écrire le fichier ") + path;
      return false;
    }
    draw(operations, painter, 1, 0, [&] { writer.newPage(); });
    painter.end();
  }
  if (QFileInfo(path).size() <= 0) {
    if (error) *error = QStringLiteral("Impossible d'écrire le fichier ") + path;
    return false;
  }
  return true;
}

QImage pageImage(const std::vector<PrintOperation>& operations, int page, int dpi) {
  if (page < 1 || page > pageCount(operations)) return {};
  const qreal scale = static_cast<qreal>(dpi) / kTwipsPerInch;
  // At 96 dpi the scale is 1/15, so the A4 page becomes 794 × 1123 pixels.
  QImage image(qRound(kPageWidth * scale), qRound(kPageHeight * scale), QImage::Format_RGB32);
  image.fill(Qt::white);
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(scale, scale);
  draw(operations, painter, page, page, [] {});
  return image;
}

}  // namespace PrintRenderer
