#pragma once

// Registers the pictures built into the program, gives the windows their font and installs Qt's
// French translations, once the application exists.
void loadResources();
