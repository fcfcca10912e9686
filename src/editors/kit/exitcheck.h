#pragma once
// A box's check runs when the user leaves the box or presses Return in it, also when its text did
// not change (editingFinished would skip that, and validators would hide from the check the very
// texts it must see to put the stored value back).
#include <functional>

class QWidget;

// Runs onExit when box loses the focus to another control of its window, or on Return/Enter in
// it. Focus lost because another window (a question, a menu) became active is no exit: the user
// has not left the box. While *filling is true (the window is setting its boxes from code, and
// disabling a focused box moves the focus) the check is skipped. The watch lives as long as box.
void WatchExit(QWidget* box, std::function<void()> onExit, const bool* filling = nullptr);
