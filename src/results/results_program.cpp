/*
 * Turns the arguments into Options and hands them to one Run, which reads the inputs line by line
 * and writes a table, summaries or pictures. Go walks the inputs; ReadDirectory passes a folder's
 * files to ReadFile, whose LineReader feeds ReadLines, and from there a parsed game goes to the
 * table and, if asked, to Plot. Rows and messages gather in two buffers that are handed on in
 * pieces, so Go has to flush both at the end. Failures raise a shared status, and a failed output
 * sets a flag that ends the loops.
 */
#include "results/results_program.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

#include "platform/utf8_paths.h"
#include "record/quoted_text.h"
#include "record/result_line.h"
#include "results/file_lines.h"
#include "results/game_plot.h"
#include "results/input_file.h"
#include "results/plot_folder.h"
#include "results/table_writer.h"

namespace temiros::results {
namespace {

namespace fs = std::filesystem;

// Kept in lower case, because IsResultsFileName lowers the letters of the name but not these.
constexpr std::string_view kExtension = ".tr5";
// The table and the messages are handed to their streams in pieces of about these sizes.
constexpr size_t kOutputChunk = 1 << 20;
constexpr size_t kMessageChunk = 1 << 16;
// The messages of one file shown one by one; the rest are counted.
constexpr int64_t kShownMessagesPerFile = 100;

// Printed after a usage error and ahead of the help. RunResultsProgram takes none of the record
// modes listed here and would call them unknown options, so its caller has to pick them out first.
constexpr const char* kUsage =
    "usage: temiros-results [--minutes] [--tsv] [--safe-for-spreadsheets]\n"
    "                       [--plot DIR [--force]] FILE|DIR...\n"
    "       temiros-results --check FILE|DIR...\n"
    "       temiros-results --events | --pieces [--tsv] FILE|DIR...\n"
    "       temiros-results --replay FILE|DIR...\n"
    "       temiros-results --recover [--dry-run] DIR...\n";

// clang-format off
constexpr const char* kHelp =
    "Reads TEMiROS5 results files (one result line per game) and writes them as a table.\n"
    "A DIR argument stands for every *.tr5 file in it, in the order of their names.\n"
    "\n"
    "Output (standard output, UTF-8, LF line ends, a header row first):\n"
    "  (default)    CSV, one row per game, with the columns\n"
    "                 file, line, subject, sequence, minutes_set, minutes_reached, drops,\n"
    "                 reserve_uses, score, score_at_time_over, last_blow_points,\n"
    "                 minute_records, ended\n"
    "  --minutes    one row per minute record instead, in the order written, with the columns\n"
    "                 file, line, subject, minute, empty_weight, drops, points\n"
    "  --tsv        tab-separated instead of CSV (the same columns)\n"
    "  --safe-for-spreadsheets\n"
    "               put a ' before a file name or subject that begins with =, +, -, @, a tab or\n"
    "               a CR, which a spreadsheet would otherwise run as a formula\n"
    "  --plot DIR   also write one SVG picture per game into DIR (created if need be), named\n"
    "               <subject>_line<N>.svg; only new files are written, never through a link\n"
    "  --force      with --plot: replace pictures that are there already\n"
    "  --check      write no table: only check every line, one summary line per file, and\n"
    "               name the games whose record (<subject>.tr5rec) has no end\n"
    "  --help, --version\n"
    "\n"
    "The record of each game (<subject>.tr5rec, beside its results file; a DIR argument\n"
    "stands for every *.tr5rec in it, a FILE.tr5 for its record):\n"
    "  --events     one row per event: file, game, subject, t_ms, event, then the events'\n"
    "                 fields piece, kind, action, column, row, colours, ok, key, pass, lines,\n"
    "                 cells, points, minute, weight, drops, confirmed, text\n"
    "  --pieces     one row per piece: file, game, subject, piece, entered_ms, first_move_ms,\n"
    "                 dropped_ms, moves, rotations, refused_keys, reserve, column, row, points\n"
    "  --replay     run every recorded game again through the game, fed with the recorded\n"
    "               answers, and check that it gives the recorded line and that the results\n"
    "               file holds it: one summary line per game; status 1 when one differs or is\n"
    "               unfinished\n"
    "  --recover    append to the results file of a game whose record has no end (killed,\n"
    "               crashed, power lost) and which has no line the line a stop at its last\n"
    "               recorded moment writes, nothing for one cut off in its first minute, and\n"
    "               mark the record; --dry-run only says what it would do\n"
    "\n"
    "Fields are quoted as RFC 4180 says when they hold the separator, a quote or a line end\n"
    "(in TSV too, as Python's csv module, pandas and R read it), their quotes doubled.\n"
    "Subjects are written as UTF-8; a subject whose bytes are not the UTF-8 the game writes is\n"
    "read as code page 866 and a note says so.\n"
    "\n"
    "Columns: sequence is the line's first field (the offset of the random seed, which the\n"
    "game writes as 0), minutes_set the time of game, minutes_reached the minutes of the clock\n"
    "at the end (one more than its last reading for a game that ran to its end), drops the\n"
    "pieces dropped in the minute records, score the final score, minute_records how many\n"
    "there are; a minute record's empty_weight is the weight of the empty board columns\n"
    "(0..16) when its turn began.\n"
    "ended is \"time\" for a game that ran to the end of its time and \"esc\" for one left early\n"
    "(with Esc, or by a stop of the program). The line itself does not say which: a game is\n"
    "\"time\" exactly when minutes_reached is at least minutes_set. A game left early never\n"
    "gets there, as the clock is followed only while the time is not over; the end of time\n"
    "adds one minute to a clock of at least minutes_set minutes less a second.\n"
    "\n"
    "Every line is checked; a line that breaks a rule is named on standard error as\n"
    "FILE:LINE: what is wrong, and left out of the table. The rules: every field has the\n"
    "format the game writes; the subject has at most 9 characters and no control character;\n"
    "minutes_set is 2..9, minutes_reached at least 1, no count negative, weights 0..16;\n"
    "minute numbers start at 1 or later and increase; the minute records' drops add up to the\n"
    "drops field; a \"time\" game's last minute record is for minutes_reached, the others\n"
    "for minutes before minutes_set, its score is score_at_time_over + last_blow_points, and\n"
    "score_at_time_over is no more than the minute records' points; an \"esc\" game has no\n"
    "minute record after minutes_reached and 0 for score_at_time_over and last_blow_points.\n"
    "Lines may end in CR LF or LF; a last line without a line end is read and named. A line\n"
    "longer than 4096 bytes is no line of the game's: it is named and passed over, so a file of\n"
    "any size is read in the same small memory. A message quotes at most 40 characters of a\n"
    "field, and shows control characters as \\x1b; the first 100 messages of a file are shown,\n"
    "the rest counted.\n"
    "Only regular files are read: a FIFO, a device or a socket (or a link to one) is named as\n"
    "not a regular file and never opened or waited for.\n"
    "\n"
    "Exit status: 0 when every line was read, 1 when a line was left out, 2 when a file could\n"
    "not be read or written (or the arguments are wrong). A picture or a table that cannot be\n"
    "written (a full disk) stops the run there; a picture cut short is removed.\n";
// clang-format on

// A name ending in ".tr5" in any case (files from old systems may be named in capitals), the
// bare ".tr5" of an empty subject included.
bool IsResultsFileName(std::string_view name) {
  // A shorter name would make the unsigned subtraction below wrap round.
  if (name.size() < kExtension.size()) return false;
  const std::string_view end = name.substr(name.size() - kExtension.size());
  for (size_t k = 0; k < end.size(); ++k) {
    // Lowers ASCII capitals by hand, so the locale has no say: "A.TR5" matches. A record such as
    // "a.tr5rec" does not, as its last four characters are "5rec".
    const char c = end[k] >= 'A' && end[k] <= 'Z' ? static_cast<char>(end[k] - 'A' + 'a') : end[k];
    if (c != kExtension[k]) return false;
  }
  return true;
}

// A name or a path as a message shows it.
std::string Shown(std::string_view text) { return record::EscapedText(text); }

// The command line once parsed. Run keeps a reference to it, so it has to outlive the run.
struct Options {
  bool minutes = false;
  TableStyle style;
  bool check = false;
  // Unset means no pictures; an empty name is refused after parsing, so Run can take a set value
  // as a real name.
  std::optional<std::string> plotDir;
  bool force = false;
  std::vector<std::string> inputs;
};

// One run over all the inputs, meant for a single call of Go: the status, the stop flag and the
// picture names taken carry over from file to file, while the message count starts again with
// each.
class Run {
 public:
  Run(const Options& o, std::ostream& out, std::ostream& err) : o_(o), out_(out), err_(err) {}

  int Go() {
    // The table is flushed after the row that reaches the limit, so it runs a little over; the
    // spare quarter usually saves a reallocation.
    table_.reserve(kOutputChunk + kOutputChunk / 4);
    // Opened before the header is made, so a folder that cannot be used ends the run with nothing
    // on the output.
    if (o_.plotDir && !OpenPlotFolder(*o_.plotDir)) {
      FlushMessages();
      return kFileTrouble;
    }
    // With --check the same buffer carries the summary lines, which have no header.
    if (!o_.check) {
      if (o_.minutes) {
        AppendHeader(table_, kMinuteColumns, o_.style);
      } else {
        AppendHeader(table_, kGameColumns, o_.style);
      }
    }
    for (const std::string& input : o_.inputs) {
      if (stopped_) break;
      std::error_code ec;
      // With the error code, a path that does not exist gives false instead of throwing; ReadFile
      // then tries to open it and names the failure.
      if (fs::is_directory(PathFromUtf8(input), ec)) {
        ReadDirectory(input);
      } else {
        ReadFile(input);
      }
    }
    FlushTable();
    // A stream may hold bytes back and fail only when flushed, so the last check comes after the
    // flush. After a stop the failure has been reported already.
    if (!stopped_) {
      out_.flush();
      if (!out_) TableCannotBeWritten();
    }
    // Last of all, since both flushes above may still add a message.
    FlushMessages();
    return status_;
  }

 private:
  // The status can only rise: a line left out (1) and then an unreadable file (2) give 2, and a
  // later line left out does not bring it back to 1.
  void Fail(int status) { status_ = std::max(status_, status); }

  // Messages are gathered and handed to the error stream a piece at a time.
  void Message(std::string_view text) {
    messages_ += text;
    messages_ += '\n';
    // Tested after the whole message is in, so a message is not split between two writes.
    if (messages_.size() >= kMessageChunk) FlushMessages();
  }
  void FlushMessages() {
    if (messages_.empty()) return;
    err_.write(messages_.data(), static_cast<std::streamsize>(messages_.size()));
    err_.flush();
    messages_.clear();
  }
  // A message about a line of the file being read: the first of a file are shown, the rest
  // counted.
  void LineMessage(const std::string& shown, int64_t line, std::string_view text) {
    // Counting goes on past the limit so that ReadLines can say how many were held back: of 103
    // messages 100 are shown and 3 counted.
    if (++fileMessages_ > kShownMessagesPerFile) return;
    messages_ += shown;
    messages_ += ':';
    messages_ += std::to_string(line);
    messages_ += ": ";
    // Message adds the line end and looks at the buffer's size, so the prefix is put straight into
    // the buffer before it.
    Message(text);
  }

  void FlushTable() {
    // Once the run has stopped, rows still in the buffer are dropped, not tried again.
    if (table_.empty() || stopped_) return;
    out_.write(table_.data(), static_cast<std::streamsize>(table_.size()));
    table_.clear();
    // A stream that has failed stays failed until it is cleared, so an earlier failure is noticed
    // here too.
    if (!out_) TableCannotBeWritten();
  }
  void TableCannotBeWritten() {
    Message("temiros-results: the output cannot be written; stopped there");
    Fail(kFileTrouble);
    // The loops in Go, ReadDirectory and ReadLines look at this flag before they take the next
    // input, file or line.
    stopped_ = true;
  }

  bool OpenPlotFolder(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(PathFromUtf8(dir), ec);
    // The error code is tested and not the returned bool, which is false as well when the folder
    // was there already.
    if (ec) {
      Message(Shown(dir) + ": the directory cannot be made: " + ec.message());
      Fail(kFileTrouble);
      return false;
    }
    if (!plots_.Open(dir)) {
      Message(Shown(dir) + ": the directory cannot be opened: " + plots_.Error());
      Fail(kFileTrouble);
      return false;
    }
    return true;
  }

  // Reads the results files directly in dir, without going into its subfolders. The names are
  // gathered first, as a directory is listed in no fixed order.
  void ReadDirectory(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // If the folder cannot be opened, ec is set and the body does not run. Stepping with
    // increment(ec) keeps a failure in the middle from throwing.
    for (fs::directory_iterator it(PathFromUtf8(dir), ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string name = Utf8FromPath(it->path().filename());
      std::error_code typeError;
      // A folder named like a results file is passed over, while a FIFO stays in the list so that
      // ReadFile can name it. The separate error code keeps a failed look at one entry from ending
      // the listing.
      if (IsResultsFileName(name) && !it->is_directory(typeError)) names.push_back(name);
    }
    // A listing that broke off reads none of its files, not even those found before the error.
    if (ec) {
      Message(Shown(dir) + ": the directory cannot be read: " + ec.message());
      Fail(kFileTrouble);
      return;
    }
    // Only a note: a folder without results files leaves the status as it is.
    if (names.empty())
      Message(Shown(dir) + ": note: no " + std::string(kExtension) + " files in it");
    // Sorted by bytes, so capitals come first: "B.tr5" is read before "a.tr5".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      if (stopped_) return;
      ReadFile(Utf8FromPath(PathFromUtf8(dir) / PathFromUtf8(name)));
    }
  }

  // Reads one file and reports its trouble. A file that cannot be opened raises the status but
  // does not stop the run, so the next input is still read.
  void ReadFile(const std::string& path) {
    InputFile file;
    switch (file.Open(path)) {
      case InputFile::Opened::kOpen:
        break;
      case InputFile::Opened::kNotRegular:
        Message(Shown(path) + ": not a regular file");
        Fail(kFileTrouble);
        return;
      case InputFile::Opened::kFailed:
        Message(Shown(path) + ": cannot be read: " + file.Error());
        Fail(kFileTrouble);
        return;
    }
    // The reader calls back into file through a reference, so file is declared first and outlives
    // it.
    LineReader reader([&file](char* buffer, size_t size) { return file.Read(buffer, size); });
    ReadLines(Shown(path), path, reader);
    // An error in the middle of a file shows only after the loop, when the lines before it have
    // been handled; their rows stay in the table.
    if (reader.Error() != 0) {
      Message(Shown(path) + ": cannot be read: " + std::strerror(reader.Error()));
      Fail(kFileTrouble);
    }
  }

  // Reads the lines of the file at path, named in messages as shown.
  void ReadLines(const std::string& shown, const std::string& path, LineReader& reader) {
    // Each line read ends up either in games or in leftOut, so these two add up to lines.
    int64_t lines = 0, games = 0, timeGames = 0, leftOut = 0;
    fileMessages_ = 0;
    FileLine line;
    // The flag is tested first, so no further line is taken from the file once an output has
    // failed.
    while (!stopped_ && reader.Next(line)) {
      ++lines;
      if (line.tooLong) {
        LineMessage(shown, line.number,
                    "line longer than " + std::to_string(kLongestLine) + " bytes");
        ++leftOut;
        continue;
      }
      const record::LineResult result = record::ParseResultLine(line.text);
      if (!result.record) {
        // When the line end is missing too, the message says so first, since a cut-off write may
        // be the whole reason the line does not parse.
        LineMessage(
            shown, line.number,
            (line.terminated ? "" : "no line end, the line may be cut off: ") + result.error);
        ++leftOut;
        continue;
      }
      const record::ResultRecord& r = *result.record;
      // The missing end alone does not leave the game out: it is counted and written like the
      // others, and the status stays as it is.
      if (!line.terminated) {
        LineMessage(shown, line.number,
                    "note: the last line has no line end (a write may have been cut off), but it "
                    "reads as a whole line");
      }
      if (result.subjectEncoding == record::SubjectEncoding::kCp866NotUtf8) {
        LineMessage(shown, line.number, "note: the subject is not UTF-8; read as code page 866");
      } else if (result.subjectEncoding == record::SubjectEncoding::kCp866OutsideRepertoire) {
        LineMessage(shown, line.number,
                    "note: the subject's UTF-8 holds characters the game never writes; read as "
                    "code page 866");
      }
      ++games;
      // The comparison adds 1 or 0.
      timeGames += record::EndingOf(r) == record::Ending::kTime;
      // Leaves before rows and pictures, so that under --check the table buffer holds nothing but
      // summaries.
      if (o_.check) continue;
      if (o_.minutes) {
        // The rows get the path as given, not its escaped form, which is for messages.
        AppendMinuteRows(table_, path, line.number, r, o_.style);
      } else {
        AppendGameRow(table_, path, line.number, r, o_.style);
      }
      if (table_.size() >= kOutputChunk) FlushTable();
      if (o_.plotDir) Plot(shown, path, line.number, r);
    }
    if (fileMessages_ > kShownMessagesPerFile) {
      Message(shown + ": " + std::to_string(fileMessages_ - kShownMessagesPerFile) +
              " more messages not shown, after the first " + std::to_string(kShownMessagesPerFile) +
              " of this file");
    }
    // Raised once for the file, however many lines were left out, and also when their messages
    // were past the limit.
    if (leftOut > 0) Fail(kLinesLeftOut);
    if (o_.check) Summarise(shown, lines, games, timeGames, leftOut);
    // Each file's rows are handed on when it is read, so an output that cannot be written
    // stops the run before the next file.
    FlushTable();
  }

  // Writes the picture of one game under a name this run has not used yet. Names can clash because
  // files of the same name in different folders give the same subject and line.
  void Plot(const std::string& shown, const std::string& path, int64_t line,
            const record::ResultRecord& r) {
    const std::string wanted = PlotFileName(r.subject, line);
    std::string name = wanted;
    // Cuts off the four characters of ".svg" and tries numbers from 2 on: if "a_line1.svg" is
    // taken, the next is "a_line1-2.svg", then "a_line1-3.svg".
    for (int k = 2; plotted_.count(name) > 0; ++k) {
      name = wanted.substr(0, wanted.size() - 4) + "-" + std::to_string(k) + ".svg";
    }
    if (name != wanted) {
      LineMessage(shown, line,
                  "note: " + wanted + " is taken by another game of this run; written as " + name);
    }
    // Taken before the write, so the name stays reserved for this run even if the picture is then
    // refused.
    plotted_.insert(name);
    // For messages only; Write gets the bare name, as plots_ has the folder open.
    const std::string target = Shown(Utf8FromPath(PathFromUtf8(*o_.plotDir) / PathFromUtf8(name)));
    switch (plots_.Write(name, PlotGame(r, path, line), o_.force)) {
      case PlotFolder::Written::kWritten:
        break;
      case PlotFolder::Written::kExists:
        // The run goes on with the next game. Message is used and not LineMessage, so this is
        // shown even after the file's hundred messages.
        Message(target + ": is there already, and is left as it is (--force replaces it)");
        Fail(kFileTrouble);
        break;
      case PlotFolder::Written::kFailed:
        Message(target + ": cannot be written: " + plots_.Error() + "; stopped there");
        Fail(kFileTrouble);
        // Has to come before the flag is set, as FlushTable does nothing afterwards: the rows so
        // far, this game's included, still reach the output.
        FlushTable();
        stopped_ = true;
        break;
    }
  }

  // Adds the file's summary to the table buffer, so it goes to the output and not among the
  // messages: "a.tr5: 3 lines, 2 games (1 ran to time, 1 left early), 1 left out".
  void Summarise(const std::string& shown, int64_t lines, int64_t games, int64_t timeGames,
                 int64_t leftOut) {
    std::string s = shown + ": ";
    if (lines == 0) {
      s += "empty, no games";
    } else {
      s += std::to_string(lines) + (lines == 1 ? " line, " : " lines, ") + std::to_string(games) +
           (games == 1 ? " game" : " games") + " (" + std::to_string(timeGames) + " ran to time, " +
           std::to_string(games - timeGames) + " left early), " + std::to_string(leftOut) +
           " left out";
    }
    table_ += s + "\n";
  }

  // These three are references, so what they refer to has to live as long as the run.
  const Options& o_;
  std::ostream& out_;
  std::ostream& err_;
  // Rows, or summaries under --check, not yet handed to out_.
  std::string table_;
  std::string messages_;
  // Messages about lines of the current file, those not shown included.
  int64_t fileMessages_ = 0;
  PlotFolder plots_;
  // Picture names used so far, over all inputs and not per file.
  std::set<std::string> plotted_;
  bool stopped_ = false;  // an output failed: nothing more is read or written
  int status_ = kAllRead;
};

// Puts the reason and the usage into one write and returns the status for the caller to pass on,
// the same one as for file trouble.
int UsageError(std::ostream& err, const std::string& what) {
  const std::string text = "temiros-results: " + what + "\n" + kUsage;
  err.write(text.data(), static_cast<std::streamsize>(text.size()));
  err.flush();
  return kFileTrouble;
}

}  // namespace

// Reads the arguments from left to right, then checks how they go together, then runs. --help and
// --version answer at once, so what follows them is not looked at, but a wrong option before them
// is still an error.
int RunResultsProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o;
  bool optionsDone = false;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    // An empty argument and a lone "-" count as inputs. After "--" everything does, so a file
    // named "--check" can be given.
    if (optionsDone || a.empty() || a[0] != '-' || a == "-") {
      o.inputs.push_back(a);
    } else if (a == "--") {
      optionsDone = true;
    } else if (a == "--help" || a == "-h") {
      out << kUsage << "\n" << kHelp;
      return kAllRead;
    } else if (a == "--version") {
      out << "temiros-results " << TEMIROS_VERSION << "\n";
      return kAllRead;
    } else if (a == "--minutes") {
      o.minutes = true;
    } else if (a == "--tsv") {
      o.style.format = TableFormat::kTsv;
    } else if (a == "--safe-for-spreadsheets") {
      o.style.safeForSpreadsheets = true;
    } else if (a == "--check") {
      o.check = true;
    } else if (a == "--force") {
      o.force = true;
    } else if (a == "--plot" && k + 1 < args.size()) {
      // Takes the next argument whatever it looks like, even one with a dash. A "--plot" at the
      // very end fails the test above and falls through to the usage error.
      o.plotDir = args[++k];
    } else if (a.rfind("--plot=", 0) == 0) {
      // The 7 is the length of "--plot=", which the rfind at position 0 has matched as a prefix.
      o.plotDir = a.substr(7);
    } else {
      return UsageError(err, "unknown option or missing value: " + Shown(a));
    }
  }
  // Reached by "--plot=" with nothing after it, or by an empty argument after "--plot".
  if (o.plotDir && o.plotDir->empty()) return UsageError(err, "--plot needs a directory name");
  if (o.force && !o.plotDir) return UsageError(err, "--force replaces pictures of --plot only");
  if (o.inputs.empty()) return UsageError(err, "no results file given");
  // Checked after the loop, so the order of the options does not matter. --force needs no mention,
  // as without --plot it was refused above.
  if (o.check && (o.minutes || o.style.format == TableFormat::kTsv || o.style.safeForSpreadsheets ||
                  o.plotDir)) {
    return UsageError(err, "--check writes no table and no pictures");
  }
  return Run(o, out, err).Go();
}

}  // namespace temiros::results
