/*
 * Plays the subject and time dialog from the keyboard side and checks what a person would see and
 * what it leaves behind. The tests hand the fixture a list of key stages; a bot on the headless
 * machine types the next stage whenever the dialog waits with no keys left, and keeps the screen
 * as it stood just before. So screens[i] is what the dialog showed when stages[i] was typed, and
 * one more screen at the end shows how it finished. Rows, colours and error tones are then
 * compared, along with the subject, the minutes and the result files in the current directory.
 */
#include "experiment/requisites_dialog.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "experiment/results_file.h"
#include "game.h"
#include "services/layout.h"
#include "support/headless_machine.h"
#include "support/in_temp_dir.h"
#include "support/open_files.h"
#include "support/screen_text.h"
#include "widgets/box_checks.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"

namespace temiros {
namespace {

// The box's place on the screen and the size of its inside.
constexpr int kBoxLeft = 22, kBoxTop = 17, kBoxRight = 58, kBoxBottom = 23;
// The columns between the two borders: 58 - 22 - 1 = 35, screen columns 23 to 57. The rows between
// them number 23 - 17 - 1 = 5.
constexpr int kInsideWidth = 35;

// Colours: background * 16 + foreground.
constexpr int kYellowOnBlue = 0x9E;
// Background 14 and foreground 9, the halves of kYellowOnBlue swapped; the tests expect it on the
// cells of an entry field.
constexpr int kBlueOnYellow = 0xE9;
constexpr int kRedOnYellow = 0xEC;

struct Text {
  int x;  // 1-based column inside the box
  // One byte for each cell, so plain ASCII only: Row overwrites as many blanks as the text has
  // bytes.
  std::string text;
};

// One row of the inside of the box, as it should read: the texts at their columns, blanks
// elsewhere.
std::string Row(std::initializer_list<Text> texts) {
  std::string row(kInsideWidth, ' ');
  // Column 3 is index 2, so "Subject" at 3 fills indices 2 to 8. A text must end by column 35, or
  // the row grows longer than the box is wide.
  for (const Text& t : texts) row.replace(static_cast<size_t>(t.x - 1), t.text.size(), t.text);
  return row;
}

const std::string kEmpty = Row({});
const std::string kSubjectOnly = Row({{3, "Subject"}});
// The gap of three blanks is columns 15 to 17. The digit goes into column 16, which turns this
// into "Time of Game 5 min" without moving "min".
const std::string kTimeLabel = Row({{3, "Time of Game   min"}});

class RequisitesDialogTest : public InTempDir {
 protected:
  RequisitesDialogTest() {
    InitLayout(g);
    OpenBox(g, g.windows.requisitesBox, 74, 20, 75, 21);
  }
  // Runs before g is destroyed and before the base class is torn down, so a results file the
  // dialog left open is closed while its Game still exists.
  ~RequisitesDialogTest() override { CloseResultsFile(g); }

  // Runs the dialog, typing each stage when the dialog waits for a key with nothing left to
  // read. Returns the screen at each of those waits, then the screen at the end.
  std::vector<ScreenCells> Run(std::vector<std::string> stages) {
    std::vector<ScreenCells> screens;
    size_t next = 0;
    // Returns no key itself: the stage goes into the machine's key queue, so one stage can hold
    // several keys, and the dialog reads them all before the bot is asked again.
    m.SetBot([&](HeadlessMachine& machine) -> std::optional<KeyWord> {
      // A dialog that asks more questions than the test foresaw ends here with an exception
      // instead of waiting for a key that never comes.
      if (next == stages.size()) throw std::runtime_error("the dialog wants more keys");
      // Taken before the stage is typed; the other way round the indices would still match, but a
      // test could no longer say which keys the screen came before.
      screens.push_back(g.screen.Compose());
      machine.Type(stages[next++]);
      return std::nullopt;
    });
    RequisitesDialog(g);
    // The bot refers to locals of this call, so it must be gone before Run returns.
    m.SetBot(nullptr);
    screens.push_back(g.screen.Compose());
    EXPECT_EQ(next, stages.size()) << "the dialog ended before every stage was typed";
    EXPECT_EQ(m.KeysLeft(), 0u) << "the dialog ended with keys left";
    return screens;
  }

  // Row y (1-based) of the inside of the box.
  static std::string Inside(const ScreenCells& cells, int y) {
    // ScreenText takes the row before the columns. Row 1 is screen row 18.
    return ScreenText(cells, kBoxTop + y, kBoxLeft + 1, kBoxLeft + kInsideWidth);
  }
  // Column first, then row, unlike Inside. The result is packed like the colour constants, so the
  // two compare directly.
  static int AttrInside(const ScreenCells& cells, int x, int y) {
    return BackgroundAt(cells, kBoxLeft + x, kBoxTop + y) * 16 +
           ForegroundAt(cells, kBoxLeft + x, kBoxTop + y);
  }
  // Checks from row 1 down and only as many rows as are given; a shorter list leaves the lower
  // rows unchecked.
  void ExpectRows(const ScreenCells& cells, const std::vector<std::string>& rows) {
    for (size_t y = 0; y < rows.size(); ++y) {
      EXPECT_EQ(Inside(cells, static_cast<int>(y + 1)), rows[y]) << "row " << y + 1;
    }
  }
  // Counts the tones since the fixture was made, so earlier refusals in the same test add up. The
  // ASSERT leaves only this helper; the calling test goes on.
  void ExpectErrorTones(size_t count) {
    ASSERT_EQ(m.Tones().size(), count);
    for (const Tone& tone : m.Tones()) {
      EXPECT_EQ(tone.hz, 500);
      EXPECT_EQ(tone.lengthMs, 150);
    }
  }

  // Declared before g, which is built on it and so must also be destroyed first.
  HeadlessMachine m;
  Game g{m};
};

TEST_F(RequisitesDialogTest, AnExistingSubjectIsMarkedOkAndItsFileKept) {
  WriteBytes("S07.tr5", "earlier\r\n");
  // An existing file brings no question after the name: the second stage is already the time.
  const auto screens = Run({"S07\r", "5\r", "y"});
  ASSERT_EQ(screens.size(), 4u);

  const ScreenCells& start = screens[0];
  EXPECT_EQ(ScreenText(start, kBoxTop, kBoxLeft, kBoxRight),
            "╔════════ REQUISITS of ZURI ════════╗");
  EXPECT_EQ(ScreenText(start, kBoxBottom, kBoxLeft, kBoxRight),
            "╚═══════════════════════════════════╝");
  EXPECT_EQ(ScreenText(start, kBoxTop + 3, kBoxLeft, kBoxLeft), "║");
  ExpectRows(start, {kEmpty, kSubjectOnly, kEmpty, kEmpty, kEmpty});
  EXPECT_EQ(AttrInside(start, 3, 2), kYellowOnBlue);
  // Columns 12 to 19 are the painted field, one cell fewer than the nine characters a name may
  // have.
  for (int x = 12; x <= 19; ++x) EXPECT_EQ(AttrInside(start, x, 2), kBlueOnYellow) << x;
  EXPECT_EQ(AttrInside(start, 20, 2), kYellowOnBlue) << "the field shows 8 cells";

  ExpectRows(screens[1], {kEmpty, Row({{3, "Subject"}, {12, "S07"}, {26, "OK"}}), kTimeLabel});
  EXPECT_EQ(AttrInside(screens[1], 26, 2), kYellowOnBlue);
  EXPECT_EQ(AttrInside(screens[1], 16, 3), kBlueOnYellow);

  const std::vector<std::string> confirmation = {
      kEmpty, Row({{3, "Subject"}, {12, "S07"}, {26, "OK"}}),
      Row({{3, "Time of Game 5 min"}, {26, "OK"}}), Row({{16, "Requisits OK ?"}}), kEmpty};
  ExpectRows(screens[2], confirmation);
  EXPECT_EQ(AttrInside(screens[2], 16, 4), kRedOnYellow);
  // The confirming key changes nothing on the screen, so the final rows equal those of the
  // question.
  ExpectRows(screens[3], confirmation);

  EXPECT_EQ(g.results.subjectName, "S07");
  EXPECT_EQ(g.flow.gameMinutes, 5);
  EXPECT_TRUE(g.results.store.IsOpen());
  EXPECT_TRUE(m.Tones().empty());
  EXPECT_EQ(Contents("S07.tr5"), "earlier\r\n");
}

TEST_F(RequisitesDialogTest, EscAtANewFileGoesBackWithoutCreatingIt) {
  // At both questions any key but Esc tried here means yes: "n" accepts the new file and Enter
  // confirms the entries.
  const auto screens = Run({"new\r", "\x1B", "other\r", "n", "7\r", "\r"});
  ASSERT_EQ(screens.size(), 7u);
  const std::string newFile = Row({{3, "Subject"}, {12, "new"}, {22, "<== New File"}});
  ExpectRows(screens[1], {kEmpty, newFile, kEmpty});
  EXPECT_EQ(AttrInside(screens[1], 22, 2), kRedOnYellow);
  ExpectRows(screens[2], {kEmpty, kSubjectOnly, kEmpty, kEmpty, kEmpty});
  ExpectRows(screens[3], {kEmpty, Row({{3, "Subject"}, {12, "other"}, {22, "<== New File"}})});
  ExpectRows(screens[4],
             {kEmpty, Row({{3, "Subject"}, {12, "other"}, {22, "<== New File"}}), kTimeLabel});

  EXPECT_EQ(g.results.subjectName, "other");
  EXPECT_EQ(g.flow.gameMinutes, 7);
  EXPECT_EQ(Names(), std::vector<std::string>{"other.tr5"});
  EXPECT_EQ(Contents("other.tr5"), "") << "the new file exists, empty, before the game";
}

TEST_F(RequisitesDialogTest, NineCharactersEndTheSubjectWithoutEnter) {
  // No Enter follows the ninth character, so "k" already answers the new file question. The name
  // covers columns 12 to 20, one past the painted field.
  const auto screens = Run({"ABCDEFGHI", "k", "3\r", "y"});
  ASSERT_EQ(screens.size(), 5u);
  ExpectRows(screens[1], {kEmpty, Row({{3, "Subject"}, {12, "ABCDEFGHI"}, {22, "<== New File"}})});
  EXPECT_EQ(g.results.subjectName, "ABCDEFGHI");
  EXPECT_EQ(Names(), std::vector<std::string>{"ABCDEFGHI.tr5"});
}

struct NameCase {
  const char* name;
  std::string typed;  // code page 866 bytes
  std::string shown;  // UTF-8 of the screen glyphs
  // Cells on the screen, not bytes: the four Cyrillic letters take four cells but eight bytes of
  // UTF-8.
  size_t glyphs;
  std::string fileName;
};

const NameCase kNameCases[] = {
    {"Empty", "\r", "", 0, ".tr5"},
    {"Slash", "a/b\r", "a/b", 3, "a_b.tr5"},
    {"Cyrillic", "\x8F\xA5\xE2\xE0\r", "Петр", 4, "Петр.tr5"},
};

class SubjectNameTest : public RequisitesDialogTest,
                        public ::testing::WithParamInterface<NameCase> {};

TEST_P(SubjectNameTest, NamesTheFileInTheCurrentDirectory) {
  const NameCase& c = GetParam();
  const auto screens = Run({c.typed, "y", "2\r", "y"});
  ASSERT_EQ(screens.size(), 5u);
  std::string expected = Row({{3, "Subject"}, {22, "<== New File"}});
  // Swaps as many blanks as there are glyphs for the UTF-8 text, starting at column 12. Row cannot
  // do this, since it would remove eight blanks for four letters.
  expected.replace(11, c.glyphs, c.shown);
  EXPECT_EQ(Inside(screens[1], 2), expected);
  EXPECT_EQ(Names(), std::vector<std::string>{c.fileName});
  // The subject keeps the bytes as typed, less the Enter: "a/b" stays "a/b" although its file is
  // a_b.tr5.
  EXPECT_EQ(g.results.subjectName, c.typed.substr(0, c.typed.size() - 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, SubjectNameTest, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TimeCase {
  const char* name;
  std::string typed;
  int16_t accepted;  // 0: refused
};

// "10", " 7" and "3x" carry no Enter: the second character ends the entry by itself. A blank
// before the digit or a letter after it does not spoil the number.
const TimeCase kTimeCases[] = {
    {"Five", "5\r", 5},          {"Ten", "10", 0},     {"BlankSeven", " 7", 7},
    {"ThreeAndLetter", "3x", 3}, {"Nothing", "\r", 0}, {"One", "1\r", 0},
    {"Zero", "0\r", 0},          {"Two", "2\r", 2},    {"Nine", "9\r", 9},
};

class TimeOfGameTest : public RequisitesDialogTest,
                       public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimeOfGameTest, AcceptsTwoToNineMinutesOnly) {
  const TimeCase& c = GetParam();
  // With the file there, no new file question comes up, so screens[2] is the one after the time in
  // both kinds of case.
  WriteBytes("S07.tr5", "");
  const std::vector<std::string> stages =
      c.accepted != 0 ? std::vector<std::string>{"S07\r", c.typed, "y"}
                      : std::vector<std::string>{"S07\r", c.typed, "4\r", "y"};
  const auto screens = Run(stages);
  const ScreenCells& after = screens[2];
  if (c.accepted != 0) {
    // Index 25 is column 26, where "OK" stands once the time is taken.
    EXPECT_EQ(Inside(after, 3).substr(25, 2), "OK");
    EXPECT_EQ(g.flow.gameMinutes, c.accepted);
    ExpectErrorTones(0);
  } else {
    // Refused: the field is painted blank again and waits for the next entry.
    EXPECT_EQ(Inside(after, 3), kTimeLabel);
    EXPECT_EQ(AttrInside(after, 16, 3), kBlueOnYellow);
    // The 4 comes from the second entry; the refused one left no trace but its tone.
    EXPECT_EQ(g.flow.gameMinutes, 4);
    ExpectErrorTones(1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeOfGameTest, ::testing::ValuesIn(kTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequisitesDialogTest, EscAtTheConfirmationStartsOverWithTheEarlierFileClosed) {
  WriteBytes("S07.tr5", "earlier\r\n");
  const int before = OpenFiles();
  const auto screens = Run({"S07\r", "5\r", "\x1B", "S08\r", "k", "3\r", "y"});
  ASSERT_EQ(screens.size(), 8u);
  ExpectRows(screens[3], {kEmpty, kSubjectOnly, kEmpty, kEmpty, kEmpty});
  EXPECT_EQ(ScreenText(screens[3], kBoxTop, kBoxLeft, kBoxRight),
            "╔════════ REQUISITS of ZURI ════════╗");
  // Counted against the number before the dialog, since the test process has files of its own
  // open. A first pass that left S07.tr5 open would make it two more.
  EXPECT_EQ(OpenFiles(), before + 1) << "only the file of the last pass is open";
  EXPECT_EQ(g.results.subjectName, "S08");
  EXPECT_EQ(g.flow.gameMinutes, 3);

  // The line of the game goes to the subject finally entered.
  g.pacing.minutesElapsed = 1;
  WriteResultLine(g);
  EXPECT_EQ(Contents("S07.tr5"), "earlier\r\n");
  // In "3->1" the 3 is the time entered and the 1 the minutes elapsed set above.
  EXPECT_EQ(Contents("S08.tr5"), "0,S08_|_3->1;  0+00;   0=   0+  0_|\r\n");
}

TEST_F(RequisitesDialogTest, AFileThatCannotBeOpenedIsShownAndTheSubjectAskedAgain) {
  // A directory under the file's name makes opening it for writing fail, whatever the user's
  // permissions.
  ASSERT_TRUE(std::filesystem::create_directory("dir.tr5"));
  const auto screens = Run({"dir\r", "k", "new\r", "y", "4\r", "y"});
  ASSERT_EQ(screens.size(), 7u);
  ExpectRows(screens[1],
             {kEmpty, Row({{3, "Subject"}, {12, "dir"}, {22, "<== Can't open"}}), kEmpty});
  EXPECT_EQ(AttrInside(screens[1], 22, 2), kRedOnYellow);
  ExpectRows(screens[2], {kEmpty, kSubjectOnly, kEmpty});
  ExpectErrorTones(1);
  EXPECT_EQ(g.results.subjectName, "new");
  EXPECT_EQ(Names(), (std::vector<std::string>{"dir.tr5", "new.tr5"}));
}

// A file that is there but cannot be written (no permissions; read-only on Windows) is an
// existing file: "OK", and at once refused, never taken for a new one first.
TEST_F(RequisitesDialogTest, AnExistingFileThatCannotBeOpenedIsShownAsExistingAndRefused) {
  WriteBytes("S07.tr5", "earlier\r\n");
  std::filesystem::permissions("S07.tr5", std::filesystem::perms::none);
  // Tries whether the permissions bind this user at all. Append mode matters: a plain open for
  // writing would empty the file.
  if (std::ofstream("S07.tr5", std::ios::app)) {
    std::filesystem::permissions("S07.tr5", std::filesystem::perms::owner_all);
    GTEST_SKIP() << "this user writes to any file (the system's administrator)";
  }
  const auto screens = Run({"S07\r", "k", "new\r", "y", "4\r", "y"});
  // Given back before the first ASSERT, which could leave the test early, and because Contents has
  // to read the file below.
  std::filesystem::permissions("S07.tr5", std::filesystem::perms::owner_all);
  ASSERT_EQ(screens.size(), 7u);
  ExpectRows(screens[1],
             {kEmpty, Row({{3, "Subject"}, {12, "S07"}, {22, "<== Can't open"}}), kEmpty});
  ExpectRows(screens[2], {kEmpty, kSubjectOnly, kEmpty});
  ExpectErrorTones(1);
  EXPECT_EQ(g.results.subjectName, "new");
  EXPECT_EQ(Contents("S07.tr5"), "earlier\r\n");
}

TEST_F(RequisitesDialogTest, ASymbolicLinkIsRefusedLikeAFileThatCannotBeOpened) {
  ASSERT_TRUE(std::filesystem::create_directory("elsewhere"));
  WriteBytes("elsewhere/S07.tr5", "earlier\r\n");
  std::error_code noLink;
  // The target is resolved from the link's own directory, here the current one. The error code
  // form does not throw, so a system without links skips the test.
  std::filesystem::create_symlink("elsewhere/S07.tr5", "S07.tr5", noLink);
  if (noLink) GTEST_SKIP() << "this system makes no symbolic link here: " << noLink.message();
  // One stage more than for a directory: the link is first offered as a new file, and only the "y"
  // that accepts it brings the refusal.
  const auto screens = Run({"S07\r", "y", "k", "new\r", "y", "4\r", "y"});
  ASSERT_EQ(screens.size(), 8u);
  ExpectRows(screens[1], {kEmpty, Row({{3, "Subject"}, {12, "S07"}, {22, "<== New File"}})});
  ExpectRows(screens[2],
             {kEmpty, Row({{3, "Subject"}, {12, "S07"}, {22, "<== Can't open"}}), kEmpty});
  ExpectRows(screens[3], {kEmpty, kSubjectOnly, kEmpty});
  ExpectErrorTones(1);
  EXPECT_EQ(g.results.subjectName, "new");
  g.pacing.minutesElapsed = 1;
  WriteResultLine(g);
  EXPECT_EQ(Contents("elsewhere/S07.tr5"), "earlier\r\n") << "nothing went through the link";
  EXPECT_EQ(Contents("new.tr5"), "0,new_|_4->1;  0+00;   0=   0+  0_|\r\n");
}

// Keys typed all at once before the dialog: whatever is left of them when a question comes up
// is thrown away, so only keys typed at the question answer it.
struct TypeAheadCase {
  const char* name;
  const char* existing;  // a file made before, or nullptr
  std::string burst;     // typed before the dialog starts
  std::vector<std::string> stages;
  std::string subject;
  int16_t minutes;
};

const TypeAheadCase kTypeAheadCases[] = {
    {"NinthCharacterEndsTheSubject", nullptr, "ABCDEFGHIJ5\ry", {"k", "3\r", "y"}, "ABCDEFGHI", 3},
    {"BeforeTheTimeField", "S07.tr5", "S07\r5\ry", {"4\r", "y"}, "S07", 4},
    {"BeforeTheConfirmation", "S07.tr5", "S07\r", {"5\r\x1B", "y"}, "S07", 5},
    {"BeforeTheNewFileQuestion", nullptr, "S07\r\x1B", {"y", "6\r", "y"}, "S07", 6},
};

class TypeAheadTest : public RequisitesDialogTest,
                      public ::testing::WithParamInterface<TypeAheadCase> {};

TEST_P(TypeAheadTest, IsThrownAwayWhenAQuestionComesUp) {
  const TypeAheadCase& c = GetParam();
  if (c.existing != nullptr) WriteBytes(c.existing, "");
  // Queued before the bot is set, so screens[0] is the first question that found no keys left, not
  // the empty dialog.
  m.Type(c.burst);
  const auto screens = Run(c.stages);
  ASSERT_EQ(screens.size(), c.stages.size() + 1);
  EXPECT_EQ(Inside(screens[0], 3).substr(25, 2), "  ") << "no time accepted before it was asked";
  EXPECT_EQ(Inside(screens[0], 4), kEmpty) << "nothing confirmed before it was asked";
  EXPECT_EQ(g.results.subjectName, c.subject);
  EXPECT_EQ(g.flow.gameMinutes, c.minutes);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypeAheadTest, ::testing::ValuesIn(kTypeAheadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequisitesDialogTest, TypeAheadDoesNotAcknowledgeAFileThatCannotBeOpened) {
  ASSERT_TRUE(std::filesystem::create_directory("dir.tr5"));
  m.Type("dir\rnew\r");
  // The "new\r" of the burst is dropped at the message, so it has to be typed again after "k"
  // acknowledges it.
  const auto screens = Run({"k", "new\r", "y", "4\r", "y"});
  ASSERT_EQ(screens.size(), 6u);
  ExpectRows(screens[0],
             {kEmpty, Row({{3, "Subject"}, {12, "dir"}, {22, "<== Can't open"}}), kEmpty});
  EXPECT_EQ(g.results.subjectName, "new");
}

TEST_F(RequisitesDialogTest, AStopEndsTheDialog) {
  m.RequestStop();
  // Called directly, with no bot and no keys: the stop alone must bring the dialog back, with no
  // file opened or made.
  RequisitesDialog(g);
  EXPECT_FALSE(g.results.store.IsOpen());
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace temiros
