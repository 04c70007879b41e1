// Key words through the readers, NormaliseKey and ClassifyMoveKey; the keyboard toggle byte.
#include "services/keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "services/keyboard_flags.h"
#include "services/move_keys.h"
#include "support/headless_machine.h"

namespace temiros {
namespace {

KeyWord Word(int scan, int ch) { return static_cast<KeyWord>(scan * 256 + ch); }

std::string Hex(KeyWord w) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", w);
  return text;
}

// One physical letter key of the move pads in both layouts: its scan code, the Latin letter
// small and capital, the code page 866 letter small and capital, and the move it means.
struct LetterKey {
  int scan;
  int latinSmall, latinCapital;
  int cyrillicSmall, cyrillicCapital;  // 0 where the Russian letter is not a move key
  int16_t moveKind;
};

constexpr LetterKey kLetterKeys[] = {
    // Pad QWE / ASD / ZXC
    {0x10, 'q', 'Q', 0xA9, 0x89, 2},  // Й
    {0x11, 'w', 'W', 0xE6, 0x96, 1},  // Ц
    {0x12, 'e', 'E', 0xE3, 0x93, 3},  // У
    {0x1E, 'a', 'A', 0xE4, 0x94, 2},  // Ф
    {0x1F, 's', 'S', 0xEB, 0x9B, 1},  // Ы
    {0x20, 'd', 'D', 0xA2, 0x82, 3},  // В
    {0x2C, 'z', 'Z', 0xEF, 0x9F, 2},  // Я
    {0x2D, 'x', 'X', 0xE7, 0x97, 1},  // Ч
    {0x2E, 'c', 'C', 0xE1, 0x91, 3},  // С
    // Pad IOP / JKL
    {0x17, 'i', 'I', 0xE8, 0x98, 2},  // Ш
    {0x18, 'o', 'O', 0xE9, 0x99, 1},  // Щ
    {0x19, 'p', 'P', 0xA7, 0x87, 3},  // З
    {0x24, 'j', 'J', 0xAE, 0x8E, 2},  // О
    {0x25, 'k', 'K', 0xAB, 0x8B, 1},  // Л
    {0x26, 'l', 'L', 0xA4, 0x84, 3},  // Д
};

// Digits from the top row and from the keypad with Num Lock on.
struct DigitKey {
  int topScan;
  int keypadScan;
  int digit;
  int16_t moveKind;
};

constexpr DigitKey kDigitKeys[] = {
    {0x02, 0x4F, 1, 2}, {0x03, 0x50, 2, 1}, {0x04, 0x51, 3, 3}, {0x05, 0x4B, 4, 2},
    {0x06, 0x4C, 5, 1}, {0x07, 0x4D, 6, 3}, {0x08, 0x47, 7, 2}, {0x09, 0x48, 8, 1},
    {0x0A, 0x49, 9, 3}, {0x0B, 0x52, 0, 4},
};

// What a key word must leave in the key variables, and its move (0: refused).
struct KeyCase {
  KeyWord word;
  int16_t lastKey;
  int16_t lastScan;
  int16_t lastDigit;
  int16_t moveKind;
};

std::vector<KeyCase> MoveKeyCases() {
  std::vector<KeyCase> cases;
  for (const LetterKey& k : kLetterKeys) {
    cases.push_back({Word(k.scan, k.latinSmall), int16_t(k.latinCapital), 0, -1, k.moveKind});
    cases.push_back({Word(k.scan, k.latinCapital), int16_t(k.latinCapital), 0, -1, k.moveKind});
    cases.push_back({Word(k.scan, k.cyrillicSmall), int16_t(k.cyrillicCapital), 0, -1, k.moveKind});
    cases.push_back(
        {Word(k.scan, k.cyrillicCapital), int16_t(k.cyrillicCapital), 0, -1, k.moveKind});
  }
  for (const DigitKey& k : kDigitKeys) {
    const int ch = '0' + k.digit;
    cases.push_back({Word(k.topScan, ch), int16_t(ch), 0, int16_t(k.digit), k.moveKind});
    cases.push_back({Word(k.keypadScan, ch), int16_t(ch), 0, int16_t(k.digit), k.moveKind});
  }
  cases.push_back({Word(0x39, ' '), ' ', 0, -1, 4});  // blank
  // Cursor keys and Insert: extended keys, character 0.
  cases.push_back({Word(0x48, 0), 0, 0x48, -1, 1});  // Up
  cases.push_back({Word(0x50, 0), 0, 0x50, -1, 1});  // Down
  cases.push_back({Word(0x4B, 0), 0, 0x4B, -1, 2});  // Left
  cases.push_back({Word(0x4D, 0), 0, 0x4D, -1, 3});  // Right
  cases.push_back({Word(0x52, 0), 0, 0x52, -1, 4});  // Insert
  return cases;
}

constexpr KeyCase kRefusedKeys[] = {
    {0x3B00, 0, 0x3B, -1, 0},  // F1
    {0x5300, 0, 0x53, -1, 0},  // Delete
    {0x4700, 0, 0x47, -1, 0},  // Home
    {0x1C0D, 13, 0, -1, 0},    // Enter
    {0x011B, 27, 0, -1, 0},    // Esc
    {0x1372, 'R', 0, -1, 0},   // r: between the pads
    {0x13AA, 0x8A, 0, -1, 0},  // к on the same key
    {0x2960, 0x40, 0, -1, 0},  // the back quote folds to @
    {0x4868, 'H', 0, -1, 0},   // a character wins over a move key's scan code
    {0x0C2D, '-', 0, -1, 0},
};

TEST(MoveKeys, EveryMoveKeyInEveryFormClassifies) {
  for (const KeyCase& c : MoveKeyCases()) {
    SCOPED_TRACE(Hex(c.word));
    HeadlessMachine m;
    Game g(m);
    g.flow.gameState = GameState::kTimedGame;
    m.Key(c.word);
    EXPECT_EQ(ReadKey(g), c.word);
    EXPECT_EQ(g.keys.biosKey, c.word);
    EXPECT_EQ(g.keys.lastKey, c.lastKey);
    EXPECT_EQ(g.keys.lastScan, c.lastScan);
    EXPECT_EQ(g.keys.lastDigit, c.lastDigit);
    EXPECT_EQ(ClassifyMoveKey(g), 1);
    EXPECT_EQ(g.keys.moveKind, MoveKind{c.moveKind});
    EXPECT_TRUE(m.Tones().empty());
    EXPECT_EQ(m.NowMs(), 0);
  }
}

TEST(MoveKeys, OtherKeysGetTheRefusalBuzzAndKeepTheMove) {
  for (const KeyCase& c : kRefusedKeys) {
    SCOPED_TRACE(Hex(c.word));
    HeadlessMachine m;
    Game g(m);
    g.keys.moveKind = MoveKind::kRight;
    m.Key(c.word);
    ReadKey(g);
    EXPECT_EQ(g.keys.lastKey, c.lastKey);
    EXPECT_EQ(g.keys.lastScan, c.lastScan);
    EXPECT_EQ(ClassifyMoveKey(g), 0);
    EXPECT_EQ(g.keys.moveKind, MoveKind::kRight);
    ASSERT_EQ(m.Tones().size(), 1u);
    EXPECT_EQ(m.Tones()[0].hz, 25);
    EXPECT_EQ(m.Tones()[0].lengthMs, 200);
  }
}

TEST(MoveKeys, RefusalBuzzIsHeardDuringTheTimedGameAtAFifth) {
  for (const uint8_t soundOn : {1, 0}) {
    HeadlessMachine m;
    Game g(m);
    g.flow.gameState = GameState::kTimedGame;
    g.pacing.soundOn = soundOn;
    m.Key(0x3B00);
    ReadKey(g);
    EXPECT_EQ(ClassifyMoveKey(g), 0);
    ASSERT_EQ(m.Tones().size(), 1u);
    EXPECT_EQ(m.Tones()[0].hz, 25);
    EXPECT_EQ(m.Tones()[0].lengthMs, 40);
    EXPECT_EQ(m.NowMs(), 40);
  }
}

TEST(NormaliseKey, FoldsTheLetterRangesAndFindsDigitsOutsideThem) {
  struct Case {
    int ch;
    int16_t lastKey;
    int16_t lastDigit;
  };
  const Case cases[] = {
      // Latin lower case, and the neighbours that move with it
      {0x60, 0x40, -1},
      {0x61, 0x41, -1},
      {0x7A, 0x5A, -1},
      {0x7B, 0x5B, -1},
      {0x7F, 0x5F, -1},
      // Code page 866 small letters
      {0xA0, 0x80, -1},
      {0xAF, 0x8F, -1},
      {0xE0, 0x90, -1},
      {0xEF, 0x9F, -1},
      // Graphics and the bytes after ya stay
      {0xB0, 0xB0, -1},
      {0xC4, 0xC4, -1},
      {0xDF, 0xDF, -1},
      {0xF0, 0xF0, -1},
      {0xF1, 0xF1, -1},
      {0xFF, 0xFF, -1},
      // Capitals, controls and punctuation stay
      {0x80, 0x80, -1},
      {0x9F, 0x9F, -1},
      {0x41, 0x41, -1},
      {0x5F, 0x5F, -1},
      {0x01, 0x01, -1},
      {0x08, 0x08, -1},
      {0x0D, 0x0D, -1},
      {0x1B, 0x1B, -1},
      {0x20, 0x20, -1},
      // Digits, and the bytes just around them
      {0x2F, 0x2F, -1},
      {0x30, 0x30, 0},
      {0x35, 0x35, 5},
      {0x39, 0x39, 9},
      {0x3A, 0x3A, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ch);
    HeadlessMachine m;
    Game g(m);
    g.keys.biosKey = Word(0x21, c.ch);
    EXPECT_EQ(NormaliseKey(g), c.lastKey);
    EXPECT_EQ(g.keys.lastKey, c.lastKey);
    EXPECT_EQ(g.keys.lastDigit, c.lastDigit);
  }
}

TEST(KeyReaders, EveryReaderForgetsThePreviousKey) {
  HeadlessMachine m;
  Game g(m);
  m.Key(0x0635);  // 5
  m.Key(0x4D00);  // Right
  ReadKey(g);
  EXPECT_EQ(g.keys.lastDigit, 5);
  ReadKey(g);
  EXPECT_EQ(g.keys.lastKey, 0);
  EXPECT_EQ(g.keys.lastScan, 0x4D);
  EXPECT_EQ(g.keys.lastDigit, -1);

  m.Key(0x0635);
  EXPECT_EQ(PeekKey(g), 0x0635);
  EXPECT_EQ(g.keys.lastScan, 0);
  EXPECT_EQ(g.keys.lastDigit, 5);
  EXPECT_EQ(m.KeysLeft(), 1u);  // a peek leaves the key waiting
  FlushKeys(g);
  EXPECT_EQ(g.keys.lastKey, 0);
  EXPECT_EQ(g.keys.lastDigit, -1);
  EXPECT_EQ(m.KeysLeft(), 0u);

  g.keys.lastScan = 0x4D;
  g.keys.lastKey = 'A';
  g.keys.lastDigit = 3;
  EXPECT_EQ(KeyHit(g), 0);
  EXPECT_EQ(g.keys.biosKey, 0);
  EXPECT_EQ(g.keys.lastKey, 0);
  EXPECT_EQ(g.keys.lastScan, 0);
  EXPECT_EQ(g.keys.lastDigit, -1);
}

TEST(KeyReaders, KeyHitFlushGivesTheFirstOfThreeKeysAndEmptiesTheBuffer) {
  HeadlessMachine m;
  Game g(m);
  m.Key(0x4B00);  // Left
  m.Key(0x1E61);  // a
  m.Key(0x0B30);  // 0
  EXPECT_EQ(KeyHitFlush(g), 0x4B00);
  EXPECT_EQ(g.keys.biosKey, 0x4B00);
  EXPECT_EQ(g.keys.lastKey, 0);
  EXPECT_EQ(g.keys.lastScan, 0x4B);
  EXPECT_EQ(g.keys.lastDigit, -1);
  EXPECT_EQ(m.KeysLeft(), 0u);
  EXPECT_EQ(KeyHitFlush(g), 0);
}

TEST(KeyReaders, FlushingEndsWhenAStopIsRequested) {
  // After a stop the keyboard answers Esc for ever; draining must not spin on it.
  HeadlessMachine m;
  Game g(m);
  m.Key(0x1E61);
  m.RequestStop();
  FlushKeys(g);
  EXPECT_EQ(KeyHitFlush(g), kEscKey);
  EXPECT_EQ(ReadKey(g), kEscKey);
}

TEST(KeyboardFlags, TogglesAreForcedAndGivenBackWithTheHeldKeysAsTheyAreNow) {
  struct Case {
    uint8_t atStart;
    uint8_t heldAtExit;
    uint8_t whileRunning;
    uint8_t afterExit;
  };
  const Case cases[] = {
      // Caps Lock on and left Shift held at start; Shift released while the program runs.
      {kCapsLock | kLeftShift, 0, kNumLock | kLeftShift, kCapsLock},
      {kCapsLock | kScrollLock | kInsert | kRightShift, kCtrl | kAlt, kNumLock | kRightShift,
       kCapsLock | kScrollLock | kInsert | kCtrl | kAlt},
      {kNumLock, kLeftShift, kNumLock, kNumLock | kLeftShift},
      {0, 0, kNumLock, 0},
      {0xFF, 0x0F, kNumLock | 0x0F, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.atStart));
    HeadlessMachine m;
    Game g(m);
    m.SetKeyboardFlags(c.atStart);
    SaveKeyboardFlags(g, g.keys.savedKeyboardFlags, kNumLock);
    EXPECT_EQ(g.keys.savedKeyboardFlags, c.atStart);
    EXPECT_EQ(m.KeyboardFlags(), c.whileRunning);
    // The held keys change while the program runs; the toggles stay as forced.
    m.SetKeyboardFlags(static_cast<uint8_t>((m.KeyboardFlags() & 0xF0) | c.heldAtExit));
    RestoreKeyboardFlags(g, g.keys.savedKeyboardFlags);
    EXPECT_EQ(m.KeyboardFlags(), c.afterExit);
  }
}

}  // namespace
}  // namespace temiros
