/*
 * Copies a file over any existing one, and deletes a path or every entry matching a wildcard in
 * its last part. Both count a symbolic link as present even when it points to nothing.
 */
#include "core/mailmerge/CopieFichier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace CopieFichier {
namespace {

std::filesystem::path fsPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Deletes one entry; a symbolic link goes, never what it points to.
bool removeEntry(const QString& path, QString* error) {
  std::error_code ec;
  // remove_all also deletes a folder's contents; with the error_code overload a failure lands in
  // ec instead of throwing.
  std::filesystem::remove_all(fsPath(path), ec);
  if (!ec) return true;
  if (error) {
    *error = QStringLiteral("Impossible de supprimer « %1 » : %2")
                 .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(ec.message().c_str()));
  }
  return false;
}

bool exists(const QFileInfo& info) {
  // QFileInfo::exists follows a link, so a broken link reads as absent; isSymLink still counts it.
  return info.exists() || info.isSymLink();
}

}  // namespace

bool CopierFichier(const QString& source, const QString& destination, QString* error) {
  auto fail = [&](const QString& reason) {
    if (error) {
      *error = QStringLiteral("Impossible de copier « %1 » vers « %2 » : %3")
                   .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(destination), reason);
    }
    return false;
  };
  const QFileInfo from(source);
  if (!from.isFile()) return fail(QStringLiteral("le fichier n'existe pas."));
  const QFileInfo to(destination);
  if (to.isDir() && !to.isSymLink()) return fail(QStringLiteral("un dossier porte ce nom."));
  if (!QDir().mkpath(to.absolutePath())) return fail(QStringLiteral("le dossier ne peut pas être créé."));
  // QFile::copy refuses to overwrite an existing file, so the destination goes first.
  if (exists(to) && !QFile::remove(destination))
    return fail(QStringLiteral("le fichier existant ne peut pas être remplacé."));
  QFile file(source);
  if (!file.copy(destination)) return fail(file.errorString());
  return true;
}

bool SupprimerFichier(const QString& path, QString* error) {
  const QFileInfo info(path);
  const QString last = info.fileName();
  // A path already absent counts as deleted.
  if (!last.contains(u'*') && !last.contains(u'?')) return !exists(info) || removeEntry(path, error);

  const QDir folder = info.dir();
  if (!folder.exists()) return true;
  // "*.*" becomes "*" so that a name without a dot, like "notes", also matches.
  const QString pattern = last == QLatin1String("*.*") ? QStringLiteral("*") : last;
  const QFileInfoList entries =
      folder.entryInfoList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& entry : entries) {
    // Stops at the first failure; entries already deleted stay deleted.
    if (!removeEntry(entry.filePath(), error)) return false;
  }
  return true;
}

}  // namespace CopieFichier
