// The user manual that the Help menu's "Documentation" opens: the built PDF read back with
// poppler's tools, as a reader (and a search in a PDF viewer) sees it.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

const QString kPdf = QStringLiteral(BREVIX_MANUAL_PDF);

// Runs a poppler tool; fails the test when it cannot run or reports an error.
QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  const bool done = process.waitForFinished(60000);
  EXPECT_TRUE(done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
      << program.toStdString() << ": " << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of each page, every run of blanks and line breaks made one blank.
QStringList pages() {
  QString all = run(QStringLiteral("pdftotext"),
                    {QStringLiteral("-enc"), QStringLiteral("UTF-8"), kPdf, QStringLiteral("-")});
  all.replace(QChar(0x00A0), u' ');
  QStringList result;
  for (const QString& page : all.split(u'\f')) result << page.simplified();
  if (!result.isEmpty() && result.last().isEmpty()) result.removeLast();  // after the last page's form feed
  return result;
}

// A caption is found when its letters stand in the text in order, whatever the line breaks
// (a line may break after the "/" of "Factures/Devis").
bool reads(const QString& text, const QString& caption) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  return QString(text).remove(blanks).contains(QString(caption).remove(blanks));
}

int pageCount() {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
          .match(run(QStringLiteral("pdfinfo"), {kPdf}));
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The chapter titles of the manual's source, in order: its level-1 headings.
QStringList chapterTitles() {
  QFile source(QStringLiteral(BREVIX_MANUAL_SOURCE));
  EXPECT_TRUE(source.open(QIODevice::ReadOnly));
  QStringList titles;
  bool inCode = false;
  for (const QString& line : QString::fromUtf8(source.readAll()).split(u'\n')) {
    if (line.startsWith(QStringLiteral("```"))) inCode = !inCode;
    if (!inCode && line.startsWith(QStringLiteral("# "))) titles << line.mid(2).trimmed();
  }
  return titles;
}

}  // namespace

TEST(Manual, IsAnA4PdfInLiberationSans) {
  ASSERT_TRUE(QFile::exists(kPdf)) << kPdf.toStdString();
  const QString info = run(QStringLiteral("pdfinfo"), {kPdf});
  EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
  EXPECT_GE(pageCount(), 30);
  const QString fonts = run(QStringLiteral("pdffonts"), {kPdf});
  EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans "))) << fonts.toStdString();
  EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans-Bold"))) << fonts.toStdString();
}

TEST(Manual, OpensOnItsTitlePage) {
  const QString first = pages().value(0);
  EXPECT_TRUE(first.startsWith(QStringLiteral("Brevix Manuel d'utilisation"))) << first.toStdString();
}

// After the title page, each page opens with the running head alone: no line of the page
// before hides under it.
TEST(Manual, EveryPageCarriesItsNumberAndTheRunningHead) {
  const QStringList text = pages();
  ASSERT_EQ(text.size(), pageCount());
  for (int p = 1; p <= text.size(); ++p) {
    EXPECT_TRUE(text[p - 1].contains(QStringLiteral("Page %1 sur %2").arg(p).arg(text.size())))
        << "page " << p;
    if (p > 1) {
      EXPECT_TRUE(text[p - 1].startsWith(QStringLiteral("Brevix — Manuel d'utilisation ")))
          << "page " << p << ": " << text[p - 1].left(80).toStdString();
    }
  }
}

// Each chapter is listed, numbered in order, with the page on which it opens.
TEST(Manual, TableOfContentsGivesEveryChapterWithItsPage) {
  const QStringList chapters = chapterTitles();
  ASSERT_GE(chapters.size(), 15);
  const QStringList text = pages();
  QStringList args{
      QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-layout"), QStringLiteral("-f"),
      QStringLiteral("2"),    QStringLiteral("-l"),    QStringLiteral("4"),       kPdf,
      QStringLiteral("-")};
  const QString contents = run(QStringLiteral("pdftotext"), args).replace(QChar(0x00A0), u' ');
  int previousPage = 0;
  for (int i = 0; i < chapters.size(); ++i) {
    const QString& title = chapters[i];
    const QRegularExpression entry(
        QStringLiteral("^\\s*%1\\.\\s+%2\\s+(\\d+)\\s*$").arg(i + 1).arg(QRegularExpression::escape(title)),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = entry.match(contents);
    ASSERT_TRUE(m.hasMatch()) << "no entry for chapter " << i + 1 << " " << title.toStdString();
    const int page = m.captured(1).toInt();
    EXPECT_GT(page, previousPage) << title.toStdString();
    ASSERT_LE(page, text.size()) << title.toStdString();
    // A chapter opens its page: its title comes first under the running head.
    EXPECT_TRUE(text[page - 1].startsWith(QStringLiteral("Brevix — Manuel d'utilisation ") + title))
        << title.toStdString() << " is not at the top of page " << page;
    previousPage = page;
  }
}

// A reader finds every window of the program by the captions it shows.
TEST(Manual, DescribesEveryWindowWithItsCaptions) {
  const QString manual = pages().join(u' ');
  struct Window {
    const char* title;
    const char* caption;
  } windows[] = {
      {"Brevix - Votre Gestion de devis, bons de commande et factures",
       "Limiter automatiquement le nombre de pièces affichées à"},
      {"Paramètres de connexion à la base", "Tester les paramètres de connexion"},
      {"Mes clients (Ajouter/Modifier/Supprimer)", "Ajouter Client(e)"},
      {"Sélectionneur de client", "Rechercher un client commençant par:"},
      {"Mes références", "Appliquer une variation de prix sur tous les produits de la rubrique sélectionnée"},
      {"Séléction des références", "Ouvrir la fenêtre d'administration des références"},
      {"Nouveau devis", "Créer un bon de commande à partir de ce devis"},
      {"Nouveau Bon de commande", "Catégorie du bon de commande"},
      {"Gestion des acomptes", "Montant TTC de l'acompte:"},
      {"Gestion des versements", "Montant TTC du versement:"},
      {"Nouvelle Facture", "Voulez-vous vraiment enregistrer la facture ?"},
      {"Nouvel avoir", "Cet avoir est lié à la facture ci-dessous"},
      {"Sélectionnez le contenu à insérer dans l'avoir", "Insérer les lignes sélectionnées >>"},
      {"Imprimer la ligne séléctionnée", "Aucune piéce commerciale à imprimer !"},
      {"Rechercher une piéce commerciale", "Lancer la recherche"},
      {"Statistiques", "Enregistrer le graphique dans un fichier"},
      {"Gestion des sorties d'espèces", "Modifier la sortie sélectionnée"},
      {"Configurer le solde de départ de votre caisse", "Appliquer la configuration"},
      {"Extraction des versements", "Lancer l'extraction dans le fichier sélectionné"},
      {"Publipostage", "Fichier modèle pour le contenu de la lettre à générer"},
      {"Sauvegarde de la base", "Restauration de la base"},
      {"Configuration en-tête et bas de page",
       "Texte à afficher en bas de page (vue impression uniquement) :"},
      {"Configuration des libellés", "Valeur actuelle:"},
      {"Configuration des devises et taux de conversion", "Taux de conversion :"},
      {"Configuration des taux de TVA", "Taux de TVA n°1 :"},
      {"Configuration des modes de paiement", "Vos modes de paiement actuels:"},
      {"Configuration des catégories des Factures/Devis", "Supprimer la catégorie sélectionnée"},
      {"Ma Formule de politesse", "Sauvegarder les modifications"},
      {"Configuration de la calculatrice", "Chemin d'accès à la calculatrice"},
      {"Version du logiciel installé", "04/07/2005 - Version 1.0"},
  };
  for (const Window& w : windows) {
    EXPECT_TRUE(reads(manual, QString::fromUtf8(w.title))) << w.title;
    EXPECT_TRUE(reads(manual, QString::fromUtf8(w.caption))) << w.title << ": " << w.caption;
  }
}

// The manual speaks of windows and buttons by what they show, never by the program's inner names.
TEST(Manual, NamesNoInnerPartOfTheProgram) {
  const QString manual = pages().join(u' ');
  const QRegularExpression inner(
      QStringLiteral("\\b(Form[A-Z]\\w*|(btn|txt|lbl|chk|cb|menu)_\\w+|[a-z]+_[a-z_]+\\(\\))"));
  const QRegularExpressionMatch m = inner.match(manual);
  EXPECT_FALSE(m.hasMatch()) << m.captured(0).toStdString();
}
