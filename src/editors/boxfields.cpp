/*
 * Reads a box's real number into its field, or restores the box.
 */
#include "editors/boxfields.h"

#include "support/numberformat.h"

void TakeReal(std::string& box, double& field) {
    if (!TryStrictReal(box, field)) box = NumberText(field);
}
