/*
 * Turns one merge record into filled documents on disk. The constructor makes every setup path a
 * file-system path. generate checks that no template or output folder lies inside the working
 * folder, reads the record, then calls produce for the label template and then the letter
 * template. produce picks an output name not yet in written_ and empties the working folder. A
 * plain template is then filled into tmp.xml and copied out; a package is copied in, unpacked by
 * the ext.tpl command, checked, has content.xml filled, is packed by comp.tpl and copied out.
 * written_ outlives each generate call, so name clashes are told apart across the generator's
 * whole life.
 */
#include "core/mailmerge/DocumentGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/mailmerge/CommandTemplate.h"
#include "core/mailmerge/CopieFichier.h"
#include "core/mailmerge/MergeFiles.h"
#include "core/mailmerge/PlaceholderFiller.h"
#include "core/mailmerge/ShellW.h"

namespace {

// Paths shown in messages use the platform's separators.
QString native(const QString& path) {
  return QDir::toNativeSeparators(path);
}

// Fills `sourcePath` into the working file `targetPath`. The source is the user's template, or
// a working file when `sourceIsWorkingFile`; working files are opened without following links.
bool fillFile(const QString& sourcePath, bool sourceIsWorkingFile, const QString& targetPath,
              const Placeholders& placeholders, QString* error) {
  QFile source;
  QString reason;
  bool opened = false;
  if (sourceIsWorkingFile) {
    // A working file goes through openWorkingFile, so a symbolic link standing at its place makes
    // the opening fail instead of reading another file.
    opened = MergeFiles::openWorkingFile(source, sourcePath, QIODevice::ReadOnly, &reason);
  } else {
    source.setFileName(sourcePath);
    opened = source.open(QIODevice::ReadOnly);
    reason = source.errorString();
  }
  if (!opened) {
    if (error)
      *error = QStringLiteral("Le fichier « %1 » ne peut pas être lu : %2").arg(native(sourcePath), reason);
    return false;
  }
  QFile target;
  // The target is always a working file: it is created or truncated, and never opened through a
  // link.
  if (!MergeFiles::openWorkingFile(target, targetPath, QIODevice::WriteOnly, &reason)) {
    if (error)
      *error =
          QStringLiteral("Le fichier « %1 » ne peut pas être écrit : %2").arg(native(targetPath), reason);
    return false;
  }
  QString problem;
  // The flush makes a write error show up here rather than at close. When the filler gives no
  // problem text, the message falls back to the target's errorString.
  if (PlaceholderFiller::fill(source, target, placeholders, &problem) && target.flush()) return true;
  if (error) {
    *error = QStringLiteral("Le remplissage de « %1 » a échoué : %2")
                 .arg(native(sourcePath), problem.isEmpty() ? target.errorString() : problem);
  }
  return false;
}

// A plain file stands at `path` (not a folder, not a symbolic link).
bool plainFile(const QString& path) {
  const QFileInfo info(path);
  // QFileInfo::isFile follows links, so a link to a file would pass; isSymLink rules that out.
  return info.isFile() && !info.isSymLink();
}

}  // namespace

// plainPath runs once here, so later changes of the current folder do not move these paths; empty
// paths stay empty.
DocumentGenerator::DocumentGenerator(const Database& db, MergeSetup setup)
    : db_(db), setup_(std::move(setup)) {
  // Every name is a file path, also one that starts with ":".
  for (QString* path :
       {&setup_.programFolder, &setup_.labelTemplate, &setup_.letterTemplate, &setup_.outputFolder})
    *path = MergeFiles::plainPath(*path);
}

// Empty paths are skipped, so a missing label or letter template passes. The program folder itself
// is not tested. The first path found inside the working folder ends the check.
bool DocumentGenerator::check(QString* error) const {
  for (const QString& path : {setup_.labelTemplate, setup_.letterTemplate, setup_.outputFolder}) {
    if (path.isEmpty() || !MergeFiles::insideWorkingFolder(setup_.programFolder, path)) continue;
    if (error) {
      *error = QStringLiteral(
                   "« %1 » se trouve dans le dossier de travail du publipostage, qui est vidé à chaque "
                   "document : choisissez un autre emplacement.")
                   .arg(native(path));
    }
    return false;
  }
  return true;
}

// check runs first because produce empties the working folder. figures_ changes only in invoice
// mode, so in client mode it keeps the last invoice's figures. If the letter fails, the label
// already written stays.
bool DocumentGenerator::generate(MergeMode mode, int id, QString* error) {
  if (!check(error)) return false;
  MergeRecord record;
  if (!MergeRecord::read(db_, mode, id, setup_.devise, &record, error)) return false;
  if (mode == MergeMode::Facture) figures_ = record.figures;
  for (const QString& path : {setup_.labelTemplate, setup_.letterTemplate}) {
    if (!path.isEmpty() && !produce(path, record, error)) return false;
  }
  return true;
}

bool DocumentGenerator::produce(const QString& templatePath, const MergeRecord& record, QString* error) {
  const MergeFiles::TemplateName name = MergeFiles::templateName(templatePath);
  // A document never replaces one written earlier in the same run (two clients named Martin,
  // or two templates of one name): it takes the next free occurrence of its name.
  QString output;
  // Example: with lettre_Martin.xml already in written_, occurrence 1 gives that name again, so
  // the loop asks again with 2 and gets lettre_Martin_2.xml. Only names written by this generator
  // are compared; a file already in the output folder is replaced by CopierFichier.
  int occurrence = 1;
  do {
    if (!MergeFiles::outputPath(setup_.outputFolder, name, record.name, record.numero, occurrence++, &output,
                                error))
      return false;
  } while (written_.contains(output));
  // Emptied before every document, so nothing left from an earlier one remains beside tmp.xml or
  // among the unpacked parts.
  if (!MergeFiles::emptyWorkingFolder(setup_.programFolder, error)) return false;
  const QString working = MergeFiles::workingFolder(setup_.programFolder);
  const QString tmp = working + QStringLiteral("/tmp.xml");

  if (!name.isPackage()) {
    // Plain template: it is read as given (not through openWorkingFile), filled into tmp.xml,
    // copied to the output, and the temporary file is deleted.
    if (!fillFile(templatePath, false, tmp, record.placeholders, error) ||
        !CopieFichier::CopierFichier(tmp, output, error) || !CopieFichier::SupprimerFichier(tmp, error)) {
      return false;
    }
    written_ << output;
    return true;
  }

  // Inside the working folder the package keeps the template's file name, and that name is what
  // both commands are given.
  const QString package = working + u'/' + name.fileName;
  const QString content = working + QStringLiteral("/content.xml");
  if (!CopieFichier::CopierFichier(templatePath, package, error)) return false;
  // The unpacking command is built from ext.tpl, the working folder and the package's file name.
  if (!runCommand("ext.tpl", name.fileName, error)) return false;
  // A link among the unpacked parts would have the merge read or write a file elsewhere.
  QString entry;
  // The walk covers every depth of the working folder, including the package copy itself.
  if (!MergeFiles::onlyFilesAndFolders(setup_.programFolder, &entry)) {
    if (error) {
      *error = QStringLiteral(
                   "Le modèle « %1 » contient « %2 », qui n'est ni un fichier ni un dossier ordinaire : il "
                   "n'est pas utilisé.")
                   .arg(native(templatePath), entry);
    }
    return false;
  }
  // content.xml must be a plain file at the top of the working folder; a folder or link of that
  // name stops this document.
  if (!plainFile(content)) {
    if (error)
      *error =
          QStringLiteral("Le modèle « %1 » ne contient pas de partie content.xml.").arg(native(templatePath));
    return false;
  }
  // content.xml is read as a working file, and its filled form goes to tmp.xml.
  if (!fillFile(content, true, tmp, record.placeholders, error)) return false;
  // The original content.xml is deleted so tmp.xml can be renamed onto it. The package is deleted
  // so that a package found after packing can only be the rebuilt one.
  if (!CopieFichier::SupprimerFichier(content, error) || !CopieFichier::SupprimerFichier(package, error))
    return false;
  // QFile::rename does not overwrite an existing file, which is why content.xml had to go first.
  if (!QFile::rename(tmp, content)) {
    if (error) *error = QStringLiteral("Le fichier « %1 » ne peut pas être remplacé.").arg(native(content));
    return false;
  }
  if (!runCommand("comp.tpl", name.fileName, error)) return false;
  // The package was deleted before packing, so a plain file here was made by the comp.tpl command.
  if (!plainFile(package)) {
    if (error)
      *error = QStringLiteral("Le modèle « %1 » n'a pas été reconstruit dans « %2 ».")
                   .arg(name.fileName, native(working));
    return false;
  }
  if (!CopieFichier::CopierFichier(package, output, error)) return false;
  written_ << output;
  return true;
}

// The command template is a file of the program folder. CommandTemplate::read fills it with the
// working folder and the package's name, then ShellW::ShellWait runs command.program with its
// arguments in command.folder, passing any failure on in *error.
bool DocumentGenerator::runCommand(const char* templateFile, const QString& fileName, QString* error) const {
  CommandTemplate command;
  const QString path = setup_.programFolder + u'/' + QLatin1String(templateFile);
  if (!CommandTemplate::read(path, MergeFiles::workingFolder(setup_.programFolder), fileName, &command,
                             error))
    return false;
  return ShellW::ShellWait(command.program, command.arguments, command.folder, error);
}
