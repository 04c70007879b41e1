#include "results/replay.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include "frame/program.h"
#include "game.h"
#include "platform/utf8_paths.h"
#include "record/replay_machine.h"

namespace temiros::results {
namespace {

namespace fs = std::filesystem;

// A new folder of the replay's own under the system's temporary one; it is removed with it.
class ReplayFolder {
 public:
  ReplayFolder() : home_(fs::current_path()) {
    std::random_device random;
    for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
      const fs::path dir = fs::temp_directory_path() / ("tr5-replay-" + std::to_string(random()));
      if (fs::create_directory(dir)) dir_ = dir;
    }
    if (dir_.empty()) throw std::runtime_error("no temporary folder for the replay");
    fs::current_path(dir_);
  }
  ~ReplayFolder() {
    std::error_code ignored;
    fs::current_path(home_, ignored);
    fs::remove_all(dir_, ignored);
  }
  ReplayFolder(const ReplayFolder&) = delete;
  ReplayFolder& operator=(const ReplayFolder&) = delete;

 private:
  fs::path home_;
  fs::path dir_;
};

// The results files as the game found them: what its first look at each name saw ("exists")
// and whether the first opening of the name worked. A file that was there is made empty (its
// earlier lines do not matter to the game); one that was there but could not be opened is made
// a folder, which no opening takes; a name that was not there but could not be opened (a link)
// is made a link to nowhere.
void SetUpFiles(const RecordedGame& game) {
  std::map<std::string, bool> existed;
  std::map<std::string, bool> opened;
  for (const RecordLine& l : game.lines) {
    const std::string name(l.Field("file").value_or(""));
    if (name.empty()) continue;
    if (l.kind == "exists") existed.emplace(name, l.Number("v") != 0);
    if (l.kind == "open") opened.emplace(name, l.Number("v") != 0);
  }
  for (const auto& [name, was] : existed) {
    const auto open = opened.find(name);
    const bool refused = open != opened.end() && !open->second;
    const fs::path path = PathFromUtf8(name);
    std::error_code ignored;
    if (was && refused) {
      fs::create_directory(path, ignored);
    } else if (was) {
      std::ofstream(path, std::ios::binary);
    } else if (refused) {
      fs::create_symlink("nowhere", path, ignored);
    }
  }
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

Replayed ReplayGame(const RecordedGame& game) {
  Replayed replayed;
  ReplayFolder folder;
  SetUpFiles(game);
  const std::map<fs::path, std::string> before = [] {
    std::map<fs::path, std::string> files;
    for (const auto& e : fs::directory_iterator(".")) {
      if (e.is_regular_file()) files[e.path()] = Contents(e.path());
    }
    return files;
  }();
  {
    ReplayMachine machine(game.lines);
    Game g(machine);
    RunProgram(g);
    replayed.ranOut = machine.RanOut();
    replayed.usedAll = machine.UsedAll();
  }
  // The line is what the game added to a results file.
  for (const auto& e : fs::directory_iterator(".")) {
    if (!e.is_regular_file()) continue;
    const std::string now = Contents(e.path());
    const auto was = before.find(e.path());
    const size_t from = was == before.end() ? 0 : was->second.size();
    if (now.size() > from) replayed.line += now.substr(from);
  }
  return replayed;
}

}  // namespace temiros::results
