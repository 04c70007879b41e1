/*
 * Runs the results program inside the test process on small files and checks the status it
 * returns, the table on its output stream and the messages on its error stream. A test writes its
 * input with WriteBytes, calls Run, then reads Out and Err. These hold the latest run only, so a
 * test that runs the program twice has to check the first run before it starts the second. Two
 * tests call RunResultsProgram directly, because they need a stream that counts its writes or one
 * that has already failed.
 */
#include "results/results_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "results/results_run.h"

namespace temiros::results {
namespace {

TEST_F(ResultsProgramTest, WritesOneRowPerGameAndNamesEveryLineLeftOut) {
  WriteBytes("S07.tr5", kTimeLine + "\r\n" + kBadLine + "\r\n" + kEscLine + "\n");
  EXPECT_EQ(Run({"S07.tr5"}), kLinesLeftOut);
  EXPECT_EQ(Out(), kGameHeader +
                       "S07.tr5,1,S07,0,3,3,41,2,236,221,15,3,time\n"
                       "S07.tr5,3,S07,0,5,1,11,1,60,0,0,1,esc\n");
  EXPECT_EQ(Err(),
            "S07.tr5:2: minute records do not add up to the drops field: 41 in the records, 42 "
            "in field 9\n");
}

// Each minute record becomes a row of its own: the three of the first line give minutes 1 to 3,
// the single one of the second line gives minute 1. The file and line columns tie the rows to
// their game.
TEST_F(ResultsProgramTest, WritesTheMinuteRecordsAsALongTableInCsvOrTsv) {
  WriteBytes("S07.tr5", kTimeLine + "\r\n" + kEscLine + "\r\n");
  EXPECT_EQ(Run({"--minutes", "S07.tr5"}), kAllRead);
  EXPECT_EQ(Out(),
            "file,line,subject,minute,empty_weight,drops,points\n"
            "S07.tr5,1,S07,1,12,14,70\nS07.tr5,1,S07,2,7,13,81\nS07.tr5,1,S07,3,3,14,70\n"
            "S07.tr5,2,S07,1,8,11,60\n");
  EXPECT_EQ(Run({"--tsv", "S07.tr5"}), kAllRead);
  EXPECT_EQ(Out(),
            "file\tline\tsubject\tsequence\tminutes_set\tminutes_reached\tdrops\treserve_uses\t"
            "score\tscore_at_time_over\tlast_blow_points\tminute_records\tended\n"
            "S07.tr5\t1\tS07\t0\t3\t3\t41\t2\t236\t221\t15\t3\ttime\n"
            "S07.tr5\t2\tS07\t0\t5\t1\t11\t1\t60\t0\t0\t1\tesc\n");
  EXPECT_EQ(Err(), "");
}

// Files of Russian names, in a folder of a Russian name, are found, read and named in UTF-8, as
// the game names them, on every system (Windows' own narrow names could not hold them).
TEST_F(ResultsProgramTest, ReadsFilesOfRussianNames) {
  const std::string folder = "\xD0\xB4\xD0\xB5\xD0\xBD\xD1\x8C";    // день
  const std::string file = "\xD0\xAE\xD0\xBB\xD0\xB8\xD1\x8F.tr5";  // Юлия.tr5
  std::filesystem::create_directory(Utf8Path(folder));
  WriteBytes(folder + "/" + file, kEscLine + "\r\n");
  const std::string row = ",1,S07,0,5,1,11,1,60,0,0,1,esc\n";
  // A file found in a folder is named with the system's separator, while a file given as an
  // argument keeps the "/" it was given with. The two runs below therefore expect different names
  // where the separator is not "/".
  const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
  EXPECT_EQ(Run({folder}), kAllRead);
  EXPECT_EQ(Out(), kGameHeader + folder + separator + file + row);
  EXPECT_EQ(Run({folder + "/" + file}), kAllRead);
  EXPECT_EQ(Out(), kGameHeader + folder + "/" + file + row);
  EXPECT_EQ(Err(), "");
}

TEST_F(ResultsProgramTest, ReadsEveryResultsFileOfADirectoryInNameOrder) {
  // A directory whose own name ends in .tr5 must give neither a row nor a message.
  std::filesystem::create_directories("day/sub.tr5");
  // Written before a.tr5, so that the order expected below is not the order of creation.
  WriteBytes("day/b.tr5", kEscLine + "\r\n");
  WriteBytes("day/a.tr5", kTimeLine + "\r\n");
  WriteBytes("day/notes.txt", "not a results file\n");
  // The file of an empty subject, and a file named in capitals on an old system.
  WriteBytes("day/.tr5", "0,_|_2->1;  0+00;   0=   0+  0_|\r\n");
  WriteBytes("day/OLD.TR5", kEscLine + "\r\n");
  std::filesystem::create_directory("none");
  EXPECT_EQ(Run({"day", "none"}), kAllRead);
  // Each file named as the directory and its name join on this system.
  const auto in = [](const char* name) { return (std::filesystem::path("day") / name).string(); };
  // Names sort by character code: "." is 0x2E, "O" is 0x4F and "a" is 0x61, so capitals come
  // before small letters. The game in .tr5 has no minute records and reached minute 1 of 2, hence
  // the 0 records and the ending esc.
  EXPECT_EQ(Out(), kGameHeader + in(".tr5") + ",1,,0,2,1,0,0,0,0,0,0,esc\n" + in("OLD.TR5") +
                       ",1,S07,0,5,1,11,1,60,0,0,1,esc\n" + in("a.tr5") +
                       ",1,S07,0,3,3,41,2,236,221,15,3,time\n" + in("b.tr5") +
                       ",1,S07,0,5,1,11,1,60,0,0,1,esc\n");
  // A directory without results files earns a note only; the status above stays kAllRead.
  EXPECT_EQ(Err(), "none: note: no .tr5 files in it\n");
}

TEST_F(ResultsProgramTest, AFileThatCannotBeReadIsNamedAndTheOthersAreRead) {
  WriteBytes("S07.tr5", kBadLine + "\r\n");
  WriteBytes("S08.tr5", kTimeLine + "\r\n");
  // The missing file comes first, to show that the run goes on after it. It also outweighs the bad
  // line in the status, which would otherwise be kLinesLeftOut.
  EXPECT_EQ(Run({"missing.tr5", "S07.tr5", "S08.tr5"}), kFileTrouble);
  EXPECT_EQ(Out(), kGameHeader + "S08.tr5,1,S07,0,3,3,41,2,236,221,15,3,time\n");
  EXPECT_EQ(Err().rfind("missing.tr5: cannot be read: No such file or directory\nS07.tr5:1: ", 0),
            0u)
      << Err();
}

TEST_F(ResultsProgramTest, ReadsEmptyAndCutOffFilesAsWhatTheyAre) {
  // The 50 characters kept in LastLineCutOff end just after the "_2" that opens the second minute
  // record, which is why the message quotes "_2". A last line that lacks only its line end is
  // whole, so it gives a row and a note, and the status stays kAllRead. The four bytes of the
  // Cp866Subject name come out as eight bytes of UTF-8.
  const struct {
    const char* name;
    std::string contents;
    int status;
    std::string rows;
    std::string messages;
  } cases[] = {
      // A game left in its first minute leaves an empty file: no games, nothing wrong.
      {"EmptyFile", "", kAllRead, "", ""},
      {"OnlyCrLf", "\r\n", kLinesLeftOut, "", "x.tr5:1: the line is empty\n"},
      {"LastLineWithoutItsLineEnd", kTimeLine, kAllRead,
       "x.tr5,1,S07,0,3,3,41,2,236,221,15,3,time\n",
       "x.tr5:1: note: the last line has no line end (a write may have been cut off), but it "
       "reads as a whole line\n"},
      {"LastLineCutOff", kEscLine + "\r\n" + kTimeLine.substr(0, 50), kLinesLeftOut,
       "x.tr5,1,S07,0,5,1,11,1,60,0,0,1,esc\n",
       "x.tr5:2: no line end, the line may be cut off: minute record 2: cut off, no closing "
       "\"_\": \"_2\"\n"},
      {"Cp866Subject", "0,\x8F\xA5\xE2\xE0_|_2->2;  9+03;  12=  12+  0_|_2;16,09,012_\r\n",
       kAllRead, "x.tr5,1,\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80,0,2,2,9,3,12,12,0,1,time\n",
       "x.tr5:1: note: the subject is not UTF-8; read as code page 866\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("x.tr5", c.contents);
    EXPECT_EQ(Run({"x.tr5"}), c.status);
    EXPECT_EQ(Out(), kGameHeader + c.rows);
    EXPECT_EQ(Err(), c.messages);
  }
}

// The summaries take the table's place on the output stream, while the message about the bad line
// still goes to the error stream. For S07.tr5 the counts must agree: 2 games and 1 line left out
// make 3 lines.
TEST_F(ResultsProgramTest, CheckWritesOneSummaryLinePerFile) {
  WriteBytes("S07.tr5", kTimeLine + "\r\n" + kBadLine + "\r\n" + kEscLine + "\r\n");
  WriteBytes("S08.tr5", "");
  WriteBytes("S09.tr5", kTimeLine + "\r\n");
  EXPECT_EQ(Run({"--check", "S07.tr5", "S08.tr5", "S09.tr5"}), kLinesLeftOut);
  EXPECT_EQ(Out(),
            "S07.tr5: 3 lines, 2 games (1 ran to time, 1 left early), 1 left out\n"
            "S08.tr5: empty, no games\n"
            "S09.tr5: 1 line, 1 game (1 ran to time, 0 left early), 0 left out\n");
  EXPECT_EQ(Err().rfind("S07.tr5:2: minute records do not add up", 0), 0u) << Err();
  // A file with every line read gives kAllRead, so it was not S09.tr5 that set the status above.
  EXPECT_EQ(Run({"--check", "S09.tr5"}), kAllRead);
}

TEST_F(ResultsProgramTest, PlotWritesOnePicturePerGameUnderSafeNames) {
  std::filesystem::create_directory("b");
  WriteBytes("a.tr5", kTimeLine + "\r\n" + kEscLine + "\r\n");
  WriteBytes("b/a.tr5", kTimeLine + "\r\n");
  // The characters / : * ? each become "_" in the picture's name: "a/b:*?" turns into "a_b___",
  // and "_line1" follows, which makes four underscores in a row.
  WriteBytes("odd.tr5", "0,a/b:*?_|_2->2;  9+03;  12=  12+  0_|_2;16,09,012_\r\n");
  // Neither pictures nor day1 exists yet; the program has to make both.
  EXPECT_EQ(Run({"--plot", "pictures/day1", "a.tr5", "b/a.tr5", "odd.tr5"}), kAllRead);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("pictures/day1")) {
    names.push_back(entry.path().filename().string());
  }
  // A directory_iterator has no fixed order. After sorting, S07_line1-2.svg stands before
  // S07_line1.svg because "-" is less than ".".
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"S07_line1-2.svg", "S07_line1.svg", "S07_line2.svg",
                                             "a_b____line1.svg"}));
  EXPECT_EQ(Err(),
            "b/a.tr5:1: note: S07_line1.svg is taken by another game of this run; written as "
            "S07_line1-2.svg\n");
  const std::string svg = Contents("pictures/day1/S07_line2.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("left early at minute 1"), std::string::npos);
  // The table is written as always.
  EXPECT_EQ(Out().rfind(kGameHeader, 0), 0u);

  // A directory for the pictures that cannot be made is named, and nothing is read.
  EXPECT_EQ(Run({"--plot", "a.tr5/pictures", "a.tr5"}), kFileTrouble);
  EXPECT_EQ(Err().rfind("a.tr5/pictures: the directory cannot be made: ", 0), 0u) << Err();
  // Not even the header is written. The directory cannot be made because a.tr5 is a regular file.
  EXPECT_EQ(Out(), "");
}

TEST_F(ResultsProgramTest, RefusesWrongArgumentsAndExplainsItself) {
  EXPECT_EQ(Run({}), kFileTrouble);
  EXPECT_NE(Err().find("no results file given"), std::string::npos);
  EXPECT_EQ(Run({"--bogus", "x.tr5"}), kFileTrouble);
  EXPECT_NE(Err().find("unknown option or missing value: --bogus"), std::string::npos);
  // As the last argument, --plot has no value to take.
  EXPECT_EQ(Run({"x.tr5", "--plot"}), kFileTrouble);
  EXPECT_EQ(Run({"--check", "--tsv", "x.tr5"}), kFileTrouble);
  EXPECT_EQ(Run({"--help"}), kAllRead);
  EXPECT_NE(Out().find("minute_records, ended"), std::string::npos);
  EXPECT_NE(Out().find("\"time\" exactly when minutes_reached is at least minutes_set"),
            std::string::npos);
  // After "--" a name that looks like an option is a file.
  WriteBytes("--tsv", kTimeLine + "\r\n");
  EXPECT_EQ(Run({"--", "--tsv"}), kAllRead);
  // The commas in the row show that "--tsv" was not also taken as the option.
  EXPECT_EQ(Out(), kGameHeader + "--tsv,1,S07,0,3,3,41,2,236,221,15,3,time\n");
}

// The quoting Python's csv module, pandas and R apply to TSV: a field with a tab, a quote or a
// line end is quoted, its quotes doubled; nothing else is.
TEST_F(ResultsProgramTest, QuotesTsvFieldsAsCsvDoes) {
  const std::string game = "_|_2->2;  9+03;  12=  12+  0_|_2;16,09,012_\r\n";
  // The subject a,b needs no quotes, since a comma separates nothing in TSV. The subject of a
  // single quote becomes four: the quote doubled, inside two that enclose it.
  WriteBytes("x.tr5", "0,q\"uote" + game + "0,a,b" + game + "0,\"" + game);
  EXPECT_EQ(Run({"--tsv", "x.tr5"}), kAllRead);
  const std::string numbers = "\t0\t2\t2\t9\t3\t12\t12\t0\t1\ttime\n";
  // Skips the header row, so that only the three games are compared.
  EXPECT_EQ(Out().substr(Out().find('\n') + 1), "x.tr5\t1\t\"q\"\"uote\"" + numbers +
                                                    "x.tr5\t2\ta,b" + numbers +
                                                    "x.tr5\t3\t\"\"\"\"" + numbers);
  EXPECT_EQ(Err(), "");
}

// An apostrophe goes before a cell that starts with =, +, - or @. It is added before the CSV
// quoting, so =a,b ends up with the apostrophe inside the quotes. In a=b the sign is not first,
// and the cell stays as it is, as does an empty one.
TEST_F(ResultsProgramTest, KeepsFormulasFromSpreadsheetsWhenAsked) {
  const std::string game = "_|_2->2;  9+03;  12=  12+  0_|_2;16,09,012_\r\n";
  const struct {
    const char* subject;
    const char* csv;
    const char* safe;
  } cases[] = {
      {"=1+2", "=1+2", "'=1+2"},
      {"+1", "+1", "'+1"},
      {"-1", "-1", "'-1"},
      {"@SUM(A1)", "@SUM(A1)", "'@SUM(A1)"},
      {"=a,b", "\"=a,b\"", "\"'=a,b\""},
      {"a=b", "a=b", "a=b"},
      {"S07", "S07", "S07"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subject);
    WriteBytes("x.tr5", std::string("0,") + c.subject + game);
    const std::string row = std::string(",") + "1," + c.csv + ",0,2,2,9,3,12,12,0,1,time\n";
    EXPECT_EQ(Run({"x.tr5"}), kAllRead);
    EXPECT_EQ(Out(), kGameHeader + "x.tr5" + row);
    EXPECT_EQ(Run({"--safe-for-spreadsheets", "x.tr5"}), kAllRead);
    EXPECT_EQ(Out(), kGameHeader + "x.tr5,1," + c.safe + ",0,2,2,9,3,12,12,0,1,time\n");
  }
  // A file name is a cell too.
  WriteBytes("=x.tr5", kEscLine + "\r\n");
  EXPECT_EQ(Run({"--safe-for-spreadsheets", "--minutes", "=x.tr5"}), kAllRead);
  EXPECT_EQ(Out(), "file,line,subject,minute,empty_weight,drops,points\n'=x.tr5,1,S07,1,8,11,60\n");
}

// A line far longer than any the game writes is named and passed over, and the lines after it
// are read; a file full of faults names its first hundred and counts the rest.
TEST_F(ResultsProgramTest, PassesOverLongLinesAndCountsMessagesPastAHundred) {
  WriteBytes("long.tr5",
             kEscLine + "\r\n" + std::string(100000, '7') + "\r\n" + kTimeLine + "\r\n");
  EXPECT_EQ(Run({"long.tr5"}), kLinesLeftOut);
  EXPECT_EQ(Out(), kGameHeader + "long.tr5,1,S07,0,5,1,11,1,60,0,0,1,esc\n" +
                       "long.tr5,3,S07,0,3,3,41,2,236,221,15,3,time\n");
  EXPECT_EQ(Err(), "long.tr5:2: line longer than 4096 bytes\n");

  WriteBytes("empty.tr5", std::string(250, '\n') + kEscLine + "\n");
  // The hundred is counted for each file: long.tr5 still shows its message after empty.tr5 has
  // used up its own.
  EXPECT_EQ(Run({"empty.tr5", "long.tr5"}), kLinesLeftOut);
  EXPECT_EQ(Out(), kGameHeader + "empty.tr5,251,S07,0,5,1,11,1,60,0,0,1,esc\n" +
                       "long.tr5,1,S07,0,5,1,11,1,60,0,0,1,esc\n" +
                       "long.tr5,3,S07,0,3,3,41,2,236,221,15,3,time\n");
  std::string expected;
  for (int k = 1; k <= 100; ++k)
    expected += "empty.tr5:" + std::to_string(k) + ": the line is empty\n";
  // 250 empty lines less the 100 shown leave 150. The count stands after that file's messages and
  // before those of the next file.
  expected += "empty.tr5: 150 more messages not shown, after the first 100 of this file\n";
  expected += "long.tr5:2: line longer than 4096 bytes\n";
  EXPECT_EQ(Err(), expected);
}

// A stream that counts the pieces it is handed: each call of its write, and each character put
// on its own.
class CountingBuffer : public std::stringbuf {
 public:
  int pieces = 0;

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    ++pieces;
    inside_ = true;
    const std::streamsize written = std::stringbuf::xsputn(s, n);
    inside_ = false;
    return written;
  }
  int_type overflow(int_type c) override {
    // The base class's xsputn may call overflow itself when its buffer has to grow. That belongs
    // to a piece already counted, so it must not count again.
    if (!inside_) ++pieces;
    return std::stringbuf::overflow(c);
  }

 private:
  // True only while the base class's xsputn is running.
  bool inside_ = false;
};

TEST_F(ResultsProgramTest, HandsTheMessagesOverInOnePiece) {
  std::string lines;
  for (int k = 0; k < 50; ++k) lines += kBadLine + "\r\n";
  WriteBytes("bad.tr5", lines);
  CountingBuffer err;
  std::ostream errStream(&err);
  std::ostringstream out;
  // Called directly because Run writes to the fixture's own streams, which do not count.
  EXPECT_EQ(RunResultsProgram({"bad.tr5", "missing.tr5"}, out, errStream), kFileTrouble);
  // Fifty-one messages about two files must arrive as one write.
  EXPECT_EQ(err.pieces, 1);
  EXPECT_EQ(err.str().rfind("bad.tr5:1: minute records do not add up", 0), 0u) << err.str();
  EXPECT_NE(err.str().find("bad.tr5:50: "), std::string::npos);
  EXPECT_NE(err.str().find("missing.tr5: cannot be read: "), std::string::npos);
}

TEST_F(ResultsProgramTest, PlotWritesNoPictureOverAnotherUnlessForced) {
  WriteBytes("a.tr5", kTimeLine + "\r\n" + kEscLine + "\r\n");
  std::filesystem::create_directory("pictures");
  WriteBytes("pictures/S07_line1.svg", "an older picture");
  // One picture left unwritten is enough for kFileTrouble, though the rest of the run is carried
  // out.
  EXPECT_EQ(Run({"--plot", "pictures", "a.tr5"}), kFileTrouble);
  const std::string where = (std::filesystem::path("pictures") / "S07_line1.svg").string();
  EXPECT_EQ(Err(), where + ": is there already, and is left as it is (--force replaces it)\n");
  EXPECT_EQ(Contents("pictures/S07_line1.svg"), "an older picture");
  // The other game's picture is new, and written; so is the whole table.
  EXPECT_EQ(Contents("pictures/S07_line2.svg").rfind("<?xml", 0), 0u);
  EXPECT_EQ(Out(), kGameHeader + "a.tr5,1,S07,0,3,3,41,2,236,221,15,3,time\n" +
                       "a.tr5,2,S07,0,5,1,11,1,60,0,0,1,esc\n");

  EXPECT_EQ(Run({"--plot", "pictures", "--force", "a.tr5"}), kAllRead);
  EXPECT_EQ(Err(), "");
  EXPECT_EQ(Contents("pictures/S07_line1.svg").rfind("<?xml", 0), 0u);
  // No temporary file is left behind.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("pictures")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"S07_line1.svg", "S07_line2.svg"}));
}

TEST_F(ResultsProgramTest, RefusesAnEmptyPlotDirectoryAndAForceWithoutPictures) {
  WriteBytes("a.tr5", kTimeLine + "\r\n");
  // The two ways to give an empty name: as an argument of its own, and after "=".
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--plot", "", "a.tr5"}, {"--plot=", "a.tr5"}}) {
    EXPECT_EQ(Run(args), kFileTrouble);
    EXPECT_EQ(Err().rfind("temiros-results: --plot needs a directory name\nusage: ", 0), 0u)
        << Err();
    EXPECT_EQ(Out(), "");
  }
  EXPECT_EQ(Run({"--force", "a.tr5"}), kFileTrouble);
  EXPECT_EQ(Err().rfind("temiros-results: --force replaces pictures of --plot only\n", 0), 0u);
  EXPECT_EQ(Run({"--check", "--safe-for-spreadsheets", "a.tr5"}), kFileTrouble);
  // An option's text is shown escaped too.
  EXPECT_EQ(Run({"--\x1b[2J", "a.tr5"}), kFileTrouble);
  // The message holds the four visible characters \x1b in place of the escape byte, so a terminal
  // does not act on the text.
  EXPECT_EQ(Err().rfind("temiros-results: unknown option or missing value: --\\x1b[2J\n", 0), 0u);
}

// A table that cannot be written (a full disk, a closed pipe) stops the run at once.
TEST_F(ResultsProgramTest, AnOutputThatCannotBeWrittenStopsTheRun) {
  WriteBytes("a.tr5", kTimeLine + "\r\n");
  std::ostringstream out;
  // With badbit set beforehand, every write to the stream fails from the first.
  out.setstate(std::ios::badbit);
  std::ostringstream err;
  EXPECT_EQ(RunResultsProgram({"a.tr5", "missing.tr5"}, out, err), kFileTrouble);
  // missing.tr5 would have a message of its own; the exact comparison shows that the run ended
  // before reaching it.
  EXPECT_EQ(err.str(), "temiros-results: the output cannot be written; stopped there\n");
}
}  // namespace
}  // namespace temiros::results
