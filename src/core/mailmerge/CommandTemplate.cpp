/*
 * Builds a mail-merge command from a template file, read as Windows-1252: the working folder comes
 * from the first line, the program and its arguments from the second, with the placeholders filled
 * in. *out is assigned only on success, so on failure the caller's command stays as it was.
 */
#include "core/mailmerge/CommandTemplate.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "core/Windows1252.h"

bool CommandTemplate::read(const QString& path, const QString& workingFolder, const QString& fileName,
                           CommandTemplate* out, QString* error) {
  auto fail = [&](const QString& reason) {
    if (error)
      *error = QStringLiteral("Le modèle de commande « %1 » %2").arg(QDir::toNativeSeparators(path), reason);
    return false;
  };
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return fail(QStringLiteral("ne peut pas être lu : ") + file.errorString());
  const QStringList lines = Windows1252::splitLines(Windows1252::decode(file.readAll()));
  // A second line that is not blank holds at least one character other than a space or tab, so the
  // split below always yields a word for words.first().
  if (lines.size() < 2 || lines[0].trimmed().isEmpty() || lines[1].trimmed().isEmpty()) {
    return fail(QStringLiteral(
        "doit tenir en deux lignes : le dossier de travail, puis le programme et ses arguments."));
  }

  CommandTemplate command;
  command.folder = QString(lines[0]).replace(QStringLiteral("%PATH%"), workingFolder).trimmed();
  // A name that starts like an option is given with its folder, so that it still names the file.
  const QString name = fileName.startsWith(u'-') ? QStringLiteral("./") + fileName : fileName;
  // The line is split before "%FILE%" is replaced, so a name with blanks, such as "a b.zip", stays
  // one argument.
  const QStringList words = lines[1].split(QRegularExpression(QStringLiteral("[ \\t]+")), Qt::SkipEmptyParts);
  command.program = words.first();
  for (qsizetype i = 1; i < words.size(); ++i)
    command.arguments << QString(words[i]).replace(QStringLiteral("%FILE%"), name);
  *out = command;
  return true;
}
