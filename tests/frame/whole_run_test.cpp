// The whole program in virtual time: requisites, start, a played game, the last blow, the final
// screen and the result line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frame/program.h"
#include "support/headless_machine.h"
#include "support/screen_text.h"

namespace temiros {
namespace {

class WholeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/temiros-run-XXXXXX";
    dir_ = mkdtemp(pattern);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  static std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir_, old_;
};

TEST_F(WholeRun, PlaysATwoMinuteGameToItsResultLine) {
  HeadlessMachine m;
  Game g(m);
  m.Type("S07\r");  // subject, new file
  m.Type("\r");     // accept the new file
  m.Type("2\r");    // time of game
  m.Type("y");      // requisites OK
  m.Type(" ");      // press any key
  // A bot that moves and drops now and then; "q" is a move key in play and ends the final screen.
  const std::string keys = "4650q6";
  size_t next = 0;
  int64_t lastMs = 0;
  m.SetBot([&](HeadlessMachine& hm) -> std::optional<KeyWord> {
    if (hm.NowMs() - lastMs < 300) return std::nullopt;
    lastMs = hm.NowMs();
    return static_cast<KeyWord>(keys[next++ % keys.size()]);
  });
  EXPECT_EQ(RunProgram(g), 0);
  std::string line = ReadFile("S07.tr5");
  EXPECT_EQ(line.rfind("0,S07_|_2->", 0), 0u) << line;
  EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
  if (std::getenv("SHOW")) {
    std::printf("%s", line.c_str());
    for (auto& l : ScreenLines(m.Presented())) std::printf("%s\n", l.c_str());
  }
}

}  // namespace
}  // namespace temiros
