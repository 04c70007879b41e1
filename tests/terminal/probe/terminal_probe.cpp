// terminal_probe: the terminal machine on its own, for the end-to-end tests and the benchmarks.
//
// It takes the terminal, forces Num Lock on as the game does, draws a screen with every colour
// and some glyphs, and shows the word of each key until Esc or a stop from outside. It waits
// for keys the way the game does, polling the keyboard and reading the clock in between.
// With --bench it leaves the clock off the screen, so only keys change what is shown; with
// --fail the first key raises an error, which must still give the terminal back; with --pauses
// it times runs of short and long pauses, redrawing between them as animations do, and prints
// the milliseconds per unit once the terminal is given back.
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/screen.h"
#include "platform/terminal/terminal_machine.h"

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

}  // namespace

int main(int argc, char** argv) {
  bool bench = argc > 1 && std::strcmp(argv[1], "--bench") == 0;
  bool fail = argc > 1 && std::strcmp(argv[1], "--fail") == 0;
  bool pauses = argc > 1 && std::strcmp(argv[1], "--pauses") == 0;
  std::vector<double> perUnit;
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
    if (pauses) perUnit = TimePauses(m, screen);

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
  return 0;
}
