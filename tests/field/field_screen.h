// The game screen around the board, set up as the main screen has it during play, and readers
// that turn the board (in memory and on the screen) into rows of letters.
//
// Letters, as in board_text.h: '.' empty, B G C R M Y the six piece colours (codes 1..6), and
// for cells on the screen also 'N' black (a removed cell), 'W' white, ':' a landing mark,
// '_' a wipe line, '#' a point counter.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board_text.h"
#include "field/board.h"
#include "field/play_windows.h"
#include "field/turn_start.h"
#include "panels/game_panels.h"
#include "services/layout.h"
#include "support/headless_machine.h"
#include "support/screen_text.h"
#include "widgets/box_checks.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"

namespace temiros {

// Where the board stands during play.
inline constexpr int kBoardLeft = 21, kBoardTop = 7;
inline constexpr uint8_t kFullBlockGlyph = 0xDB;

inline char LetterOfColour(int colour) {
  switch (colour) {
    case 7:
      return '.';
    case 9:
      return 'B';
    case 2:
      return 'G';
    case 11:
      return 'C';
    case 12:
      return 'R';
    case 5:
      return 'M';
    case 14:
      return 'Y';
    case 0:
      return 'N';
    case 15:
      return 'W';
    default:
      return '?';
  }
}

// The letter of a piece colour code 1..6.
inline char LetterOfCode(uint8_t code) { return "?BGCRMY"[code <= 6 ? code : 0]; }

// The main screen's boxes and play windows around the board: created on the parking rectangle
// as at start-up, laid out and shown as the main screen does, with the board prepared. The
// colour sequence holds the codes 1, 2, ..., 6, 1, 2, ... so that each position is known.
struct FieldGame {
  HeadlessMachine m;
  Game g{m};

  FieldGame() {
    InitLayout(g);
    const Layout& l = g.layout;
    g.places.boardLeftX = kBoardLeft;
    g.places.boardRightX = kBoardLeft + 13;
    g.places.kolPanelX1 = g.places.boardLeftX - 6;
    g.places.kolPanelX2 = g.places.kolPanelX1 + 25;
    for (int i = 0; i < kSequenceLength; ++i) {
      g.random.colourSequence[i] = static_cast<int16_t>(i % 6 + 1);
    }

    Windows& w = g.windows;
    const std::vector<TextBox*> boxes = {&w.stripeBox, &w.messageBox, &w.indicatorBox, &w.barBox,
                                         &w.pointsBox, &w.scoreBox,   &w.kolBox};
    for (TextBox* box : boxes) OpenBox(g, *box, l.parkLeft, l.parkTop, l.parkRight, l.parkBottom);
    for (WindowId* window : {&w.boardWindow, &w.cornerWindow, &w.reserveWindow, &w.carrierWindow}) {
      CreatePlayWindow(g, *window, l.parkLeft, l.parkTop, l.parkRight, l.parkBottom, 0);
    }
    for (TextBox* box : boxes) ShowBox(g, *box, 0);
    for (WindowId window : {w.cornerWindow, w.boardWindow, w.reserveWindow, w.carrierWindow}) {
      ShowPlayWindow(g, window);
    }
    LayOutGamePanels(g);
    PrepareBoard(g);
    g.flow.firstOverflow = 1;
    m.ClearTones();
  }

  // Draws every board cell as the game draws it, so the screen shows what SetBoard stored.
  void DrawBoard() {
    for (int column = 0; column < kBoardColumns; ++column) {
      for (int row = 0; row < kBoardRows; ++row) {
        DrawCell(g, g.windows.boardWindow, column, row, g.board.board[column][row], kFullBlockGlyph,
                 kFullBlockGlyph);
      }
    }
  }

  void ShowBoard(const std::vector<std::string>& rows) {
    SetBoard(g, rows);
    DrawBoard();
  }

  ScreenCells Shown() const { return g.screen.Compose(); }
};

// The board in memory, 15 rows, top row first.
inline std::vector<std::string> BoardRows(const Game& g) {
  std::vector<std::string> rows;
  for (int row = kBoardRows - 1; row >= 0; --row) {
    std::string text;
    for (int column = 0; column < kBoardColumns; ++column) {
      text += LetterOfColour(g.board.board[column][row]);
    }
    rows.push_back(text);
  }
  return rows;
}

// The letter a board cell shows on the screen.
inline char CellOnScreen(const ScreenCells& s, int column, int row, int left = kBoardLeft,
                         int top = kBoardTop) {
  const Cell& a = s[(top + 14 - row) * kScreenColumns + left + 2 * column];
  const Cell& b = s[(top + 14 - row) * kScreenColumns + left + 2 * column + 1];
  if (a.ch == kFullBlockGlyph && b.ch == kFullBlockGlyph && a.attr == b.attr) {
    return LetterOfColour(a.attr & 0x0F);
  }
  if (a.ch == ' ' && b.ch == ' ' && (a.attr >> 4) == 7 && (b.attr >> 4) == 7) return '.';
  if (a.ch == '.' && b.ch == '.') return ':';
  if (a.ch == '_' && b.ch == '_') return '_';
  if (a.ch >= '0' && a.ch <= '9') return '#';
  return '?';
}

// The board as the screen shows it, 15 rows, top row first.
inline std::vector<std::string> ScreenBoardRows(const ScreenCells& s, int left = kBoardLeft) {
  std::vector<std::string> rows;
  for (int row = kBoardRows - 1; row >= 0; --row) {
    std::string text;
    for (int column = 0; column < kBoardColumns; ++column) {
      text += CellOnScreen(s, column, row, left);
    }
    rows.push_back(text);
  }
  return rows;
}

// Rows from..to of one column on the screen, bottom first.
inline std::string ColumnOnScreen(const ScreenCells& s, int column, int from, int to,
                                  int left = kBoardLeft) {
  std::string text;
  for (int row = from; row <= to; ++row) text += CellOnScreen(s, column, row, left);
  return text;
}

// The attribute of a board cell's left character on the screen.
inline int CellAttr(const ScreenCells& s, int column, int row, int left = kBoardLeft) {
  return s[(kBoardTop + 14 - row) * kScreenColumns + left + 2 * column].attr;
}

// Every column a stack from row 0 without gaps, no black cell left, and the sentinel empty.
inline testing::AssertionResult GravityHolds(const Game& g) {
  for (int column = 0; column < kBoardColumns; ++column) {
    const auto& cells = g.board.board[column];
    bool above = false;
    for (int row = 0; row < kBoardRows; ++row) {
      if (cells[row] == 0) {
        return testing::AssertionFailure() << "black cell at " << column << "," << row;
      }
      if (cells[row] == kEmptyCell) {
        above = true;
      } else if (above) {
        return testing::AssertionFailure() << "gap below " << column << "," << row;
      }
    }
    if (cells[kBoardRows] != kEmptyCell) {
      return testing::AssertionFailure() << "sentinel of column " << column << " not empty";
    }
  }
  return testing::AssertionSuccess();
}

// The virtual times at which the screen was presented, and the screens. The machine presents
// at every pause that follows a change of the screen, so where each pause follows a drawing
// the gaps between the times are the pauses.
struct FrameLog {
  std::vector<int64_t> times;
  std::vector<ScreenCells> screens;
  std::function<void()> alsoNote;  // called at every screen shown, to note the game's state

  explicit FrameLog(HeadlessMachine& m) {
    m.OnPresent([this](const ScreenCells& cells, int64_t nowMs) {
      times.push_back(nowMs);
      screens.push_back(cells);
      if (alsoNote) alsoNote();
    });
  }
  // The gaps between consecutive presentations, and from the last one to endMs.
  std::vector<int64_t> Gaps(int64_t endMs) const {
    std::vector<int64_t> gaps;
    for (size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
    if (!times.empty()) gaps.push_back(endMs - times.back());
    return gaps;
  }
};

// Consecutive duplicates removed.
template <typename T>
std::vector<T> Changes(const std::vector<T>& values) {
  std::vector<T> out;
  for (const T& v : values) {
    if (out.empty() || !(out.back() == v)) out.push_back(v);
  }
  return out;
}

// Tones of one frequency.
inline std::vector<Tone> TonesOf(const HeadlessMachine& m, int hz) {
  std::vector<Tone> tones;
  for (const Tone& t : m.Tones()) {
    if (t.hz == hz) tones.push_back(t);
  }
  return tones;
}

}  // namespace temiros
