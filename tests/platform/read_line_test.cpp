#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/screen.h"
#include "support/headless_machine.h"
#include "support/screen_text.h"

namespace temiros {
namespace {

// A field window on row 3, columns 10..29, covered by another window and hidden, so that a
// read has to bring it up.
class ReadLineTest : public ::testing::Test {
 protected:
  ReadLineTest() {
    machine.Attach(screen);
    field = screen.OpenWindow(10, 3, 29, 3, 0, 7);
    screen.SetWrap(false);
    screen.CursorOff();
    cover = screen.OpenWindow(0, 0, 79, 24, 7, 1);
    screen.HideWindow(field);
    screen.UseWindow(field);
  }

  // Reads with the given limit; the text read, checked against the count.
  std::string Read(int limit) {
    buffer.fill(0xEE);
    buffer[0] = static_cast<uint8_t>(limit);
    screen.ReadLine(machine, buffer.data());
    const std::string text(reinterpret_cast<const char*>(buffer.data() + 2));
    EXPECT_EQ(buffer[1], text.size());
    return text;
  }
  std::string Field() const { return ScreenText(screen.Compose(), 3, 10, 29); }

  HeadlessMachine machine;
  Screen screen;
  WindowId field = 0, cover = 0;
  std::array<uint8_t, 260> buffer{};
};

TEST_F(ReadLineTest, EnterEndsTheLineAndTheWindowComesUpWithItsEcho) {
  machine.Type("12 ab\r");
  EXPECT_EQ(Read(10), "12 ab");
  EXPECT_EQ(machine.KeysLeft(), 0u);
  EXPECT_EQ(Field(), "12 ab               ");
  EXPECT_EQ(screen.CurrentWindow(), field);
  EXPECT_EQ(ScreenColours(screen.Compose(), 10, 3, 11, 3)[0], "7070");
}

TEST_F(ReadLineTest, TheLimitEndsTheLineWithoutEnter) {
  machine.Type("abcdef\r");
  EXPECT_EQ(Read(3), "abc");
  EXPECT_EQ(machine.KeysLeft(), 4u);
  EXPECT_EQ(Field(), "abc                 ");
  // One character of room: the first key ends it.
  EXPECT_EQ(Read(1), "d");
  EXPECT_EQ(machine.KeysLeft(), 3u);
}

TEST_F(ReadLineTest, BackspaceAndDeleteTakeBackTheLastCharacter) {
  machine.Type("\bab\bc");
  machine.Key(0x537F);  // Delete as character 127
  machine.Type("d\r");
  EXPECT_EQ(Read(10), "ad");
  EXPECT_EQ(Field(), "ad                  ");
}

TEST_F(ReadLineTest, DeletedCharactersFreeTheirPlaceUnderTheLimit) {
  machine.Type("ab\b\bxyz");
  EXPECT_EQ(Read(3), "xyz");
  EXPECT_EQ(Field(), "xyz                 ");
}

TEST_F(ReadLineTest, OtherControlKeysAreIgnored) {
  machine.Type("a\x1B\t\a\x01");
  machine.Key(0x4800);  // Up: an extended key, character 0
  machine.Key(0x3B00);  // F1
  machine.Type("b\r");
  EXPECT_EQ(Read(3), "ab");
  EXPECT_EQ(Field(), "ab                  ");
  EXPECT_EQ(screen.Bells(), 0u);
}

TEST_F(ReadLineTest, CyrillicBytesAreTakenAsTyped) {
  machine.Type("\x88\xA2\xA0\xAD\r");
  EXPECT_EQ(Read(10), "\x88\xA2\xA0\xAD");
  EXPECT_EQ(Field(), "Иван                ");
}

TEST_F(ReadLineTest, TheCursorShowsAtTheEchoWhileReadingOnly) {
  std::vector<CursorPlace> seen;
  machine.OnPresent([&](const ScreenCells&, int64_t) { seen.push_back(screen.Cursor()); });
  screen.GotoXY(4, 1);
  machine.Type("ab\r");
  EXPECT_EQ(Read(10), "ab");
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(seen.back().visible);
  EXPECT_EQ(seen.back().column, 15);
  EXPECT_EQ(seen.back().row, 3);
  // The window's own cursor setting (off) is back afterwards.
  EXPECT_FALSE(screen.Cursor().visible);
  EXPECT_EQ(Field(), "   ab               ");
}

TEST_F(ReadLineTest, NoRoomOrAStopReadsNothing) {
  machine.Type("a\r");
  EXPECT_EQ(Read(0), "");
  EXPECT_EQ(machine.KeysLeft(), 2u);
  machine.RequestStop();
  EXPECT_EQ(Read(10), "");
}

}  // namespace
}  // namespace temiros
