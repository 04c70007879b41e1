// temiros-server's command line and its key file.
#include "server/server_options.h"

#include <gtest/gtest.h>

#include "support/in_temp_dir.h"

namespace temiros::server {
namespace {

using Args = std::vector<std::string>;

// Checks how a list of arguments becomes server options or a reason for refusal, and how a study
// key is read from a file. ParseServerOptions works on plain strings; a test that needs a run
// asserts the outcome first, so that a refusal stops it and prints the reason. The ReadKeyFile
// cases run in a fixture and rewrite one file named key before each read.
TEST(ServerOptionsTest, ReadsEveryOption) {
  const ParsedOptions p = ParseServerOptions(
      {"--web", "dist/web", "--results", "data", "--bind", "::1", "--port", "0", "--key", "k-1",
       "--posts-per-minute", "5", "--address-header", "X-Real-IP"});
  ASSERT_EQ(p.outcome, OptionsOutcome::kRun) << p.error;
  EXPECT_EQ(p.options.webDir, "dist/web");
  EXPECT_EQ(p.options.resultsDir, "data");
  EXPECT_EQ(p.options.bind, "::1");
  // Port 0 is a value in its own right, not a missing one; -1 is refused below.
  EXPECT_EQ(p.options.port, 0);
  EXPECT_EQ(p.options.key, "k-1");
  EXPECT_EQ(p.options.postsPerMinute, 5);
  EXPECT_EQ(p.options.addressHeader, "X-Real-IP");
}

TEST(ServerOptionsTest, ListensOnLoopbackOnlyUnlessToldOtherwise) {
  // Nothing creates f: the parser only has to record the name, and ReadKeyFile does the reading.
  const ParsedOptions p = ParseServerOptions({"--web", "w", "--results", "r", "--key-file", "f"});
  ASSERT_EQ(p.outcome, OptionsOutcome::kRun) << p.error;
  EXPECT_EQ(p.options.bind, "127.0.0.1");
  EXPECT_EQ(p.options.port, kDefaultPort);
  EXPECT_EQ(p.options.keyFile, "f");
  EXPECT_EQ(p.options.postsPerMinute, kDefaultPostsPerMinute);
  EXPECT_EQ(p.options.addressHeader, "");
}

TEST(ServerOptionsTest, RefusesWhatCannotRunAStudy) {
  const struct {
    Args args;
    const char* error;  // a part of the one-line reason
  } kCases[] = {
      {{"--results", "r", "--key", "k"}, "--web DIR is missing"},
      {{"--web", "w", "--key", "k"}, "--results DIR is missing"},
      {{"--web", "w", "--results", "r"}, "study key is missing"},
      {{"--web", "w", "--results", "r", "--key", "k", "--key-file", "f"}, "not both"},
      {{"--web", "w", "--results", "r", "--key", "two words"}, "without blanks"},
      {{"--web", "w", "--results", "r", "--key", ""}, "study key is missing"},
      {{"--web", "w", "--results", "r", "--key", "k", "--port", "65536"}, "--port"},
      {{"--web", "w", "--results", "r", "--key", "k", "--port", "80x"}, "--port"},
      {{"--web", "w", "--results", "r", "--key", "k", "--port", "-1"}, "--port"},
      {{"--web", "w", "--results", "r", "--key", "k", "--posts-per-minute", "0"}, "1..1000000000"},
      {{"--web", "w", "--results", "r", "--key", "k", "--bind", ""}, "--bind"},
      {{"--web", "w", "--results", "r", "--key"}, "--key needs a value"},
      {{"--web", "w", "--results", "r", "--key", "k", "--verbose"}, "unknown option: --verbose"},
  };
  // Each row has a single fault, so the expected reason does not depend on the order of the
  // checks. An empty --key counts as no key at all, and 80x must fail as a whole rather than pass
  // as 80.
  for (const auto& c : kCases) {
    const ParsedOptions p = ParseServerOptions(c.args);
    EXPECT_EQ(p.outcome, OptionsOutcome::kUsageError) << c.error;
    EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
  }
}

TEST(ServerOptionsTest, HelpAndVersionComeBeforeAnyFault) {
  // Arguments are taken in order and the first decisive one wins: here x fails before --help is
  // reached, while on the next line --help ends the parse before x is looked at.
  EXPECT_EQ(ParseServerOptions({"--port", "x", "--help"}).outcome, OptionsOutcome::kUsageError);
  EXPECT_EQ(ParseServerOptions({"--help", "--port", "x"}).outcome, OptionsOutcome::kHelp);
  EXPECT_EQ(ParseServerOptions({"--version"}).outcome, OptionsOutcome::kVersion);
}

using KeyFileTest = InTempDir;

TEST_F(KeyFileTest, TakesTheFirstLineAsTheKey) {
  const struct {
    const char* bytes;
    const char* key;  // "" when the file must be refused
  } kCases[] = {
      {"s3cret\n", "s3cret"},
      {"s3cret\r\n", "s3cret"},
      {"s3cret", "s3cret"},
      {"s3cret\nsecond line\n", "s3cret"},
      {"", ""},
      {"\n", ""},
      {"two words\n", ""},
      {"tab\tin\n", ""},
  };
  for (const auto& c : kCases) {
    WriteBytes("key", c.bytes);
    std::string error;
    EXPECT_EQ(ReadKeyFile("key", error), c.key) << c.bytes;
    // An error is set exactly when no key comes back: "s3cret" must leave it empty, while the
    // refused "two words" must fill it.
    EXPECT_EQ(error.empty(), *c.key != '\0') << error;
  }
  // The limit is 1024 characters without the line end: 1025 are refused, but 1024 and a newline
  // pass.
  WriteBytes("key", std::string(1025, 'k'));
  std::string error;
  EXPECT_EQ(ReadKeyFile("key", error), "");
  WriteBytes("key", std::string(1024, 'k') + "\n");
  EXPECT_EQ(ReadKeyFile("key", error), std::string(1024, 'k'));
  EXPECT_EQ(ReadKeyFile("no-such-file", error), "");
  EXPECT_NE(error.find("no-such-file"), std::string::npos);
}

}  // namespace
}  // namespace temiros::server
