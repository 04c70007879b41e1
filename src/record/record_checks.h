// The rules every record of a game keeps, as the game writes it.
#pragma once

#include <string>

#include "record/result_record.h"

namespace temiros::record {

// The longest subject the requisites dialog takes, in characters.
inline constexpr int kLongestSubject = 9;

// Returns what the record breaks, or "" when it keeps every rule:
// - the subject holds no control character and at most 9 characters;
// - the time of game is 2..9 and no count is negative; empty-column weights are 0..16;
// - at least one whole minute was reached (a game left in its first minute writes nothing);
// - minute numbers start at 1 or later and increase;
// - the drops field is the sum of the minute records' drops;
// - a game that ran to its end has a last record for the minutes reached, earlier records
//   within the time of game, a final score that is the score at time over plus the last blow,
//   and a score at time over no larger than the points of its minute records (an overflow of
//   the board sets the score back, never up);
// - a game left early has no minute record after the minutes reached, and neither a score at
//   time over nor a last blow.
std::string CheckRecord(const ResultRecord& r);

}  // namespace temiros::record
