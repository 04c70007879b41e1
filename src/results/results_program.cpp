#include "results/results_program.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

#include "platform/utf8_paths.h"
#include "record/result_line.h"
#include "results/file_lines.h"
#include "results/game_plot.h"
#include "results/table_writer.h"

namespace temiros::results {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExtension = ".tr5";
// The table is handed to the output in pieces of about this size.
constexpr size_t kOutputChunk = 1 << 20;

constexpr const char* kUsage =
    "usage: temiros-results [--minutes] [--tsv] [--plot DIR] FILE|DIR...\n"
    "       temiros-results --check FILE|DIR...\n";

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
    "  --plot DIR   also write one SVG picture per game into DIR (created if need be), named\n"
    "               <subject>_line<N>.svg\n"
    "  --check      write no table: only check every line, one summary line per file\n"
    "  --help, --version\n"
    "\n"
    "CSV fields are quoted as RFC 4180 says when they hold a comma, a quote or a line end.\n"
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
    "Lines may end in CR LF or LF; a last line without a line end is read and named.\n"
    "\n"
    "Exit status: 0 when every line was read, 1 when a line was left out, 2 when a file could\n"
    "not be read or written (or the arguments are wrong).\n";

// A name ending in ".tr5" in any case (files from old systems may be named in capitals), the
// bare ".tr5" of an empty subject included.
bool IsResultsFileName(std::string_view name) {
  if (name.size() < kExtension.size()) return false;
  const std::string_view end = name.substr(name.size() - kExtension.size());
  for (size_t k = 0; k < end.size(); ++k) {
    const char c = end[k] >= 'A' && end[k] <= 'Z' ? static_cast<char>(end[k] - 'A' + 'a') : end[k];
    if (c != kExtension[k]) return false;
  }
  return true;
}

struct Options {
  bool minutes = false;
  TableFormat format = TableFormat::kCsv;
  bool check = false;
  std::string plotDir;
  std::vector<std::string> inputs;
};

class Run {
 public:
  Run(const Options& o, std::ostream& out, std::ostream& err) : o_(o), out_(out), err_(err) {}

  int Go() {
    table_.reserve(kOutputChunk + kOutputChunk / 4);
    if (!o_.plotDir.empty()) {
      std::error_code ec;
      fs::create_directories(PathFromUtf8(o_.plotDir), ec);
      if (ec) {
        err_ << o_.plotDir << ": the directory cannot be made: " << ec.message() << "\n";
        return kFileTrouble;
      }
    }
    if (!o_.check) {
      if (o_.minutes) {
        AppendHeader(table_, kMinuteColumns, o_.format);
      } else {
        AppendHeader(table_, kGameColumns, o_.format);
      }
    }
    for (const std::string& input : o_.inputs) {
      std::error_code ec;
      if (fs::is_directory(PathFromUtf8(input), ec)) {
        ReadDirectory(input);
      } else {
        ReadFile(input);
      }
    }
    Flush();
    out_.flush();
    if (!out_) {
      err_ << "temiros-results: the output cannot be written\n";
      status_ = kFileTrouble;
    }
    return status_;
  }

 private:
  void Fail(int status) { status_ = std::max(status_, status); }

  void Flush() {
    out_.write(table_.data(), static_cast<std::streamsize>(table_.size()));
    table_.clear();
  }

  void ReadDirectory(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(PathFromUtf8(dir), ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string name = Utf8FromPath(it->path().filename());
      std::error_code typeError;
      if (IsResultsFileName(name) && !it->is_directory(typeError)) names.push_back(name);
    }
    if (ec) {
      err_ << dir << ": the directory cannot be read: " << ec.message() << "\n";
      Fail(kFileTrouble);
      return;
    }
    if (names.empty()) err_ << dir << ": note: no " << kExtension << " files in it\n";
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      ReadFile(Utf8FromPath(PathFromUtf8(dir) / PathFromUtf8(name)));
    }
  }

  void ReadFile(const std::string& path) {
    std::string contents;
    std::FILE* f = OpenUtf8File(path, "rb");
    if (f == nullptr) {
      err_ << path << ": cannot be read: " << std::strerror(errno) << "\n";
      Fail(kFileTrouble);
      return;
    }
    if (std::fseek(f, 0, SEEK_END) == 0) {
      const long size = std::ftell(f);
      if (size > 0) contents.reserve(static_cast<size_t>(size));
      std::rewind(f);
    }
    char buffer[1 << 16];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) contents.append(buffer, n);
    const bool readError = std::ferror(f) != 0;
    const int error = errno;
    std::fclose(f);
    if (readError) {
      err_ << path << ": cannot be read: " << std::strerror(error) << "\n";
      Fail(kFileTrouble);
      return;
    }
    if (o_.format == TableFormat::kTsv && !o_.check && !TsvCanHold(path)) {
      err_ << path << ": the file name holds a tab or a line end, which TSV cannot hold\n";
      Fail(kFileTrouble);
      return;
    }
    ReadLines(path, contents);
  }

  void ReadLines(const std::string& path, std::string_view contents) {
    const std::vector<FileLine> lines = SplitLines(contents);
    int games = 0, timeGames = 0, leftOut = 0;
    for (const FileLine& line : lines) {
      const auto where = [&] { return path + ":" + std::to_string(line.number) + ": "; };
      record::LineResult result = record::ParseResultLine(line.text);
      if (!result.record) {
        err_ << where() << (line.terminated ? "" : "no line end, the line may be cut off: ")
             << result.error << "\n";
        ++leftOut;
        continue;
      }
      const record::ResultRecord& r = *result.record;
      if (!line.terminated) {
        err_ << where() << "note: the last line has no line end (a write may have been cut off), "
             << "but it reads as a whole line\n";
      }
      if (result.subjectEncoding == record::SubjectEncoding::kCp866NotUtf8) {
        err_ << where() << "note: the subject is not UTF-8; read as code page 866\n";
      } else if (result.subjectEncoding == record::SubjectEncoding::kCp866OutsideRepertoire) {
        err_ << where() << "note: the subject's UTF-8 holds characters the game never writes; "
             << "read as code page 866\n";
      }
      ++games;
      timeGames += record::EndingOf(r) == record::Ending::kTime;
      if (o_.check) continue;
      if (o_.minutes) {
        AppendMinuteRows(table_, path, line.number, r, o_.format);
      } else {
        AppendGameRow(table_, path, line.number, r, o_.format);
      }
      if (table_.size() >= kOutputChunk) Flush();
      if (!o_.plotDir.empty()) Plot(where(), path, line.number, r);
    }
    if (leftOut > 0) Fail(kLinesLeftOut);
    if (o_.check) Summarise(path, static_cast<int>(lines.size()), games, timeGames, leftOut);
  }

  void Plot(const std::string& where, const std::string& path, int line,
            const record::ResultRecord& r) {
    const std::string wanted = PlotFileName(r.subject, line);
    std::string name = wanted;
    for (int k = 2; plotted_.count(name) > 0; ++k) {
      name = wanted.substr(0, wanted.size() - 4) + "-" + std::to_string(k) + ".svg";
    }
    if (name != wanted) {
      err_ << where << "note: " << wanted << " is taken by another game of this run; written as "
           << name << "\n";
    }
    plotted_.insert(name);
    const std::string target = Utf8FromPath(PathFromUtf8(o_.plotDir) / PathFromUtf8(name));
    const std::string svg = PlotGame(r, path, line);
    std::FILE* file = OpenUtf8File(target, "wb");
    bool written = file != nullptr && std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
    int error = errno;
    if (file != nullptr && std::fclose(file) != 0 && written) {
      written = false;
      error = errno;
    }
    if (!written) {
      err_ << target << ": cannot be written: " << std::strerror(error) << "\n";
      Fail(kFileTrouble);
    }
  }

  void Summarise(const std::string& path, int lines, int games, int timeGames, int leftOut) {
    std::string s = path + ": ";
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

  const Options& o_;
  std::ostream& out_;
  std::ostream& err_;
  std::string table_;
  std::set<std::string> plotted_;
  int status_ = kAllRead;
};

}  // namespace

int RunResultsProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o;
  bool optionsDone = false;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (optionsDone || a.empty() || a[0] != '-' || a == "-") {
      o.inputs.push_back(a);
    } else if (a == "--") {
      optionsDone = true;
    } else if (a == "--help" || a == "-h") {
      out << kUsage << "\n" << kHelp;
      return kAllRead;
    } else if (a == "--version") {
      out << "temiros-results " << TEMIROS_VERSION << "\n"
          << "Copyright (c) 2026 the TEMiROS5 developers.\n"
          << "MIT licence: free to use, copy, change and share, with no warranty; the whole text\n"
          << "is in the LICENSE file that comes with the program.\n";
      return kAllRead;
    } else if (a == "--minutes") {
      o.minutes = true;
    } else if (a == "--tsv") {
      o.format = TableFormat::kTsv;
    } else if (a == "--check") {
      o.check = true;
    } else if (a == "--plot" && k + 1 < args.size()) {
      o.plotDir = args[++k];
    } else if (a.rfind("--plot=", 0) == 0 && a.size() > 7) {
      o.plotDir = a.substr(7);
    } else {
      err << "temiros-results: unknown option or missing value: " << a << "\n" << kUsage;
      return kFileTrouble;
    }
  }
  if (o.inputs.empty()) {
    err << "temiros-results: no results file given\n" << kUsage;
    return kFileTrouble;
  }
  if (o.check && (o.minutes || o.format == TableFormat::kTsv || !o.plotDir.empty())) {
    err << "temiros-results: --check writes no table and no pictures\n" << kUsage;
    return kFileTrouble;
  }
  return Run(o, out, err).Go();
}

}  // namespace temiros::results
