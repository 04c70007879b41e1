// The window machine on SDL's dummy video driver: keys from pushed SDL events, the stop of a
// closed window, and frames presented only when something changed.
#include "platform/window/window_machine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace temiros {
namespace {

class WindowMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FindFontFile(ConsoleFontDirectories(), kCodePage437FontFile).empty()) {
      GTEST_SKIP() << "console-data is not installed";
    }
    WindowOptions options;
    options.videoDriver = "dummy";
    options.onPresented = [this] {
      ++presented_;
      if (presentedHook_) presentedHook_();
    };
    machine_ = std::make_unique<WindowMachine>(options);
    machine_->Attach(screen_);
  }

  void Down(SDL_Scancode scancode, uint16_t mods = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mods;
    SDL_PushEvent(&e);
  }
  void Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
  }

  Screen screen_;
  std::unique_ptr<WindowMachine> machine_;
  int presented_ = 0;
  std::function<void()> presentedHook_;  // called after each presented frame
};

TEST_F(WindowMachineTest, KeysPairTheirScanCodeWithTheTypedCharacter) {
  machine_->SetKeyboardFlags(machine_->KeyboardFlags() | kNumLock);
  Down(SDL_SCANCODE_Q);
  Text("й");
  Down(SDL_SCANCODE_ESCAPE);
  Down(SDL_SCANCODE_KP_4);
  Text("4");  // the keypad's text is already its key word
  Down(SDL_SCANCODE_4);
  Text("4");
  Down(SDL_SCANCODE_LSHIFT);
  Down(SDL_SCANCODE_A, KMOD_LSHIFT);
  Text("A");
  Text("ё");  // text without a key of its own (an input method)
  constexpr KeyWord kWant[] = {0x10A9, 0x011B, 0x4B34, 0x0534, 0x1E41, 0x00F1};
  for (KeyWord want : kWant) {
    EXPECT_EQ(machine_->PeekKey(), want);
    EXPECT_EQ(machine_->TakeKey(), want);
  }
  EXPECT_EQ(machine_->PeekKey(), 0);
}

TEST_F(WindowMachineTest, TheToggleByteTheProgramSetsDecidesTheKeypadAndTheCase) {
  const uint8_t real = machine_->KeyboardFlags();
  machine_->SetKeyboardFlags(static_cast<uint8_t>((real & 0x0F) | kNumLock | kCapsLock));
  EXPECT_EQ(machine_->KeyboardFlags() & 0xF0, kNumLock | kCapsLock);
  Down(SDL_SCANCODE_KP_8);
  // Caps Lock forced on while the keyboard has it off turns a typed letter's case round.
  Down(SDL_SCANCODE_D);
  Text("d");
  machine_->Delay(1);  // the machine takes in the events while it waits
  machine_->SetKeyboardFlags(static_cast<uint8_t>(real & 0x0F));
  EXPECT_EQ(machine_->KeyboardFlags() & 0xF0, 0);
  Down(SDL_SCANCODE_KP_8);
  Down(SDL_SCANCODE_INSERT);
  EXPECT_EQ(machine_->TakeKey(), 0x4838);
  EXPECT_EQ(machine_->TakeKey(), 0x2044);
  EXPECT_EQ(machine_->TakeKey(), 0x4800);
  EXPECT_EQ(machine_->TakeKey(), 0x5200);
  EXPECT_EQ(machine_->KeyboardFlags() & kInsert, kInsert);
}

TEST_F(WindowMachineTest, TheKeyboardBufferHoldsFifteenKeys) {
  for (int i = 0; i < 20; ++i) Down(SDL_SCANCODE_ESCAPE);
  machine_->Delay(1);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(machine_->TakeKey(), 0x011B) << "key " << i;
  EXPECT_EQ(machine_->PeekKey(), 0);
}

TEST_F(WindowMachineTest, AFlushThrowsAwayTheBufferAndWhatSdlStillHolds) {
  Down(SDL_SCANCODE_A);
  Text("a");
  machine_->Delay(1);  // these two are in the keyboard buffer
  Down(SDL_SCANCODE_B);
  Text("b");  // and these still in SDL's queue
  Down(SDL_SCANCODE_ESCAPE);
  machine_->FlushKeys();
  EXPECT_EQ(machine_->PeekKey(), 0);
  Down(SDL_SCANCODE_C);
  Text("c");
  EXPECT_EQ(machine_->TakeKey(), 0x2E63);
}

TEST_F(WindowMachineTest, ClosingTheWindowIsAStopFromOutside) {
  EXPECT_FALSE(machine_->StopRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(machine_->PeekKey(), kEscKey);
  EXPECT_TRUE(machine_->StopRequested());
  EXPECT_EQ(machine_->TakeKey(), kEscKey);
  machine_->Delay(100000);  // returns at once
}

// For the game's record: the focus lost and gained, stamped by the steady clock when seen, and
// handed out once.
TEST_F(WindowMachineTest, TheFocusLostAndGainedAreNotesOfTheStation) {
  machine_->PeekKey();
  machine_->TakeNotes();  // what the window's opening brought
  const auto steadyMs = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  const int64_t before = steadyMs();
  for (const SDL_WindowEventID event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
  EXPECT_EQ(machine_->PeekKey(), 0) << "a change of focus is no key";
  const std::vector<StationNote> notes = machine_->TakeNotes();
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].kind, "focus_lost");
  EXPECT_EQ(notes[1].kind, "focus_gained");
  for (const StationNote& n : notes) {
    EXPECT_GE(n.steadyMs, before);
    EXPECT_LE(n.steadyMs, steadyMs());
  }
  EXPECT_TRUE(machine_->TakeNotes().empty());
}

TEST_F(WindowMachineTest, FramesArePresentedOnlyWhenTheScreenChanged) {
  screen_.OpenWindow(0, 0, 79, 24, 7, 1);
  screen_.CursorOff();
  machine_->Delay(1);
  const int first = presented_;
  EXPECT_GE(first, 1);
  machine_->Delay(5);
  machine_->PeekKey();
  EXPECT_EQ(presented_, first);
  screen_.PutText("x");
  machine_->Delay(1);
  EXPECT_EQ(presented_, first + 1);
  // A shown cursor blinks: its phases are presented while the program waits. Four turns take
  // about half a second; a loaded machine (Wine under a parallel test run) may wake late, so the
  // wait goes on in short pauses for up to three seconds.
  screen_.CursorOn();
  for (int waited = 0; waited < 3000 && presented_ < first + 1 + 4; waited += 100) {
    machine_->Delay(100);
  }
  EXPECT_GE(presented_, first + 1 + 4);
}

// Every frame a wait presents shows the whole screen as the adapter draws it at one pair of
// phases: a blink that redraws only what turned leaves no cell of another phase or place behind.
TEST_F(WindowMachineTest, EveryBlinkShowsTheScreenAsDrawnWholeAtOnePhase) {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 64 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  const ScreenFont font = LoadScreenFont(ConsoleFontDirectories());
  // Which of the four phase pairs each presented frame shows, as blinkShown * 2 + cursorShown;
  // -1 for a frame that is none of them.
  std::vector<int> looks;
  presentedHook_ = [&] {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    const PixelRect placement = PlaceFrame(surface->w, surface->h, false);
    const ScreenCells cells = screen_.Compose();
    int found = -1;
    for (int look = 0; look < 4 && found < 0; ++look) {
      TextFrame frame;
      RasterizeScreen(font, {true, look >= 2, screen_.Cursor(), look % 2 == 1}, cells, frame);
      std::vector<uint32_t> want(static_cast<size_t>(surface->w) * surface->h);
      ScaleFrame(frame, placement, {0, 0, kFrameWidth, kFrameHeight}, want.data(), surface->w,
                 surface->w, surface->h, 0);
      bool same = true;
      for (int y = placement.y; same && y < placement.y + placement.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
        for (int x = placement.x; same && x < placement.x + placement.width; ++x) {
          same = (row[x] & 0xFFFFFF) == want[static_cast<size_t>(y) * surface->w + x];
        }
      }
      if (same) found = look;
    }
    looks.push_back(found);
  };
  screen_.OpenWindow(0, 0, 79, 24, 7, 1);
  screen_.GotoXY(10, 5);
  screen_.PutText("plain ");
  screen_.SetBackColor(9);  // the blink bit
  screen_.PutText("blinking");
  screen_.SetBackColor(1);
  screen_.GotoXY(30, 12);
  screen_.PutText("Subject: ");
  // The turns of the cursor's phase (even looks) and of the blink's (looks / 2) so far.
  int cursorTurns = 0;
  int blinkTurns = 0;
  const auto countTurns = [&] {
    cursorTurns = 0;
    blinkTurns = 0;
    for (size_t i = 1; i < looks.size(); ++i) {
      cursorTurns += (looks[i] % 2) != (looks[i - 1] % 2);
      blinkTurns += (looks[i] / 2) != (looks[i - 1] / 2);
    }
  };
  // Waits ms, then on in short pauses (for up to three seconds) until the phases have turned as
  // often as asked: a loaded machine (Wine beside a parallel test run) may wake late.
  const auto waitForTurns = [&](int ms, int cursor, int blink) {
    machine_->Delay(ms);
    countTurns();
    for (int waited = 0; waited < 3000 && (cursorTurns < cursor || blinkTurns < blink);
         waited += 100) {
      machine_->Delay(100);
      countTurns();
    }
  };
  // A shown cursor turns every 114 ms, the blink every 229 ms: about 8 and 4 turns in 900 ms.
  waitForTurns(900, 4, 2);
  // The cursor moves on: its old cell loses it, the new one blinks from there.
  screen_.PutText("S");
  waitForTurns(900, 8, 4);
  screen_.CursorOff();
  waitForTurns(300, 8, 5);

  ASSERT_GE(looks.size(), 10u);
  for (size_t i = 0; i < looks.size(); ++i) EXPECT_GE(looks[i], 0) << "frame " << i;
  EXPECT_GE(cursorTurns, 8);
  EXPECT_GE(blinkTurns, 5);
}

}  // namespace
}  // namespace temiros
