#pragma once
// Colours as the settings store them: 0x00BBGGRR, red in the low byte. A value with the high byte set
// names a system colour, which has no fixed value.

#include <QColor>

#include <optional>

namespace vocitor::common {

/// The colour of a stored value; nothing for a system colour or a negative value.
std::optional<QColor> colourFromStored(int value);
/// The stored value of a colour.
int storedFromColour(const QColor& colour);

} // namespace vocitor::common
