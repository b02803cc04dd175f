/*
 * Converts between QColor and the stored integer, red in the low byte; for example 0x0080FF gives
 * red 255, green 128, blue 0.
 */
#include "common/StoredColour.h"

namespace vocitor::common {

std::optional<QColor> colourFromStored(int value)
{
    // A negative value or any bit in the top byte gives nothing.
    if (value < 0 || (quint32(value) & 0xFF000000u)) return std::nullopt;
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int storedFromColour(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

} // namespace vocitor::common
