#include "platform/Resources.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtGlobal>

void loadResources() {
  Q_INIT_RESOURCE(brevix);
  // The windows are laid out for this font: Arial's metrics, at the size of the system's dialogs.
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSizeF(8.25);
  QApplication::setFont(font);
  // Qt's own dialogs (printing, the print preview's tools, the file chooser) speak French like
  // the rest of the program. Without the translations installed they stay in English.
  static QTranslator* const qtFrench = [] {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      QCoreApplication::installTranslator(translator);
    }
    return translator;
  }();
  Q_UNUSED(qtFrench);
}
