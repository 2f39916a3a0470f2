#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "core/DocumentText.h"
#include "core/printing/PrintOperations.h"

// The settings a printout shows, as the configuration cache holds them.
struct PrintSettings {
  QString logo;                        // the logo picture's file path
  std::array<QString, 5> ligneEntete;  // ligne1_entete to ligne5_entete
  QString libelle_client;
  QString encart_devis;
  QString encart_bdc;
  QString encart_facture;
  QString encart_avoir;
  QString devise;
  QString devise_details;
  QString autre_devise;
  double taux_conversion = 0;
  QString texte_baspage;
  QString politesse;
  QString libelle_port;
};

// What the print run reads of a stored document, as it prints it.
struct PrintedDocument {
  QString kind;  // type_facture
  QString numeroAffiche;
  QString date;  // DD/MM/YYYY
  QString clientName;
  QString address;
  QString postcode;
  QString town;
  QString contenu;
  QString port;      // as stored
  QString acompte;   // as stored
  QString comments;  // every stored line break shown as " - "
  QString rcs;
  QString tva;
  double payments = 0;  // the invoice's payments; 0 for the other kinds
};

// The pages of a printed document, drawn as operations: on each page the header with the client
// box and the frame of the line table, the rows of at most 20 lines with the overflow notice at
// each break, and on the last page the totals, deposit and balance, then the footer.
class PrintLayout {
 public:
  // Where a document line stands: the page and top of its row, and each line of its wrapped
  // designation with its own page and position (a designation longer than a whole table goes on
  // at the top of the next page's table).
  struct DesignationLine {
    QString text;
    int page = 1;
    int y = 0;
  };
  struct Row {
    int page = 1;
    int top = 0;
    std::vector<DesignationLine> designation;
  };

  // Every operation of the document, from BeginDocument to EndDocument.
  static std::vector<PrintOperation> operations(const PrintedDocument& document,
                                                const PrintSettings& settings);

  // The rows of the lines, page by page. A page takes at most 20 lines, and a line whose wrapped
  // designation would run past the bottom of the table starts the next page; only a designation
  // longer than a whole table is carried over to the next page.
  static std::vector<Row> rows(const std::vector<DocumentText::Line>& lines);
  // The page count of these rows: the page of the last designation line, 1 when there are none.
  static int pageCount(const std::vector<Row>& rows);

  // The lines of a text broken at blanks: a line breaks before the word that takes its letters
  // (blanks not counted) past `threshold`; the word opening a further line is not counted in it.
  // The first line starts with a blank; a first word longer than the threshold leaves it empty.
  static QStringList wrapWords(const QString& text, int threshold);
  // Half a text's length in characters, a half going to the even neighbour (3 give 2, 5 give 2).
  static int halfLength(const QString& text);

 private:
  PrintLayout(const PrintedDocument& document, const PrintSettings& settings);

  void imprimer_entete(int page, int pages);
  void imprimer_suite(const QString& kind);
  void imprimer_baspage();
  // Draws a row; a designation carried over ends its page and opens the next one (`page` follows).
  void drawRow(const DocumentText::Line& line, const Row& row, int& page, int pages);
  void nextPage(int& page, int pages);
  void lastPageBlock(const std::vector<DocumentText::Line>& lines);

  void text(const QString& text, int x, int y, int size, int colour = PrintColour::kBlack, bool bold = false);
  void line(int x1, int y1, int x2, int y2);
  // A closed frame: its four sides, in the order top, left, bottom, right.
  void frame(int left, int top, int right, int bottom);
  // An amount formatted "###0.00", centred on x at 50 twips a character.
  void amount(double value, int centre, int y, int colour = PrintColour::kBlack, bool bold = false);

  const PrintedDocument& document_;
  const PrintSettings& settings_;
  PrintRecorder out_;
};
