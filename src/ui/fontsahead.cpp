#include "fontsahead.h"

#include <fontconfig/fontconfig.h>

// The toolkit asks for the same configuration at the first font it measures, and finds it read.
// Reading it is thread-safe: were both to read it at once, the one that ends second keeps the
// first one's and throws its own away.
FontsAhead::FontsAhead() : m_reading([] { FcInit(); }) {}

FontsAhead::~FontsAhead() {
    Wait();
}

void FontsAhead::Wait() {
    if (m_reading.joinable())
        m_reading.join();
}
