#pragma once

#include <QPageSize>
#include <string_view>

// The paper every page Tavorin writes is laid on: the plan, the booklet, their prints.

// The paper of a locale whose paper is `widthMm` by `heightMm`: Letter for letter paper (216 by
// 279 mm), A4 for anything else.
QPageSize PaperOfSize(int widthMm, int heightMm);

// The paper the user's locale prints on (its LC_PAPER).
QPageSize LocalePaper();

// The paper the weaver chose: "a4" or "letter"; anything else (nothing chosen) is the locale's.
QPageSize PaperNamed(std::string_view name);
