// A machine that answers a game with what a record says its station answered, in the same
// order, so the game runs again exactly as it ran (in no time: pauses and tones do nothing).
// When the record has no answer left of the kind the game asks for (a record cut off by a
// crash, or one that does not belong to the game that is run), the machine says so and asks
// for a stop: from then on keys answer Esc and the clock stays at its last second, so the game
// ends as a stop from outside at the last recorded moment would end it.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "record/record_text.h"

namespace temiros {

class ReplayMachine : public Machine {
 public:
  // The lines of one game's record, header first.
  explicit ReplayMachine(const std::vector<RecordLine>& lines);

  // Whether the game asked for an answer the record did not have.
  bool RanOut() const { return ranOut_; }
  // Whether every answer of the record was used.
  bool UsedAll() const;

  void Attach(const Screen&) override {}
  KeyWord PeekKey() override;
  KeyWord TakeKey() override;
  void FlushKeys() override {}  // the answers after it are those the flush left
  uint8_t KeyboardFlags() override;
  void SetKeyboardFlags(uint8_t) override {}
  void Delay(int) override {}
  int32_t ClockSeconds() override;
  TimeOfDay TimeOfDayNow() override;
  void Sound(int) override {}
  void NoSound() override {}
  void SetBlinking(bool) override {}
  bool StopRequested() const override;

 private:
  struct Answers {
    std::deque<std::pair<int64_t, int64_t>> runs;  // value, count
    int64_t last = 0;
  };

  // The next answer of a kind; fallback once there is none (and the replay has run out).
  int64_t Next(const std::string& kind, int64_t fallback) const;

  mutable std::map<std::string, Answers> answers_;
  mutable bool ranOut_ = false;
};

}  // namespace temiros
