// terminal_probe: the terminal machine on its own, for the end-to-end tests and the benchmarks.
//
// It takes the terminal, forces Num Lock on as the game does, draws a screen with every colour
// and some glyphs, and shows the word of each key until Esc or a stop from outside. It waits
// for keys the way the game does, polling the keyboard and reading the clock in between.
// With --bench it leaves the clock off the screen, so only keys change what is shown; with
// --fail the first key raises an error, which must still give the terminal back; with --pauses
// it times runs of short and long pauses, redrawing between them as animations do, then the same
// runs with a game's record in front of the machine, written out and synced to disk before every
// pause as it is after a drop (in a folder of its own under TMPDIR, removed afterwards), and
// prints the milliseconds per unit once the terminal is given back.
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/terminal/terminal_machine.h"
#include "record/recording_machine.h"

namespace {

using temiros::KeyWord;

constexpr std::array<int, 3> kPauseLengths = {1, 5, 50};

void DrawProbe(temiros::Screen& screen) {
  temiros::WindowId w = screen.OpenWindow(0, 0, 79, 24, 7, 1);
  screen.SetFrame(w, temiros::kDoubleFrame, 15, 1);
  screen.SetTitle(w, " TERMINAL PROBE ", 2);
  screen.CursorOff();
  screen.GotoXY(3, 2);
  screen.PutText("Press keys to see their words; Esc ends.");
  screen.GotoXY(3, 4);
  screen.PutText("Backgrounds:");
  for (int colour = 0; colour < 16; ++colour) {
    screen.SetBackColor(colour);
    screen.SetTextColor(colour ^ 15);
    screen.Printf("%X ", colour);
  }
  screen.SetBackColor(1);
  screen.SetTextColor(7);
  screen.GotoXY(3, 6);
  screen.PutText(
      "Glyphs: \xDA\xC4\xBF \xB0\xB1\xB2\xDB \xDC\xDF \x13 \x10\x11 \x80\x81\x82 \xE0\xE1");
  screen.GotoXY(3, 8);
  screen.PutText("Last key: none");
}

// Milliseconds per unit of pauses of each length, for about two seconds each.
std::vector<double> TimePauses(temiros::Machine& m, temiros::Screen& screen) {
  std::vector<double> perUnit;
  for (int units : kPauseLengths) {
    int count = 2000 / units;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
      screen.GotoXY(3, 10);
      screen.Printf("Pause %d: %d ", units, i);
      m.Delay(units);
    }
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    perUnit.push_back(took.count() / count / units);
  }
  return perUnit;
}

// The same runs with the record of a game in front of the machine and a synced append of the
// record before every pause: the record's writes happen at the first wait after a drop.
std::vector<double> TimeSyncedPauses(temiros::Machine& m, temiros::Screen& screen) {
  namespace fs = std::filesystem;
  const fs::path before = fs::current_path();
  std::string folder = (fs::temp_directory_path() / "terminal_probe.XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr)
    throw std::runtime_error("cannot make a folder for the record");
  fs::current_path(folder);
  std::vector<double> perUnit;
  {
    temiros::RecordingMachine recorder(m, {"probe", "terminal"});
    temiros::EventLog events;
    recorder.Watch(events);
    events.Add("game", {{"file", "probe.tr5"}});
    for (int units : kPauseLengths) {
      int count = 2000 / units;
      auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < count; ++i) {
        screen.GotoXY(3, 10);
        screen.Printf("Synced pause %d: %d ", units, i);
        events.AddSyncPoint("drop", {temiros::NumberField("column", i % 7)});
        recorder.Delay(units);
      }
      std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      perUnit.push_back(took.count() / count / units);
    }
    if (recorder.Finish(true)) throw std::runtime_error("the record could not be written");
  }
  fs::current_path(before);
  fs::remove_all(folder);
  return perUnit;
}

}  // namespace

int main(int argc, char** argv) {
  bool bench = argc > 1 && std::strcmp(argv[1], "--bench") == 0;
  bool fail = argc > 1 && std::strcmp(argv[1], "--fail") == 0;
  bool pauses = argc > 1 && std::strcmp(argv[1], "--pauses") == 0;
  std::vector<double> perUnit;
  std::vector<double> syncedPerUnit;
  std::unique_ptr<temiros::TerminalMachine> machine;
  try {
    machine = std::make_unique<temiros::TerminalMachine>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "terminal_probe: %s\n", e.what());
    return 1;
  }
  try {
    temiros::TerminalMachine& m = *machine;
    temiros::Screen screen;
    m.Attach(screen);
    uint8_t saved = m.KeyboardFlags();
    m.SetKeyboardFlags((saved & 0x0F) | temiros::kNumLock);
    m.SetBlinking(false);
    DrawProbe(screen);
    if (pauses) {
      perUnit = TimePauses(m, screen);
      syncedPerUnit = TimeSyncedPauses(m, screen);
    }

    int keys = 0;
    int32_t shownSecond = -1;
    while (!pauses) {
      KeyWord key = m.PeekKey();
      if (key == 0) {
        int32_t second = m.ClockSeconds();
        if (!bench && second != shownSecond) {
          shownSecond = second;
          screen.GotoXY(3, 10);
          screen.Printf("Clock: %d", second);
        }
        continue;
      }
      m.TakeKey();
      if (key == temiros::kEscKey) break;
      if (fail) throw std::runtime_error("failing on purpose");
      ++keys;
      screen.GotoXY(3, 8);
      screen.Printf("Last key: %04X  keys: %d  ", key, keys);
    }
    m.SetKeyboardFlags((m.KeyboardFlags() & 0x0F) | (saved & 0xF0));
  } catch (const std::exception& e) {
    machine.reset();
    std::fprintf(stderr, "terminal_probe: %s\n", e.what());
    return 1;
  }
  machine.reset();
  for (size_t i = 0; i < perUnit.size(); ++i) {
    std::printf("Delay(%d): %.4f ms per unit\n", kPauseLengths[i], perUnit[i]);
  }
  for (size_t i = 0; i < syncedPerUnit.size(); ++i) {
    std::printf("Delay(%d) after a synced record write: %.4f ms per unit\n", kPauseLengths[i],
                syncedPerUnit[i]);
  }
  return 0;
}
