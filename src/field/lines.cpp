// The line finder: marks every straight run of three or more equal cells.
#include "field/lines.h"

#include "field/board.h"

namespace temiros {
namespace {

// The start cells of one direction's scan, visited with the outer loop first. Each range
// holds exactly the cells from which two further steps stay on the board, and the order
// reaches the first cell of every run before its other cells.
struct Scan {
  int direction;
  bool rowsOuter;  // rows in the outer loop, columns in the inner one; else the other way
  int firstColumn, lastColumn;
  int firstRow, lastRow;
};

constexpr std::array<Scan, 4> kScans = {{
    {1, true, 0, kBoardColumns - 3, 0, kBoardRows - 1},
    {2, false, 0, kBoardColumns - 1, 0, kBoardRows - 3},
    {3, true, 0, kBoardColumns - 3, 0, kBoardRows - 3},
    {4, true, 2, kBoardColumns - 1, 0, kBoardRows - 3},
}};

// Opens a line of the scan's direction at (column, row) if one starts there, marking it.
bool OpenLine(Game& g, int direction, int column, int row) {
  auto& board = g.board.board;
  auto& marks = g.board.lineMarks;
  const BoardStep step = kLineSteps[direction - 1];
  const int16_t colour = board[column][row];
  if (marks[direction][column][row] != 0 || colour == kEmptyCell) return false;
  if (board[column + step.column][row + step.row] != colour ||
      board[column + 2 * step.column][row + 2 * step.row] != colour) {
    return false;
  }
  // The walk runs on past the third cell to the first cell of another colour or the edge.
  for (int c = column, r = row; IsBoardCell(c, r) && board[c][r] == colour;
       c += step.column, r += step.row) {
    marks[direction][c][r] = 1;
    marks[0][c][r] = 1;
  }
  return true;
}

}  // namespace

int16_t FindLines(Game& g) {
  int16_t lines = 0;
  for (auto& plane : g.board.lineMarks) {
    for (auto& column : plane) column.fill(0);
  }
  EmptyColumnWeight(g);
  for (const Scan& scan : kScans) {
    const int outerFirst = scan.rowsOuter ? scan.firstRow : scan.firstColumn;
    const int outerLast = scan.rowsOuter ? scan.lastRow : scan.lastColumn;
    const int innerFirst = scan.rowsOuter ? scan.firstColumn : scan.firstRow;
    const int innerLast = scan.rowsOuter ? scan.lastColumn : scan.lastRow;
    for (int outer = outerFirst; outer <= outerLast; ++outer) {
      for (int inner = innerFirst; inner <= innerLast; ++inner) {
        const int column = scan.rowsOuter ? inner : outer;
        const int row = scan.rowsOuter ? outer : inner;
        if (OpenLine(g, scan.direction, column, row)) ++lines;
      }
    }
  }
  return lines;
}

}  // namespace temiros
