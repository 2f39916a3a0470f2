/*
 * Sets the merge's file-system rules: where the scratch folder is, how it is emptied and checked,
 * how working files are opened without following links, and how template and output names are
 * formed. DocumentGenerator calls emptyWorkingFolder before each document, onlyFilesAndFolders
 * after unpacking, and openWorkingFile for every working read and write. It asks outputPath for
 * names until it gets one not yet written. lstat and open with O_NOFOLLOW are what keep a link
 * from being followed.
 */
#include "core/mailmerge/MergeFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "core/mailmerge/CopieFichier.h"

namespace MergeFiles {
namespace {

// The longest file name the file systems take, in bytes.
constexpr qsizetype kMaxNameBytes = 255;

// The path with its symbolic links resolved, also when its last parts do not exist yet.
QString resolved(const QString& path) {
  // Walks up from the cleaned absolute path to the nearest existing ancestor, resolves that
  // ancestor's links and puts the missing tail back. Example: with /prog a link to /data and no
  // working folder yet, /prog/working/new gives /data/working/new.
  QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  QString rest;
  while (!QFileInfo::exists(existing) && existing != QLatin1String("/")) {
    rest = u'/' + QFileInfo(existing).fileName() + rest;
    existing = QFileInfo(existing).path();
  }
  // canonicalFilePath is empty when resolution fails; the unresolved ancestor is kept then.
  const QString canonical = QFileInfo(existing).canonicalFilePath();
  return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

}  // namespace

QString workingFolder(const QString& programFolder) {
  return programFolder + QStringLiteral("/working");
}

bool emptyWorkingFolder(const QString& programFolder, QString* error) {
  const QString folder = workingFolder(programFolder);
  const QFileInfo info(folder);
  // isSymLink is tested first because exists and isDir follow links: a link to a folder would
  // otherwise pass as an ordinary folder.
  if (info.isSymLink() || (info.exists() && !info.isDir())) {
    if (error) {
      *error =
          QStringLiteral("Le dossier de travail « %1 » n'est pas un dossier ordinaire : il n'est pas vidé.")
              .arg(QDir::toNativeSeparators(folder));
    }
    return false;
  }
  if (!info.exists()) {
    // A folder just created is already empty, so nothing is deleted.
    if (QDir().mkpath(folder)) return true;
    if (error)
      *error = QStringLiteral("Le dossier de travail « %1 » ne peut pas être créé.")
                   .arg(QDir::toNativeSeparators(folder));
    return false;
  }
  return CopieFichier::SupprimerFichier(folder + QStringLiteral("/*.*"), error);
}

bool insideWorkingFolder(const QString& programFolder, const QString& path) {
  // Both sides are resolved, so a path that reaches the working folder through a link still
  // counts. The added "/" keeps a sibling such as "working2" from matching.
  const QString working = resolved(workingFolder(programFolder));
  const QString target = resolved(path);
  return target == working || target.startsWith(working + u'/');
}

bool onlyFilesAndFolders(const QString& programFolder, QString* entry) {
  const QString folder = workingFolder(programFolder);
  // The walk does not follow links, so it never leaves the working folder.
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    // lstat describes the entry itself, so a link shows as a link and not as its target. An entry
    // whose lstat fails also counts as not plain.
    struct stat st {};
    const bool plain = ::lstat(QFile::encodeName(path).constData(), &st) == 0 &&
                       (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
    if (!plain) {
      // The folder and its separator are dropped: <working>/a/b.xml is reported as a/b.xml.
      if (entry) *entry = path.mid(folder.size() + 1);
      return false;
    }
  }
  return true;
}

QString plainPath(const QString& path) {
  // Only a leading "/" counts as absolute, so ":x" becomes <current folder>/:x.
  if (path.isEmpty() || path.startsWith(u'/')) return path;
  return QDir::currentPath() + u'/' + path;
}

bool openWorkingFile(QFile& file, const QString& path, QIODevice::OpenMode mode, QString* reason) {
  const bool write = mode & QIODevice::WriteOnly;
  // With O_NOFOLLOW, open fails with ELOOP when the last component is a symbolic link. O_CLOEXEC
  // keeps the descriptor out of child processes such as the pack commands.
  const int flags = (write ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC;
  const int fd = ::open(QFile::encodeName(path).constData(), flags, 0666);
  if (fd < 0) {
    const int code = errno;
    if (reason) {
      *reason =
          code == ELOOP ? QStringLiteral("un lien symbolique se trouve à sa place.") : qt_error_string(code);
    }
    return false;
  }
  // With AutoCloseHandle the QFile owns the descriptor and closes it. On failure it is still owned
  // here and closed by hand.
  if (file.open(fd, write ? QIODevice::WriteOnly : QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
    return true;
  if (reason) *reason = file.errorString();
  ::close(fd);
  return false;
}

TemplateName templateName(const QString& templatePath) {
  TemplateName t;
  t.fileName = QFileInfo(templatePath).fileName();
  // The split is at the last dot: ".profile" gives an empty base and the extension "profile".
  const qsizetype dot = t.fileName.lastIndexOf(u'.');
  t.base = dot < 0 ? t.fileName : t.fileName.left(dot);
  t.extension = dot < 0 ? QString() : t.fileName.mid(dot + 1);
  return t;
}

QString safeNamePart(const QString& text) {
  QString safe;
  safe.reserve(text.size());
  for (const QChar c : text) {
    const bool control = c.unicode() < 0x20 || c.unicode() == 0x7f;
    safe += c == u'/' || c == u'\\' || control ? QChar(u'_') : c;
  }
  // This runs after the slashes are replaced and scans left to right without overlap: "..."
  // becomes "_.".
  safe.replace(QStringLiteral(".."), QStringLiteral("_"));
  return safe;
}

bool outputPath(const QString& folder, const TemplateName& name, const QString& clientName,
                const QString& numero, int occurrence, QString* path, QString* error) {
  // Only the client's name is shortened, one character at a time from its end, until the encoded
  // name fits. Example: "lettre_" + 300 ASCII characters + ".xml" keeps 244 of them, since 7 + 244
  // + 4 = 255.
  const QString head = safeNamePart(name.base) + u'_';
  QString tail = numero.isEmpty() ? QString() : u'_' + safeNamePart(numero);
  if (occurrence > 1) tail += u'_' + QString::number(occurrence);
  if (!name.extension.isEmpty()) tail += u'.' + safeNamePart(name.extension);
  QString client = safeNamePart(clientName);
  // The loop also stops once the client name is empty, so a head and tail that are too long on
  // their own leave an overlong name for the check below.
  while (!client.isEmpty() && QFile::encodeName(head + client + tail).size() > kMaxNameBytes) {
    // A low surrogate at the end is chopped together with its high surrogate, so no half character
    // is left.
    client.chop(client.size() > 1 && client.back().isLowSurrogate() ? 2 : 1);
  }
  const QString fileName = head + client + tail;

  // Joined as text: a name starting with ":" stays a file of the folder.
  const QString base = QDir::cleanPath(plainPath(folder));
  // At the root the folder adds no text, so the result is "/name" and not "//name".
  const QString target = (base == QLatin1String("/") ? QString() : base) + u'/' + fileName;
  const bool oneComponent = QFile::encodeName(fileName).size() <= kMaxNameBytes &&
                            fileName != QLatin1String("..") && !fileName.contains(u'/');
  // The name must be one component of at most 255 bytes, and the target's cleaned parent must be
  // the folder itself; otherwise no path is returned.
  if (!oneComponent || QDir::cleanPath(QFileInfo(target).absolutePath()) != base) {
    if (error) {
      *error = QStringLiteral("Aucun nom de fichier valable ne peut être formé dans « %1 » pour « %2 ».")
                   .arg(QDir::toNativeSeparators(folder), clientName);
    }
    return false;
  }
  *path = target;
  return true;
}

}  // namespace MergeFiles
