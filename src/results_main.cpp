// temiros-results: reads results files and writes tables and pictures of their games.
#include <iostream>
#include <string>
#include <vector>

#include "platform/utf8_paths.h"
#include "results/binary_output.h"
#include "results/results_program.h"

int main(int argc, char** argv) {
  temiros::results::UseBinaryStandardOutput();
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args = temiros::Utf8Arguments(argc, argv);
  return temiros::results::RunResultsProgram(args, std::cout, std::cerr);
}
