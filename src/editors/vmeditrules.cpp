/*
 * Converts the valid map's definition between its stored quoted form and the memo's 80-character
 * lines. It also finds, reads and adds code=output pairs in the memo text. Pair ranges come from
 * Tight and PairRanges on the memo text as shown, line breaks included, so PlanAdd replaces a pair
 * before it strips the line breaks. SegmentAt maps a click on the digit to a bar's bit through the
 * fixed DigitShapes table.
 */
#include "editors/vmeditrules.h"

#include "editors/numberparse.h"
#include "support/zefstring.h"

namespace {

bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || IsLineBreak(c);
}

// The range without the blanks and line breaks at its ends.
TextRange Tight(const std::string& text, std::size_t start, std::size_t end) {
    while (start < end && IsBlank(text[start]))
        ++start;
    while (end > start && IsBlank(text[end - 1]))
        --end;
    return {start, end - start};
}

// The ranges between the commas of the text, each as Tight gives it.
std::vector<TextRange> PairRanges(const std::string& text) {
    std::vector<TextRange> pairs;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string::npos ? text.size() : comma;
        pairs.push_back(Tight(text, start, end));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return pairs;
}

struct Pair {
    std::optional<int> Code;
    std::string Output;
};

// Line breaks are removed first, so a pair cut across memo lines reads whole. The text SToken
// returns for '=' is the code, and what remains in output is the pair's output.
Pair Split(const std::string& pairText) {
    std::string output = WithoutLineBreaks(pairText);
    const std::string code = SToken('=', output);
    return {WholeNumber(code), output};
}

} // namespace

std::string WithoutQuotes(const std::string& definition) {
    std::string s = definition;
    // Each quote is removed on its own, so a definition that lacks one quote still loses the
    // other: "'1=a" gives "1=a".
    if (!s.empty() && s.front() == '\'') s.erase(0, 1);
    if (!s.empty() && s.back() == '\'') s.pop_back();
    return s;
}

std::string WithoutLineBreaks(const std::string& text) {
    std::string s;
    for (char c : text)
        if (!IsLineBreak(c)) s += c;
    return s;
}

std::string DefinitionFromMemo(const std::string& memoText) {
    return "'" + WithoutLineBreaks(memoText) + "'";
}

std::vector<std::string> MemoLines(std::string S) {
    constexpr std::size_t Width = 80;
    std::vector<std::string> lines;
    while (S.size() > Width) {
        // The last comma among characters 2..80 ends the line before it.
        const std::size_t comma = S.find_last_of(',', Width - 1);
        // A comma at index 0 is passed over, because every line after the first starts with one.
        // Cutting there would push an empty line and erase nothing, looping forever. With a comma
        // at 60 in a 100-character text, the line takes 60 characters and the rest keeps the
        // comma.
        if (comma != std::string::npos && comma >= 1) {
            lines.push_back(S.substr(0, comma));
            S.erase(0, comma);
        } else {
            lines.push_back(S.substr(0, Width));
            S.erase(0, Width);
        }
    }
    lines.push_back(S);
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    return text;
}

TextRange FirstPair(const std::string& text) {
    // Unlike PairAtCaret, this range is not trimmed, and a text with no comma is one pair covering
    // all of it.
    const std::size_t comma = text.find(',');
    return {0, comma == std::string::npos ? text.size() : comma};
}

TextRange PairAtCaret(const std::string& text, std::size_t caret) {
    if (text.empty()) return {};
    // A caret at or past the end counts as standing on the last character. For "1=a,2=b" with
    // caret 3, just before the comma, rfind finds that comma and the pair is "2=b" at 4..6.
    const std::size_t after = std::min(caret, text.size() - 1);
    const std::size_t comma = text.rfind(',', after);
    const std::size_t start = comma == std::string::npos ? 0 : comma + 1;
    const std::size_t next = text.find(',', start);
    return Tight(text, start, next == std::string::npos ? text.size() : next);
}

ShownPair ReadPair(const std::string& pair) {
    const Pair p = Split(pair);
    ShownPair shown;
    if (p.Code && *p.Code >= 0 && *p.Code <= 255) shown.Value = static_cast<uint8_t>(*p.Code);
    if (!p.Output.empty()) shown.Char = p.Output.front();
    return shown;
}

std::optional<uint8_t> ValueBoxEntry(const std::string& text) {
    const auto n = WholeNumber(text);
    // Any sign character refuses the text, so "+5" fails. The range check below refuses 128..254.
    if (Trim(text).empty() || !n || text.find_first_of("+-") != std::string::npos)
        return std::nullopt;
    if ((*n >= 0 && *n <= 127) || *n == 255) return static_cast<uint8_t>(*n);
    return std::nullopt;
}

int PairCount(const std::string& memoText) {
    // Counted the way the valid map is read: a comma at the very end starts no pair.
    std::string s = WithoutLineBreaks(memoText);
    int n = 0;
    while (!s.empty()) {
        SToken(',', s);
        ++n;
    }
    return n;
}

AddPlan PlanAdd(const std::string& memoText, uint8_t value, const std::string& charBox) {
    AddPlan plan;
    if (charBox.empty()) return plan;
    const std::string output(1, charBox.front());
    const std::string newPair = N2S(value) + "=" + output;
    const std::vector<TextRange> pairs = PairRanges(memoText);
    const TextRange* sameCode = nullptr;
    for (const TextRange& r : pairs) {
        const Pair p = Split(memoText.substr(r.Start, r.Length));
        if (!p.Code || *p.Code != value) continue;
        if (p.Output == output) {
            plan.Outcome = AddOutcome::AlreadyDefined;
            plan.Existing = r;
            return plan;
        }
        if (!sameCode) sameCode = &r;
    }
    // The replacement is made on the memo text as it stands, where the ranges' offsets hold, and
    // line breaks are stripped only afterward. For "3=a,4=b", value 4 and box "c", Existing is {4,
    // 3}, the pair 4=b.
    if (sameCode) {
        plan.Outcome = AddOutcome::Replace;
        plan.Existing = *sameCode;
        std::string text = memoText;
        text.replace(sameCode->Start, sameCode->Length, newPair);
        plan.Text = WithoutLineBreaks(text);
        return plan;
    }
    // Only appending is refused at MaxPairs, so a replacement still works on a full map.
    if (PairCount(memoText) >= MaxPairs) {
        plan.Outcome = AddOutcome::Full;
        return plan;
    }
    plan.Outcome = AddOutcome::Append;
    const std::string text = WithoutLineBreaks(memoText);
    // An empty list gets no leading comma: it would add an empty pair, which maps a blank
    // display to no output.
    plan.Text = Trim(text).empty() ? newPair : text + "," + newPair;
    return plan;
}

const std::array<SegmentShape, 7>& DigitShapes() {
    static const std::array<SegmentShape, 7> shapes{{
        {1, "Segment1", 223, 72, 112, 17},
        {2, "Segment2", 223, 175, 112, 17},
        {4, "Segment4", 223, 281, 112, 17},
        {8, "Segment8", 205, 88, 18, 88},
        {16, "Segment16", 205, 191, 18, 91},
        {32, "Segment32", 334, 88, 18, 88},
        {64, "Segment64", 334, 191, 18, 91},
    }};
    return shapes;
}

uint8_t SegmentAt(int x, int y) {
    // Where two click areas meet, the one made last lies on top.
    const auto& shapes = DigitShapes();
    // Right and bottom edges are excluded: Segment1, with left 223 and width 112, covers x from
    // 223 up to but not including 335.
    for (auto s = shapes.rbegin(); s != shapes.rend(); ++s)
        if (x >= s->Left && x < s->Left + s->Width && y >= s->Top && y < s->Top + s->Height)
            return s->Bit;
    return 0;
}
