#pragma once
// What the first pictures of a run would otherwise pay on top of the later ones, paid while the
// program starts: the memory a picture is decoded into, drawn on and shown from, and the glyphs
// the window's texts are drawn with.
class TMainForm;

void WarmUpForPictures(TMainForm& form);
