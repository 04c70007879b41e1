/*
 * Tests one record against itself and returns words for the first rule it breaks, pointing at the
 * field or the minute record at fault. CheckRecord goes from the subject and the time of game to
 * the signs of the counts, then to the minute records, and last to the rules for the way the game
 * ended. Later tests rely on what earlier ones have ruled out, so their order matters. An empty
 * string means that a test found nothing.
 */
#include "record/record_checks.h"

#include <cstdio>

#include "record/subject_text.h"

namespace temiros::record {
namespace {

constexpr int kShortestGame = 2;
constexpr int kLongestGame = 9;
constexpr int kHeaviestWeight = 16;  // all seven columns empty: 1 + 2 + 3 + 4 + 3 + 2 + 1

std::string N(int v) { return std::to_string(v); }

std::string SubjectFault(const std::string& subject) {
  // The cast keeps the bytes of UTF-8 letters beyond ASCII at 0x80 or more, so they pass; as a
  // signed char they would be negative and count as below 0x20. A tab is reported as 0x09.
  for (char c : subject) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "0x%02X", b);
      return std::string("the subject holds the control character ") + code;
    }
  }
  const int length = CharacterCount(subject);
  if (length > kLongestSubject) {
    return "the subject has " + N(length) + " characters, more than " + N(kLongestSubject) +
           " (is a line end missing?)";
  }
  return "";
}

std::string CountFault(const ResultRecord& r) {
  const struct {
    const char* name;
    int value;
  } counts[] = {{"field 1 (sequence)", r.sequence},
                {"field 7 (minutes_reached)", r.minutesReached},
                {"field 9 (drops)", r.drops},
                {"field 11 (reserve_uses)", r.reserveUses},
                {"field 13 (score)", r.score},
                {"field 15 (score_at_time_over)", r.scoreAtTimeOver},
                {"field 17 (last_blow_points)", r.lastBlowPoints}};
  for (const auto& c : counts) {
    if (c.value < 0) return std::string(c.name) + " is negative: " + N(c.value);
  }
  for (size_t k = 0; k < r.minutes.size(); ++k) {
    const MinuteRecord& m = r.minutes[k];
    // This condition is the four tests below taken together, so a record that fails it is sure to
    // meet one of them and return. A new bound must go into both places.
    if (m.minute >= 0 && m.drops >= 0 && m.points >= 0 && m.emptyWeight >= 0 &&
        m.emptyWeight <= kHeaviestWeight) {
      continue;
    }
    const std::string where = "minute record " + N(static_cast<int>(k + 1)) + ": ";
    if (m.minute < 0) return where + "field 2 (minute) is negative: " + N(m.minute);
    if (m.drops < 0) return where + "field 6 (drops) is negative: " + N(m.drops);
    if (m.points < 0) return where + "field 8 (points) is negative: " + N(m.points);
    if (m.emptyWeight < 0 || m.emptyWeight > kHeaviestWeight) {
      return where + "field 4 (empty_weight) is " + N(m.emptyWeight) + ", outside 0.." +
             N(kHeaviestWeight);
    }
  }
  return "";
}

// Gaps are allowed: minutes 1, 2, 4 pass, while 1, 3, 3 stop at record 3. CountFault has refused
// negative numbers, so the first record can fail only with minute 0. Records of 12, 15 and 9 drops
// need 36 in field 9.
std::string MinuteFault(const ResultRecord& r) {
  int previous = 0;
  long drops = 0;
  for (size_t k = 0; k < r.minutes.size(); ++k) {
    const MinuteRecord& m = r.minutes[k];
    const auto where = [k] { return "minute record " + N(static_cast<int>(k + 1)); };
    if (k == 0 && m.minute < 1) return where() + " is for minute " + N(m.minute) + ", before 1";
    if (k > 0 && m.minute <= previous) {
      return "minute numbers do not increase: " + where() + " is for minute " + N(m.minute) +
             " after minute " + N(previous);
    }
    previous = m.minute;
    drops += m.drops;
  }
  if (drops != r.drops) {
    return "minute records do not add up to the drops field: " + std::to_string(drops) +
           " in the records, " + N(r.drops) + " in field 9";
  }
  return "";
}

std::string TimeGameFault(const ResultRecord& r) {
  if (r.minutes.empty()) return "a game that ran to its end has no minute record";
  const MinuteRecord& last = r.minutes.back();
  if (last.minute != r.minutesReached) {
    return "the last minute record is for minute " + N(last.minute) +
           ", but the game ran to its end at minute " + N(r.minutesReached) + " (field 7)";
  }
  // The minutes are known to increase, so testing the last record but one covers the earlier ones
  // too. With 5 minutes set, records for 4 and then 5 pass; 5 and then 6 do not.
  if (r.minutes.size() >= 2) {
    const MinuteRecord& before = r.minutes[r.minutes.size() - 2];
    if (before.minute >= r.minutesSet) {
      return "minute record " + N(static_cast<int>(r.minutes.size() - 1)) + " is for minute " +
             N(before.minute) + ", not within the time of game (" + N(r.minutesSet) +
             " minutes), yet it is not the record of the end of time";
    }
  }
  if (r.score != r.scoreAtTimeOver + r.lastBlowPoints) {
    return "the final score " + N(r.score) + " is not the score at time over " +
           N(r.scoreAtTimeOver) + " plus the last blow " + N(r.lastBlowPoints);
  }
  long points = 0;
  for (const MinuteRecord& m : r.minutes) points += m.points;
  // The last blow stays out of this comparison: records of 300 and 450 points allow a score at
  // time over of up to 750.
  if (r.scoreAtTimeOver > points) {
    return "the score at time over " + N(r.scoreAtTimeOver) +
           " is more than the points of the minute records (" + std::to_string(points) + ")";
  }
  return "";
}

// The last record stands for all, as MinuteFault has found the numbers increasing. With 3 minutes
// reached, a last record for 2 or 3 passes and one for 4 does not; having no records passes as
// well.
std::string EscGameFault(const ResultRecord& r) {
  if (!r.minutes.empty() && r.minutes.back().minute > r.minutesReached) {
    return "minute record " + N(static_cast<int>(r.minutes.size())) + " is for minute " +
           N(r.minutes.back().minute) + ", after the minutes reached (" + N(r.minutesReached) +
           ") of a game left early";
  }
  if (r.scoreAtTimeOver != 0 || r.lastBlowPoints != 0) {
    return "a game left early (" + N(r.minutesReached) + " of " + N(r.minutesSet) +
           " minutes) has a score at time over " + N(r.scoreAtTimeOver) + " and a last blow " +
           N(r.lastBlowPoints) + ", not 0 and 0";
  }
  return "";
}

}  // namespace

std::string CheckRecord(const ResultRecord& r) {
  std::string fault = SubjectFault(r.subject);
  if (!fault.empty()) return fault;
  if (r.minutesSet < kShortestGame || r.minutesSet > kLongestGame) {
    return "field 5 (minutes_set) is " + N(r.minutesSet) + ", outside " + N(kShortestGame) + ".." +
           N(kLongestGame);
  }
  if (!(fault = CountFault(r)).empty()) return fault;
  // CountFault has refused negative values, so what is below 1 here is 0, as the message says.
  if (r.minutesReached < 1) {
    return "field 7 (minutes_reached) is 0, but a game left in its first minute writes no line";
  }
  if (!(fault = MinuteFault(r)).empty()) return fault;
  return EndingOf(r) == Ending::kTime ? TimeGameFault(r) : EscGameFault(r);
}

}  // namespace temiros::record
