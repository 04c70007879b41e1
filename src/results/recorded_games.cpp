/*
 * Splits the text of a record into games in one pass: a header line opens a game, and the lines
 * after it join the game opened last, so the order of the lines alone decides whose they are.
 */
#include "results/recorded_games.h"

namespace temiros::results {

std::string RecordedGame::Subject() const {
  const std::optional<std::string_view> subject = Header().Field("subject");
  return subject ? std::string(*subject) : std::string();
}

RecordFile ReadRecordText(std::string_view text) {
  RecordFile file;
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      file.cutOff = true;
      break;
    }
    ++number;
    const std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    std::optional<RecordLine> line = ParseRecordLine(raw);
    if (!line) {
      file.faults.push_back(std::to_string(number) + ": not a line of a record");
      continue;
    }
    if (line->kind == "game") {
      RecordedGame game;
      game.number = static_cast<int>(file.games.size()) + 1;
      game.fileLine = number;
      file.games.push_back(std::move(game));
    } else if (file.games.empty()) {
      // With no game open there is nothing for back() to return, so the line is named and dropped.
      // Its number was counted already, so later faults still match the file.
      file.faults.push_back(std::to_string(number) + ": an event before the first game");
      continue;
    }
    RecordedGame& game = file.games.back();
    if (line->kind == "end") game.ended = true;
    if (line->kind == "line") game.line = std::string(line->Field("text").value_or(""));
    if (line->kind == "recovered") {
      game.recoveredLine = std::string(line->Field("text").value_or(""));
    }
    // Moved in last, as the fields above are read from it. The header comes through here too,
    // which is what lets Header() take the front.
    game.lines.push_back(std::move(*line));
  }
  return file;
}

}  // namespace temiros::results
