#pragma once
// A memo whose Return key adds no line: a comment's lines come from the stored text, and an
// output definition is one profile line.
class QWidget;

void IgnoreReturn(QWidget* memo);
