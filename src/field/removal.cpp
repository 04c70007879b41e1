#include "field/removal.h"

#include <algorithm>

#include "field/board.h"
#include "field/lines.h"
#include "field/play_windows.h"
#include "panels/game_panels.h"
#include "platform/glyphs.h"
#include "services/colours.h"
#include "services/pacing.h"
#include "widgets/box_checks.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"

namespace temiros {
namespace {

constexpr int16_t kRemovedCell = 0;

// Counts the points of one stretch of marks in direction d, from its first cell, in the colours
// of that cell.
void CountStretch(Game& g, WindowId w, int column, int row, int d) {
  auto& marks = g.board.lineMarks;
  const int background = g.board.board[column][row];
  const int foreground = ContrastOf(g, background);
  const int points = g.flow.stepPoints;
  const BoardStep step = kLineSteps[d - 1];
  while (IsBoardCell(column, row) && marks[d][column][row] != 0) {
    marks[d][column][row] = 2;
    int16_t& counter = marks[5][column][row];
    for (int i = 0; i < points; ++i) {
      counter += 1;
      DrawCellCount(g, w, column, row, background, foreground, counter);
      PlaySound(g, kToneClick, 1, 0);
    }
    Pause(g, std::min(10 * points, 250));
    column += step.column;
    row += step.row;
  }
}

// Blackens and credits the marked cells of a column; returns whether there were any.
bool RemoveMarkedCells(Game& g, WindowId w, int column) {
  bool any = false;
  for (int row = 0; row < kBoardRows && g.board.board[column][row] != kEmptyCell; ++row) {
    if (g.board.lineMarks[0][column][row] == 0) continue;
    any = true;
    SetCell(g, w, column, row, 'N');
    CreditPoints(g, g.board.lineMarks[5][column][row]);
  }
  return any;
}

// Each black cell flashes and the cells above fall into it one row at a time; the sentinel row
// above the top keeps the fall from running off the column.
void CollapseColumn(Game& g, WindowId w, int column) {
  auto& cells = g.board.board[column];
  int row = 0;
  while (row < kBoardRows) {
    if (cells[row] != kRemovedCell) {
      ++row;
      continue;
    }
    FlashCell(g, w, column, row, 15, 25, 0);
    for (int i = row;; ++i) {
      cells[i] = cells[i + 1];
      DrawCell(g, w, column, i, cells[i], kFullBlock, kFullBlock);
      Pause(g, 15);
      if (cells[i] == kEmptyCell) break;
    }
  }
}

}  // namespace

void CountLines(Game& g, WindowId w) {
  g.points.removalPoints = 0;
  for (int row = 0; row < kBoardRows; ++row) {
    for (int column = 0; column < kBoardColumns; ++column) {
      for (int d = 1; d <= 4; ++d) {
        if (g.board.lineMarks[d][column][row] == 1) CountStretch(g, w, column, row, d);
      }
    }
  }
}

void RemoveAndCollapse(Game& g, WindowId w) {
  g.points.removalPoints = 0;
  for (int column = 0; column < kBoardColumns; ++column) {
    if (!RemoveMarkedCells(g, w, column)) continue;
    CollapseColumn(g, w, column);
    if (g.board.board[column][0] == kEmptyCell) {
      // The emptied column's label place turns white.
      RepeatCharColoured(g, g.windows.indicatorBox, ' ', 2, 'W', 'W', CellWindowX(column), 1, 0);
      PlaySound(g, kToneBeep, 5, 500);
    }
  }
}

void DrawCellCount(Game& g, WindowId w, int column, int row, int background, int foreground,
                   int count) {
  Screen& s = g.screen;
  s.UseWindow(w);
  s.SetBackColor(background);
  s.SetTextColor(foreground);
  s.GotoXY(CellWindowX(column), CellWindowY(row));
  s.Printf("%02d", count);
}

void FlashCell(Game& g, WindowId w, int column, int row, int firstColour, int pause,
               int secondColour) {
  DrawCell(g, w, column, row, firstColour, kFullBlock, kFullBlock);
  Pause(g, pause);
  DrawCell(g, w, column, row, secondColour, kFullBlock, kFullBlock);
}

}  // namespace temiros
