#pragma once
// The reading editor's rules without its window: the eleven fields of one stored reading in
// display form, each entry checked when the user leaves its field, dew point, humidex and wind
// chill recalculated from the corrected sources, and the reading written back in stored form.
// The window shows Text, the error marks and the buttons' states after every call.
#include "model/zqodata.h"

#include <array>
#include <cstdint>
#include <string>

// The fields in the editor's order.
enum HRField { TE, BP, RH, DP, WV, WB, HX, WC, PR, SKY, SUN };
inline constexpr int HRFieldCnt = 11;

struct HRFieldInfo {
    const char* Label;
    const char* Edit; // the edit's control name
    const char* Mark; // its error mark's control name
    std::string OSMHistoryReadingsType::*Field;
    uint8_t OSMHistoryBuffType::*Idx;
};
const std::array<HRFieldInfo, HRFieldCnt>& HRFields();

class ReadingEditState {
public:
    OSMHistoryReadingsType OReading;          // the reading being edited
    std::array<std::string, HRFieldCnt> Text; // what each field shows
    std::array<std::string, HRFieldCnt> L;    // each field's last accepted text
    std::array<bool, HRFieldCnt> Err{};       // the field holds an entry that is no number
    std::array<uint8_t, HRFieldCnt> Idx{};    // the location's value feeding each field
    bool AutoRecalc = true;
    bool GChanges = false;
    bool GErrors = false;

    // Loads OReading (a reading of buffer H) into the fields: every field shows its stored text
    // in display form ("nil" for a field the location has no value for), which is also its last
    // accepted text; no error, no change.
    void EditReading(const OSMHistoryBuffType& H);

    // The user left field F showing T. A text other than the last accepted one is accepted when
    // it is a number (and then recalculates what it feeds while AutoRecalc is set), else marks
    // the field in error; the last accepted text itself, or "nil", clears the mark and records
    // nothing. An emptied temperature becomes "nil"; a temperature's trailing "." is not read.
    void FieldExit(HRField F, const std::string& T);

    // The Recalc buttons: one derived field from its sources as the fields show them; nothing
    // when a source shows "nil" or is in error. No change is recorded.
    void RecalcDP();
    void RecalcHx();
    void RecalcWC();

    bool SaveEnabled() const { return GChanges && !GErrors; }
    bool UndoEnabled() const { return GChanges; }

    // Save's writing: OReading marked Changed and every field in stored form (a field left as
    // opening showed it keeps its stored text exactly); GChanges cleared. False, and nothing
    // done, while Save is not enabled.
    bool Save();

private:
    void UpdateErrors();
    // Reads field F as a number: false when it shows "nil", is in error or is no number.
    bool Source(HRField F, double& X) const;
    // Writes a recalculated R into derived field F, in the form the location stores it with;
    // a field the location has no value for is left alone.
    void PutDerived(HRField F, double R);
    void AfterAccept(HRField F);

    // What EditReading showed, so that Save can tell a field the user left alone.
    std::array<std::string, HRFieldCnt> opened_;
};

// The text of a recalculated value R for a field fed by value Idx: "nil" for no value (INIL),
// one or two decimals for a value multiplied by 10 or 100, else R rounded to a whole number
// (halves to the even neighbour).
std::string RecalculatedText(double R, uint8_t Idx);

// Prev and Next of the editor over the history grid's row (1..Count).
bool PrevEnabled(int Row, int Count);
bool NextEnabled(int Row, int Count);
