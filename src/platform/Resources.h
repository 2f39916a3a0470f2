#pragma once

// Registers the pictures built into the program and installs Qt's French translations, once the
// application exists.
void loadResources();
