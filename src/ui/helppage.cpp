#include "helppage.h"

#include "tavorin/version.h"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

constexpr const char* kHowItWorks = R"(
<h2>How Tavorin works</h2>
<p>A rag rug's weft here is <b>one continuous strip</b> of fabric, cut from a banner pieced of
colored segments. The strip is woven into the rug pick by pick, back and forth, and where its
colors fall depends on how long one run through all the segments is against the rug's width.
Tavorin lays the strip into the rug exactly as the loom would and draws the result to scale.</p>
<h3>The values</h3>
<dl>
<dt>Width and length of rug</dt><dd>The woven rug, in inches.</dd>
<dt>Picks per inch</dt><dd>How many passes of the weft each inch of the rug's length holds.</dd>
<dt>Width of unwoven weft</dt><dd>How wide each strip is cut from the banner, in inches: it sets
how long the banner must be.</dd>
<dt>Ratio: first repeat / rug width</dt><dd>The length of strip that runs once through all the
segments (one <i>repeat</i>), as a share of the rug's width. A ratio of 1 puts one repeat in each
pick; 0.5 two.</dd>
<dt>Segments</dt><dd>Up to ten colored pieces that make one repeat, each a share of it in percent
(together 100) and a color from the 64-color palette.</dd>
<dt>Shwoosh</dt><dd>How much each repeat grows over the one before, in percent of the first. With
no shwoosh every repeat is as long as the first; with a shwoosh the colors drift a little further
each pick, and the pattern turns into diagonals and waves. Below 0 the repeats shrink.</dd>
</dl>
<h3>How repeats pool</h3>
<p>When a repeat is as long as a pick, or a whole fraction of it, each color comes back to the same
place pick after pick and the colors <b>pool</b> into stripes and blocks. A repeat a little longer
or shorter moves each color along by the difference every pick, so the blocks lean into diagonals;
the shwoosh makes that drift grow as the rug is woven. The summary under the rug states how many
repeats the rug takes and the banner they are cut from; the cutting plan tells how to piece it.</p>
<h3>Working</h3>
<p>The red buttons edit one value each through a prompt. The workbench beside the panel changes
the same values live, draws the rug large and shows variations of shwoosh and ratio side by side;
click one to take it. Design &gt; Undo takes back any change, and opening or reverting a design
too. Every change is saved in the design file at once.</p>
<h3>Designs and fabrics</h3>
<p>The Design menu makes, opens, copies and reverts design files; the status bar shows which one
is open. In the workbench's fabrics table each color the design uses can get the name of its
fabric and, through Own color, the color the fabric really has: the views, prints, pictures and
the cutting plan then show it. The fabrics are kept beside the design file, in a file of its whole
name followed by <i>.fabrics</i>.</p>
)";

} // namespace

HelpPage::HelpPage(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("How Tavorin works"));
    setObjectName(QStringLiteral("HelpPage"));
    auto* text = new QTextBrowser(this);
    text->setHtml(QString::fromUtf8(kHowItWorks));
    text->setAccessibleName(QStringLiteral("How Tavorin works"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    resize(640, 620);
}

QString AboutText() {
    return QStringLiteral("Tavorin ") + QString::fromLatin1(kTavorinVersion) +
           QStringLiteral(
               "\n\nDesigns woven rag rugs whose weft is one continuous strip cut from a "
               "pieced banner, and shows how its colors pool.");
}
