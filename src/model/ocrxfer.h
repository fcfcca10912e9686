#pragma once
// Copies between profile trees and lookups of values and locations by name.
//
// The copy routines take the source first, then the destination, then
// CHILDREN. They copy contents into the destination's own records (never
// sharing the source's), and copy the count of the children whether or not
// CHILDREN is set. A source whose location or value count passes its bound is
// refused (BoundError) before anything in the destination changes.
#include "model/zqodata.h"

#include <string>
#include <vector>

// The root's settings and LocationsCnt; not NullObservation (with its comment),
// DiffCnt, XO or YO. With CHILDREN, locations 1..LocationsCnt as XferOSMLoc with
// children; later slots are left as they are.
void XferOSM(const OSMRootType& SrcOSM, OSMRootType& DestOSM, bool CHILDREN);

// The location's texts, ValuesCnt, ShowEC and always its whole history buffer;
// not ErrorCorrection. With CHILDREN, values 1..ValuesCnt whole, run-time state
// included.
void XferOSMLoc(const OSMLocationType& SOSM, OSMLocationType& DOSM, bool CHILDREN);

// Every field of the value with CharsCnt and the latest reading; not PersistCnt
// or IValue. With CHILDREN (and at least one character) all 10 character slots
// whole.
void XferOSMVal(const OSMValueType& SOSM, OSMValueType& DOSM, bool CHILDREN);

// Every field of the character with its control area; the 100 valid-map
// entries only when the source has at least one; with CHILDREN (and at least
// one segment) all 16 segment slots.
void XferOSMChar(const OSMCharacterType& SOSM, OSMCharacterType& DOSM, bool CHILDREN);

// Index 1..4 of the first location in use in OSMRoot whose name begins with C;
// 0 when none.
int FindOSMLocationByInitial(char C);

// Where a reference to ElName finds its value in R: the location (1..4) and the value (1..16)
// of the first value named exactly ElName (case-sensitive) in the location whose initial is
// ElName's last character. When no location has that initial, the value of that name in
// whichever location holds it, provided it is the only value of R so named; a name that two
// values hold matches neither. {0, 0} when it finds none.
struct ValuePlace {
    int Location = 0;
    int Value = 0;
    explicit operator bool() const { return Location != 0; }
};
ValuePlace FindValuePlace(const OSMRootType& R, const std::string& ElName);

// The locations of R that hold a value named ElName (each once, in order) when ElName's initial
// begins no location's name and more than one value holds it, so that it matches none of them;
// empty otherwise.
std::vector<int> LocationsSharingName(const OSMRootType& R, const std::string& ElName);

// The value of OSMRoot that FindValuePlace finds for ElName. When there is none, a
// record with empty texts, zero numbers and no characters in use. The record is
// the tree's own (a copy is taken by assigning it): it stays valid until the
// tree's values are released or renewed. The output lines and the readings
// display look values up many times per picture, and a value record with its
// characters is large.
const OSMValueType& FindOSMValueByFullName(const std::string& ElName);

// The first value of location L (1..4) named ElName + "-" + the location's
// initial; the empty record when none, or when the location has no name to take
// an initial from. Valid as long as FindOSMValueByFullName's.
const OSMValueType& FindOSMValueByName(int L, const std::string& ElName);
