#pragma once

#include <charconv>

// Numbers to and from text in the "C" locale whatever the program's locale, as the design, fabric
// and loom files and the listings write them. These are the standard library's own conversions;
// where a standard library lacks those for floating point (the browser's), they are made from
// the C library's, which there always works in the "C" locale, with the same results.

// The shortest digits that read back as the same number.
char* ShortestChars(char* first, char* last, double value);
char* ShortestChars(char* first, char* last, float value);

// Digits as printf's "%.*f", "%.*e" and "%.*g" write them; nullptr when they do not fit.
char* FixedChars(char* first, char* last, double value, int decimals);
char* ScientificChars(char* first, char* last, double value, int decimals);
char* GeneralChars(char* first, char* last, double value, int significant);

// A decimal number at the start of the text: no blanks or '+' before it, no hexadecimal.
std::from_chars_result ReadNumberChars(const char* first, const char* last, double& value);
