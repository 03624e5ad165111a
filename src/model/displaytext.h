#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The text with every control byte (below a space, and DEL) written as an escape: "\0", "\t",
// "\n", "\r", "\\x1b" and so on, so that a message quoting what a weaver or a file gave shows every
// byte and sends nothing to a terminal that it would act on.
std::string EscapedControlBytes(std::string_view text);

// A file's path as messages show it: its control bytes escaped, since a file name may hold any.
std::string ShownPath(const std::filesystem::path& path);

// The text without the spaces and tabs at either end.
std::string_view Trimmed(std::string_view text);

// A name as text repeated for every strip or pick shows it: whole up to `most` characters, else its
// first characters and "...", never cutting a character in two. The whole name stands once where
// the fabrics are listed.
std::string ShortenedName(std::string_view name, std::size_t most = 32);
