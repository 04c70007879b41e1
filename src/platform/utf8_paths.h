// File names and program arguments as UTF-8 on every system. A POSIX system's names are bytes,
// UTF-8 in practice, and are taken as they are. Windows keeps names in UTF-16, and its narrow
// functions and arguments use the ANSI code page, which cannot hold every name (a Russian
// subject's file on a Western station): there the names are converted.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace temiros {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

// std::fopen by a UTF-8 path.
std::FILE* OpenUtf8File(const std::string& path, const char* mode);

// The program's arguments (those after its name) as UTF-8.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace temiros
