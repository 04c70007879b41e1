/*
 * Builds a result line from a record, the head first, then each minute record in stored order and
 * the line end, and tells from two minute counts how a game ended.
 */
#include "record/result_record.h"

#include <cstdio>

namespace temiros::record {

std::string FormatMinuteRecord(const MinuteRecord& m) {
  char text[64];
  std::snprintf(text, sizeof text, "_%d;%02d,%02d,%03d_", m.minute, m.emptyWeight, m.drops,
                m.points);
  return text;
}

std::string FormatLineHead(const ResultRecord& r) {
  char sequence[16];
  std::snprintf(sequence, sizeof sequence, "%d,", r.sequence);
  char totals[100];
  // The widths are minimums: 7 drops give "  7", 1234 are written in full. Seven 32-bit numbers at
  // their longest still fit the buffer.
  std::snprintf(totals, sizeof totals, "%d->%d;%3d+%02d;%4d=%4d+%3d_|", r.minutesSet,
                r.minutesReached, r.drops, r.reserveUses, r.score, r.scoreAtTimeOver,
                r.lastBlowPoints);
  std::string head = sequence;
  // Appended outside the fixed buffers, so its length has no limit here.
  head += r.subject;
  head += "_|_";
  head += totals;
  return head;
}

std::string FormatResultLine(const ResultRecord& r) {
  std::string line = FormatLineHead(r);
  for (const MinuteRecord& m : r.minutes) line += FormatMinuteRecord(m);
  line += kLineEnd;
  return line;
}

Ending EndingOf(int minutesSet, int minutesReached) {
  return minutesReached >= minutesSet ? Ending::kTime : Ending::kEsc;
}

std::string_view EndingName(Ending e) { return e == Ending::kTime ? "time" : "esc"; }

}  // namespace temiros::record
