// Plays a fixed set of whole games on the headless machine, in virtual time, and writes what
// each left in its results file, byte for byte, to the file named on the command line. Built
// for every platform the program runs on, so that the outputs can be compared: the same keys
// at the same times must give the same experiment everywhere.
//
// Each game keeps its record as the program's games do; given a folder, the results file and the
// record of every game are kept there, for temiros-results to replay and for the records of
// two platforms to be compared.
//
// The games: seeded bots that press keys at random (moves, drops, Enter, Esc, keys that are no
// moves, long idle spells, a stop from outside now and then), each of every length of game,
// and a scripted game with the reserve and an Esc that is taken back.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "frame/program.h"
#include "game.h"
#include "record/recording_machine.h"
#include "support/headless_machine.h"

namespace temiros {
namespace {

// Keys the bots choose from, by weight.
struct WeightedKey {
  KeyWord key;
  uint32_t weight;
};
constexpr WeightedKey kBotKeys[] = {
    {'0', 10},   {' ', 4},    {0x5200, 2}, {'4', 6},    {'6', 6},    {'5', 6},
    {'a', 3},    {'d', 3},    {'w', 3},    {'q', 2},    {'x', 2},    {'j', 2},
    {'l', 2},    {0x4B00, 3}, {0x4D00, 3}, {0x4800, 2}, {0x5000, 1}, {0x1C0D, 4},
    {0x3B00, 1}, {'b', 1},    {0x0E08, 1}, {0x011B, 1}, {0xA6, 1},   {0xEF, 1},
};

constexpr int kBotGames = 16;

// A number in [low, high] from the bot's generator. Only the generator's raw output is used
// (std::mt19937 is the same everywhere; the standard distributions are not).
int Draw(std::mt19937& rng, int low, int high) {
  return low + static_cast<int>(rng() % static_cast<uint32_t>(high - low + 1));
}

std::string FileBytes(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A game: its subject, and what it does with the machine and the game before the run.
struct GameSetup {
  std::string subject;
  std::function<void(HeadlessMachine&, Game&)> prepare;
};

// Plays the game in an empty directory of its own, the current one from before the game is
// made (a game holds its directory from then on), and returns what its results file holds. With
// a folder to keep them in, the results file and the record are copied there.
std::string Play(const std::filesystem::path& dir, const GameSetup& setup,
                 const std::filesystem::path& keep) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  int status = 0;
  {
    HeadlessMachine hm;
    RecordingMachine recorder(hm, {"played_games", "headless"}, [&hm] { return hm.NowMs(); });
    Game g(recorder);
    recorder.Watch(g.events);
    setup.prepare(hm, g);
    status = RunProgram(g);
    if (const std::error_code e = recorder.Finish(true)) {
      throw std::runtime_error("the record of " + setup.subject + ": " + e.message());
    }
  }
  std::filesystem::current_path(home);
  if (!keep.empty()) {
    for (const char* extension : {".tr5", ".tr5rec"}) {
      std::filesystem::copy_file(dir / (setup.subject + extension),
                                 keep / (setup.subject + extension),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  std::string bytes = FileBytes(dir / (setup.subject + ".tr5"));
  std::filesystem::remove_all(dir);
  if (status != 0) bytes += "[exit status " + std::to_string(status) + "]\n";
  return bytes;
}

GameSetup BotGame(int seed) {
  const std::string subject = "Bot" + std::to_string(seed);
  return {subject, [seed, subject](HeadlessMachine& hm, Game&) {
            auto rng = std::make_shared<std::mt19937>(static_cast<uint32_t>(seed));
            const int minutes = 2 + seed % 8;
            hm.TypeAtPrompt(subject + "\r");
            hm.TypeAtPrompt("\r");
            hm.TypeAtPrompt(std::to_string(minutes) + "\r");
            hm.TypeAtPrompt("y");

            uint32_t totalWeight = 0;
            for (const WeightedKey& k : kBotKeys) totalWeight += k.weight;
            auto nextKeyMs = std::make_shared<int64_t>(0);
            hm.SetBot([=](HeadlessMachine& h) -> std::optional<KeyWord> {
              if (h.NowMs() < *nextKeyMs) return std::nullopt;
              *nextKeyMs = h.NowMs() +
                           (Draw(*rng, 0, 99) < 2 ? Draw(*rng, 5000, 70000) : Draw(*rng, 20, 900));
              uint32_t pick = (*rng)() % totalWeight;
              for (const WeightedKey& k : kBotKeys) {
                if (pick < k.weight) return k.key;
                pick -= k.weight;
              }
              return std::nullopt;
            });
            // Every fourth game is stopped from outside, some time into it.
            if (seed % 4 == 3) {
              const int64_t stopMs = Draw(*rng, 30000, minutes * 60000 + 30000);
              hm.OnPresent([&hm, stopMs](const ScreenCells&, int64_t ms) {
                if (ms >= stopMs) hm.RequestStop();
              });
            }
          }};
}

// Keys at fixed virtual times: the reserve used and exchanged, moves and drops, an Esc turned
// down, and the last blow after three minutes.
GameSetup ScriptedGame() {
  const std::string subject = "Scripted";
  return {subject, [subject](HeadlessMachine& hm, Game&) {
            hm.TypeAtPrompt(subject + "\r");
            hm.TypeAtPrompt("\r");
            hm.TypeAtPrompt("3\r");
            hm.TypeAtPrompt("y");
            int64_t at = 20000;
            const std::string turn = "\r4x65a0";
            for (int i = 0; at < 4 * 60000; ++i, at += 1500) {
              const char key = turn[static_cast<size_t>(i) % turn.size()];
              hm.Key(key == '\r' ? 0x1C0D : static_cast<KeyWord>(key), at);
              if (i % 60 == 30) {
                hm.Key(0x011B, at + 500);
                hm.Key('n', at + 1000);
              }
            }
            hm.Key(' ', at);
            hm.Key('x', at + 20000);
          }};
}

}  // namespace
}  // namespace temiros

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: played_games <output file> [<folder to keep the games in>]\n");
    return 2;
  }
  try {
    std::ofstream out(argv[1], std::ios::binary);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "temiros-played-games";
    const std::filesystem::path keep = argc == 3 ? std::filesystem::path(argv[2]) : "";
    if (!keep.empty()) std::filesystem::create_directories(keep);
    for (int seed = 1; seed <= temiros::kBotGames; ++seed) {
      out << temiros::Play(dir, temiros::BotGame(seed), keep);
    }
    out << temiros::Play(dir, temiros::ScriptedGame(), keep);
    out.close();
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "played_games: %s\n", e.what());
    return 1;
  }
  return 0;
}
