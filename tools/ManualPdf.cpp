// brevix-manual-pdf SOURCE.md OUTPUT.pdf
// Makes the user manual that the Help menu's "Documentation" opens: an A4 PDF in Liberation
// Sans with a title page, a table of contents with page numbers and a page number on every
// page, from the manual's Markdown source.
//
// The source starts with a title block of lines beginning with "% " (title, subtitle, further
// lines under them); level-1 headings are the chapters, level-2 headings their sections.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

const QString kFont = QStringLiteral("Liberation Sans");
const QString kMonoFont = QStringLiteral("Liberation Mono");
const QColor kInk(0x22, 0x22, 0x22);
const QColor kAccent(0x1f, 0x4e, 0x79);
const QColor kMuted(0x70, 0x70, 0x70);
const QColor kRule(0xb0, 0xb8, 0xc4);
const QColor kNoteBackground(0xee, 0xf3, 0xf8);
const QColor kTableHeader(0xdd, 0xe6, 0xf0);

struct Source {
  QStringList titleBlock;  // title, subtitle, then further lines of the title page
  QString markdown;
};

struct Heading {
  int level = 0;
  QString text;
  int page = 0;  // 0-based page of the body
};

// French typography: the blank inside « » and before : ; ! ? never breaks the line.
QString withFrenchSpacing(QString text) {
  const QChar nbsp(0x00A0);
  text.replace(QStringLiteral("« "), QStringLiteral("«") + nbsp);
  text.replace(QStringLiteral(" »"), nbsp + QStringLiteral("»"));
  for (const char* mark : {" :", " ;", " !", " ?"}) {
    text.replace(QString::fromLatin1(mark), nbsp + QString::fromLatin1(mark + 1));
  }
  return text;
}

Source readSource(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    return {};
  }
  Source source;
  QStringList body;
  bool inTitle = true;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
    if (inTitle && line.startsWith(QStringLiteral("% "))) {
      source.titleBlock << line.mid(2).trimmed();
      continue;
    }
    inTitle = false;
    body << line;
  }
  source.markdown = withFrenchSpacing(body.join(u'\n'));
  if (source.titleBlock.isEmpty())
    *error = QStringLiteral("%1 has no title block (lines starting with \"% \")").arg(path);
  return source;
}

QFont font(qreal points, bool bold = false, const QString& family = kFont) {
  QFont f(family);
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setStyleStrategy(QFont::PreferOutline);
  return f;
}

// Sets the character format of every run of a block, keeping the run's own emphasis. The runs
// are listed first: setting a format may merge a run with its neighbour.
void setRunFormats(QTextDocument& doc, const QTextBlock& block,
                   const std::function<void(QTextCharFormat&)>& change) {
  struct Run {
    int position, length;
    QTextCharFormat format;
  };
  std::vector<Run> runs;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    runs.push_back({it.fragment().position(), it.fragment().length(), it.fragment().charFormat()});
  }
  for (Run& run : runs) {
    change(run.format);
    QTextCursor cursor(&doc);
    cursor.setPosition(run.position);
    cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(run.format);
  }
}

// Qt's Markdown reader gives the structure; the manual's look is set here, block by block.
// Lengths are given in points; text formats count them in pixels of 1/96 inch, which the layout
// scales to the PDF.
void styleDocument(QTextDocument& doc) {
  const qreal pt = 96.0 / 72.0;
  // The reader leaves an empty paragraph at the head of a table that follows a note.
  for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (table == nullptr) continue;
    const QTextTableCell cell = table->cellAt(0, 0);
    QTextCursor head = cell.firstCursorPosition();
    if (head.block().text().isEmpty() && cell.lastPosition() > head.position()) head.deleteChar();
  }
  doc.setDefaultFont(font(10.5));
  doc.setDocumentMargin(0);
  bool first = true;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    QTextCursor cursor(block);
    QTextBlockFormat bf = block.blockFormat();
    const int level = bf.headingLevel();
    const QTextTable* table = cursor.currentTable();
    if (level > 0) {
      static const qreal sizes[] = {0, 20, 14, 12, 11, 11, 11};
      // The reader sizes headings relative to the body; the manual gives them sizes of their own.
      setRunFormats(doc, block, [level](QTextCharFormat& f) {
        f.clearProperty(QTextFormat::FontSizeAdjustment);
        f.setFont(font(sizes[qMin(level, 6)], true), QTextCharFormat::FontPropertiesSpecifiedOnly);
        f.setForeground(level <= 2 ? kAccent : kInk);
      });
      bf.setTopMargin(pt * (level == 1 ? 0 : level == 2 ? 14 : 9));
      bf.setBottomMargin(pt * (level == 1 ? 14 : 5));
      // Every chapter opens a page; the first one already stands at the top of one.
      if (level == 1 && !first) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    } else if (table != nullptr) {
      bf.setTopMargin(0);
      bf.setBottomMargin(0);
      if (table->cellAt(block.position()).row() == 0) {
        setRunFormats(doc, block, [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); });
      }
    } else {
      // A list keeps its items close and stands apart from the paragraph after it.
      const QTextList* list = block.textList();
      const bool lastItem = list != nullptr && list->itemNumber(block) == list->count() - 1;
      bf.setTopMargin(0);
      bf.setBottomMargin(pt * (list != nullptr && !lastItem ? 2.5 : 6));
      bf.setLineHeight(118, QTextBlockFormat::ProportionalHeight);
    }
    if (bf.intProperty(QTextFormat::BlockQuoteLevel) > 0) {
      bf.setLeftMargin(0);
      bf.setBottomMargin(pt * 3);
    }
    cursor.setBlockFormat(bf);
    // Inline code takes the manual's own fixed font.
    setRunFormats(doc, block, [](QTextCharFormat& f) {
      if (!f.fontFixedPitch()) return;
      f.setFontFamilies({kMonoFont});
      f.setFontPointSize(9.5);
      f.setForeground(kAccent);
    });
    if (!block.text().isEmpty() || level > 0) first = false;
  }
  // Notes (quoted paragraphs) stand in a shaded box.
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().intProperty(QTextFormat::BlockQuoteLevel) == 0) continue;
    QTextBlock last = block;
    while (last.next().isValid() && last.next().blockFormat().intProperty(QTextFormat::BlockQuoteLevel) > 0) {
      last = last.next();
    }
    QTextCursor note(block);
    note.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    QTextFrameFormat box;
    box.setBackground(kNoteBackground);
    box.setBorder(pt * 0.8);
    box.setBorderBrush(kRule);
    box.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    box.setPadding(pt * 6);
    box.setTopMargin(pt * 2);
    box.setBottomMargin(pt * 8);
    block = note.insertFrame(box)->lastCursorPosition().block();
  }
  // Tables: thin rules, padded cells, a shaded first row.
  for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (table == nullptr) continue;
    QTextTableFormat tf = table->format();
    tf.setBorder(pt * 0.8);
    tf.setBorderBrush(kRule);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderCollapse(true);
    tf.setCellPadding(pt * 3.5);
    tf.setCellSpacing(0);
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    tf.setTopMargin(pt * 3);
    tf.setBottomMargin(pt * 8);
    tf.setHeaderRowCount(1);  // repeated at the top of each page a table runs onto
    table->setFormat(tf);
    for (int c = 0; c < table->columns(); ++c) {
      QTextTableCell cell = table->cellAt(0, c);
      QTextTableCellFormat f = cell.format().toTableCellFormat();
      f.setBackground(kTableHeader);
      cell.setFormat(f);
    }
  }
}

class Manual {
 public:
  Manual(QPdfWriter& writer, const Source& source) : writer_(writer), source_(source) {
    const QRectF paint = writer_.pageLayout().paintRectPixels(writer_.resolution());
    width_ = paint.width();
    pageHeight_ = paint.height();
    unit_ = writer_.resolution() / 72.0;  // device pixels per point
    headerBand_ = pt(22);
    footerBand_ = pt(26);
    bodyHeight_ = pageHeight_ - headerBand_ - footerBand_;
    // Styled before the PDF becomes the layout's device, so that the document is laid out once.
    doc_.setUndoRedoEnabled(false);
    doc_.setMarkdown(source_.markdown, QTextDocument::MarkdownDialectGitHub);
    styleDocument(doc_);
    doc_.documentLayout()->setPaintDevice(&writer_);
    doc_.setPageSize(QSizeF(width_, bodyHeight_));
    keepTogether();
    collectHeadings();
    tocPages_ = paginateToc();
  }

  int bodyPages() const { return doc_.pageCount(); }
  int totalPages() const { return 1 + tocPages_ + bodyPages(); }
  int firstBodyPage() const { return 2 + tocPages_; }  // 1-based page number of body page 0

  void render() {
    QPainter painter(&writer_);
    painter.setRenderHint(QPainter::Antialiasing);
    int page = 1;
    drawTitlePage(painter);
    drawFooter(painter, page);
    for (int t = 0; t < tocPages_; ++t) {
      writer_.newPage();
      ++page;
      drawHeader(painter);
      drawTocPage(painter, t);
      drawFooter(painter, page);
    }
    for (int b = 0; b < bodyPages(); ++b) {
      writer_.newPage();
      ++page;
      drawHeader(painter);
      drawBodyPage(painter, b);
      drawFooter(painter, page);
    }
  }

 private:
  qreal pt(qreal points) const { return points * unit_; }

  // y of a block's first line in the paginated document.
  qreal blockTop(const QTextBlock& block) const {
    const QRectF rect = doc_.documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    if (layout != nullptr && layout->lineCount() > 0) return rect.top() + layout->lineAt(0).y();
    return rect.top();
  }

  qreal blockBottom(const QTextBlock& block) const {
    return doc_.documentLayout()->blockBoundingRect(block).bottom();
  }

  int pageOf(qreal y) const { return int(std::floor(y / bodyHeight_)); }

  // Pages break between paragraphs, tables and notes, never inside one that fits on a page, and a
  // section heading left alone at the foot of a page moves to the next page with its text. (A
  // paragraph or a table cell split across pages would also leave its last line of the first
  // page hidden in the PDF at the head of the second.)
  void keepTogether() {
    const qreal room = pt(60);
    for (auto it = doc_.rootFrame()->begin(); !it.atEnd(); ++it) {
      if (QTextFrame* frame = it.currentFrame()) {
        QTextFrameFormat ff = frame->frameFormat();
        const QRectF box = doc_.documentLayout()->frameBoundingRect(frame);
        if (ff.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) continue;
        if (pageOf(box.top()) == pageOf(box.bottom() - 1) || box.height() >= bodyHeight_) continue;
        ff.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        frame->setFrameFormat(ff);
        relayoutFrom(frame->firstPosition() - 1);
        continue;
      }
      const QTextBlock block = it.currentBlock();
      QTextBlockFormat bf = block.blockFormat();
      if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) continue;
      const QTextLayout* layout = block.layout();
      const qreal top = blockTop(block);
      bool move = false;
      if (bf.headingLevel() >= 2) {
        move = (pageOf(top) + 1) * bodyHeight_ - blockBottom(block) < room;
      } else if (layout->lineCount() > 1) {
        const qreal lastLine = doc_.documentLayout()->blockBoundingRect(block).top() +
                               layout->lineAt(layout->lineCount() - 1).y();
        move = pageOf(lastLine) != pageOf(top) && lastLine - top < bodyHeight_ / 2;
      }
      if (!move) continue;
      bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      QTextCursor(block).setBlockFormat(bf);
      relayoutFrom(block.position());
    }
  }

  // The layout redoes only part of the document after a change of format: have it redo the rest.
  void relayoutFrom(int position) { doc_.markContentsDirty(position, doc_.characterCount() - position); }

  void collectHeadings() {
    for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
      const int level = block.blockFormat().headingLevel();
      if (level < 1 || level > 2) continue;
      const int page = pageOf(blockTop(block) + 1);
      headings_.push_back({level, block.text().trimmed(), page});
    }
  }

  qreal tocLineHeight(const Heading& h) const { return h.level == 1 ? pt(22) : pt(15); }

  // Splits the table of contents into pages; returns how many it takes.
  int paginateToc() {
    const qreal firstPageTop = pt(60);
    qreal y = firstPageTop;
    int page = 0;
    tocPageOf_.clear();
    for (const Heading& h : headings_) {
      const qreal height = tocLineHeight(h);
      if (y + height > bodyHeight_) {
        ++page;
        y = 0;
      }
      tocPageOf_.push_back(page);
      y += height;
    }
    return page + 1;
  }

  void drawTitlePage(QPainter& p) {
    const QString title = source_.titleBlock.value(0);
    const QString subtitle = source_.titleBlock.value(1);
    p.fillRect(QRectF(0, pt(170), width_, pt(4)), kAccent);
    p.setPen(kAccent);
    p.setFont(font(40, true));
    p.drawText(QRectF(0, pt(190), width_, pt(60)), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setPen(kInk);
    p.setFont(font(20));
    p.drawText(QRectF(0, pt(255), width_, pt(32)), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    p.setFont(font(12));
    p.setPen(kMuted);
    qreal y = pt(300);
    for (int i = 2; i < source_.titleBlock.size(); ++i) {
      p.drawText(QRectF(0, y, width_, pt(18)), Qt::AlignLeft | Qt::AlignVCenter, source_.titleBlock[i]);
      y += pt(18);
    }
    p.fillRect(QRectF(0, y + pt(14), width_, pt(1)), kRule);
  }

  void drawHeader(QPainter& p) {
    p.setFont(font(8.5));
    p.setPen(kMuted);
    const QString text = source_.titleBlock.value(0) + QStringLiteral(" — ") + source_.titleBlock.value(1);
    p.drawText(QRectF(0, 0, width_, pt(12)), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.fillRect(QRectF(0, pt(14), width_, pt(0.6)), kRule);
  }

  void drawFooter(QPainter& p, int page) {
    const qreal top = pageHeight_ - pt(14);
    p.fillRect(QRectF(0, top - pt(4), width_, pt(0.6)), kRule);
    p.setFont(font(9));
    p.setPen(kMuted);
    p.drawText(QRectF(0, top, width_, pt(14)), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Page %1 sur %2").arg(page).arg(totalPages()));
  }

  void drawTocPage(QPainter& p, int tocPage) {
    qreal y = headerBand_;
    if (tocPage == 0) {
      p.setFont(font(20, true));
      p.setPen(kAccent);
      p.drawText(QRectF(0, y, width_, pt(40)), Qt::AlignLeft | Qt::AlignTop,
                 QStringLiteral("Table des matières"));
      y += pt(60);
    }
    int chapter = 0;
    for (size_t i = 0; i < headings_.size(); ++i) {
      const Heading& h = headings_[i];
      if (h.level == 1) ++chapter;
      if (tocPageOf_[i] != tocPage) continue;
      const qreal height = tocLineHeight(h);
      const bool isChapter = h.level == 1;
      const QFont f = isChapter ? font(11.5, true) : font(10);
      const qreal indent = isChapter ? 0 : pt(24);
      const QString number = QString::number(firstBodyPage() + h.page);
      const QString label = isChapter ? QStringLiteral("%1.  %2").arg(chapter).arg(h.text) : h.text;
      p.setFont(f);
      const QFontMetricsF fm(f, &writer_);
      const qreal baseline = y + height - fm.descent() - pt(3);
      const qreal numberWidth = fm.horizontalAdvance(number);
      const qreal labelWidth = fm.horizontalAdvance(label);
      p.setPen(isChapter ? kAccent : kInk);
      p.drawText(QPointF(indent, baseline), label);
      p.setPen(kInk);
      p.drawText(QPointF(width_ - numberWidth, baseline), number);
      // Dotted leader between the title and its page number, its dots on one grid for all lines.
      p.setPen(QPen(kMuted, pt(0.9), Qt::SolidLine, Qt::RoundCap));
      const qreal step = pt(4);
      const qreal from = indent + labelWidth + pt(5);
      for (qreal x = width_ - pt(24); x >= from; x -= step) p.drawPoint(QPointF(x, baseline - pt(1)));
      y += height;
    }
  }

  void drawBodyPage(QPainter& p, int page) {
    p.save();
    p.translate(0, headerBand_ - page * bodyHeight_);
    const QRectF area(0, page * bodyHeight_, width_, bodyHeight_);
    p.setClipRect(area);
    // The layout draws the lines that touch its clip: a clip a hair inside the page keeps out the
    // lines of the pages before and after that merely meet its edges.
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = area.adjusted(0, 0.5, 0, -0.5);
    context.palette.setColor(QPalette::Text, kInk);
    doc_.documentLayout()->draw(&p, context);
    p.restore();
  }

  QPdfWriter& writer_;
  const Source& source_;
  QTextDocument doc_;
  qreal width_ = 0, pageHeight_ = 0, bodyHeight_ = 0, unit_ = 1, headerBand_ = 0, footerBand_ = 0;
  std::vector<Heading> headings_;
  std::vector<int> tocPageOf_;
  int tocPages_ = 1;
};

}  // namespace

int main(int argc, char* argv[]) {
  // A build step: it never needs a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: brevix-manual-pdf SOURCE.md OUTPUT.pdf\n");
    return 2;
  }
  if (!QFontDatabase::families().contains(kFont)) {
    std::fprintf(stderr, "brevix-manual-pdf: the font %s is not installed (package fonts-liberation)\n",
                 qPrintable(kFont));
    return 1;
  }
  QString error;
  const Source source = readSource(args[1], &error);
  if (!error.isEmpty()) {
    std::fprintf(stderr, "brevix-manual-pdf: %s\n", qPrintable(error));
    return 1;
  }
  // Written beside the target and renamed over it, so a failed run leaves no half-made manual.
  const QString partial = args[2] + QStringLiteral(".part");
  {
    QPdfWriter writer(partial);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(22, 16, 22, 14), QPageLayout::Millimeter);
    writer.setTitle(source.titleBlock.value(0) + QStringLiteral(" — ") + source.titleBlock.value(1));
    writer.setCreator(QStringLiteral("Brevix"));
    Manual manual(writer, source);
    manual.render();
  }
  QFile::remove(args[2]);
  if (!QFile::rename(partial, args[2])) {
    std::fprintf(stderr, "brevix-manual-pdf: cannot write %s\n", qPrintable(args[2]));
    return 1;
  }
  return 0;
}
