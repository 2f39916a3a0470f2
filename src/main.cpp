#include <QApplication>
#include <QIcon>

#include "platform/Forms.h"
#include "platform/Resources.h"
#include "windows/settings/FormConnexion.h"
#include "windows/shell/Form1.h"
#include "windows/Windows.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Brevix"));
  QIcon::setThemeName(QStringLiteral("Tango"));
  loadResources();
  provideWindows();

  Form1& main = form<Form1>();
  // After a failed connection the main window stays hidden behind the connection settings.
  const bool repairing = Forms::isLoaded<FormConnexion>() && form<FormConnexion>().isVisible();
  if (!repairing) main.showOnScreen();
  return QApplication::exec();
}
