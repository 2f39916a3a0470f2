#include "platform/Resources.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtGlobal>

void loadResources() {
  Q_INIT_RESOURCE(brevix);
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
