// The machine: the only door between the game and the outside world.
//
// Everything the game does with time, keys, sound and the display goes through this interface,
// so the same game runs on a terminal, in a window, or headless in virtual time for the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace temiros {

class Screen;

// Key words as the PC keyboard gives them: scan code * 256 + character, character 0 for an
// extended key (cursor keys, Insert, function keys ...).
using KeyWord = uint16_t;

// Bits of the keyboard toggle byte.
inline constexpr uint8_t kRightShift = 0x01;
inline constexpr uint8_t kLeftShift = 0x02;
inline constexpr uint8_t kCtrl = 0x04;
inline constexpr uint8_t kAlt = 0x08;
inline constexpr uint8_t kScrollLock = 0x10;
inline constexpr uint8_t kNumLock = 0x20;
inline constexpr uint8_t kCapsLock = 0x40;
inline constexpr uint8_t kInsert = 0x80;

// Something the station saw of the subject that is no answer to the game: the page hidden or shown,
// full screen left or entered, the window's focus lost or gained. Kept in the game's record,
// never seen by the game.
struct StationNote {
  int64_t steadyMs = 0;  // when it happened, in milliseconds of the system's steady clock
  std::string kind;      // hidden, visible, fullscreen, fullscreen_left, focus_lost, focus_gained
};

struct TimeOfDay {
  int seconds = 0;     // seconds since midnight
  int hundredths = 0;  // 0..99
};

class Machine {
 public:
  virtual ~Machine() = default;

  // The screen whose composed cells are presented whenever the program waits. The machine
  // only reads it.
  virtual void Attach(const Screen& screen) = 0;

  // Keyboard. PeekKey gives the key word waiting (it stays in the buffer) or 0 when there is
  // none; an empty peek returns at once (the clock read of a polling loop is what sleeps).
  // TakeKey waits for a key and removes it from the buffer.
  virtual KeyWord PeekKey() = 0;
  virtual KeyWord TakeKey() = 0;
  // Throws away every key typed so far, those still on their way from the keyboard included:
  // what was typed before a question was shown does not answer it.
  virtual void FlushKeys() = 0;
  virtual uint8_t KeyboardFlags() = 0;
  virtual void SetKeyboardFlags(uint8_t flags) = 0;

  // Time. Delay sleeps about one millisecond per unit (nothing for units <= 0).
  // ClockSeconds reads a monotonic clock in whole seconds. The third read of one second in a
  // row, with nothing but empty polls in between, sleeps until the next whole second or a key
  // arrives, so a loop that polls the keyboard and the clock costs one wake-up a second.
  virtual void Delay(int units) = 0;
  virtual int32_t ClockSeconds() = 0;
  virtual TimeOfDay TimeOfDayNow() = 0;

  // Tone generator: Sound starts a square wave that lasts until NoSound.
  virtual void Sound(int hz) = 0;
  virtual void NoSound() = 0;
  // Sound, Delay and NoSound: a tone for a pause. A station that knows the tone's end as it
  // starts it can hand both switches to its audio device at once.
  virtual void SoundFor(int hz, int units) {
    Sound(hz);
    if (units > 0) Delay(units);
    NoSound();
  }

  // Display mode: with blinking on, attribute bit 7 blinks the character; off, it selects the
  // bright background colours 8..15.
  virtual void SetBlinking(bool on) = 0;

  // A stop was asked for from outside (SIGTERM, SIGHUP, SIGQUIT ...). From then on waits return at
  // once and the keyboard answers with Esc, so the game winds down the way a confirmed Esc would.
  virtual bool StopRequested() const = 0;

  // The notes the station has seen since it was last asked; most stations see none.
  virtual std::vector<StationNote> TakeNotes() { return {}; }
};

// The characters (low bytes of the key words) of the keys the game reads by character.
inline constexpr uint8_t kBackspaceChar = 8;
inline constexpr uint8_t kEnterChar = 13;
inline constexpr uint8_t kEscChar = 27;

// Their key words. kEscKey is also what every machine delivers once a stop has been requested.
inline constexpr KeyWord kBackspaceKey = 0x0E08;
inline constexpr KeyWord kEnterKey = 0x1C0D;
inline constexpr KeyWord kEscKey = 0x011B;

}  // namespace temiros
