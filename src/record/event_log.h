// What the game tells its record: the events a researcher analyses (a piece entered, a move, a
// drop, a pass of a chain ...), handed out by the operations that make them happen. The game
// only adds to the log; the record takes the events from it, stamps them with the time and
// writes them out. Nothing of the game ever reads it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "record/record_text.h"

namespace temiros {

struct GameEvent {
  std::string kind;
  std::vector<RecordField> fields;
  bool syncPoint = false;  // the record is written out and synced to disk after this event
};

// A field of a number.
inline RecordField NumberField(std::string name, int64_t value) {
  return {std::move(name), std::to_string(value)};
}

class EventLog {
 public:
  void Add(std::string kind, std::vector<RecordField> fields = {}) {
    events_.push_back({std::move(kind), std::move(fields), false});
  }
  // An event after which the record is made durable: a drop, a minute's record, the end.
  void AddSyncPoint(std::string kind, std::vector<RecordField> fields = {}) {
    events_.push_back({std::move(kind), std::move(fields), true});
  }

  bool Empty() const { return events_.empty(); }
  std::vector<GameEvent> Take() { return std::exchange(events_, {}); }

 private:
  std::vector<GameEvent> events_;
};

}  // namespace temiros
