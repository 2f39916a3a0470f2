/*
 * Exercises the file side of the mail merge inside a temporary folder that each test gets from its
 * fixture: copying and deleting files, emptying the working folder, naming output files, reading
 * command templates and running external programs. Each test writes its own files with the
 * MergeFixture helpers, calls the code under test, then checks both the result and that any file
 * reached through a symbolic link is left untouched. Failures are checked through the French text
 * put in the error out parameter, so these assertions depend on the exact wording of those
 * messages.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "MergeFixture.h"
#include "core/mailmerge/CommandTemplate.h"
#include "core/mailmerge/CopieFichier.h"
#include "core/mailmerge/MergeFiles.h"
#include "core/mailmerge/ShellW.h"

using namespace MergeFixture;

namespace {

// Gives each test its own QTemporaryDir, removed with everything in it when the test object is
// destroyed, so no test sees another's files or links.
class MergeFilesTest : public testing::Test {
 protected:
  // Joins a relative path, which may include subfolders such as "out/old.xml", onto the temporary
  // folder; writeFile creates those subfolders on demand.
  QString at(const QString& relative) const { return dir.path() + u'/' + relative; }
  QTemporaryDir dir;
};

}  // namespace

TEST_F(MergeFilesTest, CopiesOverAFileIntoNewFoldersWithoutFollowingLinks) {
  writeFile(at("a.xml"), "nouveau");
  writeFile(at("out/old.xml"), "ancien");
  QString error;
  // Overwriting an existing destination must succeed; the second copy below also needs the missing
  // folders x and x/y to be created on the way.
  ASSERT_TRUE(CopieFichier::CopierFichier(at("a.xml"), at("out/old.xml"), &error)) << error.toStdString();
  EXPECT_EQ(readAll(at("out/old.xml")), "nouveau");
  ASSERT_TRUE(CopieFichier::CopierFichier(at("a.xml"), at("x/y/z.xml"), &error));
  EXPECT_EQ(readAll(at("x/y/z.xml")), "nouveau");

  // A link standing at the destination is replaced, its target untouched.
  writeFile(at("precieux.txt"), "garder");
  // The link points at a file outside the output folder; if the copy followed it instead of
  // replacing it, precieux.txt would end up holding "nouveau".
  ASSERT_TRUE(QFile::link(at("precieux.txt"), at("out/lien.xml")));
  ASSERT_TRUE(CopieFichier::CopierFichier(at("a.xml"), at("out/lien.xml"), &error));
  EXPECT_EQ(readAll(at("precieux.txt")), "garder");
  EXPECT_FALSE(QFileInfo(at("out/lien.xml")).isSymLink());

  // A missing source fails, and the error message starts with the French "cannot copy" text.
  EXPECT_FALSE(CopieFichier::CopierFichier(at("absent.xml"), at("out/b.xml"), &error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("Impossible de copier"))) << error.toStdString();
}

TEST_F(MergeFilesTest, DeletesFilesFoldersAndPatternsWithoutFollowingLinks) {
  writeFile(at("w/content.xml"), "x");
  writeFile(at("w/META-INF/manifest.xml"), "x");
  writeFile(at("w/.cache"), "x");
  writeFile(at("dehors/precieux.txt"), "garder");
  ASSERT_TRUE(QFile::link(at("dehors"), at("w/lien")));
  QString error;
  // The *.* pattern must remove every entry of w, including the META-INF folder, the dot file and
  // the link, while keeping w itself; the link's target folder keeps its file.
  ASSERT_TRUE(CopieFichier::SupprimerFichier(at("w/*.*"), &error)) << error.toStdString();
  EXPECT_TRUE(QDir(at("w")).exists());
  EXPECT_TRUE(QDir(at("w"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                  .isEmpty());
  EXPECT_EQ(readAll(at("dehors/precieux.txt")), "garder");

  writeFile(at("w/a.xml"), "x");
  writeFile(at("w/b.txt"), "x");
  // Only names matching the pattern go: a.xml is removed and b.txt stays.
  ASSERT_TRUE(CopieFichier::SupprimerFichier(at("w/*.xml")));
  EXPECT_EQ(QDir(at("w")).entryList(QDir::Files), QStringList{QStringLiteral("b.txt")});
  ASSERT_TRUE(CopieFichier::SupprimerFichier(at("w/b.txt")));
  // Deleting a file that is already gone, or a pattern in a folder that does not exist, counts as
  // success, so a repeated cleanup does not fail.
  EXPECT_TRUE(CopieFichier::SupprimerFichier(at("w/b.txt")));  // nothing to delete: no error
  EXPECT_TRUE(CopieFichier::SupprimerFichier(at("absent/*.*")));
}

TEST_F(MergeFilesTest, TheWorkingFolderIsEmptiedOnlyWhenItIsARealFolder) {
  QString error;
  // The working subfolder does not exist yet, so the first call must create it; the second call
  // then empties it.
  ASSERT_TRUE(MergeFiles::emptyWorkingFolder(dir.path(), &error)) << error.toStdString();  // created
  writeFile(at("working/tmp.xml"), "x");
  ASSERT_TRUE(MergeFiles::emptyWorkingFolder(dir.path(), &error));
  EXPECT_TRUE(QDir(at("working")).isEmpty());

  QTemporaryDir other;
  writeFile(other.path() + QStringLiteral("/precieux.txt"), "garder");
  ASSERT_TRUE(QDir(at("working")).removeRecursively());
  // The working folder is replaced by a link to another folder, so emptying must refuse with an
  // error rather than delete precieux.txt through the link.
  ASSERT_TRUE(QFile::link(other.path(), at("working")));
  EXPECT_FALSE(MergeFiles::emptyWorkingFolder(dir.path(), &error));
  EXPECT_TRUE(error.contains(QStringLiteral("n'est pas un dossier ordinaire"))) << error.toStdString();
  EXPECT_EQ(readAll(other.path() + QStringLiteral("/precieux.txt")), "garder");

  // The test expects insideWorkingFolder to resolve links: other.path() counts as inside because
  // working now points to it, while a sibling whose name merely begins with "working" and the
  // parent folder itself do not.
  EXPECT_TRUE(MergeFiles::insideWorkingFolder(dir.path(), at("working/lettre.xml")));
  EXPECT_TRUE(MergeFiles::insideWorkingFolder(dir.path(), other.path()));  // through the link
  EXPECT_FALSE(MergeFiles::insideWorkingFolder(dir.path(), at("workings")));
  EXPECT_FALSE(MergeFiles::insideWorkingFolder(dir.path(), dir.path()));
}

TEST_F(MergeFilesTest, OutputNamesAreOneComponentInsideTheFolder) {
  const struct {
    const char* templatePath;
    const char* client;
    const char* numero;
    int occurrence;
    const char* expected;
  } cases[] = {
      {"/m/lettre.sxw", "Dupont", "", 1, "lettre_Dupont.sxw"},
      {"/m/lettre.sxw", "Dupont", "F000012", 1, "lettre_Dupont_F000012.sxw"},
      {"/m/lettre.client.sxw", "Dupont", "", 1, "lettre.client_Dupont.sxw"},
      {"/m/Lettre.SXW", "Hélène", "", 1, "Lettre_Hélène.SXW"},
      {"/m/sans_extension", "Dupont", "", 1, "sans_extension_Dupont"},
      {"/m/lettre.xml", "../../x", "", 1, "lettre_____x.xml"},
      {"/m/lettre.xml", "a/b\\c", "F000001", 1, "lettre_a_b_c_F000001.xml"},
      {"/m/lettre.xml", "; rm -rf x", "", 1, "lettre_; rm -rf x.xml"},
      {"/m/lettre.xml", "$(x)\n\t", "", 1, "lettre_$(x)__.xml"},
      {"/m/lettre.xml", "", "", 1, "lettre_.xml"},
      {"/m/lettre.xml", "Martin", "", 2, "lettre_Martin_2.xml"},
      {"/m/lettre.sxw", "Martin", "F000012", 3, "lettre_Martin_F000012_3.sxw"},
      {"/m/sans_extension", "Martin", "", 2, "sans_extension_Martin_2"},
      {"/m/:modele.xml", "Dupont", "", 1, ":modele_Dupont.xml"},  // a file, not one of Qt's resources
  };
  // Each expected name is the template's base name, an underscore and the client, then the number
  // only when it is non-empty and the occurrence only when it is above 1, then the extension as
  // written. Path separators and control characters in the client become underscores, while shell
  // characters stay because no shell reads the name.
  for (const auto& c : cases) {
    QString path, error;
    const auto name = MergeFiles::templateName(QString::fromUtf8(c.templatePath));
    ASSERT_TRUE(MergeFiles::outputPath(dir.path(), name, QString::fromUtf8(c.client),
                                       QString::fromUtf8(c.numero), c.occurrence, &path, &error))
        << error.toStdString();
    EXPECT_EQ(path, at(QString::fromUtf8(c.expected))) << c.client;
  }
  // The letter case of the extension decides whether the template is taken as a package: .SXW is
  // not, .sxw is.
  EXPECT_FALSE(MergeFiles::templateName(QStringLiteral("/m/Lettre.SXW")).isPackage());
  EXPECT_TRUE(MergeFiles::templateName(QStringLiteral("/m/lettre.client.sxw")).isPackage());

  // A name too long for the file system is shortened in the client's name.
  QString path, error;
  // Three hundred é take 600 bytes in UTF-8; the file name must fit in 255 encoded bytes, and the
  // shortening comes out of the client's name so the number, occurrence and extension survive
  // whole.
  ASSERT_TRUE(MergeFiles::outputPath(dir.path(), MergeFiles::templateName(QStringLiteral("l.xml")),
                                     QString(300, QChar(u'é')), QStringLiteral("F000001"), 12, &path,
                                     &error));
  const QString name = QFileInfo(path).fileName();
  EXPECT_LE(QFile::encodeName(name).size(), 255);
  EXPECT_TRUE(name.endsWith(QStringLiteral("é_F000001_12.xml")));
}

TEST_F(MergeFilesTest, ACommandTemplateGivesAProgramAndItsArgumentsWithTheNameAsOne) {
  QString error;
  CommandTemplate command;
  const QString working = at("working");
  const QString ext = sourceFolder() + QStringLiteral("/ext.tpl");
  const QString comp = sourceFolder() + QStringLiteral("/comp.tpl");
  const QString hostile = QStringLiteral("a b; rm -rf x $(x) `x` %PATH%.sxw");
  // The hostile name must reach the program as one argument, byte for byte, because the command is
  // run without a shell.
  ASSERT_TRUE(CommandTemplate::read(ext, working, hostile, &command, &error)) << error.toStdString();
  EXPECT_EQ(command.folder, working);
  EXPECT_EQ(command.program, QStringLiteral("unzip"));
  EXPECT_EQ(command.arguments, (QStringList{QStringLiteral("-o"), QStringLiteral("-q"), hostile}));
  // A name starting with '-' is prefixed with "./" so the archiver cannot read it as an option,
  // and "." is expected as the last argument.
  ASSERT_TRUE(CommandTemplate::read(comp, working, QStringLiteral("-d.sxw"), &command, &error));
  EXPECT_EQ(command.program, QStringLiteral("zip"));
  EXPECT_TRUE(command.arguments.contains(QStringLiteral("./-d.sxw")));  // not taken for an option
  EXPECT_EQ(command.arguments.last(), QStringLiteral("."));

  // A template with a single line is refused with an error mentioning two lines; a missing one
  // fails with an error saying it cannot be read.
  writeFile(at("court.tpl"), "%PATH%\r\n");
  EXPECT_FALSE(CommandTemplate::read(at("court.tpl"), working, QStringLiteral("a.sxw"), &command, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("deux lignes"))) << error.toStdString();
  EXPECT_FALSE(CommandTemplate::read(at("absent.tpl"), working, QStringLiteral("a.sxw"), &command, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("ne peut pas être lu"))) << error.toStdString();
}

TEST_F(MergeFilesTest, ShellWaitReportsAProgramThatFailsCannotStartOrHangs) {
  QString error;
  // Success needs a zero exit code; "false" exits with 1, and that code appears in the message.
  EXPECT_TRUE(ShellW::ShellWait(QStringLiteral("true"), {}, dir.path(), &error)) << error.toStdString();
  EXPECT_FALSE(ShellW::ShellWait(QStringLiteral("false"), {}, dir.path(), &error));
  EXPECT_EQ(error, QStringLiteral("Le programme « false » a échoué (code 1)."));
  EXPECT_FALSE(ShellW::ShellWait(QStringLiteral("brevix-programme-absent"), {}, dir.path(), &error));
  EXPECT_TRUE(
      error.startsWith(QStringLiteral("Le programme « brevix-programme-absent » n'a pas pu être lancé")));
  // The last argument is a timeout in milliseconds: after 300 ms, printed as 0,3 secondes, the
  // still-running sleep is stopped and reported.
  EXPECT_FALSE(ShellW::ShellWait(QStringLiteral("sleep"), {QStringLiteral("30")}, dir.path(), &error, 300));
  EXPECT_EQ(error, QStringLiteral(
                       "Le programme « sleep » ne s'est pas terminé après 0,3 secondes : il a été arrêté."));
}
