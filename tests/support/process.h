#pragma once

#include <string>
#include <vector>

// A program run as a separate process, for tests of the command-line tool and of files that
// standard tools must read.
struct ProcessOutcome {
    int status = -1; // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with `args` in `folder`, with no standard input.
ProcessOutcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& folder);
