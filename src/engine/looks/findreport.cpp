/*
 * Formats finished search results without sorting, filtering or rescoring them. A rank in the text
 * and the CSV is just the place in the list plus one, so the list must come in best first, while a
 * caption takes its rank from the caller. The small helpers fix how numbers look, so a design's
 * settings read the same in the text and the CSV.
 */
#include "findreport.h"

#include "engine/plan/planreport.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace {

// Six significant digits with trailing zeros dropped: 6.0 gives "6", 1.250 gives "1.25".
std::string Number(double value) {
    std::ostringstream text;
    text << std::setprecision(6) << value;
    return text.str();
}

// A score as the weaver reads it: two decimals.
std::string ScoreText(double score) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << score;
    return text.str();
}

// Joined by semicolons, since a comma would split the sizes over several CSV columns: 50 and 50
// give "50;50".
std::string SizesText(const std::vector<double>& sizes) {
    std::string text;
    for (double size : sizes)
        text += (text.empty() ? "" : ";") + Number(size);
    return text;
}

} // namespace

std::string FoundText(const std::vector<FoundDesign>& found, PoolingLook look, double rugWidth) {
    std::ostringstream text;
    // With the strongest result first, its score alone tells whether any reaches kLookShows; an
    // empty list yields only this heading.
    if (found.empty() || found.front().look.score < kLookShows)
        text << "no design in these ranges shows " << LookName(look)
             << (found.empty() ? std::string() : "; the nearest:") << '\n';
    for (std::size_t i = 0; i < found.size(); ++i) {
        const FoundDesign& f = found[i];
        text << i + 1 << ". " << LookName(look) << ' ' << ScoreText(f.look.score) << " over "
             << std::lround(f.look.share * 100) << "% of the rug, " << HoldsText(f, rugWidth)
             << ", robustness " << ScoreText(f.robustness) << ": shwoosh "
             << Number(f.values.shwoosh) << ", ratio " << Number(f.values.ratio) << ", sizes "
             << SizesText(f.values.sizes) << ", picks per inch " << Number(f.values.ppi) << '\n';
    }
    return text.str();
}

std::string FoundCsv(const std::vector<FoundDesign>& found) {
    std::ostringstream text;
    text << "rank,score,share,robustness,tolerance,shwoosh,ratio,sizes,ppi\n";
    for (std::size_t i = 0; i < found.size(); ++i) {
        const FoundDesign& f = found[i];
        // Tolerance is written in percent (0.02 becomes 2), but score, share and robustness stay
        // fractions from 0 to 1.
        text << i + 1 << ',' << Number(f.look.score) << ',' << Number(f.look.share) << ','
             << Number(f.robustness) << ',' << Number(f.tolerance * 100) << ','
             << Number(f.values.shwoosh) << ',' << Number(f.values.ratio) << ','
             << SizesText(f.values.sizes) << ',' << Number(f.values.ppi) << '\n';
    }
    return text.str();
}

// Unlike FoundText, this gives the tolerance as a number even for a look too faint to show.
std::string FoundCaption(const FoundDesign& found, std::size_t rank, PoolingLook look) {
    return std::to_string(rank) + ". " + LookName(look) + " " + ScoreText(found.look.score) +
           ", holds within " + Amount(found.tolerance * 100, 1) + "%";
}
