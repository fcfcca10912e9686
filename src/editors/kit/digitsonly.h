#pragma once
// A box that takes only digits from the keyboard, as the number boxes of the settings windows
// do. Not a validator: a text set from code, or pasted, still reaches the box's exit check,
// which puts the stored number back when the text is no number the box accepts.
class QLineEdit;

// With signs, "+" and "-" are taken too (the boxes of offsets).
void SetDigitsOnly(QLineEdit* box, bool signs = false);
