#pragma once
// Number boxes of the settings windows: right-aligned, a few characters, and only digits from
// the keyboard (with "+" and "-" where a box holds offsets). No validator: the box's exit check
// must see whatever the box holds to put the stored value back.
class QLineEdit;

void MakeNumberBox(QLineEdit* box, int maxChars, bool signs = false);
