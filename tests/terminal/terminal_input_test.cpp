#include "platform/terminal/terminal_input.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace temiros {
namespace {

// A UTF-8 string as the characters ncurses would deliver one by one.
std::vector<TerminalEvent> Chars(const std::u32string& text) {
  std::vector<TerminalEvent> events;
  for (char32_t c : text) events.push_back({false, static_cast<uint32_t>(c)});
  return events;
}

TerminalEvent Code(int code) { return {true, static_cast<uint32_t>(code)}; }

struct KeyCase {
  const char* name;
  std::vector<TerminalEvent> events;
  KeyWord key;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class SingleKeys : public testing::TestWithParam<KeyCase> {};

// Each case is one whole key: it is taken entirely and gives its PC key word (0: no key).
TEST_P(SingleKeys, GiveTheirPcKeyWord) {
  const KeyCase& c = GetParam();
  DecodedKey decoded = DecodeKey(c.events, true, false);
  EXPECT_EQ(decoded.used, c.events.size());
  EXPECT_EQ(decoded.key, c.key) << std::hex << "got 0x" << decoded.key << " want 0x" << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    KeyCodes, SingleKeys,
    testing::Values(
        KeyCase{"Up", {Code(KEY_UP)}, 0x4800}, KeyCase{"Down", {Code(KEY_DOWN)}, 0x5000},
        KeyCase{"Left", {Code(KEY_LEFT)}, 0x4B00}, KeyCase{"Right", {Code(KEY_RIGHT)}, 0x4D00},
        KeyCase{"Home", {Code(KEY_HOME)}, 0x4700}, KeyCase{"End", {Code(KEY_END)}, 0x4F00},
        KeyCase{"PgUp", {Code(KEY_PPAGE)}, 0x4900}, KeyCase{"PgDn", {Code(KEY_NPAGE)}, 0x5100},
        KeyCase{"Insert", {Code(KEY_IC)}, 0x5200}, KeyCase{"Delete", {Code(KEY_DC)}, 0x5300},
        KeyCase{"F1", {Code(KEY_F(1))}, 0x3B00}, KeyCase{"F10", {Code(KEY_F(10))}, 0x4400},
        KeyCase{"F11", {Code(KEY_F(11))}, 0x8500}, KeyCase{"ShiftF1", {Code(KEY_F(13))}, 0x5400},
        KeyCase{"CtrlF12", {Code(KEY_F(36))}, 0x8A00},
        KeyCase{"Backspace", {Code(KEY_BACKSPACE)}, 0x0E08},
        KeyCase{"KeypadEnter", {Code(KEY_ENTER)}, 0x1C0D},
        KeyCase{"KeypadSeven", {Code(KEY_A1)}, 0x4737},
        KeyCase{"KeypadFive", {Code(KEY_B2)}, 0x4C35}, KeyCase{"Resize", {Code(KEY_RESIZE)}, 0},
        KeyCase{"Mouse", {Code(KEY_MOUSE)}, 0}));

INSTANTIATE_TEST_SUITE_P(
    Characters, SingleKeys,
    testing::Values(
        KeyCase{"Enter", Chars(U"\r"), 0x1C0D}, KeyCase{"LineFeed", Chars(U"\n"), 0x1C0D},
        KeyCase{"Delete127", Chars(U"\x7F"), 0x0E08}, KeyCase{"CtrlH", Chars(U"\b"), 0x0E08},
        KeyCase{"Tab", Chars(U"\t"), 0x0F09}, KeyCase{"Blank", Chars(U" "), 0x3920},
        KeyCase{"SmallA", Chars(U"a"), 0x1E61}, KeyCase{"CapitalQ", Chars(U"Q"), 0x1051},
        KeyCase{"SmallZ", Chars(U"z"), 0x2C7A}, KeyCase{"Zero", Chars(U"0"), 0x0B30},
        KeyCase{"Five", Chars(U"5"), 0x0635}, KeyCase{"Tilde", Chars(U"~"), 0x297E},
        KeyCase{"CtrlC", Chars(U"\x03"), 0x2E03}, KeyCase{"CtrlZ", Chars(U"\x1A"), 0x2C1A},
        KeyCase{"CtrlBackslash", Chars(U"\x1C"), 0x2B1C},
        KeyCase{"CtrlAt", Chars(std::u32string(1, U'\0')), 0x0300},
        // Cyrillic letters: the code page 866 byte, the scan code of their key.
        KeyCase{"SmallTse", Chars(U"ц"), 0x11E6}, KeyCase{"CapitalYa", Chars(U"Я"), 0x2C9F},
        KeyCase{"SmallYa", Chars(U"я"), 0x2CEF}, KeyCase{"CapitalA", Chars(U"А"), 0x2180},
        KeyCase{"SmallYo", Chars(U"ё"), 0x29F1}, KeyCase{"CapitalHa", Chars(U"Х"), 0x1A95},
        KeyCase{"Unmapped", Chars(U"€"), 0},
        // The pictures of control codes are no keys: not Enter, Backspace, Esc or Delete.
        KeyCase{"GlyphOfEnter", Chars(U"♪"), 0}, KeyCase{"GlyphOfBackspace", Chars(U"◘"), 0},
        KeyCase{"GlyphOfEsc", Chars(U"←"), 0}, KeyCase{"GlyphOfDelete", Chars(U"⌂"), 0},
        KeyCase{"GlyphOfCtrlA", Chars(U"☺"), 0},
        // The glyphs after the letters of code page 866 are typed as the screen shows them.
        KeyCase{"GreaterOrEqual", Chars(U"≥"), 0x00F2},
        KeyCase{"SquaredSign", Chars(U"²"), 0x00FD}));

// Sequences ncurses does not know arrive as characters after ESC.
INSTANTIATE_TEST_SUITE_P(
    EscapeSequences, SingleKeys,
    testing::Values(
        KeyCase{"CsiUp", Chars(U"\x1B[A"), 0x4800}, KeyCase{"CtrlUp", Chars(U"\x1B[1;5A"), 0x4800},
        KeyCase{"Ss3Right", Chars(U"\x1BOC"), 0x4D00}, KeyCase{"Ss3F1", Chars(U"\x1BOP"), 0x3B00},
        KeyCase{"ShiftF4", Chars(U"\x1B[1;2S"), 0x3E00},
        KeyCase{"VtInsert", Chars(U"\x1B[2~"), 0x5200},
        KeyCase{"VtDelete", Chars(U"\x1B[3~"), 0x5300},
        KeyCase{"VtPgDn", Chars(U"\x1B[6~"), 0x5100}, KeyCase{"VtHome", Chars(U"\x1B[1~"), 0x4700},
        KeyCase{"VtF5", Chars(U"\x1B[15~"), 0x3F00}, KeyCase{"VtF6", Chars(U"\x1B[17~"), 0x4000},
        KeyCase{"VtF10", Chars(U"\x1B[21~"), 0x4400}, KeyCase{"VtF12", Chars(U"\x1B[24~"), 0x8600},
        KeyCase{"ConsoleF3", Chars(U"\x1B[[C"), 0x3D00},
        KeyCase{"BackTab", Chars(U"\x1B[Z"), 0x0F00}, KeyCase{"AltX", Chars(U"\x1Bx"), 0x2D00},
        KeyCase{"AltOne",
                Chars(U"\x1B"
                      U"1"),
                0x7800},
        KeyCase{"UnknownTilde", Chars(U"\x1B[99~"), 0},
        KeyCase{"DeviceReport", Chars(U"\x1B[?1;2c"), 0}, KeyCase{"FocusIn", Chars(U"\x1B[I"), 0},
        KeyCase{"KeypadZero", Chars(U"\x1BOp"), 0x5230},
        KeyCase{"KeypadNine", Chars(U"\x1BOy"), 0x4939},
        KeyCase{"KeypadPoint", Chars(U"\x1BOn"), 0x532E},
        KeyCase{"KeypadEnterSs3", Chars(U"\x1BOM"), 0x1C0D},
        KeyCase{"KeypadPlus", Chars(U"\x1BOk"), 0x4E2B}));

// The keypad follows the emulated Num Lock: digits with it, cursor keys without.
TEST(KeypadKeys, FollowNumLock) {
  struct Case {
    std::vector<TerminalEvent> events;
    KeyWord withNumLock;
    KeyWord without;
  };
  const Case cases[] = {
      {Chars(U"\x1BOp"), 0x5230, 0x5200}, {Chars(U"\x1BOq"), 0x4F31, 0x4F00},
      {Chars(U"\x1BOr"), 0x5032, 0x5000}, {Chars(U"\x1BOs"), 0x5133, 0x5100},
      {Chars(U"\x1BOt"), 0x4B34, 0x4B00}, {Chars(U"\x1BOu"), 0x4C35, 0x4C00},
      {Chars(U"\x1BOv"), 0x4D36, 0x4D00}, {Chars(U"\x1BOw"), 0x4737, 0x4700},
      {Chars(U"\x1BOx"), 0x4838, 0x4800}, {Chars(U"\x1BOy"), 0x4939, 0x4900},
      {Chars(U"\x1BOn"), 0x532E, 0x5300}, {{Code(KEY_A3)}, 0x4939, 0x4900},
      {{Code(KEY_C1)}, 0x4F31, 0x4F00},   {{Code(KEY_C3)}, 0x5133, 0x5100},
      {Chars(U"\x1B[E"), 0x4C35, 0x4C00},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeKey(c.events, true, false).key, c.withNumLock);
    EXPECT_EQ(DecodeKey(c.events, false, false).key, c.without);
  }
  // Cursor keys stay cursor keys either way.
  EXPECT_EQ(DecodeKey(std::vector{Code(KEY_UP)}, true, false).key, 0x4800);
  EXPECT_EQ(DecodeKey(Chars(U"\x1BOA"), true, false).key, 0x4800);
}

TEST(EscapeKey, AloneIsEsc) {
  // ncurses has already waited the escape delay before it delivers a lone ESC.
  DecodedKey decoded = DecodeKey(Chars(U"\x1B"), true, false);
  EXPECT_EQ(decoded.used, 1u);
  EXPECT_EQ(decoded.key, kEscKey);
  // Esc Esc: the first is a key of its own.
  decoded = DecodeKey(Chars(U"\x1B\x1B"), true, false);
  EXPECT_EQ(decoded.used, 1u);
  EXPECT_EQ(decoded.key, kEscKey);
  // Esc before a key ncurses decoded.
  decoded = DecodeKey(std::vector{TerminalEvent{false, 0x1B}, Code(KEY_UP)}, true, false);
  EXPECT_EQ(decoded.used, 1u);
  EXPECT_EQ(decoded.key, kEscKey);
}

TEST(EscapeKey, UnfinishedSequenceWaitsThenIsEsc) {
  for (const std::u32string& open : {std::u32string(U"\x1B["), std::u32string(U"\x1BO"),
                                     std::u32string(U"\x1B[1;5"), std::u32string(U"\x1B[[")}) {
    std::vector<TerminalEvent> events = Chars(open);
    DecodedKey waiting = DecodeKey(events, true, false);
    EXPECT_EQ(waiting.used, 0u) << events.size();
    // After the escape delay the ESC counts alone and the rest is typed text.
    DecodedKey late = DecodeKey(events, true, true);
    EXPECT_EQ(late.used, 1u);
    EXPECT_EQ(late.key, kEscKey);
  }
}

TEST(EscapeKey, BrokenSequenceGivesEscAndKeepsTheRest) {
  // A control character cannot be inside a sequence: Esc, then the Enter after it.
  std::vector<TerminalEvent> events = Chars(U"\x1B[1\r");
  DecodedKey first = DecodeKey(events, true, false);
  EXPECT_EQ(first.used, 1u);
  EXPECT_EQ(first.key, kEscKey);
}

TEST(KeyStream, DecodesKeyAfterKey) {
  // Typed text with a sequence in the middle comes apart key by key.
  std::vector<TerminalEvent> events = Chars(U"ф\x1B[Dq\x1BOx\r");
  const std::vector<KeyWord> expected = {0x1EE4, 0x4B00, 0x1071, 0x4838, 0x1C0D};
  std::vector<KeyWord> got;
  std::span<const TerminalEvent> rest(events);
  while (!rest.empty()) {
    DecodedKey decoded = DecodeKey(rest, true, false);
    ASSERT_GT(decoded.used, 0u);
    got.push_back(decoded.key);
    rest = rest.subspan(decoded.used);
  }
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace temiros
