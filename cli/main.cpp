// tavorin-cli: the design file checked, and the rug's drawing listed or rendered, without a
// window. This file is the table of commands; their work is in a file for each subject.

#include "commandline.h"
#include "commandrun.h"
#include "commands.h"
#include "tavorin/version.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>

// Every command with its work beside its options, in the order the help lists them.
const std::vector<CommandSpec>& Commands() {
    // Built on the first call and kept until the program ends, so references into it stay good.
    // Each row holds the word typed, the function to run, the usage line, the help text and the
    // options. A command reads its options by name, so one it asks for has to be in its row. The
    // defaults in parentheses are plain text repeated from the commands, such as 96 for Render's
    // dpi, and must be changed together with them.
    static const std::vector<CommandSpec> commands = {
        {"check",
         &Check,
         "[--design PATH] [--rewrite]",
         "read the design file and say whether it can be drawn; with --rewrite write it back",
         {DesignOption(), Flag("rewrite", "write the design file back as the program writes it")}},
        {"summary",
         &Summary,
         "[--design PATH]",
         "the summary lines under the rug",
         {DesignOption()}},
        {"boxes",
         &Boxes,
         "[--design PATH] [--scale S] [--origin X,Y]",
         "every box of the rug's drawing, in twips",
         {DesignOption(), Valued("scale", "the drawn height of the rug, in twips", "S"),
          Valued("origin", "the rug's top-left corner, in twips", "X,Y")}},
        {"render",
         &Render,
         "--out PATH [--format KIND] [--view design|rug] [--look flat|woven] [--sides face|both] "
         "[--dpi N] [--design PATH]",
         "the design view or the rug alone as a picture",
         {DesignOption(), OutOption(), FormatOption(),
          Valued("view", "design (the window's view, the default) or rug", "VIEW"),
          Valued("look",
                 "flat (the default) or woven: the rug alone as cloth, png or bmp, on the loom "
                 "file beside the design",
                 "LOOK"),
          Valued("sides", "face (the default) or both: with --look woven, the back beside the face",
                 "SIDES"),
          Valued("dpi",
                 "dots per inch of a raster picture, 1 to 2400 (96); with --look woven, of the "
                 "rug itself, drawn at its true size",
                 "N")}},
        {"variations",
         &Variations,
         "--out PATH [--format KIND] [--shwoosh-step S] [--ratio-step R] [--design PATH]",
         "the design with its shwoosh in five steps across and its ratio in three down",
         {DesignOption(), OutOption(), FormatOption(),
          Valued("shwoosh-step", "percent between neighbours across (1)", "S"),
          Valued("ratio-step", "between neighbours down (a tenth of the ratio)", "R")}},
        {"find",
         &Find,
         "--look LOOK [--vary LIST] [--shwoosh A:B] [--ratio A:B] [--ppi A:B] [--top N] "
         "[--holds P] [--csv] [--out PATH] [--format KIND] [--design PATH]",
         "search designs like this one for a look, best first; the design file is left alone",
         {DesignOption(), Valued("look", "stacked, zigzag, bands or hit-and-miss", "LOOK"),
          Valued("vary", "what may change, of shwoosh,ratio,sizes,ppi (shwoosh,ratio)", "LIST"),
          Valued("shwoosh", "the shwooshes tried, A to B percent (3 either side)", "A:B"),
          Valued("ratio", "the ratios tried, A to B (a tenth either side)", "A:B"),
          Valued("ppi", "the picks per inch tried, A to B (2 either side)", "A:B"),
          Valued("top", "how many results, 1 to 50 (6)", "N"),
          Valued("holds", "only looks that hold while strips drift P percent, 0 to 8 (0: all)",
                 "P"),
          Flag("csv", "as CSV"),
          Valued("out", "a picture of the results; - writes standard output", "PATH"),
          FormatOption()}},
        {"picks",
         &Picks,
         "[--from N] [--to M] [--units in|cm] [--csv] [--design PATH]",
         "the rug pick by pick: each stretch of color, measured from the left selvedge",
         {DesignOption(), Valued("from", "the first pick, counted from 1 (1)", "N"),
          Valued("to", "the last pick (the rug's last)", "M"),
          Valued("units", "in (the default) or cm", "UNITS"),
          Flag("csv", "as CSV: the stretches only, one row each")}},
        {"instructions",
         &Instructions,
         "--out PATH [--units in|cm] [--every N] [--paper a4|letter] [--join bias|overlap|slit] "
         "[--overlap L] [--design PATH]",
         "a booklet in large type to follow at the loom, as a PDF: the picks a page at a time "
         "with a picture of them, their measures, joins and strips, and a checkpoint every N "
         "picks",
         {DesignOption(), Valued("out", "the booklet to write; - writes standard output", "PATH"),
          Valued("units", "in (the default) or cm", "UNITS"),
          Valued("every", "picks from one checkpoint to the next (12)", "N"),
          Valued("paper", "a4 or letter (the locale's paper)", "PAPER"), JoinOption(),
          OverlapOption()}},
        {"plan",
         &Plan,
         "[--csv] [--fabric-width W] [--seam S] [--join bias|overlap|slit] [--overlap L] "
         "[--units in|cm] [--design PATH]",
         "how to piece the banner, and the fabric to buy; strips cut for the loom file's take-up "
         "and their joins",
         {DesignOption(), Flag("csv", "as CSV"),
          Valued("fabric-width", "the fabric's width, in the units (45 in)", "W"),
          Valued("seam", "the seam allowance, in the units (0.25 in)", "S"), JoinOption(),
          OverlapOption(), Valued("units", "in (the default) or cm", "UNITS")}},
        {"calibrate",
         &Calibrate,
         "--picks N --used L [--units in|cm] [--design PATH]",
         "the loom's take-up from a sample: N picks woven used L of strip; kept in the loom file",
         {DesignOption(), Valued("picks", "the picks of the sample", "N"),
          Valued("used", "the strip they used, in the units", "L"),
          Valued("units", "in (the default) or cm", "UNITS")}},
        {"share",
         &Share,
         "[--design PATH] [--base URL]",
         "print a link that carries the design and its fabric and loom files, for the web page to "
         "open anywhere; nothing is uploaded",
         {DesignOption(), Valued("base", "the page's address (http://127.0.0.1:8750/)", "URL")}},
        {"serve",
         &Serve,
         "[--design PATH] [--port N] [--lan]",
         "serve the web page, and the design to read, for a browser on this computer or, with "
         "--lan, on a phone or tablet at the loom; nothing served writes anything",
         {Valued("design", "the design the page opens, read afresh for each request", "PATH"),
          Valued("port", "the port, 0 for any free one (8750)", "N"),
          Flag("lan", "serve the local network too, not only this computer, with a QR code")}},
    };
    return commands;
}

namespace {

// Answers help and version itself and passes anything else to the table. It returns the exit code
// for work that was done and throws for mistakes and failures, which main turns into messages and
// codes.
int Run(const QStringList& arguments) {
    // Tested first because front() needs at least one word. The empty command name makes main's
    // hint point to the program's help and not to a command's.
    if (arguments.isEmpty())
        throw UsageError{"no command given", ""};
    const QString first = arguments.front();
    // Recognized only as the first word. A --help after a command's name is left to ParseCommand.
    if (first == "-h" || first == "--help" || first == "help") {
        std::cout << ProgramHelp();
        return 0;
    }
    if (first == "--version" || first == "-V") {
        std::cout << "tavorin-cli " << kTavorinVersion << '\n';
        return 0;
    }
    const auto& commands = Commands();
    // The whole name must match, with its case: neither "Render" nor "rend" finds render.
    const auto command = std::find_if(commands.begin(), commands.end(), [&](const auto& c) {
        return first == QString::fromLatin1(c.name);
    });
    // Must come before the iterator is used below, since end() points at no command. The hint is
    // again for the whole program, as there is no command to name.
    if (command == commands.end())
        throw UsageError{"unknown command " + first.toStdString(), ""};
    QCommandLineParser parser;
    // The command's own word is left out of what is parsed. False ends the program with code 0, so
    // it suits a request already answered; a mistake has to be thrown to give another code.
    if (!ParseCommand(*command, arguments.mid(1), parser))
        return 0;
    // The command's code goes back unchanged, and main returns it only if the output got through.
    return command->run(parser);
}

} // namespace

// The one place where exceptions become exit codes: 2 for a mistake in the command line, 1 for a
// failure at run time. Only these two types are caught, so a command has to turn other errors into
// one of them.
int main(int argc, char** argv) {
    // Made outside the try and before any command runs, so it lives as long as the commands do.
    // KeepArgumentBytes must come before Run, because Value gives file names back from the bytes
    // it is handed here.
    const ArgumentBytes arguments(argc, argv);
    KeepArgumentBytes(arguments);
    try {
        // The command's code is held back until the output is known to have been written.
        const int code = Run(arguments.Texts());
        // Whatever a command printed must have reached its reader: a full disk or a closed
        // pipe is a failure, never "done".
        errno = 0;
        // errno was cleared just above, so a reason found after this flush is not left over from
        // earlier, unrelated work.
        std::cout.flush();
        // Two buffers can hold output, std::cout's own and the C library's, so both are flushed
        // and asked. The tests of the stream and ferror also catch a write that failed earlier,
        // while the command ran. The throw lands in the Failure handler below, so a command that
        // returned 0 still ends with 1.
        if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout))
            throw Failure{WriteFailure()};
        return code;
    } catch (const UsageError& error) {
        // A mistake in render ends with "Try 'tavorin-cli render --help'."; with an empty command
        // the name and its space drop out, leaving "Try 'tavorin-cli --help'."
        std::cerr << "tavorin-cli: " << error.what << "\nTry 'tavorin-cli "
                  << (error.command.empty() ? std::string() : error.command + " ") << "--help'.\n";
        // Kept apart from 1 so that a script can tell a wrongly typed command from one that ran
        // and failed.
        return 2;
    } catch (const Failure& failure) {
        // Sends out what the command had already printed, so that on a shared terminal it stands
        // before the message. The outcome is not tested, since the code is 1 either way.
        std::cout.flush();
        std::cerr << "tavorin-cli: " << failure.what << '\n';
        return 1;
    }
}
