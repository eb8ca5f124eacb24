#pragma once
// The workspace's key map as a table: what a key (a Windows virtual-key code)
// with its shift state does. Tests run in this order: M moves the page; F2,
// F3 and F5 to F8 press a scan button while the scan panel is shown and are
// swallowed otherwise; the tool letters press a button of the single-page
// panel, or with Ctrl alone (shift state 2) its twin over chosen pages; Space
// and H save-and-next and undo with any modifiers. Every other key is passed
// on to the viewer.
namespace ScanKeyMap {

enum class Kind {
    PassOn, // the viewer's key
    Swallow, // handled, nothing runs (a scan key while the scan panel is hidden)
    MovePage, // the workspace's page move
    ScanButton, // the scan button named
    ToolButton, // the tool button named
};

struct Binding {
    Kind kind = Kind::PassOn;
    const char* button = nullptr; // the button's control name
};

Binding lookup(int keyCode, int shift, bool showScanProfile);

} // namespace ScanKeyMap
