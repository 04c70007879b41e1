/*
 * Works on the records of games in four modes: a table of events, a table of pieces, a replay that
 * proves result lines, and the recovery of games whose record has no end. RunRecordProgram reads
 * the arguments, RecordFiles turns the paths into names of records, and ReadRecordFile parses one
 * record into games for the function of the mode. The tables gather in one string that is printed
 * at the end, while replay and recovery report game by game. CheckUnfinishedGames goes the same
 * way through the files but writes nothing except warnings.
 */
#include "results/record_program.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <sstream>
#include <string_view>

#include "platform/results_store.h"
#include "platform/utf8_paths.h"
#include "record/record_text.h"
#include "record/recording_machine.h"
#include "results/recorded_games.h"
#include "results/replay.h"
#include "results/table_writer.h"

namespace temiros::results {
namespace {

namespace fs = std::filesystem;

// A record is a few hundred kilobytes; anything much larger is not one.
constexpr uintmax_t kLargestRecord = 64u << 20;

// The answers of the station, which the event table leaves out (they are for replaying).
constexpr std::array<std::string_view, 6> kAnswerKinds = {"peek", "take",  "clock",
                                                          "tod",  "flags", "stop"};

// EventRows fills the first five columns itself. From "piece" on, a heading is also the name of
// the field looked up in the record line, so renaming one changes what is read, and a column put
// in before "piece" shifts the index where that lookup starts.
constexpr std::array<std::string_view, 22> kEventColumns = {
    "file",   "game",   "subject", "t_ms",  "event",     "piece", "kind",  "action",
    "column", "row",    "colours", "ok",    "key",       "pass",  "lines", "cells",
    "points", "minute", "weight",  "drops", "confirmed", "text"};

// PieceRows writes its cells in this order by hand; a change here needs the same change there.
constexpr std::array<std::string_view, 14> kPieceColumns = {
    "file",  "game",      "subject",      "piece",   "entered_ms", "first_move_ms", "dropped_ms",
    "moves", "rotations", "refused_keys", "reserve", "column",     "row",           "points"};

bool IsAnswer(std::string_view kind) {
  return std::find(kAnswerKinds.begin(), kAnswerKinds.end(), kind) != kAnswerKinds.end();
}

bool EndsWith(std::string_view text, std::string_view end) {
  // The sizes are compared first, as the subtraction would wrap round for a text shorter than its
  // end.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The record files the paths name: a .tr5rec itself, the record beside a .tr5, every .tr5rec
// in a folder (in the order of their names).
std::vector<std::string> RecordFiles(const std::vector<std::string>& paths, std::ostream& err,
                                     bool& failed) {
  std::vector<std::string> files;
  for (const std::string& p : paths) {
    std::error_code error;
    const fs::path path = PathFromUtf8(p);
    // With an error code a missing path does not throw: it counts as no folder and is judged by
    // its ending below.
    if (fs::is_directory(path, error)) {
      std::vector<std::string> found;
      for (const auto& e : fs::directory_iterator(path, error)) {
        const std::string name = Utf8FromPath(e.path());
        if (EndsWith(name, kRecordExtension) && e.is_regular_file(error)) found.push_back(name);
      }
      // A directory is listed in no certain order. Sorting folder by folder keeps the paths
      // themselves in the order they were given.
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else if (EndsWith(p, kRecordExtension)) {
      files.push_back(p);
    } else if (EndsWith(p, ".tr5")) {
      // "x.tr5" becomes "x.tr5rec". Whether that file exists is left to the code that reads it.
      files.push_back(p + "rec");
    } else {
      err << p << ": neither a record (.tr5rec), a results file nor a folder\n";
      failed = true;
    }
  }
  return files;
}

// The whole file as bytes, or nothing with the reason written to err. Used for records and results
// files alike, so the size limit holds for both.
std::optional<std::string> ReadWhole(const std::string& name, std::ostream& err) {
  std::error_code error;
  const fs::path path = PathFromUtf8(name);
  // symlink_status does not follow a link, so a link is refused even if it leads to a regular
  // file. The type is looked at before the file is opened, because opening a FIFO could wait.
  const fs::file_status status = fs::symlink_status(path, error);
  if (error || !fs::is_regular_file(status)) {
    err << name << ": " << (error ? error.message() : "not a regular file") << "\n";
    return std::nullopt;
  }
  // When file_size fails it returns the largest uintmax_t, which this test refuses as well.
  if (fs::file_size(path, error) > kLargestRecord) {
    err << name << ": larger than a record can be\n";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that could not be opened has failbit set without eofbit. An empty file passes and gives
  // an empty text.
  if (!in.good() && !in.eof()) {
    err << name << ": cannot be read\n";
    return std::nullopt;
  }
  return text;
}

// Faults in the text are reported but do not discard the record: its games are still returned.
// Nothing is returned only when the file could not be read.
std::optional<RecordFile> ReadRecordFile(const std::string& name, std::ostream& err) {
  std::optional<std::string> text = ReadWhole(name, err);
  if (!text) return std::nullopt;
  RecordFile file = ReadRecordText(*text);
  for (const std::string& fault : file.faults) err << name << ":" << fault << "\n";
  return file;
}

// Takes "rec" off the end: "x.tr5rec" gives "x.tr5". The name must have at least three characters,
// as those ending in the record extension do.
std::string ResultsFileOf(const std::string& record) { return record.substr(0, record.size() - 3); }

// Takes off the line end for messages and table cells. Comparisons use the line with its end, so
// that is not to be passed through here first.
std::string Visible(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

void AppendNumber(std::string& out, int64_t value, TableFormat format) {
  AppendField(out, std::to_string(value), TableStyle{format});
}

void EventRows(std::string& out, const std::string& file, const RecordedGame& game,
               TableFormat format) {
  const std::string subject = game.Subject();
  for (const RecordLine& l : game.lines) {
    if (IsAnswer(l.kind)) continue;
    AppendField(out, file, TableStyle{format});
    out += format == TableFormat::kCsv ? ',' : '\t';
    AppendNumber(out, game.number, format);
    out += format == TableFormat::kCsv ? ',' : '\t';
    AppendField(out, subject, TableStyle{format});
    out += format == TableFormat::kCsv ? ',' : '\t';
    AppendNumber(out, l.ms, format);
    out += format == TableFormat::kCsv ? ',' : '\t';
    AppendField(out, l.kind, TableStyle{format});
    // A field the line does not have becomes an empty cell, which keeps the columns of all rows in
    // step.
    for (size_t c = 5; c < kEventColumns.size(); ++c) {
      out += format == TableFormat::kCsv ? ',' : '\t';
      std::string value(l.Field(kEventColumns[c]).value_or(""));
      if (kEventColumns[c] == "text") value = Visible(value);
      AppendField(out, value, TableStyle{format});
    }
    out += '\n';
  }
}

// A time or place of -1 stands for one not seen in the record and is left empty in the table; the
// counts and points start at 0 and are printed as 0.
struct PieceRow {
  int64_t piece = 0;
  int64_t enteredMs = -1;
  int64_t firstMoveMs = -1;
  int64_t droppedMs = -1;
  int moves = 0;
  int rotations = 0;
  int refused = 0;
  std::string reserve;
  int64_t column = -1;
  int64_t row = -1;
  int64_t points = 0;
};

// Goes through the lines once: a "piece" line starts a row, and the lines after it count for that
// row until the next "piece". The result depends on the lines being in the order they were
// recorded.
std::vector<PieceRow> Pieces(const RecordedGame& game) {
  std::vector<PieceRow> pieces;
  for (const RecordLine& l : game.lines) {
    if (l.kind == "piece") {
      PieceRow p;
      p.piece = l.Number("piece");
      p.enteredMs = l.ms;
      pieces.push_back(p);
      continue;
    }
    // What comes before the first piece belongs to no row.
    if (pieces.empty()) continue;
    PieceRow& p = pieces.back();
    // A drop counts as the first move too. A piece entered at 1000 ms and dropped at 1400 ms
    // without a move has both first_move_ms and dropped_ms at 1400.
    const bool firstMove = l.kind == "move" || l.kind == "drop";
    if (firstMove && p.firstMoveMs < 0) p.firstMoveMs = l.ms;
    if (l.kind == "move") {
      (l.Field("kind") == "rotate" ? p.rotations : p.moves) += 1;
    } else if (l.kind == "refused") {
      p.refused += 1;
    } else if (l.kind == "reserve") {
      const std::string action(l.Field("action").value_or(""));
      // A refused try leaves the earlier action standing; of several others the last one is kept.
      if (action != "refused") p.reserve = action;
    } else if (l.kind == "drop") {
      p.droppedMs = l.ms;
      p.column = l.Number("column");
      p.row = l.Number("row");
    } else if (l.kind == "chain") {
      // Added up, as a piece may have several chain lines: 30 and 50 points make 80.
      p.points += l.Number("points");
    }
  }
  return pieces;
}

void PieceRows(std::string& out, const std::string& file, const RecordedGame& game,
               TableFormat format) {
  const std::string subject = game.Subject();
  const char separator = format == TableFormat::kCsv ? ',' : '\t';
  // Writes its separator before the value, so calls follow one another with nothing between them;
  // the other cells need theirs written out.
  auto optional = [&](int64_t value) {
    out += separator;
    if (value >= 0) out += std::to_string(value);
  };
  for (const PieceRow& p : Pieces(game)) {
    AppendField(out, file, TableStyle{format});
    out += separator;
    AppendNumber(out, game.number, format);
    out += separator;
    AppendField(out, subject, TableStyle{format});
    out += separator;
    AppendNumber(out, p.piece, format);
    optional(p.enteredMs);
    optional(p.firstMoveMs);
    optional(p.droppedMs);
    optional(p.moves);
    optional(p.rotations);
    optional(p.refused);
    out += separator;
    AppendField(out, p.reserve, TableStyle{format});
    optional(p.column);
    optional(p.row);
    optional(p.points);
    out += '\n';
  }
}

// Counts matches that begin at the start of the text or after a line feed. The end of a match is a
// line's end only if line brings its own line end. In "ab\nb\n" the line "b\n" is found at 1,
// after an "a", and at 3, after a line feed: the count is 1.
size_t Occurrences(std::string_view text, std::string_view line) {
  size_t count = 0;
  // An empty line counts 0; without that test the search would step by nothing and never end.
  for (size_t at = text.find(line); !line.empty() && at != std::string_view::npos;
       at = text.find(line, at + line.size())) {
    // Only whole lines count.
    if (at == 0 || text[at - 1] == '\n') ++count;
  }
  return count;
}

std::string Describe(const std::string& file, const RecordedGame& game) {
  std::string text = file + ": game " + std::to_string(game.number) + " (line " +
                     std::to_string(game.fileLine) + ", subject \"" + game.Subject() + "\"";
  if (const auto start = game.Header().Field("start_local")) text += ", " + std::string(*start);
  return text + ")";
}

// Replays the games of one record and proves each line; returns false when one fails.
bool ReplayFile(const std::string& file, const RecordFile& record, std::ostream& out,
                std::ostream& err) {
  const std::optional<std::string> results = ReadWhole(ResultsFileOf(file), err);
  // Without a results file the record cannot pass, but its games are still replayed and reported;
  // just the search for their lines is left out.
  bool allWell = results.has_value();
  for (const RecordedGame& game : record.games) {
    const std::string what = Describe(file, game);
    if (game.Unfinished()) {
      out << what << ": UNFINISHED: the record has no end (see --recover)\n";
      allWell = false;
      continue;
    }
    const Replayed replayed = ReplayGame(game);
    // A recovered line goes before the one in the record. With neither, expected is empty and the
    // replay must give no line either.
    const std::string expected = game.recoveredLine ? *game.recoveredLine : game.line.value_or("");
    std::string fault;
    // Checked first, since a game fed with answers that do not fit has no line worth comparing. It
    // is asked only of a game that ended: in a record cut short the answers may stop anywhere.
    if (game.ended && (replayed.ranOut || !replayed.usedAll)) {
      fault = "the record's answers do not fit the game it was taken from";
    } else if (replayed.line != expected) {
      fault = "the game gives \"" + Visible(replayed.line) + "\", the record says \"" +
              Visible(expected) + "\"";
    } else if (!expected.empty() && results && Occurrences(*results, expected) == 0) {
      fault = "the results file does not hold its line \"" + Visible(expected) + "\"";
    }
    if (!fault.empty()) {
      out << what << ": DIFFERS: " << fault << "\n";
      allWell = false;
    } else if (expected.empty()) {
      out << what << ": ok, left in its first minute: no line\n";
    } else {
      out << what << ": ok, the line is proved" << (game.recoveredLine ? " (recovered)" : "")
          << "\n";
    }
  }
  return allWell;
}

// Appends text to the named file in the folder, as the stations append.
std::error_code AppendInFolder(const fs::path& folder, const std::string& name,
                               const std::string& text) {
  // The store is opened by a bare name, so the working directory is moved to the folder for the
  // time of the append. That directory belongs to the whole process: no other thread may use
  // relative paths meanwhile.
  const fs::path home = fs::current_path();
  fs::current_path(folder);
  std::error_code error;
  {
    // The store lives in a block of its own, so it is destroyed before the working directory is
    // set back.
    ResultsStore store;
    error = store.Open(name);
    if (!error) error = store.Append(text);
  }
  fs::current_path(home);
  return error;
}

// Replays the unfinished games to find the line due, appends it to the results file if it is not
// there, then marks the game in its record. The order matters: if the program stops between the
// two, the next run finds the line in place and adds the mark without a second line.
bool RecoverFile(const std::string& file, const RecordFile& record, bool dryRun, std::ostream& out,
                 std::ostream& err) {
  bool allWell = true;
  const std::string resultsName = ResultsFileOf(file);
  const fs::path path = PathFromUtf8(file);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  for (const RecordedGame& game : record.games) {
    if (!game.Unfinished()) continue;
    const std::string what = Describe(file, game);
    const Replayed replayed = ReplayGame(game);
    // Read again for each game, because the turn before may have appended a line to it.
    const std::optional<std::string> results = ReadWhole(resultsName, err);
    std::string said;
    bool append = false;
    if (replayed.line.empty()) {
      said = "cut off in its first minute: no line is due";
    } else if (results && Occurrences(*results, replayed.line) > 0) {
      said = "its line is in the results file already";
    } else {
      said = "appends \"" + Visible(replayed.line) + "\"";
      append = true;
    }
    out << what << ": " << (dryRun ? "would recover: " : "recovered: ") << said << "\n";
    // A dry run has replayed and searched by now, and stops before anything is written.
    if (dryRun) continue;
    // Without its folder, as AppendInFolder works from inside that folder.
    const std::string stored = Utf8FromPath(PathFromUtf8(resultsName).filename());
    if (append) {
      if (const std::error_code error = AppendInFolder(folder, stored, replayed.line)) {
        err << resultsName << ": the line could not be appended: " << error.message() << "\n";
        allWell = false;
        // The game is left without its mark, so that a later run can try it again.
        continue;
      }
    }
    // The mark takes the time of the game's last line, so the times do not run backwards. This
    // needs a game with at least one line.
    const int64_t lastMs = game.lines.back().ms;
    // A game with no line due is marked too, with an empty text.
    const std::string mark = FormatRecordLine(
        {lastMs, "recovered", {{"text", replayed.line}, {"by", "temiros-results"}}});
    if (const std::error_code error = AppendInFolder(folder, Utf8FromPath(path.filename()), mark)) {
      err << file << ": the recovery could not be marked: " << error.message() << "\n";
      allWell = false;
    }
  }
  return allWell;
}

void Header(std::string& out, std::span<const std::string_view> columns, TableFormat format) {
  AppendHeader(out, columns, TableStyle{format});
}

}  // namespace

bool AsksForRecords(const std::vector<std::string>& args) {
  // The same four words are listed in RunRecordProgram; a new mode has to be added in both places.
  for (const std::string& a : args) {
    if (a == "--events" || a == "--pieces" || a == "--replay" || a == "--recover") return true;
  }
  return false;
}

int RunRecordProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string mode;
  bool dryRun = false;
  TableFormat format = TableFormat::kCsv;
  std::vector<std::string> paths;
  for (const std::string& a : args) {
    if (a == "--events" || a == "--pieces" || a == "--replay" || a == "--recover") {
      // The same mode given twice is accepted; two different ones are not.
      if (!mode.empty() && mode != a) {
        err << "temiros-results: " << mode << " and " << a << " exclude each other\n";
        return 2;
      }
      mode = a;
    } else if (a == "--dry-run") {
      dryRun = true;
    } else if (a == "--tsv") {
      format = TableFormat::kTsv;
    } else if (a.starts_with("--")) {
      err << "temiros-results: " << a << " does not go with " << mode << "\n";
      return 2;
    } else {
      paths.push_back(a);
    }
  }
  if (mode.empty()) {
    err << "temiros-results: none of --events, --pieces, --replay, --recover is given\n";
    return 2;
  }
  if (paths.empty()) {
    err << "temiros-results: " << mode << " needs records, results files or folders\n";
    return 2;
  }
  if (dryRun && mode != "--recover") {
    err << "temiros-results: --dry-run goes only with --recover\n";
    return 2;
  }
  bool failed = false;
  // A path of no known kind sets failed, but the remaining files are still worked through.
  const std::vector<std::string> files = RecordFiles(paths, err, failed);
  bool differs = false;
  std::string table;
  if (mode == "--events") Header(table, kEventColumns, format);
  if (mode == "--pieces") Header(table, kPieceColumns, format);
  for (const std::string& file : files) {
    const std::optional<RecordFile> record = ReadRecordFile(file, err);
    if (!record) {
      failed = true;
      continue;
    }
    if (mode == "--events" || mode == "--pieces") {
      for (const RecordedGame& game : record->games) {
        (mode == "--events" ? EventRows : PieceRows)(table, file, game, format);
      }
    } else if (mode == "--replay") {
      // With |= the call is made whatever differs holds already; a || in its place would skip the
      // files after the first that differs.
      differs |= !ReplayFile(file, *record, out, err);
    } else {
      differs |= !RecoverFile(file, *record, dryRun, out, err);
    }
  }
  out << table;
  // Flushed before the test, so that a failure to write what was still buffered shows in the exit
  // status.
  out.flush();
  if (!out) {
    err << "temiros-results: standard output cannot be written\n";
    return 2;
  }
  // Trouble with a file outranks a game that differs: one unreadable record and one differing game
  // give 2.
  return failed ? 2 : differs ? 1 : 0;
}

// Returns 1 if a game without an end is found, otherwise 0. A record that cannot be read is
// reported but does not change the status.
int CheckUnfinishedGames(const std::vector<std::string>& paths, std::ostream& err) {
  std::vector<std::string> folders;
  for (const std::string& p : paths) {
    std::error_code error;
    // Other paths are passed over in silence, even a record named directly.
    if (fs::is_directory(PathFromUtf8(p), error) || EndsWith(p, ".tr5")) folders.push_back(p);
  }
  bool failed = false;
  std::ostringstream ignored;
  int status = 0;
  for (const std::string& file : RecordFiles(folders, ignored, failed)) {
    std::error_code error;
    // A results file need not have a record beside it, so a missing one is no reason for a
    // message.
    if (!fs::exists(PathFromUtf8(file), error)) continue;
    const std::optional<RecordFile> record = ReadRecordFile(file, err);
    if (!record) continue;
    for (const RecordedGame& game : record->games) {
      if (!game.Unfinished()) continue;
      err << Describe(file, game) << ": unfinished: the record has no end (see --recover)\n";
      status = 1;
    }
  }
  return status;
}

}  // namespace temiros::results
