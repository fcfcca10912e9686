#pragma once
// A window for the cycle's tests: it records what the cycle shows and answers
// its questions from fields the test sets.
#include "cycle/cyclewindow.h"
#include "model/zqodata.h"

#include <string>
#include <vector>

class FakeWindow : public CycleWindow {
public:
    // What the cycle has shown.
    std::string Status = "Status: Idle";
    std::vector<std::string> StatusHistory; // every text shown, in order
    std::string Clock;
    bool HistoryShown = false;
    bool PictureCommandsEnabled = false;
    std::string SkyDuration = "20";
    std::string PrecipEntry = "0.0";
    int PicturesShown = 0;
    int StatusBoxPaints = 0;
    int ReadingsShown = 0;
    std::vector<int> LocationsShown;       // LocNo at each AssignOSMReadings
    std::vector<std::string> LocationList; // names at the last PopulateLocsList
    int Repaints = 0;
    int ExitCalls = 0;
    std::vector<int> TurnOffAllCalls;
    std::vector<std::string> LightUpCalls;

    // What the cycle reads.
    bool CycleTicked = false;
    bool UnitCm = false;
    const uint8_t* LocNoSource = nullptr; // the cycle's LocNo, when the test wires it

    std::string StatusText() const override { return Status; }
    void SetStatusText(const std::string& text) override {
        Status = text;
        StatusHistory.push_back(text);
    }
    void SetClockText(const std::string& text) override { Clock = text; }
    void SetHistoryButtonShown(bool shown) override { HistoryShown = shown; }
    void EnablePictureCommands() override { PictureCommandsEnabled = true; }
    bool CycleBoxTicked() const override { return CycleTicked; }
    void SetSkyDurationText(const std::string& text) override { SkyDuration = text; }
    // Like the real toggles: turning one off clears the condition it set.
    void TurnOffAll(int miss) override {
        TurnOffAllCalls.push_back(miss);
        if (miss == 0 && !lit_.empty()) {
            lit_.clear();
            CurrentExtraSky.clear();
            ExtraSkyCount = 0;
            SkyDuration = "20";
        }
    }
    // Like the real toggles for the texts it knows: the handler re-reads the
    // duration field, so the count comes out of SkyDuration.
    void LightUp(const std::string& sky) override {
        LightUpCalls.push_back(sky);
        if (sky == "Reset") {
            lit_.clear();
            CurrentExtraSky.clear();
            ExtraSkyCount = 4;
            SkyDuration = "20";
            return;
        }
        static const char* known[] = {"Light Rain", "Rain",          "Heavy Rain", "Light Snow",
                                      "Snow",       "Heavy Snow",    "Fog",        "Thunderstorm",
                                      "Hail",       "Freezing Rain", "Drizzle"};
        std::string text;
        for (const char* k : known)
            if (sky == k) text = k;
        if (sky == "Snow/Ice Pellets") text = "Ice/Snow Pellets";
        if (text.empty()) return;
        lit_ = text;
        CurrentExtraSky = text;
        ExtraSkyCount = static_cast<uint8_t>(std::stoi(SkyDuration) / 5);
    }
    bool PrecipUnitIsCm() const override { return UnitCm; }
    void ResetPrecipUnit() override { UnitCm = false; }
    void SetPrecipEntryText(const std::string& text) override { PrecipEntry = text; }
    void ShowPicture() override { ++PicturesShown; }
    void GetOSMStats() override { ++StatusBoxPaints; }
    void PopulateLocsList() override {
        LocationList.clear();
        for (int L = 1; L <= OSMRoot.LocationsCnt; ++L)
            LocationList.push_back(OSMRoot.OSMLocations[L].Name);
    }
    void AssignOSMReadings() override {
        ++ReadingsShown;
        LocationsShown.push_back(LocNoSource ? *LocNoSource : 0);
    }
    void RepaintNow() override { ++Repaints; }
    void ProgramExit() override { ++ExitCalls; }

    const std::string& LitToggle() const { return lit_; }

private:
    std::string lit_;
};
