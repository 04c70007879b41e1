// temiros-results: reads results files and writes tables and pictures of their games; reads the
// records of games beside them, replays them and recovers the lines of games cut off.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "platform/utf8_paths.h"
#include "results/binary_output.h"
#include "results/record_program.h"
#include "results/results_program.h"

int main(int argc, char** argv) {
  temiros::results::UseBinaryStandardOutput();
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args = temiros::Utf8Arguments(argc, argv);
  if (temiros::results::AsksForRecords(args)) {
    return temiros::results::RunRecordProgram(args, std::cout, std::cerr);
  }
  const int status = temiros::results::RunResultsProgram(args, std::cout, std::cerr);
  if (std::find(args.begin(), args.end(), "--check") == args.end() || status == 2) return status;
  // --check names the games whose record has no end, too.
  std::vector<std::string> paths;
  for (const std::string& a : args) {
    if (!a.starts_with("--")) paths.push_back(a);
  }
  return std::max(status, temiros::results::CheckUnfinishedGames(paths, std::cerr));
}
