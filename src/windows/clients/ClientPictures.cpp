/*
 * Supplies the 16 x 16 pictures for client kinds and country flags. `client` matches a key in a
 * table and asks the icon theme, using a Tango file as the fallback only when that file exists.
 * `country` maps a country name to a flag file and draws the 16 x 11 image onto a transparent 16 x
 * 16 square. Each result, empty icons included, is cached per name in a function-static hash.
 */
#include "windows/clients/ClientPictures.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

// The flags come from the desktop's flag collection, 16 x 11 pixels each.
const char* const kFlagFolder = "/usr/share/flags/countries/16x11/";

// Names must match exactly. Any name not listed, apart from "Autres", gets an empty icon.
constexpr struct {
  const char* country;
  const char* code;
} kFlags[] = {{"Allemagne", "de"}, {"Grande Bretagne", "gb"}, {"Belgique", "be"},
              {"Canada", "ca"},    {"France", "fr"},          {"Italie", "it"},
              {"Suisse", "ch"},    {"Etats-Unis", "us"},      {"Sénégal", "sn"}};

constexpr struct {
  const char* key;
  const char* themeName;
  const char* tangoFile;
} kClientPictures[] = {{"S", "network-workgroup", "places/network-workgroup.png"},
                       {"F", "face-kiss", "emotes/face-kiss.png"},
                       {"H", "face-glasses", "emotes/face-glasses.png"},
                       {"N", "system-users", "apps/system-users.png"}};

// A 16 x 11 flag drawn in the middle of a 16 x 16 picture.
QIcon squareFlag(const QImage& flag) {
  QPixmap square(16, 16);
  square.fill(Qt::transparent);
  QPainter painter(&square);
  // The flag fills rows 2 to 12, leaving 2 transparent rows above and 3 below (16 - 11 = 5).
  painter.drawImage(QRect(0, 2, 16, 11), flag);
  return QIcon(square);
}

QIcon neutralFlag() {
  QImage flag(16, 11, QImage::Format_ARGB32);
  flag.fill(QColor(192, 192, 192));
  QPainter painter(&flag);
  painter.setPen(QColor(128, 128, 128));
  // Drawn from (0, 0) to (15, 10) with the default pen, the outline covers the outermost pixels of
  // the 16 x 11 image.
  painter.drawRect(0, 0, 15, 10);
  // Painting is ended before the image is drawn into the square.
  painter.end();
  return squareFlag(flag);
}

QIcon loadFlag(const QString& name) {
  if (name == QLatin1String("Autres")) return neutralFlag();
  for (const auto& f : kFlags) {
    if (name != QString::fromUtf8(f.country)) continue;
    const QImage flag(QLatin1String(kFlagFolder) + QLatin1String(f.code) + QLatin1String(".png"));
    // A missing or unreadable file gives a null image, and so an empty icon.
    return flag.isNull() ? QIcon() : squareFlag(flag);
  }
  return QIcon();
}

}  // namespace

namespace ClientPictures {

QIcon client(const QString& key) {
  for (const auto& p : kClientPictures) {
    if (key != QLatin1String(p.key)) continue;
    const QString file = QStringLiteral("/usr/share/icons/Tango/16x16/") + QLatin1String(p.tangoFile);
    // The theme icon comes first, and the Tango file is used only as its fallback.
    return QIcon::fromTheme(QLatin1String(p.themeName), QFile::exists(file) ? QIcon(file) : QIcon());
  }
  return QIcon();
}

QIcon country(const QString& name) {
  static QHash<QString, QIcon> loaded;
  auto it = loaded.constFind(name);
  // Failed loads are cached too, so a missing flag file is not looked for again while the program
  // runs.
  if (it == loaded.constEnd()) it = loaded.insert(name, loadFlag(name));
  return *it;
}

}  // namespace ClientPictures
