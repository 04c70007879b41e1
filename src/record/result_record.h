// One game's results as its result line holds them, and the one writer of that line.
//
// A line is, per game, "%d,%s_|_" (sequence field, subject), then
// "%d->%d;%3d+%02d;%4d=%4d+%3d_|" (time of game, minutes reached, pieces dropped, reserve uses,
// final score, score at time over, last blow), then one "_%d;%02d,%02d,%03d_" per minute record
// (minute, empty-column weight, pieces dropped, points), and CR LF. The subject is written
// unescaped and may hold "_", "|", "," and ";"; no number ever does. The reader of the line is
// record/result_line.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace temiros::record {

struct MinuteRecord {
  int minute = 0;       // the minutes elapsed when the record was written
  int emptyWeight = 0;  // the weight of the empty board columns at that turn's start, 0..16
  int drops = 0;        // pieces dropped since the record before
  int points = 0;       // points credited since the record before
};

struct ResultRecord {
  int sequence = 0;     // the offset of the random seed; the game writes 0
  std::string subject;  // UTF-8, as the line holds it
  int minutesSet = 0;   // the time of game
  int minutesReached = 0;
  int drops = 0;  // pieces dropped in the logged minutes
  int reserveUses = 0;
  int score = 0;
  int scoreAtTimeOver = 0;
  int lastBlowPoints = 0;
  std::vector<MinuteRecord> minutes;  // in the order written
};

// Every line ends so, on every system, as the files have always been read.
inline constexpr std::string_view kLineEnd = "\r\n";

// One minute record: "_1;12,14,070_".
std::string FormatMinuteRecord(const MinuteRecord& m);

// The line up to its minute records: the head and the totals, through the "_|" that closes
// them. The record's minute records are not part of it.
std::string FormatLineHead(const ResultRecord& r);

// The whole line, line end included: the head, every minute record, CR LF.
std::string FormatResultLine(const ResultRecord& r);

// How a game ended: it ran to the end of its time (and got its last blow), or it was left early
// (with Esc, or by a stop of the program).
enum class Ending { kTime, kEsc };

// A game ran to the end of its time exactly when it reached its time of game: the clock is
// followed only while the time is not over, so a game left early stops at minutesSet - 1 at
// most, and the end of time adds one minute to a reading of at least minutesSet * 60 - 1
// seconds.
Ending EndingOf(int minutesSet, int minutesReached);
inline Ending EndingOf(const ResultRecord& r) { return EndingOf(r.minutesSet, r.minutesReached); }

// "time" or "esc".
std::string_view EndingName(Ending e);

}  // namespace temiros::record
