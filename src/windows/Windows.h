#pragma once

// Tells the window registry how to reach the windows that other areas find by a role: the main
// window, and each document editor under its stored kind. The program and the window tests call
// it once, before the first window opens.
void provideWindows();
