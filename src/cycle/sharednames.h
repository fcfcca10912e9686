#pragma once
// Value names that match no value because more than one value holds them while no location's
// initial ends them: the cycle reads them as missing, and the debug log says why.
#include <cstdint>
#include <string>
#include <vector>

// Why Name matches no value of the live tree, naming the locations that hold it; empty when
// Name is no such name.
std::string SharedNameText(const std::string& Name);

// The value tokens of location L's output definition whose names match no value for that
// reason, each once.
std::vector<std::string> SharedNameTokens(uint8_t L);
