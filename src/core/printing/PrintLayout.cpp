/*
 * Lays out a stored document as a list of print operations. operations() parses the document's
 * contenu into lines and places them all with rows() before drawing anything, so the total page
 * count is known for every "Page n/m" header. It then follows that plan: a header per page, each
 * row in turn, and nextPage() whenever a row or a carried designation line belongs to a later
 * page. Only the last page gets lastPageBlock() with the totals. Earlier pages get their footer
 * through imprimer_suite(), the last one directly. Everything is drawn through the PrintRecorder
 * out_, whose list is returned.
 */
#include "core/printing/PrintLayout.h"

#include <algorithm>

#include "core/DocumentKind.h"
#include "core/DocumentTotals.h"
#include "core/NumberText.h"

namespace {

const QString kFont = QStringLiteral("Arial");

// The line table: its frame, the first row's top, the step between rows and between the lines
// of a wrapped designation, and the most lines a page takes.
constexpr int kTableTop = 3500;
// A designation line stays on its page while its y plus kRowStep is at most this value. A line at
// 10250 fits (10250 + 250 = 10500); one at 10300 does not.
constexpr int kTableBottom = 10500;
constexpr int kFirstRowTop = 4100;
constexpr int kRowStep = 250;
constexpr int kDesignationStep = 200;
constexpr int kLinesPerPage = 20;

struct Column {
  const char* title;
  int titleX;
  int rightEdge;
};
// Each heading is printed at titleX. rightEdge is where a vertical separator runs from the table
// top to its bottom, except 11000, which the table frame already draws.
constexpr Column kColumns[] = {{"REFERENCE", 375, 1675}, {"DESIGNATION", 3120, 5825}, {"Qté", 5900, 6275},
                               {"P.U HT", 6715, 7700},   {"MONTANT H.T", 7815, 9250}, {"R(%)", 9550, 10150},
                               {"TVA(%)", 10250, 11000}};

int length(const QString& text) {
  return static_cast<int>(text.size());
}

}  // namespace

PrintLayout::PrintLayout(const PrintedDocument& document, const PrintSettings& settings)
    : document_(document), settings_(settings) {}

std::vector<PrintOperation> PrintLayout::operations(const PrintedDocument& document,
                                                    const PrintSettings& settings) {
  PrintLayout layout(document, settings);
  const std::vector<DocumentText::Line> lines = DocumentText::readContenu(document.contenu);
  // rows() returns one Row per line, so placed[i] matches lines[i].
  const std::vector<Row> placed = rows(lines);
  const int pages = pageCount(placed);

  layout.out_.BeginDocument();
  int page = 1;
  layout.imprimer_entete(page, pages);
  for (size_t i = 0; i < lines.size(); ++i) {
    while (page < placed[i].page) layout.nextPage(page, pages);
    layout.drawRow(lines[i], placed[i], page, pages);
  }
  layout.lastPageBlock(lines);
  layout.imprimer_baspage();
  layout.out_.EndDocument();
  return layout.out_.take();
}

std::vector<PrintLayout::Row> PrintLayout::rows(const std::vector<DocumentText::Line>& lines) {
  std::vector<Row> placed;
  placed.reserve(lines.size());
  int page = 1;
  int onPage = 0;
  int top = kFirstRowTop;
  for (const DocumentText::Line& l : lines) {
    const QStringList designation = wrapWords(l.designation, 30);
    // Extra height of a wrapped designation below the row's top: 3 lines give 2 × 200 = 400.
    const int depth = kDesignationStep * static_cast<int>(designation.size() - 1);
    ++onPage;
    // The next row starts a row step under the last designation line; a row that would push it
    // past the bottom of the table goes to the next page, unless it is the page's first.
    const bool full = onPage > kLinesPerPage;
    // With top 10000 and depth 400, 10000 + 400 + 250 = 10650 passes 10500, so the row moves to
    // top 4100 on the next page.
    const bool overflows = onPage > 1 && top + depth + kRowStep > kTableBottom;
    if (full || overflows) {
      ++page;
      onPage = 1;
      top = kFirstRowTop;
    }
    Row row;
    row.page = page;
    row.top = top;
    int y = top;
    // Only a row that opens its page can still reach the bottom here, since the overflow test
    // moved any other. A first row at 4100 carries its 32nd designation line, at 10300, because
    // 10300 + 250 > 10500.
    for (int i = 0; i < designation.size(); ++i) {
      if (i > 0) y += kDesignationStep;
      if (y + kRowStep > kTableBottom) {
        ++page;
        onPage = 1;
        y = kFirstRowTop;
      }
      row.designation.push_back({designation[i], page, y});
    }
    placed.push_back(std::move(row));
    // The next row starts one row step under this row's last designation line, on whatever page
    // that line fell.
    top = y + kRowStep;
  }
  return placed;
}

int PrintLayout::pageCount(const std::vector<Row>& rows) {
  // Every row has at least one designation line, because wrapWords always returns a line. Pages
  // only ever increase, so the last row's last line has the highest page.
  return rows.empty() ? 1 : rows.back().designation.back().page;
}

QStringList PrintLayout::wrapWords(const QString& text, int threshold) {
  QStringList lines;
  QString current;
  int letters = 0;
  // Empty pieces are skipped, so a run of blanks counts as one. With threshold 4, "ab cd ef" gives
  // letters 2 then 4, building " ab cd". Then "ef" takes the count to 6, past 4, so " ab cd" is
  // closed and "ef" opens the next line with letters back at 0.
  for (const QStringView word : QStringView(text).split(u' ', Qt::SkipEmptyParts)) {
    letters += static_cast<int>(word.size());
    if (letters > threshold) {
      lines << current;
      current = word.toString();
      letters = 0;
    } else {
      current += u' ' + word.toString();
    }
  }
  // The open line is always added, so an empty text gives one empty line.
  lines << current;
  return lines;
}

// For an even length the half stays as it is, even when odd (6 gives 3). Only an odd length rounds
// its half up to an even number (7 gives 4).
int PrintLayout::halfLength(const QString& text) {
  const int n = length(text);
  const int half = n / 2;
  if (n % 2 == 0) return half;
  return half % 2 == 0 ? half : half + 1;
}

void PrintLayout::text(const QString& text, int x, int y, int size, int colour, bool bold) {
  out_.PrintText(text, x, y, kFont, size, colour, bold);
}

void PrintLayout::line(int x1, int y1, int x2, int y2) {
  out_.DrawLine(x1, y1, x2, y2, PrintColour::kBlack);
}

void PrintLayout::frame(int left, int top, int right, int bottom) {
  line(left, top, right, top);
  line(left, top, left, bottom);
  line(left, bottom, right, bottom);
  line(right, bottom, right, top);
}

void PrintLayout::amount(double value, int centre, int y, int colour, bool bold) {
  // 1234.5 gives "1234.50", 7 characters, so centred on 1087 it starts at 1087 − 350 = 737.
  const QString t = NumberText::fixed(value, 2);
  text(t, centre - 50 * length(t), y, 10, colour, bold);
}

void PrintLayout::imprimer_entete(int page, int pages) {
  const QString& kind = document_.kind;
  using namespace PrintColour;

  const int titleX = kind == DocumentKind::kBonDeCommande ? 7400 : 8500;
  text(kind + QStringLiteral(" n° ") + document_.numeroAffiche + QStringLiteral(" - Page ") +
           QString::number(page) + u'/' + QString::number(pages),
       titleX, 100, 10, kBlue, true);
  line(200, 370, 11250, 370);
  out_.DrawPicture(settings_.logo, 300, 390);

  text(settings_.ligneEntete[0], 300, 1450, 12, kNavy, true);
  // The first header line is 12 points, the four others 10 points, each 250 lower: 1700, 1950,
  // 2200 and 2450.
  for (int i = 1; i < 5; ++i) text(settings_.ligneEntete[i], 300, 1450 + 250 * i, 10, kNavy, true);

  // The client cell grows to make room for the registration and VAT numbers.
  const bool numbers = !document_.rcs.isEmpty() || !document_.tva.isEmpty();
  const int bottom = numbers ? 2700 : 2200;
  // The client box has three parts. The first is a band across 5000–11000 from 900 to 1300. Under
  // it, a date cell spans 5000–6800 from 1300 to 1700. The client cell spans 6800–11000 from 900
  // down to bottom.
  line(5000, 900, 11000, 900);
  line(11000, 900, 11000, bottom);
  line(11000, bottom, 6800, bottom);
  line(6800, bottom, 6800, 900);
  line(5000, 1300, 11000, 1300);
  line(5000, 900, 5000, 1300);
  line(5000, 1300, 5000, 1700);
  line(5000, 1700, 6800, 1700);

  // A text is centred on 8900 at 100 per half-length unit. "ABCDEF" has half-length 3, so it
  // starts at 8900 − 300 = 8600.
  auto centredOn8900 = [this](const QString& t, int y) {
    text(t, 8900 - 100 * halfLength(t), y, 10, kBlack, true);
  };
  text(QStringLiteral("Date, le"), 5550, 1000, 10, kBlack, true);
  centredOn8900(settings_.libelle_client, 1000);
  text(document_.date, 5450, 1400, 10, kBlack, true);
  centredOn8900(document_.clientName, 1400);
  centredOn8900(document_.address, 1650);
  centredOn8900(document_.postcode + u' ' + document_.town, 1900);
  if (!document_.rcs.isEmpty()) centredOn8900(QStringLiteral("RCS: ") + document_.rcs, 2400);
  // The VAT number is printed above the registration number, at 2150 against 2400.
  if (!document_.tva.isEmpty()) centredOn8900(QStringLiteral("TVA Intra: ") + document_.tva, 2150);

  // Any kind other than devis, bon de commande or facture takes the avoir caption.
  const QString& caption = kind == DocumentKind::kDevis           ? settings_.encart_devis
                           : kind == DocumentKind::kBonDeCommande ? settings_.encart_bdc
                           : kind == DocumentKind::kFacture       ? settings_.encart_facture
                                                                  : settings_.encart_avoir;
  // The caption is drawn even when empty. Only the two rules around it depend on it having text.
  text(caption, 5650 - 100 * halfLength(caption), 2850, 10, kBlack, true);
  if (!caption.isEmpty()) {
    line(300, 2800, 11000, 2800);
    line(300, 3150, 11000, 3150);
  }

  frame(300, kTableTop, 11000, kTableBottom);
  line(300, 3900, 11000, 3900);
  for (const Column& c : kColumns) {
    text(QString::fromUtf8(c.title), c.titleX, 3600, 10, kBlack, true);
    if (c.rightEdge != 11000) line(c.rightEdge, kTableTop, c.rightEdge, kTableBottom);
  }

  const QString currency = QStringLiteral("Tous nos tarifs sont en ") + settings_.devise_details;
  // Right-aligned on 11000 at 100 per character, under the table frame.
  text(currency, 11000 - 100 * length(currency), 10600, 10, kBlack, true);
}

// Order matters here. The notice and footer go on the page being left, before NewPage. The header,
// with the page number just raised, goes on the new page.
void PrintLayout::nextPage(int& page, int pages) {
  imprimer_suite(document_.kind);
  out_.NewPage();
  ++page;
  imprimer_entete(page, pages);
}

void PrintLayout::drawRow(const DocumentText::Line& l, const Row& row, int& page, int pages) {
  text(l.reference, 375, row.top, 10);
  // Designation lines on the row's own page are drawn before the other columns. This way
  // everything else of the row lands on its page before a carried line can call nextPage.
  auto first = row.designation.begin();
  for (; first != row.designation.end() && first->page == row.page; ++first)
    text(first->text, 1750, first->y, 9);
  text(l.quantityText, 6050 - 50 * length(l.quantityText), row.top, 10);
  const QString unitPrice = NumberText::fixed(l.unitPrice, 2);
  text(unitPrice, 7625 - 100 * length(unitPrice), row.top, 10);
  // The amount column is quantity times unit price, with no discount taken off. For example, 3 ×
  // 12.5 gives "37.50", starting at 9175 − 500 = 8675.
  const QString lineAmount = NumberText::fixed(l.quantity * l.unitPrice, 2);
  text(lineAmount, 9175 - 100 * length(lineAmount), row.top, 10);
  text(l.discountText, 9800 - 100 * length(l.discountText), row.top, 10);
  text(NumberText::fixed(l.rate, 2), 10375, row.top, 10);
  for (; first != row.designation.end(); ++first) {
    while (page < first->page) nextPage(page, pages);
    text(first->text, 1750, first->y, 9);
  }
}

void PrintLayout::imprimer_suite(const QString& kind) {
  QString notice;
  if (kind == DocumentKind::kDevis) {
    notice = QStringLiteral("LE DEVIS S'ETEND SUR PLUSIEURS PAGES");
  } else if (kind == DocumentKind::kFacture) {
    notice = QStringLiteral("LA FACTURE S'ETEND SUR PLUSIEURS PAGES");
  } else if (kind == DocumentKind::kBonDeCommande) {
    notice = QStringLiteral("LE BON DE COMMANDE S'ETEND SUR PLUSIEURS PAGES");
  } else {
    notice = QStringLiteral("L'AVOIR S'ETEND SUR PLUSIEURS PAGES");
  }
  // Any kind other than devis, facture or bon de commande gets the avoir notice. The notice is
  // centred on 5725 at 75 per character. The footer is drawn here because operations() draws it
  // only on the last page.
  text(notice, 5725 - 75 * length(notice), 12500, 13, PrintColour::kBlack, true);
  text(QStringLiteral("(les totaux sont affichés à la dernière page)"), 3900, 12750, 10);
  imprimer_baspage();
}

void PrintLayout::imprimer_baspage() {
  line(200, 15500, 11250, 15500);
  const QStringList lines = wrapWords(settings_.texte_baspage, 100);
  // At most three footer lines, wrapped at 100 letters, are printed, each centred on 5725 at 85
  // per half-length unit.
  for (int i = 0; i < std::min<int>(3, lines.size()); ++i) {
    text(lines[i], 5725 - 85 * halfLength(lines[i]), 15550 + 250 * i, 8);
  }
}

void PrintLayout::lastPageBlock(const std::vector<DocumentText::Line>& lines) {
  using namespace PrintColour;
  const QString& kind = document_.kind;
  const bool facture = kind == DocumentKind::kFacture;
  const bool avoir = kind == DocumentKind::kAvoir;
  const bool devis = kind == DocumentKind::kDevis;
  // A stored carriage or deposit that is not a number counts as 0.
  const double port = NumberText::valueOr0(document_.port);
  const double deposit = NumberText::valueOr0(document_.acompte);
  const DocumentTotals lineTotals = DocumentTotals::of(lines, 0);

  // Comments.
  text(avoir ? QStringLiteral("Justification(s) de l'avoir")
             : QStringLiteral("Commentaires / Description des prestations"),
       300, 10800, 10, kBlack, true);
  frame(300, 11050, 11000, 12050);
  const QStringList comments = wrapWords(document_.comments, 100);
  // At most four comment lines, 225 apart, are printed in the 11050–12050 frame.
  for (int i = 0; i < std::min<int>(4, comments.size()); ++i) text(comments[i], 375, 11125 + 225 * i, 8);

  // Totals table.
  frame(300, 12500, 8200, 13300);
  line(300, 12900, 8200, 12900);

  const QStringList politeness = wrapWords(settings_.politesse, 50);
  for (int i = 0; i < std::min<int>(3, politeness.size()); ++i) {
    text(politeness[i], 3150 - 45 * length(politeness[i]), 14250 + 250 * i, 9);
  }

  text(QStringLiteral("BASES HT"), 575, 12600, 10, kBlack, true);
  line(1875, 12500, 1875, 13300);
  amount(lineTotals.ht, 1087, 13000);
  text(QStringLiteral("TOTAL REMISE"), 1960, 12600, 10, kBlack, true);
  line(3500, 12500, 3500, 13300);
  amount(lineTotals.remise, 2687, 13000);
  text(QStringLiteral("MONTANT TVA"), 3575, 12600, 10, kBlack, true);
  line(5075, 12500, 5075, 13300);
  amount(lineTotals.tva, 4287, 13000);
  if (!avoir) {
    text(settings_.libelle_port, 5612 - 50 * length(settings_.libelle_port), 12600, 10, kBlack, true);
  }
  line(6350, 12500, 6350, 13300);
  // The carriage amount is printed only when its caption is not empty and the document is not an
  // avoir.
  if (!avoir && !settings_.libelle_port.isEmpty()) amount(port, 5712, 13000);
  // Bases 100, discount 10, VAT 18 and carriage 5 give a total of 113.
  const double total = lineTotals.ht - lineTotals.remise + lineTotals.tva + port;
  text(QStringLiteral("TOTAUX"), 6850, 12600, 10, kBlack, true);
  amount(total, 7250, 13000, facture ? kBlue : kBlack, facture);

  // Deposit.
  if (!devis && !avoir) {
    frame(9100, 12500, 11000, 13300);
    line(9100, 12900, 11000, 12900);
    text(QStringLiteral("ACOMPTE"), 9600, 12600, 10, kBlack, true);
    amount(deposit, 10050, 13000);
  }

  // Balance: what is left to pay, or for an invoice its payments and what remains.
  const int top = facture ? 13900 : 13500;
  frame(6250, top, 11000, top + 800);
  line(6250, top + 400, 11000, top + 400);
  line(9100, top, 9100, top + 800);
  // A total of 113 with a deposit of 20 gives 93 due.
  const double due = total - deposit;
  QString firstCaption = QStringLiteral("TOTAL TTC AVOIR");
  if (facture)
    firstCaption = QStringLiteral("VERSEMENTS RECUS");
  else if (devis)
    firstCaption = QStringLiteral("TOTAL TTC DEVIS");
  else if (kind == DocumentKind::kBonDeCommande)
    firstCaption = QStringLiteral("TOTAL TTC A PAYER");
  text(firstCaption, devis ? 6750 : 6650, top + 100, 10, kBlack, true);
  amount(facture ? document_.payments : due, 10050, top + 100, kBlue, true);
  text(settings_.devise, 11050, top + 100, 10, kBlack, true);
  // Other kinds end with the due amount converted at taux_conversion, in the box's lower half (top
  // 13500, split at 13900).
  if (!facture) {
    text(QStringLiteral("(Pour information)"), 6850, 14000, 10);
    amount(due * settings_.taux_conversion, 10050, 14000);
    text(settings_.autre_devise, 11050, 14000, 10);
    return;
  }
  // A total of 113, a deposit of 20 and payments of 50 leave 43.
  const double remaining = total - deposit - document_.payments;
  text(QStringLiteral("RESTE A PAYER"), 6850, 14400, 10, kBlack, true);
  amount(remaining, 10050, 14400, kBlue, true);
  text(settings_.devise, 11050, 14400, 10, kBlack, true);

  // A cell under the balance box, closed at the top by the box's bottom edge, shows the remainder
  // converted. The remainder is rounded to cents before conversion.
  line(6250, 14700, 6250, 15100);
  line(6250, 15100, 11000, 15100);
  line(11000, 15100, 11000, 14700);
  line(9100, 15100, 9100, 14700);
  text(QStringLiteral("(Pour information)"), 6850, 14800, 10);
  amount(NumberText::rounded(remaining, 2) * settings_.taux_conversion, 10050, 14800);
  text(settings_.autre_devise, 11050, 14800, 10);

  // A cell under the right part of the totals table, from 13300 to 13700, shows the converted
  // total. The currency is written beside the total itself.
  line(3500, 13300, 3500, 13700);
  line(3500, 13700, 8200, 13700);
  line(8200, 13700, 8200, 13300);
  line(6350, 13700, 6350, 13300);
  text(QStringLiteral("(Pour information)"), 4200, 13400, 10);
  amount(total * settings_.taux_conversion, 7250, 13400);
  text(settings_.autre_devise, 8250, 13400, 10);
  text(settings_.devise, 8250, 13000, 10, kBlack, true);
}
