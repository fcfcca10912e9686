#pragma once
// The status line while a tick looks for a picture, has found one, and reads it.
inline constexpr const char* StatusChecking = "Status:  Checking...";
inline constexpr const char* StatusFound = "Status: Image found...";
inline constexpr const char* StatusExtracting = "Status: Extracting Data - Please Wait...";
