/*
 * Checks writing numbers into a box and reading them from the keyboard. The writer tests first
 * cover the row with dots, so each expected row shows both the number and the cells left alone.
 * The reader tests queue keys on the machine before calling ReadField, since it takes its input
 * from there, and then compare the returned value, the stored text and value, the keys left over
 * and the screen.
 */
#include "widgets/number_fields.h"
#include "support/box_fixture.h"

namespace temiros {
namespace {

// A box whose first row is filled with dots, so what a writer leaves alone shows.
class NumberFieldsTest : public BoxTest {
 protected:
  // The box must be open before the dots can be written; each case then calls FillDots again to
  // wipe the last result.
  NumberFieldsTest() {
    Open(0, 0, 10, 2);
    FillDots();
  }
  void FillDots() {
    ClearBoxTo(g, box, 'Y');
    // Eleven dots fill columns 1 to 11, the full width of the box.
    WriteText(g, box, "...........", 1, 1, 'N', 'Y');
  }
};

// The start column is the right column less the length plus 1: "+12" ending at 5 starts at 3. A
// start below 1 is raised to 1, so "+123" asked to end at 2 runs from 1 to 4 instead.
TEST_F(NumberFieldsTest, WriteSignedRightEndsAtTheGivenColumn) {
  struct Case {
    // Zero means no prefix; the minus of a negative value comes from the number itself.
    char prefix;
    int value, rightX;
    std::string row;
  };
  const Case cases[] = {
      {'+', 12, 5, "..+12......"},   {0, 7, 3, "..7........"},
      {0, -45, 5, "..-45......"},    {'+', 123, 2, "+123......."},  // would start at column -1
      {'*', 0, 1, "*0........."},                                   // would start at column 0
      {0, 32767, 11, "......32767"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    FillDots();
    WriteSignedRight(g, box, c.prefix, c.value, c.rightX, 1);
    EXPECT_EQ(Text(0, 0, 10), c.row);
  }
}

// The number covers the right end of the template: 42 over five characters leaves three of them. A
// number as wide as the template or wider keeps its first length - 1 characters behind one
// template character, so 12345 becomes "_1234", and a template of one character shows no digit at
// all.
TEST_F(NumberFieldsTest, WriteNumberOverTemplateKeepsTheTemplateLength) {
  struct Case {
    const char* pattern;
    int value, x;
    std::string row;
  };
  const Case cases[] = {
      {"_____", 42, 1, "___42......"},
      {"_____", 0, 1, "____0......"},
      {"_____", 1234, 1, "_1234......"},
      {"_____", 12345, 1, "_1234......"},  // as wide as the template: cut
      {"_____", 123456, 1, "_1234......"},
      {"_____", -42, 1, "__-42......"},
      {"___", 7, 3, "..__7......"},
      {"_", 5, 1, "_.........."},
      {"-----", 42, 6, ".....---42."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pattern << " " << c.value);
    FillDots();
    WriteNumberOverTemplate(g, box, c.pattern, c.value, c.x, 1);
    EXPECT_EQ(Text(0, 0, 10), c.row);
  }
}

// In a width of 11, one digit starts at screen column 4, three at 3 and four at 2, so numbers of
// even length sit left of the middle. A value of -1 clears the box and writes no number.
TEST_F(NumberFieldsTest, WriteNumberCentredClearsTheBoxFirst) {
  struct Case {
    int value, width;
    std::string row;
  };
  const Case cases[] = {
      {7, 11, "    7      "},    {123, 11, "   123     "}, {0, 11, "    0      "},
      {1234, 11, "  1234     "}, {12, 5, "12         "},   {-1, 11, "           "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " in " << c.width);
    FillDots();
    // Dots on the second row too, to show that the clearing covers the whole box and not just the
    // number's row.
    WriteText(g, box, "...........", 1, 2, 'N', 'Y');
    WriteNumberCentred(g, box, c.value, c.width, 1);
    EXPECT_EQ(Text(0, 0, 10), c.row);
    EXPECT_EQ(Text(1, 0, 10), std::string(11, ' '));
  }
}

// One typed entry. The field accepts one character more than its width and then ends without
// Enter, so "12X" in a field of width 1 takes "12" and leaves one key.
struct FieldCase {
  const char* name;
  int width;
  std::string typed;
  std::string text;
  int16_t value;
  size_t keysLeft;
};

// GoogleTest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

// The value is read from the front: blanks are skipped, a sign may follow, and digits count up to
// the first other character. So "  12ab" is 12 and "x3" is 0, though the text is kept whole.
// Values past the 16-bit range stop at 32767 or -32768 instead of wrapping.
const FieldCase kFields[] = {
    {"digit and Enter", 1, "5\r", "5", 5, 0},
    {"two characters end a one wide field", 1, "12X", "12", 12, 1},
    {"nine characters end an eight wide field", 8, "abcdefghiZ", "abcdefghi", 0, 1},
    {"Enter only", 1, "\r", "", 0, 0},
    {"leading blank", 1, " 7", " 7", 7, 0},
    {"digit then letter", 1, "3x", "3x", 3, 0},
    {"letter then digit", 1, "x3", "x3", 0, 0},
    {"minus", 3, "-42\r", "-42", -42, 0},
    {"plus", 3, "+8\r", "+8", 8, 0},
    {"blanks digits letters", 8, "  12ab\r", "  12ab", 12, 0},
    {"sign alone", 3, "-\r", "-", 0, 0},
    {"backspace", 2, "4\b6\r", "6", 6, 0},
    {"largest", 8, "32767\r", "32767", 32767, 0},
    {"smallest", 8, "-32768\r", "-32768", -32768, 0},
    {"too large stops at the limit", 8, "99999\r", "99999", 32767, 0},
    {"too small stops at the limit", 8, "-99999\r", "-99999", -32768, 0},
};

class ReadFieldTest : public BoxTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(ReadFieldTest, ReadsTheTypedLineAndItsValue) {
  const FieldCase& c = GetParam();
  Open(0, 0, 29, 3);
  // The keys must be queued before the read; each entry ends by Enter or by filling the field.
  m.Type(c.typed);
  EXPECT_EQ(ReadField(g, box, c.width, 3, 2, 'b', 'Y'), c.value);
  EXPECT_EQ(g.input.inputText, c.text);
  EXPECT_EQ(g.input.inputValue, c.value);
  EXPECT_EQ(m.KeysLeft(), c.keysLeft);
  // The typed text stays in the field.
  EXPECT_EQ(Text(1, 2, 2 + static_cast<int>(c.text.size()) - 1), c.text);
  // The cursor must not stay visible once the entry is over.
  EXPECT_FALSE(g.screen.Cursor().visible);
}

INSTANTIATE_TEST_SUITE_P(Fields, ReadFieldTest, ::testing::ValuesIn(kFields), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    // GoogleTest allows no blanks in parameter names, so "digit and Enter" becomes
    // digit_and_Enter. The cast matters because std::isalnum is undefined for negative values
    // other than EOF.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

using FieldTest = BoxTest;

TEST_F(FieldTest, ReadFieldPaintsWidthBlanksInTheFieldColours) {
  Open(0, 0, 29, 3);
  WriteText(g, box, "XXXXXXXXXX", 3, 2, 'W', 'R');
  m.Type("1\r");
  ReadField(g, box, 4, 3, 2, 'b', 'Y');
  const ScreenCells cells = Cells();
  // Width 4 blanks columns 3 to 6, so six of the ten X remain with their old colours, 4F.
  EXPECT_EQ(ScreenText(cells, 1, 2, 11), "1   XXXXXX");
  EXPECT_EQ(ScreenColours(cells, 2, 1, 7, 1)[0], "E9E9E9E94F4F");
}

TEST_F(FieldTest, ReadFieldKeepsColoursGivenAsEsc) {
  Open(0, 0, 29, 3);
  // An empty text writes no cell but still sets the colours, red on white, which the field then
  // keeps as F4.
  WriteText(g, box, "", 1, 1, 'R', 'W');
  m.Type("\r");
  ReadField(g, box, 2, 3, 2, kKeepColour, kKeepColour);
  EXPECT_EQ(ScreenColours(Cells(), 2, 1, 4, 1)[0], "F4F4E0");
}

TEST_F(FieldTest, ReadFieldRepaintsOverAnEarlierEntry) {
  Open(0, 0, 29, 3);
  // Two characters end a field of width 1, so no Enter is queued for this entry.
  m.Type("12");
  ReadField(g, box, 1, 16, 3, 'b', 'Y');
  m.Type("5\r");
  EXPECT_EQ(ReadField(g, box, 1, 16, 3, 'b', 'Y'), 5);
  // The second character of the refused entry lies past the painted field and stays.
  EXPECT_EQ(Text(2, 15, 16), "52");
}

}  // namespace
}  // namespace temiros
