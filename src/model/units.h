#pragma once

// The one conversion between the weaver's units: inches, which the design and its arithmetic
// are in, and centimeters.
inline constexpr double kCentimetersPerInch = 2.54;
