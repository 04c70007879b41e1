// The example line of the results file's format, and the record it holds.
#pragma once

#include <string>

#include "record/result_record.h"

namespace temiros::record {

// A 3-minute game of S07 that ran to the end of time, 14, 13 and 14 pieces in its three minute
// records, 2 reserve uses, 221 at the end of time and 15 in the last blow, byte by byte. The
// records' weights and points are our choice; these points add up to the score at time over, as
// they do without an overflow.
inline const std::string kExampleLine = std::string("0") + "," + "S07" + "_|_" +  // head
                                        "3" + "->" + "3" + ";" +                  // minutes
                                        " 41" + "+" + "02" + ";" +  // drops, reserve uses
                                        " 236" + "=" + " 221" + "+" + " 15" +  // scores
                                        "_|" +                                 // end of totals
                                        "_1;12,14,070_" + "_2;07,13,081_" + "_3;03,14,070_";

inline ResultRecord ExampleRecord() {
  ResultRecord r;
  r.sequence = 0;
  r.subject = "S07";
  r.minutesSet = 3;
  r.minutesReached = 3;
  r.drops = 41;
  r.reserveUses = 2;
  r.score = 236;
  r.scoreAtTimeOver = 221;
  r.lastBlowPoints = 15;
  r.minutes = {{1, 12, 14, 70}, {2, 7, 13, 81}, {3, 3, 14, 70}};
  return r;
}

}  // namespace temiros::record
