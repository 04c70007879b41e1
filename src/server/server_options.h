// The command line of temiros-server.
#pragma once

#include <string>
#include <vector>

namespace temiros::server {

// The port the server listens on when none is given.
inline constexpr int kDefaultPort = 8080;
// How many result posts one address may make in a minute when no limit is given: far more than
// one subject's games, few enough to slow down anyone guessing the study key.
inline constexpr int kDefaultPostsPerMinute = 60;

struct ServerOptions {
  std::string webDir;
  std::string resultsDir;
  std::string bind = "127.0.0.1";
  int port = kDefaultPort;  // 0: a free port the system picks
  std::string key;          // the study key, from --key or read from --key-file
  std::string keyFile;
  int postsPerMinute = kDefaultPostsPerMinute;
  // The request header that carries the subject's address, set by the reverse proxy in front
  // of the server; empty: the address of the connection's other end.
  std::string addressHeader;
};

enum class OptionsOutcome { kRun, kHelp, kVersion, kUsageError };

struct ParsedOptions {
  OptionsOutcome outcome = OptionsOutcome::kUsageError;
  ServerOptions options;
  std::string error;  // for kUsageError: what is wrong, in one line
};

// Reads the arguments after the program's name. A key file is named, not read, here.
ParsedOptions ParseServerOptions(const std::vector<std::string>& args);

// The study key in a key file: its first line, without the line end. Returns "" and sets error
// when the file cannot be read or holds no key.
std::string ReadKeyFile(const std::string& path, std::string& error);

std::string ServerUsage();

}  // namespace temiros::server
