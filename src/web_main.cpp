// temiros in a web browser: the colour game for one experiment with one subject, in a page. The
// page puts the two console fonts into the program's file system before it starts and keeps the
// result line and the record the game hands it (platform/web/).
#include <emscripten.h>

#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/program.h"
#include "game.h"
#include "platform/web/web_machine.h"
#include "platform/window/psf_font.h"
#include "platform/window/screen_font.h"
#include "record/recording_machine.h"

// clang-format off
// The run has ended: status 0 after a run, 1 when the line could not be kept (then in line);
// a failure that ended it early is in failure.
EM_JS(void, temiros_web_ended, (int status, const char* line, const char* failure), {
  Module.station.ended(status, UTF8ToString(line), UTF8ToString(failure));
});
// clang-format on

namespace {

// Where the page puts the fonts.
constexpr const char* kFontDirectory = "/fonts/";

temiros::PsfFont ReadFont(const std::string& file) {
  const std::string path = kFontDirectory + file;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("the page has no font " + file);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  return temiros::ParsePsf(bytes);
}

// The fonts' files in the page are unpacked: named as the console-data files without ".gz".
std::string Unpacked(const char* file) {
  std::string name = file;
  return name.substr(0, name.size() - 3);
}

}  // namespace

int main() {
  temiros::ScreenFont font;
  try {
    font = temiros::BuildScreenFont(ReadFont(Unpacked(temiros::kCodePage437FontFile)),
                                    ReadFont(Unpacked(temiros::kCyrillicFontFile)));
  } catch (const std::exception& e) {
    temiros_web_ended(1, "", e.what());
    return 1;
  }
  temiros::WebMachine machine(font);
  // Every game keeps its record, which the page sends to the lab's server beside the line.
  temiros::RecordingMachine recorder(machine, {TEMIROS_VERSION, "web"});
  temiros::Game g(recorder);
  recorder.Watch(g.events);
  int status = 0;
  std::string failure;
  try {
    status = temiros::RunProgram(g);
  } catch (const std::exception& e) {
    status = 1;
    failure = e.what();
  }
  if (const std::error_code e = recorder.Finish(failure.empty()); e && failure.empty()) {
    status = 1;
    failure = "the game's record " + recorder.FileName() + " could not be kept: " + e.message();
  }
  temiros_web_ended(status, g.results.unsavedLine.c_str(), failure.c_str());
  return status;
}
