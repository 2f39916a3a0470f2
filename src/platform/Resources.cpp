#include "platform/Resources.h"

#include <QtGlobal>

void loadResources() { Q_INIT_RESOURCE(brevix); }
