/*
 * Keeps the program's user guide as one block of HTML in the source and shows it in a dialog that
 * scrolls, and builds the short plain text that names the program and its version. The guide goes
 * one way only: the constant is decoded once, when the dialog is constructed, and handed to the
 * text view, which keeps its own parsed document. Nothing here reads the design or the settings,
 * so the page is the same whatever rug is open. The version text is independent of the dialog and
 * can be asked for without one.
 */
#include "helppage.h"

#include "tavorin/version.h"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// A raw string, so quotes and line breaks stand as they are; it ends at the first closing
// parenthesis followed directly by a double quote, so that pair must not occur in the text. It is
// HTML: a line break in the source shows as a space, and a literal <, > or & belongs in entity
// form, as in "View &gt; Woven look". Menu names, shortcuts and figures (ten segments, 64 colors,
// 10% take-up) are typed in by hand and follow no constant, so a change to one of them in the
// program needs the same change here.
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
each pick, and the pattern turns into zigzags and waves. Below 0 the repeats shrink.</dd>
</dl>
<h3>How repeats pool</h3>
<p>When a repeat is as long as a pick, or a whole fraction of it, each color comes back to the same
place pick after pick and the colors <b>pool</b> into stripes and blocks. A repeat a little longer
or shorter moves each color along by the difference every pick, one way on the picks laid one
way and back on the picks laid back, so the blocks lean into zigzags (argyle, diamonds);
the shwoosh makes that drift grow as the rug is woven. The summary under the rug states how many
repeats the rug takes and the banner they are cut from; the cutting plan tells how to piece it.</p>
<h3>The workbench</h3>
<p>The red buttons edit one value each through a prompt. The workbench under the panel changes
the same values live: type a number, or step it with the arrows or, once you have clicked in it,
the wheel (over a box or a list not clicked in, here and in the Find tab, the wheel scrolls the
controls); a value the rug
cannot take is refused with the reason under it, and the design keeps what it had. Each segment's
row has its size, its color (a palette opens: arrows and Return choose, Escape leaves it) and a
menu to insert a segment after it, remove it, or move it up or down. Nudging one size gives the
difference to its neighbour, so the sizes stay 100 in all. View &gt; Design panel hides the panel
to give the workbench the whole window; the workbench and the rug can float as windows of their
own and be docked again.</p>
<h3>The rug, large, and its variations</h3>
<p>The rug tab draws the rug to scale as large as the window allows. Zoom in with Ctrl and the
wheel or Ctrl+=, out with Ctrl+-, and back to the whole rug with Ctrl+0; drag to move a zoomed
rug. The variations tab shows the design with neighbouring shwooshes and ratios side by side;
the steps between them are set above the grid, and a click takes a variation's values as one
step that Undo takes back.</p>
<h3>Finding a look</h3>
<p>The Find tab searches designs like yours for a look, measured as the eye sees it at the rug's
scale: <b>stacked</b> (colors landing in place: columns, blocks, checks), <b>zigzag</b> (steep lines
that lean one way on the picks laid one way and back on the picks laid back: argyle, diamonds,
chevrons), <b>bands</b> and <b>hit-and-miss</b> (colors spread evenly, nothing that repeats a few
picks on). A strip laid back and forth cannot make a diagonal that marches one way. The results
come strongest first, their values as you would set them, each saying how far strips may come out
long or short while the look holds (fragile under 1%); "Only looks that hold while strips drift"
leaves out the others. When no design in the ranges shows the look, that is said, with the
nearest.</p>
<h3>The woven look</h3>
<p>View &gt; Woven look shows the rug as cloth, as a rag rug is woven: the strips packed down over
the warp, each pick a row of bumps between the warp ends, offset from the pick before, so that
picks of two colors by turns make lines along the rug; a lump and a seam where the strip is sewn.
Zoom in until a pick is a few pixels tall to see it; smaller, the rug is drawn flat and the view
says so. A fabric given a picture in the fabric file (its width and a file beside the design, in
braces: <i>{12 in plaid.jpg}</i>) is woven from that picture. The workbench's Loom section sets the warp's color
and its ends per inch.</p>
<h3>At the loom</h3>
<p>View &gt; At the loom (Ctrl+L) shows the pick under way in large type: its colors across the
width, where each starts and ends from the left selvedge, its direction, the seams and strips
sewn on, and the next checkpoint, where you measure a block's edge against the plan and see how
far it may stray before the look breaks. Space or Page Down goes on a pick, Backspace or Page Up
back, a number and Return jumps, F11 fills the screen, Ctrl+S saves it all as a booklet to print:
a picture of each stretch of picks with their numbers and a ruler, and a table of a pick a row.
Save &gt; Loom booklet... and Print &gt; Loom booklet... make it too. It is a window of its own:
keep it beside the design, whose menus go on working. Tavorin remembers the pick for the next
time.</p>
<h3>Undo and saving</h3>
<p>Design &gt; Undo (Ctrl+Z) and Redo (Ctrl+Shift+Z) take back and bring back any change: a
value, the segments, a fabric, a variation taken, a design opened. Design &gt; Back to the design
as opened returns to the design as its file held it when opened. Every change is saved in the
design file once it settles.</p>
<h3>When the rug cannot be drawn</h3>
<p>Where the views would show the rug they say <i>Cannot draw the rug</i> and why, when the values
leave no rug to weave: most often a shwoosh below 0 that shrinks the repeats to nothing before the
rug is full (raise the shwoosh, or shorten the rug), or a rug of more pieces than a picture can
hold. Change the value the message names; Undo brings back the design before.</p>
<h3>Keys</h3>
<dl>
<dt>Alt and a menu's first letter, F10, or Alt alone</dt><dd>Opens the menus.</dd>
<dt>Ctrl+Z, Ctrl+Shift+Z</dt><dd>Undo and Redo, wherever the keyboard is.</dd>
<dt>Ctrl+N, Ctrl+O, Ctrl+Shift+S</dt><dd>New, Open and Save As.</dd>
<dt>Ctrl+E</dt><dd>Export a picture (PNG, SVG, PDF or BMP); it can be stopped.</dd>
<dt>Ctrl+Shift+C</dt><dd>The cutting plan.</dd>
<dt>Ctrl+=, Ctrl+-, Ctrl+0</dt><dd>Zoom in, out, and to the whole rug.</dd>
<dt>F1</dt><dd>This page.</dd>
</dl>
<h3>The cutting plan</h3>
<p>View &gt; Cutting plan (Ctrl+Shift+C) tells how to cut the banner from fabric of the width you
buy: each segment's strips, their lengths and the yardage to buy, rounded to what a shop sells,
beside what you have on hand and the longest rug it makes; then the warp. Each strip is cut its
repeat, the take-up (a pick takes more strip than the rug is wide: 10% unless the workbench's Loom
section says) and what its join takes: sewn on the bias, overlapped or slit and looped, as chosen
in the plan. A band that tapers is cut in lengths each at its own width. The plan says where the
joins between strips fall at a selvedge, the strips a sample and headers take, and what the rags
weigh when the fabrics table gives weights. The workbench's Loom section sets the fringe, the loom
waste, the warp's take-up, the sample and the headers; the plan's Paper is the paper of every page
Tavorin writes.</p>
<h3>Designs and fabrics</h3>
<p>The Design menu makes, opens, copies and reads again design files; the status bar shows the
whole path of the one open. In the workbench's fabrics table each color the design uses can get the name of its
fabric and, through Own color, the color the fabric really has: the views, prints, pictures and
the cutting plan then show it. On hand takes how much of the fabric you have, a length in in, yd,
cm or m (<i>3 yd</i>), and its width after a comma if you like (<i>3 yd, 44 in</i>): the cutting
plan says what is short, and cuts a fabric whose width is given for that width. Weight takes
<i>200 g/m2</i> or <i>6 oz/yd2</i>, for what the rags weigh. A segment given another color takes its fabric
along to the new color, unless another segment keeps the old color or the new one has a fabric
of its own; the note under the segments says which. The fabrics are kept beside the design
file, in a file of its whole name followed by <i>.fabrics</i>.</p>
)";

} // namespace

// The parent owns the dialog and deletes it along with itself. The constructor neither shows the
// page nor makes it modal: the caller decides that, and show() rather than exec() is what lets it
// stand open while the window goes on working. Delete-on-close is not set here either, so by
// default closing the page or pressing Escape only hides it, and the same object can be shown
// again.
HelpPage::HelpPage(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("How Tavorin works"));
    // An identifier for lookups such as findChild and for style sheets, never shown to the weaver;
    // unlike the title, it has to stay the same when the wording changes.
    setObjectName(QStringLiteral("HelpPage"));
    // A text browser is read-only from the start and brings its own scroll bars, so the guide may
    // grow without any change to the dialog. As a child of the dialog it is deleted with it and
    // needs no member to hold it.
    auto* text = new QTextBrowser(this);
    // Decoded as UTF-8, so any character beyond ASCII added to the text must be saved in that
    // encoding. Qt's rich text understands only a subset of HTML: keep to simple tags such as the
    // headings, paragraphs and definition lists used now, and look at the page after adding
    // another kind.
    text->setHtml(QString::fromUtf8(kHowItWorks));
    // Names the text area itself for screen readers, which would otherwise have only the dialog's
    // title to go by.
    text->setAccessibleName(QStringLiteral("How Tavorin works"));
    // Constructed with the dialog as its parent, the layout installs itself there, so no
    // setLayout() call is needed; the browser then fills the dialog and follows its size.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    // Only the size it opens with: the weaver can make the page larger or smaller, and the text
    // wraps again to the new width.
    resize(640, 620);
}

// Holds no markup, so its paragraphs are parted by newline characters, where the help page uses
// tags; shown as HTML, the two newlines would shrink to a single space.
QString AboutText() {
    // The version is read as Latin-1, one character for each byte, which suits plain ASCII; a
    // UTF-8 character of two bytes would come out as two wrong ones. With a version of "1.2" the
    // result starts "Tavorin 1.2", then an empty line, then the description. The description's two
    // literals are joined by the compiler, so the space that ends the first keeps "a" and "pieced"
    // apart.
    return QStringLiteral("Tavorin ") + QString::fromLatin1(kTavorinVersion) +
           QStringLiteral(
               "\n\nDesigns woven rag rugs whose weft is one continuous strip cut from a "
               "pieced banner, and shows how its colors pool.");
}
