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
        if (!OpenNode(L_, LocRefusedAt_, NewL, "a fifth location; a profile holds at most 4"))
            return;
        OSMRoot.OSMLocations[L_].NameComments = PendingComment;
        return;
    }
    if (!NeedLocation()) return;
    OSMLocationType& Loc = OSMRoot.OSMLocations[L_];
    if (K.Kind != KeywordKind::Own) {
        ReadPlain(K, Loc);
        return;
    }
    // The text between the quotes into Field, with the comment block; What names it when the
    // quotes are missing.
    const auto quoted = [this](auto& Field, std::string& Comments, const char* What) {
        std::string Text;
        if (!QuotedText(Param_, Text)) {
            Refuse(std::string(What) + " is not between single quotes");
            return;
        }
        Field = Text;
        Comments = PendingComment;
    };
    switch (K.Id) {
    case KeywordId::OutputFile:
        quoted(Loc.OutputFileName, Loc.OutputFileNameComments, "the file name");
        break;
    case KeywordId::Output:
        quoted(Loc.OutputDefinition, Loc.OutputDefinitionComments, "the output definition");
        break;
    default:
        break;
    }
}
