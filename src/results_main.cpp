// temiros-results: reads results files and writes tables and pictures of their games.
#include <iostream>
#include <string>
#include <vector>

#include "results/results_program.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return temiros::results::RunResultsProgram(args, std::cout, std::cerr);
}
