#include "fontsahead.h"

#include <fontconfig/fontconfig.h>

// The toolkit reads the same configuration, the same way, at the first font it measures: once it
// is read here, that finds it ready. Reading it is thread-safe, and whichever read comes second
// finds the first's.
FontsAhead::FontsAhead() : m_reading([] { FcInit(); }) {}

FontsAhead::~FontsAhead() {
    Wait();
}

void FontsAhead::Wait() {
    if (m_reading.joinable())
        m_reading.join();
}
