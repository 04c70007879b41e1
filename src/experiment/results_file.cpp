// The results file: naming, opening, the minute log and the result line.
#include "experiment/results_file.h"

#include "platform/code_page.h"
#include "record/result_record.h"
#include "services/pacing.h"

namespace temiros {
namespace {

constexpr std::string_view kExtension = ".tr5";

// The result line as it belongs in the file, line end included: the game's totals, then the
// minute log, which holds the minute records formatted as they were written.
std::string ResultLine(const Game& g) {
  const ResultsState& r = g.results;
  record::ResultRecord totals;
  totals.sequence = g.random.seedOffset;
  // The subject goes in as typed (no escaping), as UTF-8 of the glyphs the screen showed.
  totals.subject = GlyphsToUtf8(r.subjectName);
  totals.minutesSet = g.flow.gameMinutes;
  totals.minutesReached = g.pacing.minutesElapsed;
  totals.drops = r.totalDrops;
  totals.reserveUses = r.reserveUses;
  totals.score = g.points.score;
  totals.scoreAtTimeOver = g.points.scoreAtTimeOver;
  totals.lastBlowPoints = g.points.lastBlowPoints;
  std::string line = record::FormatLineHead(totals);
  line += r.minuteLog;
  line += record::kLineEnd;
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
  r.minuteLog += record::FormatMinuteRecord(
      {g.pacing.minutesElapsed, g.flow.entryWeight, r.minuteDrops, g.points.minutePoints});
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
