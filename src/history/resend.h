#pragma once
// Resending corrected readings: every reading of a working copy marked Changed is written again
// as an observation line of its own, built from the location's output definition with the
// reading's stored texts and time, into a file of the output folder whose name follows the
// location's output file name and ends in "-OV.txt".
#include "model/zqodata.h"

#include <cstdint>
#include <string>
#include <vector>

// The observation line of stored reading Reads by location TL's output definition, cut after its
// 255th character. Value tokens are matched by the code before their first "-" only (Te, BP, DP,
// RH, WS, WB, Hx, WC, Pr, SS); a code the history does not store, or an empty stored text, gives
// "nil". "PrU..." gives the reading's unit, "Obs..." its sky text, the date and time tokens its
// time; any other token gives nothing.
std::string ConvertOutputHist(uint8_t TL, const OSMHistoryReadingsType& Reads);

// S with its date and time tokens expanded from RT's time; every other token vanishes.
std::string ConvertFN(uint8_t TL, const std::string& S, const OSMHistoryReadingsType& RT);

// The resend file of reading R: the output folder, "/", the location's output file name expanded
// for the reading's time, kept to 255 characters, with its last three characters replaced by
// "-OV.txt". False when the expanded file name has fewer than three characters: the ending would
// then eat into the folder's name.
bool ResendFileName(uint8_t TL, const OSMHistoryReadingsType& R, std::string& Name);

struct ResendReport {
    std::vector<std::string> Written;  // the files written, in the order they were first named
    std::vector<std::string> Problems; // one line per reading refused or file not written
};

// Resends every reading of H marked Changed, newest first. Each file named in this resend is
// created fresh and holds the lines of all readings that map to it, in that order; every file is
// written whole or not at all. A reading whose resend file would be one of the program's own
// files (ProgramFileAt, with any location's observation file for the reading's time) is not
// resent. Problems are logged at error level and reported.
ResendReport Resend(uint8_t TL, const OSMHistoryBuffType& H);
