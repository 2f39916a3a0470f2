// The direction in which the windows' areas include one another, read from their sources: an
// area includes only the areas after it in shell, documents, clients, catalogue, payments,
// settings, and no area includes the shell; a window that calls back into an area before it
// finds that window through the window registry instead.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

const QString kWindows = QStringLiteral(BREVIX_WINDOWS_SOURCE);
const QStringList kOrder{QStringLiteral("shell"),    QStringLiteral("documents"),
                         QStringLiteral("clients"),  QStringLiteral("catalogue"),
                         QStringLiteral("payments"), QStringLiteral("settings")};

// A file of one area that includes a window of another.
struct CrossInclude {
  QString file;      // from src/windows
  QString area;      // the file's area
  QString included;  // the included window's area
  QString line;
};

std::vector<CrossInclude> crossIncludes() {
  static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"windows/(\w+)/)"));
  std::vector<CrossInclude> found;
  QDirIterator files(kWindows, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                     QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    const QString file = path.mid(kWindows.size() + 1);
    // The files beside the areas tell the registry where each role lives: they belong to none.
    if (!file.contains(u'/')) continue;
    const QString area = file.section(u'/', 0, 0);
    QFile source(path);
    EXPECT_TRUE(source.open(QIODevice::ReadOnly)) << path.toStdString();
    for (const QString& line : QString::fromUtf8(source.readAll()).split(u'\n')) {
      const QRegularExpressionMatch m = include.match(line);
      if (m.hasMatch() && m.captured(1) != area) found.push_back({file, area, m.captured(1), line.trimmed()});
    }
  }
  return found;
}

std::string listed(const std::vector<CrossInclude>& includes) {
  std::string text;
  for (const CrossInclude& i : includes) {
    text += (i.file + QStringLiteral(": ") + i.line + u'\n').toStdString();
  }
  return text;
}

}  // namespace

TEST(AreaIncludes, ReadsTheAreasSources) {
  for (const QString& area : kOrder) EXPECT_TRUE(QDir(kWindows + u'/' + area).exists()) << area.toStdString();
  EXPECT_FALSE(crossIncludes().empty());
}

TEST(AreaIncludes, NoAreaIncludesTheShell) {
  std::vector<CrossInclude> wrong;
  for (const CrossInclude& i : crossIncludes()) {
    if (i.included == QStringLiteral("shell")) wrong.push_back(i);
  }
  EXPECT_TRUE(wrong.empty()) << listed(wrong);
}

TEST(AreaIncludes, AnAreaIncludesOnlyTheAreasAfterIt) {
  std::vector<CrossInclude> wrong;
  for (const CrossInclude& i : crossIncludes()) {
    const qsizetype from = kOrder.indexOf(i.area);
    const qsizetype to = kOrder.indexOf(i.included);
    if (from >= 0 && to >= 0 && to < from) wrong.push_back(i);
  }
  EXPECT_TRUE(wrong.empty()) << listed(wrong);
}
