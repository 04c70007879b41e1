/*
 * Turns the command line into ServerOptions, and a key file into the study key. ParseServerOptions
 * stores each value as it meets it and looks for missing or conflicting ones only after the last
 * argument, so options may come in any order and a repeated one keeps its last value. The key file
 * is just named there; ReadKeyFile is a separate step that holds its key to the same IsUsableKey
 * rule.
 */
#include "server/server_options.h"

#include <charconv>
#include <fstream>
#include <string_view>

namespace temiros::server {
namespace {

// The longest study key: a key is a secret of a few dozen characters, not a document.
constexpr size_t kLongestKey = 1024;

// The whole text must be the number: "80x" stops short of the end, " 80" and "+80" do not parse,
// and a number too large for int is an error. On failure value keeps what it had.
bool ReadNumber(std::string_view text, int lowest, int highest, int& value) {
  int n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n < lowest || n > highest) {
    return false;
  }
  value = n;
  return true;
}

// Whether the key can be carried in a header and in a link: printable ASCII without blanks.
bool IsUsableKey(std::string_view key) {
  if (key.empty() || key.size() > kLongestKey) return false;
  for (const char c : key) {
    // Bytes from 0x80 up fail either way: as negative numbers where char is signed, as more than
    // '~' where it is not.
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

}  // namespace

std::string ServerUsage() {
  // The defaults are written out here, so a change to the constants in the header needs one here
  // too.
  return "Usage: temiros-server --web DIR --results DIR (--key KEY | --key-file FILE)\n"
         "                      [--bind ADDR] [--port N] [--posts-per-minute N]\n"
         "                      [--address-header NAME]\n"
         "Serves the web station from DIR and appends the result lines it posts to\n"
         "<subject>.tr5 in the results DIR, as the stations do.\n"
         "  --bind ADDR             the address to listen on (default 127.0.0.1)\n"
         "  --port N                the port to listen on (default 8080; 0: any free port)\n"
         "  --key KEY               the study key every post must carry\n"
         "  --key-file FILE         the study key, the first line of FILE\n"
         "  --posts-per-minute N    result posts one address may make a minute (default 60)\n"
         "  --address-header NAME   take the subject's address from this header, which the\n"
         "                          reverse proxy in front of the server sets\n"
         "  --help, --version\n";
}

ParsedOptions ParseServerOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  ServerOptions& o = parsed.options;
  const auto fail = [&parsed](std::string error) {
    parsed.outcome = OptionsOutcome::kUsageError;
    parsed.error = std::move(error);
    return parsed;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help") {
      parsed.outcome = OptionsOutcome::kHelp;
      return parsed;
    }
    if (a == "--version") {
      parsed.outcome = OptionsOutcome::kVersion;
      return parsed;
    }
    // A name listed here needs its own branch below, or its value would land in addressHeader,
    // which the last else sets.
    const bool takesValue = a == "--web" || a == "--results" || a == "--bind" || a == "--port" ||
                            a == "--key" || a == "--key-file" || a == "--posts-per-minute" ||
                            a == "--address-header";
    if (!takesValue) return fail("unknown option: " + a);
    if (i + 1 == args.size()) return fail(a + " needs a value");
    // Taken whatever it looks like: in "--web --port 80" the folder is "--port", and "80" is then
    // an unknown option.
    const std::string& v = args[++i];
    if (a == "--web") {
      o.webDir = v;
    } else if (a == "--results") {
      o.resultsDir = v;
    } else if (a == "--bind") {
      o.bind = v;
    } else if (a == "--port") {
      if (!ReadNumber(v, 0, 65535, o.port)) return fail("--port takes a number 0..65535: " + v);
    } else if (a == "--key") {
      o.key = v;
    } else if (a == "--key-file") {
      o.keyFile = v;
    } else if (a == "--posts-per-minute") {
      // At least 1, because the wait after a refused post is worked out by dividing by it.
      if (!ReadNumber(v, 1, 1000000000, o.postsPerMinute)) {
        return fail("--posts-per-minute takes a number 1..1000000000: " + v);
      }
    } else {
      o.addressHeader = v;
    }
  }
  if (o.webDir.empty()) return fail("--web DIR is missing");
  if (o.resultsDir.empty()) return fail("--results DIR is missing");
  if (o.bind.empty()) return fail("--bind needs an address");
  if (!o.key.empty() && !o.keyFile.empty()) return fail("give --key or --key-file, not both");
  if (o.key.empty() && o.keyFile.empty())
    return fail("a study key is missing (--key or --key-file)");
  if (!o.key.empty() && !IsUsableKey(o.key)) {
    return fail("the study key must be printable ASCII without blanks, at most 1024 characters");
  }
  parsed.outcome = OptionsOutcome::kRun;
  return parsed;
}

std::string ReadKeyFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the key file " + path;
    return {};
  }
  std::string key;
  // One byte more than the longest key tells a key that is too long.
  char c = 0;
  while (key.size() <= kLongestKey && in.get(c) && c != '\n') key += c;
  // A file with CR LF line ends leaves the CR here. A key of 1024 characters and its CR fill the
  // 1025 that are read, and dropping the CR brings it back within the limit.
  if (!key.empty() && key.back() == '\r') key.pop_back();
  if (!IsUsableKey(key)) {
    error = "the key file " + path +
            " must begin with the study key: printable ASCII without blanks, at most 1024 "
            "characters";
    return {};
  }
  return key;
}

}  // namespace temiros::server
