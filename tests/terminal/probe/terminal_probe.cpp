// terminal_probe: the terminal machine on its own, for the end-to-end tests and the benchmarks.
//
// It takes the terminal, forces Num Lock on as the game does, draws a screen with every colour
// and some glyphs, and shows the word of each key until Esc or a stop from outside. It waits
// for keys the way the game does, polling the keyboard and reading the clock in between.
// With --bench it leaves the clock off the screen, so only keys change what is shown; with
// --fail the first key raises an error, which must still give the terminal back.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>

#include "platform/screen.h"
#include "platform/terminal/terminal_machine.h"

namespace {

using temiros::KeyWord;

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

}  // namespace

int main(int argc, char** argv) {
  bool bench = argc > 1 && std::strcmp(argv[1], "--bench") == 0;
  bool fail = argc > 1 && std::strcmp(argv[1], "--fail") == 0;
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

    int keys = 0;
    int32_t shownSecond = -1;
    for (;;) {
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
  return 0;
}
