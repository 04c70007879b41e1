// One line of a results file read into a record, or the reason it cannot be.
//
// The game writes, per game, "%d,%s_|_" (sequence field, subject), then
// "%d->%d;%3d+%02d;%4d=%4d+%3d_|" (time of game, minutes reached, pieces dropped, reserve uses,
// final score, score at time over, last blow), then one "_%d;%02d,%02d,%03d_" per minute record
// (minute, empty-column weight, pieces dropped, points), and a line end. The subject is written
// unescaped and may hold "_", "|", "," and ";", but no number ever does: the last "|" of the line
// closes the totals and the last "_" before it opens them, so the line is read from both ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace temiros::results {

// How a game ended: it ran to the end of its time (and got its last blow), or it was left early
// (with Esc, or by a stop of the program).
enum class Ending { kTime, kEsc };

// How the subject's bytes were read: as UTF-8 (as the game writes them), or as code page 866
// bytes (as older files hold them), either because they are not UTF-8 at all or because their
// UTF-8 holds characters the game never writes.
enum class SubjectEncoding { kUtf8, kCp866NotUtf8, kCp866OutsideRepertoire };

struct MinuteRecord {
  int minute = 0;
  int emptyWeight = 0;
  int drops = 0;
  int points = 0;
};

struct GameRecord {
  int sequence = 0;
  std::string subject;  // UTF-8
  SubjectEncoding subjectEncoding = SubjectEncoding::kUtf8;
  int minutesSet = 0;
  int minutesReached = 0;
  int drops = 0;
  int reserveUses = 0;
  int score = 0;
  int scoreAtTimeOver = 0;
  int lastBlowPoints = 0;
  std::vector<MinuteRecord> minutes;
  Ending ended = Ending::kEsc;
};

struct LineResult {
  std::optional<GameRecord> record;
  std::string error;  // what is wrong with the line, when there is no record
};

// Reads one result line (without its line end): its shape, field by field in the formats the
// game writes, and then the rules every line the game writes keeps (CheckRecord).
LineResult ParseResultLine(std::string_view line);

// A game ran to the end of its time exactly when it reached its time of game: the clock is
// followed only while the time is not over, so a game left early stops at minutesSet - 1 at
// most, and the end of time adds one minute to a reading of at least minutesSet * 60 - 1
// seconds.
Ending EndingOf(int minutesSet, int minutesReached);

std::string_view EndingName(Ending e);

}  // namespace temiros::results
