/*
 * Replays recorded answers: the constructor sorts the lines into one queue per kind of answer, and
 * each question the game asks takes the next answer of its kind through Next. Order is kept within
 * a kind, not between kinds. The shared ranOut_ ends the replay for all kinds at once, even those
 * with answers left.
 */
#include "record/replay_machine.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace temiros {
namespace {

// The answers a record keeps, and how each kind's values are written: key words and flags in
// hex, seconds and hundredths in decimal, a stop as 0 or 1.
constexpr const char* kHexKinds[] = {"peek", "take", "flags"};
constexpr const char* kDecimalKinds[] = {"clock", "tod", "stop"};

std::optional<int64_t> ValueOf(std::string_view text, int base) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // from_chars stops at the first character that is no digit of the base, so the check of end
  // refuses "12x" instead of reading it as 12.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

ReplayMachine::ReplayMachine(const std::vector<RecordLine>& lines) {
  for (const RecordLine& line : lines) {
    int base = 0;
    for (const char* kind : kHexKinds) base = line.kind == kind ? 16 : base;
    for (const char* kind : kDecimalKinds) base = line.kind == kind ? 10 : base;
    if (base == 0) continue;
    const std::optional<std::string_view> text = line.Field("v");
    const std::optional<int64_t> value = text ? ValueOf(*text, base) : std::nullopt;
    const int64_t count = line.Number("n", 1);
    if (!value || count < 1) continue;
    answers_[line.kind].runs.emplace_back(*value, count);
  }
}

bool ReplayMachine::UsedAll() const {
  for (const auto& [kind, a] : answers_) {
    if (!a.runs.empty()) return false;
  }
  return true;
}

int64_t ReplayMachine::Next(const std::string& kind, int64_t fallback) const {
  // A kind the record never held gets an empty entry here, which runs out at its first question
  // and leaves UsedAll unaffected.
  Answers& a = answers_[kind];
  if (ranOut_ || a.runs.empty()) {
    ranOut_ = true;
    return fallback;
  }
  auto& [value, count] = a.runs.front();
  // Kept before the pop, which destroys the pair value refers to. A run of (5, 3) answers 5 three
  // times, then goes.
  a.last = value;
  if (--count == 0) a.runs.pop_front();
  return a.last;
}

KeyWord ReplayMachine::PeekKey() { return static_cast<KeyWord>(Next("peek", kEscKey)); }

KeyWord ReplayMachine::TakeKey() { return static_cast<KeyWord>(Next("take", kEscKey)); }

uint8_t ReplayMachine::KeyboardFlags() {
  return static_cast<uint8_t>(Next("flags", answers_["flags"].last));
}

int32_t ReplayMachine::ClockSeconds() {
  return static_cast<int32_t>(Next("clock", answers_["clock"].last));
}

TimeOfDay ReplayMachine::TimeOfDayNow() {
  const int64_t hundredths = Next("tod", answers_["tod"].last);
  // 4599 splits into 45 and 99.
  return {static_cast<int>(hundredths / 100), static_cast<int>(hundredths % 100)};
}

bool ReplayMachine::StopRequested() const {
  // Once the record has run out, the game is stopped whatever the record says.
  const bool stop = Next("stop", 1) != 0;
  return stop || ranOut_;
}

}  // namespace temiros
