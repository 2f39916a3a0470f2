#pragma once

// Registers the pictures built into the program (the library is static, so this is explicit).
void loadResources();
