/*
 * Stands between the game and its station: passes each call on and keeps a record of what the
 * station answered. Before most calls it takes in the station's notes and the game's events, so
 * that they stand ahead of the answer that follows. Lines gather in pending_ until the "game"
 * event names the file; after that, sync points and Finish hand them to the writer. Equal answers
 * in a row are counted as one run and become one line.
 */
#include "record/recording_machine.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

namespace temiros {
namespace {

int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

// The moment in ISO 8601, in UTC and in local time with its offset from UTC.
void StartTimes(std::string& utc, std::string& local) {
  const std::time_t now = std::time(nullptr);
  const std::tm u = *std::gmtime(&now);
  const std::tm l = *std::localtime(&now);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &u);
  utc = text;
  // The offset: the local clock less the UTC one, across a change of day or year.
  int days = l.tm_yday - u.tm_yday;
  if (l.tm_year != u.tm_year) days = l.tm_year > u.tm_year ? 1 : -1;
  const int minutes = days * 1440 + (l.tm_hour - u.tm_hour) * 60 + (l.tm_min - u.tm_min);
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &l);
  char offset[16];
  const int magnitude = minutes < 0 ? -minutes : minutes;
  std::snprintf(offset, sizeof offset, "%c%02d:%02d", minutes < 0 ? '-' : '+', magnitude / 60,
                magnitude % 60);
  local = std::string(text) + offset;
}

}  // namespace

RecordingMachine::RecordingMachine(Machine& station, RecordIdentity identity,
                                   std::function<int64_t()> nowMs)
    : station_(station), identity_(std::move(identity)), nowMs_(std::move(nowMs)) {
  if (!nowMs_) nowMs_ = SteadyMs;
  startMs_ = nowMs_();
  StartTimes(startUtc_, startLocal_);
}

// Five peeks that answer 0000, the first at 100 ms, become one line with ms 100, v=0000 and n=5,
// written when the answer changes or the runs are closed. Each kind has its own run, and a line
// carries the time of its first answer, so lines of different kinds can stand out of order of
// time.
void RecordingMachine::Answer(const char* kind, std::string value) const {
  Run& run = runs_[kind];
  if (run.count > 0 && run.value == value) {
    ++run.count;
    return;
  }
  if (run.count > 0) {
    pending_ +=
        FormatRecordLine({run.ms, kind, {{"v", run.value}, {"n", std::to_string(run.count)}}});
  }
  run = {std::move(value), nowMs_() - startMs_, 1};
}

void RecordingMachine::CloseRuns() const {
  for (auto& [kind, run] : runs_) {
    if (run.count == 0) continue;
    pending_ +=
        FormatRecordLine({run.ms, kind, {{"v", run.value}, {"n", std::to_string(run.count)}}});
    // A count of 0 marks the run as closed: the same answer after an event starts a new run, which
    // keeps it on the right side of the event.
    run.count = 0;
  }
}

void RecordingMachine::TakeEvents() {
  // What the station saw of the subject, at the moment it saw it.
  for (StationNote& note : station_.TakeNotes()) {
    // Runs are closed before the note is added, so that answers given before it was taken in stand
    // above it in the file.
    CloseRuns();
    pending_ += FormatRecordLine({note.steadyMs - startMs_, std::move(note.kind), {}});
  }
  if (events_ == nullptr || events_->Empty()) return;
  // One time for the whole batch: the events are stamped when they are taken in, not when the game
  // added them.
  const int64_t ms = nowMs_() - startMs_;
  for (GameEvent& e : events_->Take()) {
    CloseRuns();
    if (e.kind == "game") {
      Header(e, ms);
      continue;
    }
    // Must come before the next statement, which moves the fields away. A "line" event needs at
    // least one field.
    if (e.kind == "line") line_ = std::string(e.fields.front().value);
    pending_ += FormatRecordLine({ms, e.kind, std::move(e.fields)});
    if (e.syncPoint) WriteOut();
  }
}

// The game's header: the first line of the game in the file, then what was kept since the run
// began.
void RecordingMachine::Header(const GameEvent& game, int64_t ms) {
  RecordLine header{ms, "game", {}};
  header.fields.push_back({"format", std::string(kRecordFormat)});
  header.fields.push_back(NumberField("version", kRecordVersion));
  header.fields.push_back({"program", identity_.program});
  header.fields.push_back({"station", identity_.station});
  for (const RecordField& f : game.fields) {
    if (f.name == "file") {
      // Beside the results file: its name and "rec".
      fileName_ = f.value + "rec";
    } else {
      header.fields.push_back(f);
    }
  }
  header.fields.push_back({"start_utc", startUtc_});
  header.fields.push_back({"start_local", startLocal_});
  // The seed is the first time of day the game asked for; 0 stands here if it has not asked before
  // this event.
  header.fields.push_back(NumberField("seed", seed_.value_or(0)));
  // What was gathered before the file had a name goes below the header, though its times may be
  // earlier than the header's.
  pending_ = FormatRecordLine(header) + pending_;
  WriteOut();
}

void RecordingMachine::WriteOut() {
  // Without a file name the text stays in pending_ for Header. With nothing pending, the open runs
  // are left to grow.
  if (fileName_.empty() || pending_.empty()) return;
  CloseRuns();
  writer_.Append(fileName_, std::exchange(pending_, {}));
}

std::error_code RecordingMachine::Finish(bool inOrder) {
  TakeEvents();
  // Done here as well, because WriteOut returns early when pending_ is empty and would leave out
  // runs that are still open.
  CloseRuns();
  if (inOrder) pending_ += FormatRecordLine({nowMs_() - startMs_, "end", {}});
  WriteOut();
  return writer_.Drain();
}

KeyWord RecordingMachine::PeekKey() {
  TakeEvents();
  const KeyWord key = station_.PeekKey();
  Answer("peek", Hex(key));
  return key;
}

KeyWord RecordingMachine::TakeKey() {
  TakeEvents();
  const KeyWord key = station_.TakeKey();
  Answer("take", Hex(key));
  return key;
}

// What a flush threw away shows in the answers that follow it.
void RecordingMachine::FlushKeys() {
  TakeEvents();
  station_.FlushKeys();
}

uint8_t RecordingMachine::KeyboardFlags() {
  TakeEvents();
  const uint8_t flags = station_.KeyboardFlags();
  Answer("flags", Hex(flags));
  return flags;
}

void RecordingMachine::SetKeyboardFlags(uint8_t flags) { station_.SetKeyboardFlags(flags); }

void RecordingMachine::Delay(int units) {
  // Taken in before the wait, or the events would be stamped with the time after it.
  TakeEvents();
  station_.Delay(units);
}

int32_t RecordingMachine::ClockSeconds() {
  TakeEvents();
  const int32_t seconds = station_.ClockSeconds();
  Answer("clock", std::to_string(seconds));
  return seconds;
}

TimeOfDay RecordingMachine::TimeOfDayNow() {
  TakeEvents();
  const TimeOfDay now = station_.TimeOfDayNow();
  // Second 3600 with 25 hundredths gives 360025; the 64-bit factor keeps the product from
  // overflowing a narrower type.
  const int64_t hundredths = int64_t{now.seconds} * 100 + now.hundredths;
  if (!seed_) seed_ = hundredths;
  Answer("tod", std::to_string(hundredths));
  return now;
}

void RecordingMachine::Sound(int hz) { station_.Sound(hz); }
void RecordingMachine::NoSound() { station_.NoSound(); }
// As Sound, Delay and NoSound: the events come in before the pause.
void RecordingMachine::SoundFor(int hz, int units) {
  if (units > 0) TakeEvents();
  station_.SoundFor(hz, units);
}
void RecordingMachine::SetBlinking(bool on) { station_.SetBlinking(on); }

// Being const, this cannot take events in; they wait for the next call that does.
bool RecordingMachine::StopRequested() const {
  const bool stop = station_.StopRequested();
  Answer("stop", stop ? "1" : "0");
  return stop;
}

}  // namespace temiros
