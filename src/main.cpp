// temiros: the colour game on the terminal, for one experiment with one subject.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "frame/program.h"
#include "game.h"
#include "platform/station.h"
#include "platform/terminal/terminal_machine.h"

namespace {

constexpr const char* kUsage = "usage: temiros [--help | --version]\n";

// A result line that could not be saved goes to the experimenter whole, to be copied by hand.
void ReportUnsavedLine(temiros::Game& g) {
  if (g.results.unsavedLine.empty()) return;
  temiros::ReportUnsavedLine(g.results.store, g.results.unsavedLine, g.results.saveError);
}

}  // namespace

int main(int argc, char** argv) {
  temiros::UseStartingConsole();
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      std::printf("%s", kUsage);
      std::printf(
          "A timed colour game for psychology experiments: one run is one experiment with one\n"
          "subject, whose results line is appended to <subject>.tr5 in the current directory.\n");
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::printf("temiros %s\n", TEMIROS_VERSION);
      return 0;
    }
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }

  std::unique_ptr<temiros::TerminalMachine> machine;
  try {
    machine = std::make_unique<temiros::TerminalMachine>();
  } catch (const std::exception& e) {
    temiros::ShowFailure(e.what());
    return 1;
  }

  temiros::Game g(*machine);
  int status = 0;
  try {
    status = temiros::RunProgram(g);
  } catch (const std::exception& e) {
    machine.reset();  // the terminal first, so the message is seen
    temiros::ShowFailure(e.what());
    ReportUnsavedLine(g);
    return 1;
  }
  machine.reset();
  ReportUnsavedLine(g);
  return status;
}
