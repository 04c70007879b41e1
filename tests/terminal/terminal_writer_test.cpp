/*
 * Checks the exact text WriteChanges and WriteCursorPlace put out, and the terminal state they
 * leave behind. Readable tags stand in for the control sequences, so an expected string such as
 * "<3,10><f248><b16>A" shows the moves, colours and glyphs in the order they are sent. The table
 * of cases starts each update from a blank screen and a chosen state; the later tests carry one
 * state through several calls, because what a call sends depends on what the one before it left in
 * effect.
 */
#include "platform/terminal/terminal_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace temiros {
namespace {

// "<" head number [, number] ">", built by appending (GCC's Release build warns, wrongly, of
// the "literal" + std::to_string(...) this would otherwise be).
std::string Tag(const char* head, int number, int second = -1) {
  std::string tag = "<";
  tag += head;
  tag += std::to_string(number);
  // Zero is a real column, so only a negative second number means there is none: Tag("", 4, 0)
  // gives "<4,0>", Tag("f", 7) gives "<f7>".
  if (second >= 0) {
    tag += ',';
    tag += std::to_string(second);
  }
  tag += '>';
  return tag;
}

// Sequences that say what they do: <row,column>, <f N>, <b N>, <plain>, <bold>, <reverse>.
TerminalCodes ReadableCodes() {
  TerminalCodes codes;
  // Row by row, so that the move to a cell sits at the index Place gives for it: row 3, column 10
  // is entry 250.
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      codes.moves.push_back(Tag("", row, column));
    }
  }
  for (int colour = 0; colour < 256; ++colour) {
    codes.foregrounds[static_cast<size_t>(colour)] = Tag("f", colour);
    codes.backgrounds[static_cast<size_t>(colour)] = Tag("b", colour);
  }
  codes.plain = "<plain>";
  codes.bold = "<bold>";
  codes.reverse = "<reverse>";
  return codes;
}

// The look of every attribute byte at one colour depth, indexed by the attribute. Blinking is off,
// so bit 7 selects a bright background. At 256 colours entry 0x07 is foreground 248 on background
// 16.
std::array<TerminalColours, 256> Looks(int terminalColours) {
  std::array<TerminalColours, 256> looks{};
  for (int attr = 0; attr < 256; ++attr) {
    looks[static_cast<size_t>(attr)] =
        MapColours(static_cast<uint8_t>(attr), false, terminalColours);
  }
  return looks;
}

constexpr int Place(int row, int column) { return row * kScreenColumns + column; }

constexpr TerminalState kUnknown{};
// The look is known but the cursor's place is not, so the 0 at the end is only a filler and a
// first write still needs a move.
constexpr TerminalState kPlainNowhere{true, kPlainLook, false, 0};
// Light grey on black on 256 colours, the cursor at row 3, column 10.
constexpr TerminalState kGreyOnBlackAt3_10{true, {248, 16, false, false}, true, Place(3, 10)};

struct WriteCase {
  const char* what;
  int terminalColours;
  TerminalState start;
  std::vector<std::pair<int, Cell>> changes;  // cells of `after` that differ from blank
  std::string expected;
  int placeAfter;  // -1: the cursor's place is not known after the update
};

// The yellow run shows how the parts combine: 0x0E maps to foreground 227 on background 16, and 16
// is already in effect, so only <f227> goes out; the second cell lies where the first left the
// cursor and has the same look, so it adds just its glyph.
TEST(WriteChanges, SendsOnlyWhatDiffersFromTheTerminalsState) {
  const WriteCase cases[] = {
      {"nothing changed: nothing is sent", 256, kGreyOnBlackAt3_10, {}, "", Place(3, 10)},
      {"from an unknown state: move, plain, both colours",
       256,
       kUnknown,
       {{Place(3, 10), {'A', 0x07}}},
       "<3,10><plain><f248><b16>A",
       Place(3, 11)},
      {"after ncurses: plain is known, both colours still go",
       256,
       kPlainNowhere,
       {{Place(3, 10), {'A', 0x07}}},
       "<3,10><f248><b16>A",
       Place(3, 11)},
      {"the colours in effect and the cursor in place: the glyph alone",
       256,
       kGreyOnBlackAt3_10,
       {{Place(3, 10), {'A', 0x07}}},
       "A",
       Place(3, 11)},
      {"a run of cells: one move and one colour change",
       256,
       kGreyOnBlackAt3_10,
       {{Place(5, 0), {'x', 0x0E}}, {Place(5, 1), {'y', 0x0E}}},
       "<5,0><f227>xy",
       Place(5, 2)},
      {"only the background changes",
       256,
       kGreyOnBlackAt3_10,
       {{Place(3, 10), {'A', 0x17}}},
       "<b19>A",
       Place(3, 11)},
      {"cells apart on one row: a move to each",
       256,
       kGreyOnBlackAt3_10,
       {{Place(3, 12), {'a', 0x07}}, {Place(3, 20), {'b', 0x07}}},
       "<3,12>a<3,20>b",
       Place(3, 21)},
      {"past the last column the next row is reached by a move",
       256,
       kGreyOnBlackAt3_10,
       {{Place(3, 79), {'a', 0x07}}, {Place(4, 0), {'b', 0x07}}},
       "<3,79>a<4,0>b",
       Place(4, 1)},
      {"the last column leaves the cursor's place unknown",
       256,
       kGreyOnBlackAt3_10,
       {{Place(24, 79), {'z', 0x07}}},
       "<24,79>z",
       -1},
      {"screen glyphs go as UTF-8: a control code's glyph, a Cyrillic letter",
       256,
       kGreyOnBlackAt3_10,
       {{Place(3, 10), {0x13, 0x07}}, {Place(3, 11), {0x80, 0x07}}},
       "\u203C\u0410",
       Place(3, 12)},
      {"eight colours: a bright foreground is bold",
       8,
       {true, {7, 0, false, false}, true, Place(3, 10)},
       {{Place(3, 10), {'A', 0x0F}}},
       "<bold>A",
       Place(3, 11)},
      {"eight colours: bold ends only with plain, which drops the colours",
       8,
       {true, {7, 0, true, false}, true, Place(3, 10)},
       {{Place(3, 10), {'A', 0x07}}},
       "<plain><f7><b0>A",
       Place(3, 11)},
      {"eight colours: from one bold colour to another, the foreground alone",
       8,
       {true, {7, 0, true, false}, true, Place(3, 10)},
       {{Place(3, 10), {'A', 0x0C}}},
       "<f1>A",
       Place(3, 11)},
  };
  const TerminalCodes codes = ReadableCodes();
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A blank cell here is all zeros, character and attribute alike, so a change listed as {0, 0}
    // would be no difference at all.
    ScreenCells before{};
    ScreenCells after = before;
    for (const auto& [place, cell] : c.changes) after[static_cast<size_t>(place)] = cell;
    TerminalState state = c.start;
    std::string out;
    WriteChanges(before, after, Looks(c.terminalColours), codes, state, out);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(state.placeKnown, c.placeAfter >= 0);
    // When the place is unknown, whatever number the state still holds means nothing and is not
    // compared.
    if (c.placeAfter >= 0) {
      EXPECT_EQ(state.place, c.placeAfter);
    }
    if (!c.changes.empty()) {
      EXPECT_TRUE(state.lookKnown);
      // The look left in effect is that of the last cell written, so the changes of a case must be
      // listed in screen order, row by row from the left.
      EXPECT_EQ(state.look, Looks(c.terminalColours)[c.changes.back().second.attr]);
    }
  }
}

TEST(WriteChanges, SecondUpdateContinuesFromTheFirstsState) {
  // The colours stay in effect between updates: the second sends no colour again.
  const TerminalCodes codes = ReadableCodes();
  const auto looks = Looks(256);
  ScreenCells first{};
  ScreenCells second = first;
  second[Place(9, 29)] = {0xDB, 0x7C};
  ScreenCells third = second;
  // Directly below the first block. The first update leaves the cursor at row 9, column 30, so a
  // move is still due although the colours are not.
  third[Place(10, 29)] = {0xDB, 0x7C};
  TerminalState state = kPlainNowhere;
  std::string out;
  WriteChanges(first, second, looks, codes, state, out);
  EXPECT_EQ(out, "<9,29><f203><b248>\u2588");
  // Emptied so that the next expectation covers the second update alone.
  out.clear();
  WriteChanges(second, third, looks, codes, state, out);
  EXPECT_EQ(out, "<10,29>\u2588");
}

TEST(WriteCursorPlace, MovesOnlyWhenTheCursorIsElsewhere) {
  const TerminalCodes codes = ReadableCodes();
  TerminalState state = kGreyOnBlackAt3_10;
  std::string out;
  WriteCursorPlace(Place(3, 10), codes, state, out);
  EXPECT_EQ(out, "");
  // The call before put nothing into the string, so it needs no clearing here.
  WriteCursorPlace(Place(17, 40), codes, state, out);
  EXPECT_EQ(out, "<17,40>");
  EXPECT_EQ(state.place, Place(17, 40));
  // The place still holds the wanted number, but without the known flag it must not be relied on,
  // so the same move is sent again.
  state.placeKnown = false;
  out.clear();
  WriteCursorPlace(Place(17, 40), codes, state, out);
  EXPECT_EQ(out, "<17,40>");
}

}  // namespace
}  // namespace temiros
