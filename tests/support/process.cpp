/*
 * Runs a program through the shell and gathers what it leaves: standard output comes through a
 * pipe, errors through a scratch file.
 */
#include "process.h"

#include "tempdir.h"

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

namespace {

// Within single quotes only the quote itself is special to the shell, so each one closes the
// quoting, stands escaped and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

ProcessOutcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& folder) {
    const TempDir scratch;
    const std::filesystem::path errFile = scratch / "stderr";
    std::string line = "cd " + Quoted(folder) + " && " + Quoted(program);
    for (const std::string& arg : args)
        line += " " + Quoted(arg);
    line += " 2>" + Quoted(errFile.string()) + " </dev/null";

    ProcessOutcome outcome;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe)
        return outcome;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        outcome.out.append(buffer, got);
    // Closing the pipe waits for the shell to end, so the error file is complete when it is read.
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.err = ReadBytes(errFile);
    return outcome;
}
