// Runs temiros-results in a temporary directory of its own, its output and messages kept.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "results/results_program.h"
#include "support/in_temp_dir.h"

namespace temiros::results {

// The records add up to 14 + 13 + 14 = 41 drops and 70 + 81 + 70 = 221 points; 221 + 15 gives the
// score of 236.
inline const std::string kTimeLine =
    "0,S07_|_3->3; 41+02; 236= 221+ 15_|_1;12,14,070__2;07,13,081__3;03,14,070_";
inline const std::string kEscLine = "0,S07_|_5->1; 11+01;  60=   0+  0_|_1;08,11,060_";
// Differs from kTimeLine only in its 42 drops, one more than its records hold.
inline const std::string kBadLine =
    "0,S07_|_3->3; 42+02; 236= 221+ 15_|_1;12,14,070__2;07,13,081__3;03,14,070_";
inline const std::string kGameHeader =
    "file,line,subject,sequence,minutes_set,minutes_reached,drops,reserve_uses,score,"
    "score_at_time_over,last_blow_points,minute_records,ended\n";

class ResultsProgramTest : public InTempDir {
 protected:
  // Empties both streams first, so that Out and Err show this run alone.
  int Run(const std::vector<std::string>& args) {
    out_.str("");
    out_.clear();
    err_.str("");
    return RunResultsProgram(args, out_, err_);
  }
  std::string Out() const { return out_.str(); }
  std::string Err() const { return err_.str(); }

 private:
  std::ostringstream out_, err_;
};

}  // namespace temiros::results
