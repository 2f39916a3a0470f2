/*
 * Tests DocumentGenerator's mail merge, which fills a plain XML template or a zipped package
 * template with a client's or an invoice's fields and writes each result into the output folder.
 * The fixture installs a RecordingRunner as the ProcessRunner. Each outside program the merge
 * starts, here unzip and zip, is logged with its arguments and folder, then run for real or
 * reported as hung. Each test builds templates under a temporary root, calls generate, and then
 * checks the bytes written, the set of files under the root and the order of archiver calls. The
 * other cases check refusals: a template inside the working folder, packages holding symbolic
 * links, a working file that is a link, and an archiver that times out.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QTemporaryDir>
#include <set>

#include "MergeFixture.h"
#include "core/mailmerge/DocumentGenerator.h"
#include "core/mailmerge/MergeFiles.h"
#include "core/mailmerge/ShellW.h"

using namespace MergeFixture;

namespace {

// Every outside program the merge starts, each then run for real.
class RecordingRunner : public ProcessRunner {
 public:
  // One record per run call, holding the program, arguments and folder exactly as the generator
  // passed them.
  struct Call {
    QString program;
    QStringList arguments;
    QString folder;
  };
  Outcome run(const QString& program, const QStringList& arguments, const QString& folder,
              int timeoutMs) override {
    // The call is recorded before the hang check, so a call reported as hung is still counted and
    // checked.
    calls.push_back({program, arguments, folder});
    // With hang set, nothing is started; the outcome says started and timed out, which generate
    // must turn into an error message and no output file.
    if (hang) {
      Outcome hung;
      hung.started = true;
      hung.timedOut = true;
      return hung;
    }
    return ProcessRunner::run(program, arguments, folder, timeoutMs);
  }
  // Kept in call order, so tests can require unzip at even indexes and zip at odd ones.
  std::vector<Call> calls;
  bool hang = false;
};

// Mixes client placeholders with invoice placeholders and keeps CRLF line ends; both %NOM% and
// %nom% are present, and the expected output shows both replaced by the same name. In client mode
// the invoice placeholders must come out untouched.
const QByteArray kTemplate =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<w:t>%CIVILITE%|%PRENOM%|%NOM%|%nom%</w:t>\r\n"
    "<w:t>%ADRESSE%|%CP%|%VILLE%|%PAYS%|%TEL%|%GSM%|%FAX%|%EMAIL%</w:t>\r\n"
    "<w:t>%NUMERO FACTURE% du %DATE% : %BASES HT% - %TOTAL REMISE% + %MONTANT TVA% + %MONTANT PORT% = "
    "%MONTANT TOTAUX% %DEVISE%</w:t>\r\n"
    "<w:t>acompte %ACOMPTE%, vers\xc3\xa9 %VERSEMENT%, reste %RESTE%</w:t>\r\n"
    "<w:t>%COMMENTAIRES%</w:t>\r\n";

class DocumentGeneratorTest : public testing::Test {
 protected:
  // The runner is installed before any generator exists, so every archiver call goes through it.
  // The clients carry XML-special characters (< > in one address, & and quotes in the other) to
  // check escaping. The invoice number 12 is expected to appear as F000012, and the "#;R;#"
  // markers in its comments as spaces.
  void SetUp() override {
    db = &TestDatabase::fresh();
    db->openShared();
    ProcessRunner::install(&runner);
    program = root.path() + QStringLiteral("/programme");
    templates = root.path() + QStringLiteral("/modeles");
    output = root.path() + QStringLiteral("/sortie");
    QDir().mkpath(program);
    // Copies the command templates into the program folder, which is passed to each generator as
    // its first option.
    installCommandTemplates(program);
    lefevre = addClient(*db, {.civilite = QStringLiteral("Mme."),
                              .nom = QStringLiteral("Lefèvre"),
                              .prenom = QStringLiteral("Hélène"),
                              .adresse = QStringLiteral("1 allée <des> Pins"),
                              .cp = QStringLiteral("69003"),
                              .ville = QStringLiteral("Lyon"),
                              .pays = QStringLiteral("France")});
    dupont = addClient(*db, {.societe = QStringLiteral("Dupont & Fils"),
                             .adresse = QStringLiteral("3 place \"Vendôme\""),
                             .cp = QStringLiteral("75001"),
                             .ville = QStringLiteral("Paris"),
                             .pays = QStringLiteral("France"),
                             .email = QStringLiteral("contact@dupont.fr")});
    invoice = addInvoice(*db, {.idClient = dupont,
                               .numero = 12,
                               .date = QDate(2026, 3, 10),
                               .contenu = QStringLiteral("R1;Vis;3;10;19,6;10|"),
                               .port = QStringLiteral("12,5"),
                               .commentaires = QStringLiteral("Ligne 1#;R;#Ligne 2#;R;#Ligne 3")});
    // This payment is the "versé 10" of the invoice output and the amount taken off the total to
    // give the remainder.
    addPayment(*db, invoice, QStringLiteral("10,00"));
  }
  // Uninstalled here because the runner is a fixture member and is destroyed with the fixture.
  void TearDown() override { ProcessRunner::install(nullptr); }

  DocumentGenerator generator(const QString& label, const QString& letter) {
    // Options in order: program folder, label template, letter template, output folder, and
    // currency; the currency fills %DEVISE%. An empty template path means that document is not
    // produced.
    return DocumentGenerator(Database::shared(), {program, label, letter, output, QStringLiteral("EUR")});
  }
  // Uses EXPECT, not ASSERT, so a failed generate still lets the test's later checks run and show
  // what was written.
  void generate(DocumentGenerator& g, MergeMode mode, int id) {
    QString error;
    EXPECT_TRUE(g.generate(mode, id, &error)) << error.toStdString();
  }
  // Every file under the test's folder, the working folder's excepted.
  std::set<QString> files() const {
    // Walks the root recursively, hidden and system files included, so a stray write anywhere
    // under it shows up when the sets before and after are compared.
    std::set<QString> all;
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next();
      // The working folder is scratch space whose contents vary between runs. The trailing '/'
      // keeps a sibling whose name merely starts with the same text from being skipped too.
      if (!f.startsWith(MergeFiles::workingFolder(program) + u'/')) all.insert(f);
    }
    return all;
  }

  TestDatabase* db = nullptr;
  RecordingRunner runner;
  // Removed with the fixture, taking every template, output and working file with it.
  QTemporaryDir root;
  QString program, templates, output;
  int lefevre = 0, dupont = 0, invoice = 0;
};

}  // namespace

TEST_F(DocumentGeneratorTest, FillsAWordXmlTemplateInClientAndInvoiceMode) {
  writeFile(templates + QStringLiteral("/lettre.xml"), kTemplate);
  DocumentGenerator g = generator(QString(), templates + QStringLiteral("/lettre.xml"));
  // One generator serves both modes; written() accumulates across the calls, as the size of 2
  // checked below shows.
  generate(g, MergeMode::Client, lefevre);
  generate(g, MergeMode::Facture, invoice);

  // In client mode the file is named after the template's base name and the client's name. Fields
  // not given to addClient, such as the telephones and this client's email, come out with the
  // values the expected text shows.
  EXPECT_EQ(readAll(output + QStringLiteral("/lettre_Lefèvre.xml")),
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       "<w:t>Mme.|H\xc3\xa9l\xc3\xa8ne|Lef\xc3\xa8vre|Lef\xc3\xa8vre</w:t>\r\n"
                       "<w:t>1 all\xc3\xa9"
                       "e &lt;des&gt; Pins|69003|Lyon|France|01 02 03 04 05|06 07 08 09 10||"
                       "client@example.fr</w:t>\r\n"
                       "<w:t>%NUMERO FACTURE% du %DATE% : %BASES HT% - %TOTAL REMISE% + %MONTANT TVA% + "
                       "%MONTANT PORT% = %MONTANT TOTAUX% %DEVISE%</w:t>\r\n"
                       "<w:t>acompte %ACOMPTE%, vers\xc3\xa9 %VERSEMENT%, reste %RESTE%</w:t>\r\n"
                       "<w:t>%COMMENTAIRES%</w:t>\r\n"));
  // 3 x 10 less 10 % at 19,6 % VAT: 32,28 with 12,5 of carriage; 10 paid.
  EXPECT_EQ(
      readAll(output + QStringLiteral("/lettre_Dupont & Fils_F000012.xml")),
      QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                 "<w:t>||Dupont &amp; Fils|Dupont &amp; Fils</w:t>\r\n"
                 "<w:t>3 place &quot;Vend\xc3\xb4me&quot;|75001|Paris|France|01 02 03 04 05|06 07 08 09 10||"
                 "contact@dupont.fr</w:t>\r\n"
                 "<w:t>F000012 du 10/03/2026 : 30 - 3 + 5,28 + 12,5 = 44,78 EUR</w:t>\r\n"
                 "<w:t>acompte 0, vers\xc3\xa9 10, reste 34,78</w:t>\r\n"
                 "<w:t>Ligne 1 Ligne 2 Ligne 3</w:t>\r\n"));
  // Traced from the expected text: 30 − 3 + 5,28 + 12,5 = 44,78, and 44,78 − 10 paid = 34,78. The
  // same remainder must come out of figures().
  EXPECT_DOUBLE_EQ(g.figures().reste_a_payer, 44.78 - 10);
  EXPECT_EQ(g.written().size(), 2);
  EXPECT_TRUE(runner.calls.empty());  // a plain template needs no archiver
  EXPECT_EQ(readAll(templates + QStringLiteral("/lettre.xml")), kTemplate);  // read, never changed
}

TEST_F(DocumentGeneratorTest, FillsAPackageAndPacksItAgainWithItsMimetypeFirstAndStored) {
  const QString package = templates + QStringLiteral("/etiquette.client.sxw");
  buildPackage(package,
               "<office:body>\r\n<text:p>%NOM% %DATE% %RESTE% %DEVISE%</text:p>\r\n</office:body>\r\n");
  // styles.xml must come back byte for byte from the packed result, showing that only the body is
  // filled.
  const QByteArray styles = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<styles/>\n";
  writeFile(templates + QStringLiteral("/lettre.xml"), kTemplate);
  DocumentGenerator g = generator(package, templates + QStringLiteral("/lettre.xml"));
  generate(g, MergeMode::Facture, invoice);

  // The label first, then the letter.
  ASSERT_EQ(g.written(), (QStringList{output + QStringLiteral("/etiquette.client_Dupont & Fils_F000012.sxw"),
                                      output + QStringLiteral("/lettre_Dupont & Fils_F000012.xml")}));
  const QString filled = g.written().first();
  // A package's mimetype entry must be its first entry and stored uncompressed, so the result is
  // checked at the byte level as well as by unzip.
  const FirstEntry first = firstEntry(readAll(filled));
  EXPECT_EQ(first.name, "mimetype");
  EXPECT_TRUE(first.stored);
  // unzip -Z1 lists one entry name per line; comparing as a set checks that no entry was added or
  // lost while ignoring their order.
  const QStringList entries =
      QString::fromUtf8(runIn(output, QStringLiteral("unzip"), {QStringLiteral("-Z1"), filled}))
          .split(u'\n', Qt::SkipEmptyParts);
  EXPECT_EQ(QSet<QString>(entries.begin(), entries.end()),
            (QSet<QString>{QStringLiteral("mimetype"), QStringLiteral("content.xml"),
                           QStringLiteral("styles.xml"), QStringLiteral("META-INF/manifest.xml")}));
  EXPECT_EQ(
      runIn(output, QStringLiteral("unzip"), {QStringLiteral("-p"), filled, QStringLiteral("content.xml")}),
      QByteArray(
          "<office:body>\r\n<text:p>Dupont &amp; Fils 10/03/2026 34,78 EUR</text:p>\r\n</office:body>\r\n"));
  EXPECT_EQ(
      runIn(output, QStringLiteral("unzip"), {QStringLiteral("-p"), filled, QStringLiteral("styles.xml")}),
      styles);

  // Unpacked and packed once, in the working folder, the package's name one argument.
  ASSERT_EQ(runner.calls.size(), 2u);
  EXPECT_EQ(runner.calls[0].program, QStringLiteral("unzip"));
  EXPECT_EQ(runner.calls[1].program, QStringLiteral("zip"));
  // Counting exact matches proves the package's bare name is passed as one whole argument,
  // relative to the working folder, and not split or joined with other text.
  for (const auto& call : runner.calls) {
    EXPECT_EQ(call.folder, MergeFiles::workingFolder(program));
    EXPECT_EQ(call.arguments.count(QStringLiteral("etiquette.client.sxw")), 1);
  }
}

TEST_F(DocumentGeneratorTest, HostileNamesStartNothingButTheArchiverAndWriteNothingOutsideTheFolder) {
  // Template names holding shell syntax or a leading dash, and client names holding shell syntax,
  // a leading dash or "../", must all end up as literal file names.
  const QString label = templates + QStringLiteral("/; rm -rf x $(touch pirate).sxw");
  const QString letter = templates + QStringLiteral("/-x `touch pirate`.xml");
  buildPackage(label, "<p>%NOM% %PRENOM%</p>\r\n");
  writeFile(letter, "<p>%NOM%</p>\r\n");
  // Marker files named "x" in the program and output folders; they must survive any command that
  // would delete "x".
  writeFile(program + QStringLiteral("/x"), "témoin");
  writeFile(output + QStringLiteral("/x"), "témoin");
  const int shell = addClient(*db, {.nom = QStringLiteral("; rm -rf x"), .prenom = QStringLiteral("$(x)")});
  const int climber = addClient(*db, {.societe = QStringLiteral("../../x")});
  const int dashes = addClient(*db, {.nom = QStringLiteral("-rf"), .prenom = QStringLiteral("`x`")});
  // Snapshot taken before generation; afterwards the file set must equal it plus exactly the
  // expected outputs.
  const std::set<QString> before = files();

  DocumentGenerator g = generator(label, letter);
  for (const int id : {shell, climber, dashes}) generate(g, MergeMode::Client, id);

  // Each client gives a label and a letter; the "../" company name comes out with no '/' left, so
  // its file stays inside the output folder.
  const QStringList expected{QStringLiteral("; rm -rf x $(touch pirate)_; rm -rf x.sxw"),
                             QStringLiteral("-x `touch pirate`_; rm -rf x.xml"),
                             QStringLiteral("; rm -rf x $(touch pirate)_____x.sxw"),
                             QStringLiteral("-x `touch pirate`_____x.xml"),
                             QStringLiteral("; rm -rf x $(touch pirate)_-rf.sxw"),
                             QStringLiteral("-x `touch pirate`_-rf.xml")};
  std::set<QString> after = before;
  for (const QString& name : expected) after.insert(output + u'/' + name);
  EXPECT_EQ(files(), after);  // nothing else written, nothing deleted, no "pirate" anywhere
  EXPECT_EQ(readAll(output + QStringLiteral("/x")), QByteArray("t\xc3\xa9moin"));
  // The shell text in the client's names is copied into the body as plain text, with no command
  // run.
  EXPECT_EQ(runIn(output, QStringLiteral("unzip"),
                  {QStringLiteral("-p"), output + u'/' + expected[0], QStringLiteral("content.xml")}),
            QByteArray("<p>; rm -rf x $(x)</p>\r\n"));

  // Two calls per client, for the label package only; the plain XML letter needs no archiver.
  ASSERT_EQ(runner.calls.size(), 6u);
  for (size_t i = 0; i < runner.calls.size(); ++i) {
    const auto& call = runner.calls[i];
    EXPECT_EQ(call.program, i % 2 == 0 ? QStringLiteral("unzip") : QStringLiteral("zip"));
    EXPECT_EQ(call.folder, MergeFiles::workingFolder(program));
    EXPECT_EQ(call.arguments.count(QStringLiteral("; rm -rf x $(touch pirate).sxw")), 1);
  }
}

TEST_F(DocumentGeneratorTest, RefusesWhatWouldBeLostOrLeaveTheFolderAndReportsAHungArchiver) {
  QString error;
  // A template inside the working folder would be deleted by the first document.
  const QString inside = MergeFiles::workingFolder(program) + QStringLiteral("/lettre.xml");
  writeFile(inside, kTemplate);
  DocumentGenerator refused = generator(QString(), inside);
  EXPECT_FALSE(refused.generate(MergeMode::Client, lefevre, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("dossier de travail"))) << error.toStdString();
  EXPECT_EQ(readAll(inside), kTemplate);

  // A package whose body is a link to another file: that file is neither read nor written.
  const QString parts = root.path() + QStringLiteral("/parts");
  writeFile(root.path() + QStringLiteral("/precieux.txt"), "%NOM%");
  writeFile(parts + QStringLiteral("/mimetype"), "application/vnd.sun.xml.writer");
  QDir().mkpath(templates);
  ASSERT_TRUE(
      QFile::link(root.path() + QStringLiteral("/precieux.txt"), parts + QStringLiteral("/content.xml")));
  // -y stores content.xml as a link, not as the file it points to.
  runIn(parts, QStringLiteral("zip"),
        {QStringLiteral("-q"), QStringLiteral("-y"), templates + QStringLiteral("/lien.sxw"),
         QStringLiteral("mimetype"), QStringLiteral("content.xml")});
  DocumentGenerator linked = generator(templates + QStringLiteral("/lien.sxw"), QString());
  EXPECT_FALSE(linked.generate(MergeMode::Client, lefevre, &error));
  EXPECT_TRUE(
      error.contains(QStringLiteral("« content.xml », qui n'est ni un fichier ni un dossier ordinaire")))
      << error.toStdString();
  // The file behind the link still holds its placeholder, so it was neither filled nor written.
  EXPECT_EQ(readAll(root.path() + QStringLiteral("/precieux.txt")), "%NOM%");

  // From here every archiver call reports a timeout; the error names the program and the time
  // limit, and no document is left behind.
  runner.hang = true;
  buildPackage(templates + QStringLiteral("/lettre.sxw"), "%NOM%\r\n");
  DocumentGenerator hung = generator(QString(), templates + QStringLiteral("/lettre.sxw"));
  EXPECT_FALSE(hung.generate(MergeMode::Client, lefevre, &error));
  EXPECT_EQ(error, QStringLiteral(
                       "Le programme « unzip » ne s'est pas terminé après 60 secondes : il a été arrêté."));
  EXPECT_FALSE(QFileInfo::exists(output + QStringLiteral("/lettre_Lefèvre.sxw")));
}

TEST_F(DocumentGeneratorTest, RefusesAPackageHoldingALinkAndTouchesNothingItPointsTo) {
  const QString precious = root.path() + QStringLiteral("/precieux.txt");
  const QString outside = root.path() + QStringLiteral("/dehors");
  // Each case puts a link at a name the generator uses while filling; the last one is a folder
  // link leading out of the package.
  const struct {
    const char* entry;  // the link the package holds beside a plain content.xml
    QString target;     // where it points
  } cases[] = {
      {"tmp.xml", precious},        // where the filled body is written
      {"content.xml", precious},    // the body itself
      {"etiquette.sxw", precious},  // the package's own name, where it is packed again
      {"META-INF/dossier", outside},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    writeFile(precious, "garder %NOM%");
    writeFile(outside + QStringLiteral("/manifest.xml"), "garder");
    const QString parts = root.path() + QStringLiteral("/parts");
    // Cleared for each case so a link from an earlier case cannot remain in the next package.
    QDir(parts).removeRecursively();
    writeFile(parts + QStringLiteral("/mimetype"), "application/vnd.sun.xml.writer");
    // When content.xml is itself the link, no plain body is written beside it.
    if (QLatin1String(c.entry) != QLatin1String("content.xml"))
      writeFile(parts + QStringLiteral("/content.xml"), "<p>%NOM%</p>\r\n");
    QDir().mkpath(parts + QStringLiteral("/META-INF"));
    ASSERT_TRUE(QFile::link(c.target, parts + u'/' + QLatin1String(c.entry)));
    const QString package = templates + QStringLiteral("/etiquette.sxw");
    QFile::remove(package);
    QDir().mkpath(templates);
    // --symlinks stores links as links, and -r with "." packs the whole parts folder.
    runIn(parts, QStringLiteral("zip"),
          {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("--symlinks"), package,
           QStringLiteral(".")});

    DocumentGenerator g = generator(package, QString());
    QString error;
    EXPECT_FALSE(g.generate(MergeMode::Client, lefevre, &error));
    EXPECT_EQ(error, QStringLiteral("Le modèle « %1 » contient « %2 », qui n'est ni un fichier ni un dossier "
                                    "ordinaire : il n'est pas utilisé.")
                         .arg(package, QLatin1String(c.entry)));
    EXPECT_EQ(readAll(precious), "garder %NOM%");
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("manifest.xml")});
    EXPECT_EQ(readAll(outside + QStringLiteral("/manifest.xml")), "garder");
    EXPECT_TRUE(g.written().isEmpty());
    // The output folder must either not exist or be empty, since the refusal comes before any
    // document is written.
    EXPECT_FALSE(QDir(output).exists() && !QDir(output).isEmpty());
  }
}

TEST_F(DocumentGeneratorTest, AWorkingFileThatIsALinkIsNeitherReadNorWritten) {
  QDir().mkpath(MergeFiles::workingFolder(program));
  writeFile(root.path() + QStringLiteral("/precieux.txt"), "garder");
  const QString link = MergeFiles::workingFolder(program) + QStringLiteral("/tmp.xml");
  ASSERT_TRUE(QFile::link(root.path() + QStringLiteral("/precieux.txt"), link));
  QFile file;
  QString reason;
  // The link is refused for writing and for reading alike, with the same reason, and the file is
  // not left open.
  EXPECT_FALSE(MergeFiles::openWorkingFile(file, link, QIODevice::WriteOnly, &reason));
  EXPECT_EQ(reason, QStringLiteral("un lien symbolique se trouve à sa place."));
  EXPECT_FALSE(MergeFiles::openWorkingFile(file, link, QIODevice::ReadOnly, &reason));
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(readAll(root.path() + QStringLiteral("/precieux.txt")), "garder");

  // A plain file in the same folder opens normally and round-trips its bytes.
  const QString plain = MergeFiles::workingFolder(program) + QStringLiteral("/content.xml");
  ASSERT_TRUE(MergeFiles::openWorkingFile(file, plain, QIODevice::WriteOnly, &reason))
      << reason.toStdString();
  file.write("écrit");
  file.close();
  ASSERT_TRUE(MergeFiles::openWorkingFile(file, plain, QIODevice::ReadOnly, &reason));
  EXPECT_EQ(file.readAll(), QByteArray("écrit"));
}

// Within one run, a name already written gets _2, _3, … appended, so the label and letter of one
// name, and a second client of the same name, all stay.
TEST_F(DocumentGeneratorTest, TwoDocumentsOfOneNameInARunAreBothKept) {
  // A label and a letter template of one name, from two folders; then a second client of the
  // same name.
  writeFile(templates + QStringLiteral("/a/lettre.xml"), "<p>etiquette %PRENOM%</p>\r\n");
  writeFile(templates + QStringLiteral("/b/lettre.xml"), "<p>lettre %PRENOM%</p>\r\n");
  const int other = addClient(*db, {.nom = QStringLiteral("Lefèvre"), .prenom = QStringLiteral("Paul")});
  DocumentGenerator g =
      generator(templates + QStringLiteral("/a/lettre.xml"), templates + QStringLiteral("/b/lettre.xml"));
  generate(g, MergeMode::Client, lefevre);
  generate(g, MergeMode::Client, other);

  const QStringList names{QStringLiteral("lettre_Lefèvre.xml"), QStringLiteral("lettre_Lefèvre_2.xml"),
                          QStringLiteral("lettre_Lefèvre_3.xml"), QStringLiteral("lettre_Lefèvre_4.xml")};
  QStringList expected;
  for (const QString& name : names) expected << output + u'/' + name;
  // The order is the label then the letter for each client, in the order generate was called.
  EXPECT_EQ(g.written(), expected);
  EXPECT_EQ(readAll(expected[0]), QByteArray("<p>etiquette H\xc3\xa9l\xc3\xa8ne</p>\r\n"));
  EXPECT_EQ(readAll(expected[1]), QByteArray("<p>lettre H\xc3\xa9l\xc3\xa8ne</p>\r\n"));
  EXPECT_EQ(readAll(expected[2]), QByteArray("<p>etiquette Paul</p>\r\n"));
  EXPECT_EQ(readAll(expected[3]), QByteArray("<p>lettre Paul</p>\r\n"));

  // A new run replaces the documents of the one before.
  DocumentGenerator again = generator(QString(), templates + QStringLiteral("/b/lettre.xml"));
  generate(again, MergeMode::Client, other);
  EXPECT_EQ(again.written(), QStringList{expected[0]});
  EXPECT_EQ(readAll(expected[0]), QByteArray("<p>lettre Paul</p>\r\n"));
}

// In Qt, names starting with ':' denote resource paths; here such names must be read and written
// as ordinary files relative to the current folder.
TEST_F(DocumentGeneratorTest, NamesStartingWithAColonAreFilePaths) {
  writeFile(templates + QStringLiteral("/:modele.xml"), "<p>%NOM%</p>\r\n");
  buildPackage(templates + QStringLiteral("/:etiquette.sxw"), "<p>%PRENOM%</p>\r\n");
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(templates));
  // One template by its full path, the other and the folder by names relative to the current folder.
  DocumentGenerator g(Database::shared(),
                      {program, QStringLiteral(":etiquette.sxw"), templates + QStringLiteral("/:modele.xml"),
                       QStringLiteral(":sortie"), QStringLiteral("EUR")});
  QString error;
  const bool done = g.generate(MergeMode::Client, lefevre, &error);
  // Restored before the ASSERT, which would return early and leave the process in the temporary
  // folder.
  QDir::setCurrent(before);
  ASSERT_TRUE(done) << error.toStdString();

  const QString folder = templates + QStringLiteral("/:sortie");
  // The relative label and output names were resolved against the current folder at generation
  // time, so the files land under the templates folder.
  EXPECT_EQ(g.written(), (QStringList{folder + QStringLiteral("/:etiquette_Lefèvre.sxw"),
                                      folder + QStringLiteral("/:modele_Lefèvre.xml")}));
  EXPECT_EQ(readAll(folder + QStringLiteral("/:modele_Lefèvre.xml")),
            QByteArray("<p>Lef\xc3\xa8vre</p>\r\n"));
  EXPECT_EQ(runIn(folder, QStringLiteral("unzip"),
                  {QStringLiteral("-p"), folder + QStringLiteral("/:etiquette_Lefèvre.sxw"),
                   QStringLiteral("content.xml")}),
            QByteArray("<p>H\xc3\xa9l\xc3\xa8ne</p>\r\n"));
}
