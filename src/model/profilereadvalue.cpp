// The profile reader's lines of a value: the opening line and the value's settings.
#include "model/profilenodes.h"
#include "model/profilenumbers.h"
#include "model/profileparamtext.h"
#include "model/profilereadengine.h"
#include "model/zqodata.h"
#include "support/zefstring.h"

#include <cstdint>
#include <string>

// The "Value" keyword opens a new value record under the current location. Every other keyword
// needs an open value: a plain kind is stored through ReadPlain, and an own kind is parsed here
// from Param_.
void ProfileKeywordReader::HandleValue(const ValueKeyword& K) {
    if (K.Id == KeywordId::Value) {
        if (!NeedLocation()) return;
        // The character index and its refusal mark belong to the previous value, so they are
        // cleared before the new value opens.
        C_ = 0;
        CharRefusedAt_ = 0;
        // NewV is 0 when the location already holds MaxValues values. OpenNode then receives no
        // new record number and is given the refusal text.
        const uint8_t NewV =
            OSMRoot.OSMLocations[L_].ValuesCnt < MaxValues ? NewOSMValue(L_, Field255(Param_)) : 0;
        if (!OpenNode(V_, ValRefusedAt_, NewV, "a seventeenth value; a location holds at most 16"))
            return;
        OSMValueType& Val = OSMRoot.OSMLocations[L_].OSMValues[V_];
        // A new value takes the pending comment block, the root's default threshold and the root's
        // slant.
        Val.Comments = PendingComment;
        Val.Thresh = OSMRoot.DefaultThresh;
        Val.Slant = OSMRoot.Slant;
        return;
    }
    if (!NeedValue()) return;
    OSMValueType& Val = OSMRoot.OSMLocations[L_].OSMValues[V_];
    if (K.Kind != KeywordKind::Own) {
        // When ReadPlain refuses the line, none of the side effects below happen.
        if (!ReadPlain(K, Val)) return;
        switch (K.Id) {
        case KeywordId::Differential:
            // Nothing reads the count; it only must not wrap.
            if (OSMRoot.DiffCnt < 255) ++OSMRoot.DiffCnt;
            break;
        case KeywordId::Unmeasured:
            // "Unmeasured" switches measurement off and locks it. "Measure" only locks it and
            // leaves Measure as ReadPlain set it.
            Val.Measure = false;
            Val.MeasureLock = true;
            break;
        case KeywordId::Measure:
            Val.MeasureLock = true;
            break;
        default:
            break;
        }
        return;
    }
    // The pending comment block is stored with the setting it stands before, so that it can be
    // written back there.
    const std::string& PC = PendingComment;
    switch (K.Id) {
    case KeywordId::Persist: {
        int64_t N = 0;
        // A number outside INT32_MIN..INT32_MAX is refused, and PersistIterations keeps its value.
        if (!TryStrictWhole(Param_, INT32_MIN, INT32_MAX, N)) {
            Refuse("the persistence is not a 32-bit whole number");
            return;
        }
        Val.PersistIterations = static_cast<int32_t>(N);
        Val.PersistIterationsComments = PC;
        break;
    }
    case KeywordId::Convert:
        Val.ConversionType = ConversionCodeOf(Param_);
        Val.ConversionTypeComments = PC;
        break;
    case KeywordId::LastValue:
        Val.Diff_Last = AtoR(Param_);
        Val.Diff_LastComments = PC;
        break;
    case KeywordId::Copy:
        Val.CopyFrom = Field255(Param_);
        Val.CopyFromComments = PC;
        break;
    default:
        break;
    }
}
