#pragma once
// The text of a real number as the profile file and the settings windows show it: the shortest
// general form with 15 significant digits, "." as decimal point whatever the process locale says
// (Qt sets it from the desktop), no decimals for whole numbers, an exponent as 1E-5 or 1E20.
#include <string>

// 0 and -0 give "0", -30000 gives "-30000", twelve and a half "12.5".
std::string NumberText(double x);
