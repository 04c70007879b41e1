// The results file: naming, opening, the minute log and the result line.
#include "experiment/results_file.h"

#include <cstdio>

#include "platform/code_page.h"
#include "services/pacing.h"

namespace temiros {
namespace {

constexpr std::string_view kExtension = ".tr5";
// The line ends in CR LF on every system, as the files have always been read.
constexpr std::string_view kLineEnd = "\r\n";

// The result line as it belongs in the file, line end included.
std::string ResultLine(const Game& g) {
  const ResultsState& r = g.results;
  char head[32];
  std::snprintf(head, sizeof head, "%d,", g.random.seedOffset);
  char totals[100];
  std::snprintf(totals, sizeof totals, "%d->%d;%3d+%02d;%4d=%4d+%3d_|", g.flow.gameMinutes,
                g.pacing.minutesElapsed, r.totalDrops, r.reserveUses, g.points.score,
                g.points.scoreAtTimeOver, g.points.lastBlowPoints);
  // The subject goes in as typed (no escaping), as UTF-8 of the glyphs the screen showed.
  std::string line = head;
  line += GlyphsToUtf8(r.subjectName);
  line += "_|_";
  line += totals;
  line += r.minuteLog;
  line += kLineEnd;
  return line;
}

}  // namespace

std::string ResultsFileName(std::string_view subject) {
  std::string safe(subject);
  for (char& c : safe) {
    if (c == '/' || c == '\0') c = '_';
  }
  return GlyphsToUtf8(safe) + std::string(kExtension);
}

bool ResultsFileExists(Game& g) {
  const std::string name = ResultsFileName(g.results.subjectName);
  const bool exists = g.results.store.Exists(name);
  g.events.Add("exists", {{"file", name}, NumberField("v", exists ? 1 : 0)});
  return exists;
}

bool OpenResultsFile(Game& g) {
  const std::string name = ResultsFileName(g.results.subjectName);
  const bool opened = !g.results.store.Open(name);
  g.events.Add("open", {{"file", name}, NumberField("v", opened ? 1 : 0)});
  return opened;
}

void CloseResultsFile(Game& g) { g.results.store.Close(); }

void AppendMinuteRecord(Game& g) {
  SetBrightBackgrounds(g);
  ResultsState& r = g.results;
  char minuteRecord[100];
  std::snprintf(minuteRecord, sizeof minuteRecord, "_%d;%02d,%02d,%03d_", g.pacing.minutesElapsed,
                g.flow.entryWeight, r.minuteDrops, g.points.minutePoints);
  r.minuteLog += minuteRecord;
  r.lastLoggedMinute = g.pacing.minutesElapsed;
  g.events.AddSyncPoint(
      "minute",
      {NumberField("minute", g.pacing.minutesElapsed), NumberField("weight", g.flow.entryWeight),
       NumberField("drops", r.minuteDrops), NumberField("points", g.points.minutePoints)});
  r.totalDrops = static_cast<int16_t>(r.totalDrops + r.minuteDrops);
  r.minuteDrops = 0;
  g.points.minutePoints = 0;
}

void WriteResultLine(Game& g) {
  ResultsState& r = g.results;
  const std::string line = ResultLine(g);
  std::string failure;
  if (!r.store.IsOpen()) {
    failure = "the results file is not open";
  } else if (const std::error_code error = r.store.Append(line)) {
    failure = error.message();
  }
  CloseResultsFile(g);
  g.events.AddSyncPoint("line", {{"text", line}, NumberField("saved", failure.empty() ? 1 : 0)});
  if (!failure.empty()) {
    r.unsavedLine = line;
    r.saveError = failure;
  }
}

}  // namespace temiros
