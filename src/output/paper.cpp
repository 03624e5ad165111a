/*
 * Settles on Letter or A4: by name when it is one of the two known, otherwise by the measurements
 * the C library gives for the user's paper.
 */
#include "paper.h"

#include <clocale>
#include <cstdint>
#include <langinfo.h>
#include <string>

QPageSize PaperOfSize(int widthMm, int heightMm) {
    constexpr int kLetterWidth = 216;
    constexpr int kLetterHeight = 279;
    return QPageSize(widthMm == kLetterWidth && heightMm == kLetterHeight ? QPageSize::Letter
                                                                          : QPageSize::A4);
}

QPageSize LocalePaper() {
    // The paper of the locale the user set, without changing the program's other categories.
    const char* held = std::setlocale(LC_PAPER, nullptr);
    // Copied, because the next setlocale call may overwrite the text `held` points to.
    const std::string before = held ? held : "C";
    std::setlocale(LC_PAPER, "");
    // glibc gives these two items as the number itself in the pointer's place, so the pointer is
    // converted, not read through.
    const auto width = reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_WIDTH));
    const auto height = reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT));
    std::setlocale(LC_PAPER, before.c_str());
    return PaperOfSize(static_cast<int>(width), static_cast<int>(height));
}

QPageSize PaperNamed(std::string_view name) {
    if (name == "a4")
        return QPageSize(QPageSize::A4);
    if (name == "letter")
        return QPageSize(QPageSize::Letter);
    return LocalePaper();
}
