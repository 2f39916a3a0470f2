/*
 * Reads the connection settings from the first line of config.ini and writes them back as that
 * single line. read decodes the whole file as Windows-1252, splits its first line on "|" and
 * copies up to five fields, and only then reveals the password, so complete is set only when every
 * step passes. write checks every value, protects the password and encodes the line, then replaces
 * the file through QSaveFile.
 */
#include "core/ConfigFile.h"

#include <QFile>
#include <QSaveFile>

#include "core/PasswordProtection.h"
#include "core/Windows1252.h"
#include "core/Environment.h"

namespace ConfigFile {

QString path() { return Environment::current().programFolder() + QStringLiteral("/config.ini"); }

ReadResult read(const QString& filePath) {
  ReadResult result;
  QFile file(filePath);
  // Checked before opening, so a missing file and an unreadable one get different messages.
  if (!file.exists()) {
    result.problem = QStringLiteral("Le fichier %1 est introuvable.").arg(filePath);
    return result;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    result.problem = QStringLiteral("Le fichier %1 ne peut pas être lu.").arg(filePath);
    return result;
  }
  const QStringList lines = Windows1252::splitLines(Windows1252::decode(file.readAll()));
  // An empty file gives no fields; fields past the fifth, such as the empty one after the trailing
  // "|", are ignored.
  const QStringList fields = lines.isEmpty() ? QStringList() : lines.first().split(u'|');
  QString* targets[] = {&result.settings.server, &result.settings.port, &result.settings.database,
                        &result.settings.user, &result.settings.password};
  for (int i = 0; i < 5 && i < fields.size(); ++i) *targets[i] = fields[i];
  // The fields that were read stay in settings, so the caller can still show them.
  if (fields.size() < 5) {
    result.settings.password.clear();
    result.problem = QStringLiteral("Le fichier %1 est vide ou incomplet : il doit contenir le serveur, "
                                    "le port, la base, l'utilisateur et le mot de passe.")
                         .arg(filePath);
    return result;
  }
  // When reveal fails it fills problem; complete stays false and only the password is emptied.
  const auto password = PasswordProtection::reveal(fields[4], &result.problem);
  if (!password) {
    result.settings.password.clear();
    return result;
  }
  result.settings.password = *password;
  result.complete = true;
  return result;
}

bool write(const QString& filePath, const ConnectionSettings& s, QString* error) {
  const QString values[] = {s.server, s.port, s.database, s.user, s.password};
  for (const QString& v : values) {
    // A "|" would shift the fields on reading, and a line break would push the rest past the first
    // line, which read ignores.
    if (v.contains(u'|') || v.contains(u'\n') || v.contains(u'\r')) {
      *error = QStringLiteral("Les paramètres de connexion ne peuvent contenir ni \"|\" ni retour à la ligne.");
      return false;
    }
  }
  const auto protectedPassword = PasswordProtection::protect(s.password, error);
  if (!protectedPassword) return false;
  const QString line = s.server + u'|' + s.port + u'|' + s.database + u'|' + s.user + u'|' +
                       *protectedPassword + QStringLiteral("|\r\n");
  QString bad;
  const auto bytes = Windows1252::encode(line, &bad);
  if (!bytes) {
    *error = QStringLiteral("Le caractère « %1 » ne peut pas être enregistré dans config.ini.").arg(bad);
    return false;
  }
  QSaveFile file(filePath);
  // Permissions are set before any byte is written; when any step fails, commit is never reached
  // and the existing file is left in place.
  if (!file.open(QIODevice::WriteOnly) ||
      !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || file.write(*bytes) != bytes->size() ||
      !file.commit()) {
    *error = QStringLiteral("Le fichier %1 ne peut pas être écrit.").arg(filePath);
    return false;
  }
  return true;
}

}  // namespace ConfigFile
