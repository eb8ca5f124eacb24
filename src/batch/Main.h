#pragma once
// Start-up: fixes the settings file and the two batch roots from the
// application folder (platform::appFolder(), set before), puts right what an
// interrupted folder swap left behind, and shows the start window modeless.
// The caller keeps the window until the application ends.
#include <memory>

class frmMain;

std::unique_ptr<frmMain> Main();
