// Boards and mark planes written as text, so a test shows the position it plays on.
//
// One string per board row, the top row first and row 0 last, one character per column.
// Board letters: '.' empty, and the six piece colours B (light blue), G (green), C (light
// cyan), R (light red), M (magenta), Y (yellow). Mark planes: 'x' marked, '.' not.
#pragma once

#include <string>
#include <vector>

#include "game.h"

namespace temiros {

inline int16_t ColourOfBoardLetter(char letter) {
  switch (letter) {
    case 'B':
      return 9;
    case 'G':
      return 2;
    case 'C':
      return 11;
    case 'R':
      return 12;
    case 'M':
      return 5;
    case 'Y':
      return 14;
    default:
      return kEmptyCell;
  }
}

// Fills the board from the rows given (the bottom rows of the board); the rest stays empty.
inline void SetBoard(Game& g, const std::vector<std::string>& rows) {
  for (auto& column : g.board.board) column.fill(kEmptyCell);
  const int height = static_cast<int>(rows.size());
  for (int i = 0; i < height; ++i) {
    const int row = height - 1 - i;
    for (int column = 0; column < kBoardColumns; ++column) {
      g.board.board[column][row] = ColourOfBoardLetter(rows[i].at(column));
    }
  }
}

// All 15 rows of a mark plane, top row first.
inline std::vector<std::string> MarkRows(const Game& g, int plane) {
  std::vector<std::string> rows;
  for (int row = kBoardRows - 1; row >= 0; --row) {
    std::string text;
    for (int column = 0; column < kBoardColumns; ++column) {
      text += g.board.lineMarks[plane][column][row] != 0 ? 'x' : '.';
    }
    rows.push_back(text);
  }
  return rows;
}

// The bottom rows given, topped up with unmarked rows to the full 15; no rows means none marked.
inline std::vector<std::string> FullRows(const std::vector<std::string>& bottomRows) {
  std::vector<std::string> rows(kBoardRows - bottomRows.size(), std::string(kBoardColumns, '.'));
  rows.insert(rows.end(), bottomRows.begin(), bottomRows.end());
  return rows;
}

// Rows at the top of the board (the first given is row 14), with empty rows below them.
inline std::vector<std::string> AtTop(std::vector<std::string> topRows) {
  topRows.resize(kBoardRows, std::string(kBoardColumns, '.'));
  return topRows;
}

}  // namespace temiros
