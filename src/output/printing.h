#pragma once

#include "engine/trace/drawrug.h"
#include "model/fabrics.h"
#include "model/rugdesign.h"

#include <QImage>
#include <QPrinter>
#include <functional>
#include <optional>
#include <string>

// Slow print: the whole design drawn afresh on one page of `printer` (the rug and summary as the
// design view places them, then the panel and segment bar, and the legend of `fabrics` when they
// name any), the design saved by `saveDesign` as Exit saves it (it gives what went wrong), and
// the document ended, which sends the page. Gives what went wrong, if anything; the design is as
// it was afterwards. A stop asked for while the strip is laid sends no page.
std::optional<std::string> SlowPrint(RugDesign& design, const Fabrics& fabrics, QPrinter& printer,
                                     const std::function<std::optional<std::string>()>& saveDesign,
                                     const DrawingStop* stop = nullptr);

// Fast print: one page showing `image` at the size it has on a screen of `imageDpi` dots per
// inch, shrunk to fit the page when it is larger. Gives what went wrong, if anything.
std::optional<std::string> PrintImage(QPrinter& printer, const QImage& image, double imageDpi);
