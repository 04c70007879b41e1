// temiros: the colour game on the terminal or in a window, for one experiment with one subject.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "frame/program.h"
#include "game.h"
#include "platform/station.h"
#include "record/recording_machine.h"
#ifdef TEMIROS_HAVE_TERMINAL
#include "platform/terminal/terminal_machine.h"
#endif
#ifdef TEMIROS_HAVE_WINDOW
#include "platform/window/window_machine.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: temiros [--window | --fullscreen] [--aspect]\n"
    "       temiros --help | --version\n";

constexpr const char* kHelp =
    "A timed colour game for psychology experiments: one run is one experiment with one\n"
    "subject, whose results line is appended to <subject>.tr5 in the current directory.\n"
    "\n"
#ifdef TEMIROS_HAVE_TERMINAL
    "The game plays in this terminal unless one of these is given:\n"
    "  --window      play in a window of its own, drawn as the VGA's 80 x 25 text screen\n"
    "                (720 x 400 pixels, shown at the largest whole scale that fits)\n"
#else
    "The game plays in a window of its own (--window, the default), drawn as the VGA's\n"
    "80 x 25 text screen (720 x 400 pixels, shown at the largest whole scale that fits):\n"
#endif
    "  --fullscreen  the same on the whole display, centred on black\n"
    "  --aspect      in the window, stretch the screen to 4:3 as a monitor of the time\n"
    "                showed it; the text rows may then differ in height by one pixel\n"
#ifdef TEMIROS_HAVE_TERMINAL
    "The window draws its text with the console fonts of Debian's console-data package.\n";
#else
    "The window draws its text with the console fonts that lie beside the program.\n";
#endif

struct Options {
  bool help = false;
  bool version = false;
  bool window = false;
  bool fullscreen = false;
  bool aspect = false;
};

// Returns what is wrong with the arguments, or nothing.
std::string ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--help") == 0) {
      options.help = true;
    } else if (std::strcmp(a, "--version") == 0) {
      options.version = true;
    } else if (std::strcmp(a, "--window") == 0) {
      options.window = true;
    } else if (std::strcmp(a, "--fullscreen") == 0) {
      options.fullscreen = true;
    } else if (std::strcmp(a, "--aspect") == 0) {
      options.aspect = true;
    } else {
      return std::string("unknown option '") + a + "'";
    }
  }
  if ((options.help || options.version) && argc != 2) return "--help and --version stand alone";
  if (options.window && options.fullscreen) return "--window and --fullscreen exclude each other";
  return {};
}

// The terminal unless a window is asked for; a build without the terminal machine (for Windows,
// which has no terminal to play in) plays in the window always.
std::unique_ptr<temiros::Machine> OpenMachine(const Options& options) {
#ifdef TEMIROS_HAVE_TERMINAL
  if (!options.window && !options.fullscreen && !options.aspect) {
    return std::make_unique<temiros::TerminalMachine>();
  }
#endif
#ifdef TEMIROS_HAVE_WINDOW
  temiros::WindowOptions window;
  window.fullscreen = options.fullscreen;
  window.aspect = options.aspect;
  return std::make_unique<temiros::WindowMachine>(window);
#else
  (void)options;
  throw std::runtime_error("this build has no window mode (it was built without SDL2)");
#endif
}

// The station a game is played at, as its record names it.
const char* StationName(const Options& options) {
#ifdef TEMIROS_HAVE_TERMINAL
  if (!options.window && !options.fullscreen && !options.aspect) return "terminal";
#else
  (void)options;
#endif
  return "window";
}

// A result line that could not be saved goes to the experimenter whole, to be copied by hand.
void ReportUnsavedLine(temiros::Game& g) {
  if (g.results.unsavedLine.empty()) return;
  temiros::ReportUnsavedLine(g.results.store, g.results.unsavedLine, g.results.saveError);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const std::string wrong = ParseOptions(argc, argv, options);
  if (!wrong.empty()) {
    temiros::ShowUsageError(wrong, kUsage);
    return 2;
  }
  // A run that only answers takes the console it was started from; a game holds none, so that
  // nothing done to a console can end it unsaved.
  if (options.help || options.version) temiros::UseStartingConsole();
  if (options.help) {
    std::printf("%s%s", kUsage, kHelp);
    return 0;
  }
  if (options.version) {
    std::printf("temiros %s\n", TEMIROS_VERSION);
    return 0;
  }

  std::unique_ptr<temiros::Machine> machine;
  try {
    machine = OpenMachine(options);
  } catch (const std::exception& e) {
    temiros::ShowFailure(e.what());
    return 1;
  }

  // Every game keeps its record beside its results file.
  temiros::RecordingMachine recorder(*machine, {TEMIROS_VERSION, StationName(options)});
  temiros::Game g(recorder);
  recorder.Watch(g.events);
  int status = 0;
  try {
    status = temiros::RunProgram(g);
  } catch (const std::exception& e) {
    recorder.Finish(false);
    machine.reset();  // the terminal first, so the message is seen
    temiros::ShowFailure(e.what());
    ReportUnsavedLine(g);
    return 1;
  }
  const std::error_code recordError = recorder.Finish(true);
  machine.reset();
  ReportUnsavedLine(g);
  if (recordError) {
    std::string text = "the game's record " + recorder.FileName() +
                       " could not be written: " + recordError.message();
    if (!recorder.Line().empty() && g.results.unsavedLine.empty()) {
      text += "; the results line was saved:\n" + recorder.Line();
    }
    temiros::ShowFailure(text);
    return 1;
  }
  return status;
}
