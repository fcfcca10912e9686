// The profile reader's lines of a location: the opening line and the location's settings.
#include "model/profilenodes.h"
#include "model/profileparamtext.h"
#include "model/profilereadengine.h"
#include "model/zqodata.h"

#include <cstdint>
#include <string>

void ProfileKeywordReader::HandleLocation(const LocationKeyword& K) {
    if (K.Id == KeywordId::Location) {
        V_ = 0;
        C_ = 0;
        ValRefusedAt_ = CharRefusedAt_ = 0;
        const uint8_t NewL =
            OSMRoot.LocationsCnt < MaxLocations ? NewOSMLocation(Field255(Param_)) : 0;
        if (NewL == 0) {
            L_ = 0;
            LocRefusedAt_ = LineStart_;
            Refuse("a fifth location; a profile holds at most 4");
            return;
        }
        L_ = NewL;
        LocRefusedAt_ = 0;
        OSMRoot.OSMLocations[L_].NameComments = PendingComment;
        return;
    }
    if (!NeedLocation()) return;
    OSMLocationType& Loc = OSMRoot.OSMLocations[L_];
    if (K.Kind != KeywordKind::Own) {
        ReadPlain(K, Loc);
        return;
    }
    std::string Text;
    switch (K.Id) {
    case KeywordId::OutputFile:
        if (!QuotedText(Param_, Text)) {
            Refuse("the file name is not between single quotes");
            return;
        }
        Loc.OutputFileName = Text;
        Loc.OutputFileNameComments = PendingComment;
        break;
    case KeywordId::Output:
        if (!QuotedText(Param_, Text)) {
            Refuse("the output definition is not between single quotes");
            return;
        }
        Loc.OutputDefinition = Text;
        Loc.OutputDefinitionComments = PendingComment;
        break;
    default:
        break;
    }
}
