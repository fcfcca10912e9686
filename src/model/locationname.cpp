/*
 * Judges whether a location name is acceptable, refusing "/" and control characters, and turns a
 * name into a file-name prefix by replacing "/" and NUL with "_".
 */
#include "model/locationname.h"

#include <algorithm>

namespace {

bool IsControl(char c) {
    // The cast keeps bytes from 0x80 up, negative in a signed char, from counting as control; only
    // bytes below 0x20 and 0x7F do.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

} // namespace

std::string LocationNameFault(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return "A location name cannot hold \"/\": its archives and picture copies are files "
               "named after it in the working folder";
    if (std::any_of(name.begin(), name.end(), IsControl))
        return "A location name cannot hold control characters such as tabs or line breaks";
    return {};
}

std::string LocationFileName(const std::string& name) {
    std::string out = name;
    // For example "a/b" becomes "a_b"; tabs and other control characters pass through unchanged.
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '/' || c == '\0'; }, '_');
    return out;
}
