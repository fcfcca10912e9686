#pragma once
// What the three position adjusters do to the tree, without a window: one arrow step of a
// pending offset inside the picture, the automatic box's width and height, the offset applied
// to the coordinates on Save, and the boxes each adjuster draws.
#include "editors/boundingbox.h"
#include "editors/overlay.h"
#include "model/zqodata.h"

#include <cstdint>

constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;

// A box that nothing widened keeps its start values (minimum above maximum): it holds nothing
// to move.
bool BoxEmpty(const BoundingBox& box);

enum class Arrow { Up, Down, Left, Right };
struct StepKeys {
    bool Ctrl = false;
    bool Shift = false;
};

// One click on an arrow: moves the offset (XO, YO) by the largest step the keys allow (Ctrl 50,
// Shift 10, else 1; a step that does not fit falls back to the next smaller one) such that the
// box, shifted by the offset, stays inside the picture. ctrlRightNeedsShiftForTen: the character
// adjuster's Right with Ctrl falls back from 50 straight to 1 unless Shift is held too. Nothing
// moves while the box is empty. Returns the step taken, 0 when none.
int MoveOffset(Arrow arrow, StepKeys keys, const BoundingBox& box, int16_t& XO, int16_t& YO,
               bool ctrlRightNeedsShiftForTen = false);

// Adds (a, b) to the used segments, an absolute control area and, when laid out automatically,
// the automatic box of C. A coordinate that would leave the 16-bit range is refused (BoundError)
// before anything changes.
void ApplyOffset(OSMCharacterType& C, int a, int b);

// The global adjuster's Save: the offset of `adjusted` (its root XO, YO) applied to every
// character of every measured value of every location of `target`, then set back to 0 in
// `adjusted`. A target without locations is left as it is (the offset stays pending).
// Returns whether the target was changed.
bool SaveGlobalOffset(OSMRootType& adjusted, OSMRootType& target);
// The value adjuster's Save: V's offset applied to each of its characters, then 0.
void SaveValueOffset(OSMValueType& V);
// The character adjuster's Save: C's offset applied to C, then 0.
void SaveCharOffset(OSMCharacterType& C);

// The character adjuster's W and H: the automatic box becomes `size` pixels wide (or high) from
// its first corner and the segments are laid out again. Refused (false, nothing changed) for a
// character that is not laid out automatically, and for a size that would put the box, shifted
// by the character's pending offset, outside the picture.
bool SetAutoWidth(OSMCharacterType& C, int size);
bool SetAutoHeight(OSMCharacterType& C, int size);

// The character's box (CharacterBoundingBox) widened by its automatic box when it is laid out
// automatically: what the character adjuster keeps inside the picture once W or H changed it.
BoundingBox CharacterExtent(const OSMCharacterType& C);

// What each adjuster draws over the picture, in drawing order.
// Global: every used segment of every character of every measured value, red, shifted by the
// root's offset.
Overlay GlobalOverlay(const OSMRootType& R);
// Value: the value's used segments, red, shifted by its offset; nothing when it is not measured.
Overlay ValueOverlay(const OSMValueType& V);
// Character: every character but decimal points and those without segments (or more than 16);
// character ThisChar blue and shifted by its offset, the others red where they stand.
Overlay CharacterOverlay(const OSMValueType& V, int ThisChar);
