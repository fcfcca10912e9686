// camsim: writes one simulated console picture of the demo layout into a
// folder, named the way the camera names its pictures. See README.md.
#include "camsim/console.h"
#include "camsim/demolayout.h"
#include "model/jpegio.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <type_traits>

namespace {

const char* const Usage =
    "usage: camsim --out DIR [--time YYYYMMDD_HHMMSS] [--zone ZZZ]\n"
    "              [--temp T] [--hum H] [--press P] [--wind W] [--bearing B]\n"
    "              [--contrast C] [--gradient G] [--noise N] [--blur R] [--slant S]\n"
    "              [--seed N] [--quality Q] [--shift DX,DY]\n"
    "Writes DIR/zqread<time><zone>.jpg and prints its path.\n"
    "Defaults: time now, zone EST, temp 21.5, hum 45, press 1013.2, wind 12,\n"
    "bearing 270, contrast 0.7, gradient 0, noise 0, blur 0, slant 3, seed 1,\n"
    "quality 75, shift 0,0.\n";

// Exit status 2 marks a usage error; main returns 1 for a failed save and 0 for success or help.
int Fail(const std::string& why) {
    std::cerr << "camsim: " << why << "\n" << Usage;
    return 2;
}

// Succeeds only when strtod consumed the whole non-empty string, so 12abc is rejected; range
// checks are left to the caller.
bool ToDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}

// Uses the same whole-string rule in base 10, plus an inclusive lo..hi range.
bool ToInt(const std::string& s, long lo, long hi, long& out) {
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0' && out >= lo && out <= hi;
}

// Produces local time in the yyyymmdd_hhmmss form that PictureName accepts.
std::string NowStamp() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d_%H%M%S", &local);
    return buf;
}

} // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> opts;
    // Every option takes exactly one following value; a repeated option keeps its last value
    // because the map entry is overwritten.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << Usage;
            return 0;
        }
        // A word not starting with -- or an option with nothing after it ends the run.
        if (a.rfind("--", 0) != 0 || i + 1 >= argc) return Fail("unexpected argument " + a);
        opts[a.substr(2)] = argv[++i];
    }
    // Returns a pointer into opts, or null when the option was not given.
    auto take = [&](const std::string& key) -> const std::string* {
        auto it = opts.find(key);
        return it == opts.end() ? nullptr : &it->second;
    };

    const std::string* out = take("out");
    if (!out) return Fail("--out DIR is required");
    const std::string stamp = take("time") ? *take("time") : NowStamp();
    const std::string zone = take("zone") ? *take("zone") : "EST";
    // The name is checked before the other options, so a bad stamp or zone fails first.
    const std::string name = camsim::PictureName(stamp, zone);
    if (name.empty()) return Fail("--time wants YYYYMMDD_HHMMSS and --zone three letters");

    camsim::demo::Readings r;
    camsim::ConsoleLook look;
    // Slant is kept apart from the look because it belongs to each cell and is applied after Cells
    // builds them.
    int slant = camsim::demo::Slant;
    long quality = DefaultJpegQuality;
    // Options are visited in the map's sorted key order, not command-line order; each one writes
    // only its own field.
    for (const auto& [key, text] : opts) {
        // Parses a double, rejects values outside lo..hi, then casts it to the type of the target
        // field.
        auto number = [&text = text](double lo, double hi, auto& field) {
            double d = 0;
            if (!ToDouble(text, d) || d < lo || d > hi) return false;
            field = static_cast<std::remove_reference_t<decltype(field)>>(d);
            return true;
        };
        auto whole = [&text = text](long lo, long hi, auto& field) {
            long n = 0;
            if (!ToInt(text, lo, hi, n)) return false;
            field = static_cast<std::remove_reference_t<decltype(field)>>(n);
            return true;
        };
        bool ok = true;
        // These keys were used above. The temperature and pressure limits stop at .94 so rounding
        // to tenths still fits the display: 99.94 shows as 99.9, while 99.95 would round to 100.0.
        if (key == "out" || key == "time" || key == "zone")
            continue;
        else if (key == "temp")
            ok = number(-99.94, 99.94, r.Temperature);
        else if (key == "press")
            ok = number(0, 9999.94, r.Pressure);
        else if (key == "hum")
            ok = whole(0, 999, r.Humidity);
        else if (key == "wind")
            ok = whole(0, 999, r.WindSpeed);
        else if (key == "bearing")
            ok = whole(0, 999, r.WindBearing);
        else if (key == "contrast")
            ok = number(0, 1, look.Contrast);
        else if (key == "gradient")
            ok = number(0, 1, look.Gradient);
        else if (key == "noise")
            ok = number(0, 100, look.Noise);
        else if (key == "blur")
            ok = whole(0, 10, look.Blur);
        else if (key == "slant")
            ok = whole(-10, 10, slant);
        else if (key == "seed")
            ok = whole(0, 0xFFFFFFFFL, look.Seed);
        else if (key == "quality")
            ok = whole(1, 100, quality);
        else if (key == "shift") {
            // --shift wants DX,DY, each in -100..100; for example 5,-3 moves the drawing 5 right
            // and 3 up.
            const auto comma = text.find(',');
            long dx = 0, dy = 0;
            ok = comma != std::string::npos && ToInt(text.substr(0, comma), -100, 100, dx) &&
                 ToInt(text.substr(comma + 1), -100, 100, dy);
            // The values are stored even when parsing failed, but the check below then ends the
            // run.
            look.ShiftX = static_cast<int>(dx);
            look.ShiftY = static_cast<int>(dy);
        } else
            return Fail("unknown option --" + key);
        if (!ok) return Fail("bad value for --" + key + ": " + text);
    }

    // Cells is empty when a reading does not fit its positions.
    std::vector<camsim::CharCell> cells = camsim::demo::Cells(r);
    if (cells.empty())
        return Fail("a reading does not fit the console (temp -99.9..99.9, press 0..9999.9)");
    // Cells always uses demo::Slant, and the --slant value replaces it in every cell here.
    for (camsim::CharCell& c : cells)
        c.Slant = slant;

    const Picture picture = camsim::DrawConsole(cells, look);
    const std::string path = (std::filesystem::path(*out) / name).string();
    const JpegResult saved = SaveJpegFile(picture, path, static_cast<int>(quality));
    // On failure the JpegResult's Error text is printed and the status is 1.
    if (!saved) {
        std::cerr << "camsim: " << saved.Error << "\n";
        return 1;
    }
    std::cout << path << "\n";
    return 0;
}
