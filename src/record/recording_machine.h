// The record of a game: a machine in front of the station's that passes every call through and
// keeps what the station answered (the keys, every clock second, the time of day, the keyboard
// flags, whether a stop was asked for), with the events the game hands out and the notes the
// station hands out (the page hidden, the window's focus lost ...), in <subject>.tr5rec beside
// the results file. The answers make the game re-runnable exactly; the events and notes are
// what a researcher analyses. The record is a witness: it never changes an answer.
//
// Answers that repeat (an empty keyboard poll, the same clock second) are kept as one line with
// their count. Lines are gathered in memory and handed to the record's writer, which appends them
// in one locked write that is synced to disk, at every drop, every minute's record and the end
// of the run, so a game cut off loses at most what happened since its last drop; the writer
// works on a thread of its own, so the game never waits for the disk. Nothing is written before the
// requisites name the subject: the first write starts with the game's header line and holds
// everything since the run began.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <system_error>

#include "platform/machine.h"
#include "record/event_log.h"
#include "record/record_text.h"
#include "record/record_writer.h"

namespace temiros {

struct RecordIdentity {
  std::string program;  // the program's version
  std::string station;  // terminal, window, web, headless
};

class RecordingMachine : public Machine {
 public:
  // nowMs reads the steady clock in milliseconds; by default the system's. The station's notes
  // are stamped by the same clock.
  RecordingMachine(Machine& station, RecordIdentity identity,
                   std::function<int64_t()> nowMs = nullptr);

  // The game's events, taken at every call of the game.
  void Watch(EventLog& events) { events_ = &events; }

  // Writes out what is left of the record, with its "end" when the run ended in order (a record
  // without one is of a game cut off). Returns the first failure of the record's writes, if any.
  std::error_code Finish(bool inOrder);
  const std::string& FileName() const { return fileName_; }
  // The results line the game wrote, if it wrote one.
  const std::string& Line() const { return line_; }

  void Attach(const Screen& screen) override { station_.Attach(screen); }
  KeyWord PeekKey() override;
  KeyWord TakeKey() override;
  void FlushKeys() override;
  uint8_t KeyboardFlags() override;
  void SetKeyboardFlags(uint8_t flags) override;
  void Delay(int units) override;
  int32_t ClockSeconds() override;
  TimeOfDay TimeOfDayNow() override;
  void Sound(int hz) override;
  void NoSound() override;
  void SoundFor(int hz, int units) override;
  void SetBlinking(bool on) override;
  bool StopRequested() const override;

 private:
  // One kind of answer, repeated count times from ms on.
  struct Run {
    std::string value;
    int64_t ms = 0;
    int64_t count = 0;
  };

  void Answer(const char* kind, std::string value) const;
  void CloseRuns() const;
  void TakeEvents();
  void Header(const GameEvent& game, int64_t ms);
  void WriteOut();

  Machine& station_;
  RecordIdentity identity_;
  std::function<int64_t()> nowMs_;
  int64_t startMs_ = 0;
  std::string startUtc_;
  std::string startLocal_;
  EventLog* events_ = nullptr;

  // What has not been written yet, and the open runs of each kind of answer.
  mutable std::string pending_;
  mutable std::map<std::string, Run> runs_;
  mutable std::optional<int64_t> seed_;

  std::string fileName_;
  std::string line_;
  RecordWriter writer_;  // last: it writes out what is queued before the rest goes
};

}  // namespace temiros
