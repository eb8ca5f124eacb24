#pragma once
// Widget tests meet the window activation the program meets. In the program
// every message box, picker and modal dialog takes the activation from the
// window that was active when it came up, and gives it back when it closes:
// that window gets WindowDeactivate, then WindowActivate, and its focus
// widget the focus again, before the code after the box goes on. A scripted
// box shows no window and the offscreen platform gives no activation back
// when a modal dialog closes, so the widget tests' main installs this: after
// a scripted box or picker has been answered, and when a modal window of the
// test hides, the window that was active is deactivated and activated again.
namespace testenv {

void installBoxActivation();

} // namespace testenv
