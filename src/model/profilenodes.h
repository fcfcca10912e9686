#pragma once
// Node creation for the profile readers. Each adds one node behind the last of its kind in OSMRoot
// and returns its index; a node past its bound (a fifth location, a seventeenth value, an eleventh
// character), or one under a parent that does not exist, is refused: nothing changes and the
// result is 0.
#include <cstdint>
#include <string>

uint8_t NewOSMLocation(const std::string& S);
uint8_t NewOSMValue(uint8_t L, const std::string& S);
uint8_t NewOSMChar(uint8_t L, uint8_t V);

// Refusal of NewOSMSegment (slot 0 is a weighted character's first segment).
constexpr uint8_t NoSegmentSlot = 255;

// Adds a segment numbered by the text S (a byte) with the comment block PC to character C and
// returns the slot that the following corner lines fill. A plain character fills slots 1..15 in
// file order and S is the segment's bit value; a weighted character's S is its slot 0..15 (the
// count grows to cover it). The slot's threshold is the character's. Refused (NoSegmentSlot):
// S over 255, a weighted slot over 15, a sixteenth plain segment, a character that does not
// exist.
uint8_t NewOSMSegment(uint8_t L, uint8_t V, uint8_t C, const std::string& S, const std::string& PC);
