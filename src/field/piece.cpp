/*
 * Takes a piece of three stacked cells from the top of the board to its landing and exchanges it
 * with one kept in reserve. While it hovers or falls, the piece is only ink on the screen: the
 * board array changes when MovePiece's drop ends and DrawPiece stores the cells, so the emptiness
 * tests see landed cells alone. EnterPiece has to set column, row and landing mark in g.piece
 * before MovePiece can use them.
 */
#include "field/piece.h"

#include <algorithm>

#include "field/board.h"
#include "field/play_windows.h"
#include "platform/glyphs.h"
#include "services/colours.h"
#include "services/pacing.h"
#include "widgets/box_checks.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"

namespace temiros {
namespace {

// Still a row of the board, so MovePiece and WhitenPiece can use landingRow as an index when there
// is no mark.
constexpr int kNoMarkRow = kHoverRow - 1;  // landingRow while no landing mark is shown

bool IsEmpty(const Game& g, int column, int row) {
  return g.board.board[column][row] == kEmptyCell;
}

void DrawEmpty(Game& g, WindowId w, int column, int row) {
  DrawCell(g, w, column, row, kEmptyCell, kFullBlock, kFullBlock);
}

char ColourOfCode(Game& g, uint8_t code) {
  return static_cast<char>(GameColourOf(g, static_cast<int8_t>(code)));
}

// The swatch above the middle column: two blank cells in the colour of a piece code.
void PaintSwatch(Game& g, uint8_t code) {
  WriteBar(g, g.windows.messageBox, ColourOfCode(g, code), 2, 7, 2);
}

void DrawInSmallWindow(Game& g, WindowId w, const std::array<uint8_t, 3>& codes) {
  for (int k = 0; k < 3; ++k) DrawReserveCell(g, w, static_cast<int8_t>(codes[k]), 1, 3 - k);
}

}  // namespace

// Code 0 is the bottom cell and the loop stops at the top edge, so a piece at row 13 of 15 shows
// codes 0 and 1 only. With land set, SetCell stores the colours as well.
void DrawPiece(Game& g, WindowId w, int column, int row, bool land, int pause) {
  for (int k = 0; k < 3 && row + k < kBoardRows; ++k) {
    const uint8_t code = g.piece.pieceCodes[k];
    if (land) {
      SetCell(g, w, column, row + k, static_cast<int8_t>(code));
    } else {
      DrawCell(g, w, column, row + k, GameColourOf(g, static_cast<int8_t>(code)), kFullBlock,
               kFullBlock);
    }
    Pause(g, pause);
  }
}

// The stacks have no gaps, so the lowest empty row is where the bottom cell will land: a column
// holding 4 cells gives row 4. A column filled up to the search limit keeps kNoMarkRow and shows
// no mark. The dots flash white, then stay black.
void ShowLandingMark(Game& g, WindowId w) {
  PieceState& p = g.piece;
  p.landingRow = kNoMarkRow;
  for (int row = 0; row < kNoMarkRow; ++row) {
    if (IsEmpty(g, p.pieceColumn, row)) {
      p.landingRow = static_cast<int16_t>(row);
      break;
    }
  }
  if (p.landingRow >= kNoMarkRow) return;
  DrawCell(g, w, p.pieceColumn, p.landingRow, 15, '.', '.');
  Pause(g, 50);
  DrawCell(g, w, p.pieceColumn, p.landingRow, 0, '.', '.');
}

void EnterPiece(Game& g) {
  PieceState& p = g.piece;
  g.flow.entryWeight = EmptyColumnWeight(g);
  if (g.flow.gameState == GameState::kNoPlay && p.reserveState == ReserveState::kEmpty) return;
  p.pieceColumn = kEntryColumn;
  p.pieceRow = kHoverRow;
  ShowLandingMark(g, g.windows.boardWindow);
  if (g.flow.gameState == GameState::kNoPlay)
    return;  // the last blow: the recalled piece is already drawn
  // The piece slides in from the top, one more cell at a time.
  for (int k = 0; k < 3; ++k) {
    PaintSwatch(g, p.pieceCodes[k]);
    Pause(g, 50);
    DrawPiece(g, g.windows.boardWindow, kEntryColumn, kBoardRows - 1 - k, false, 50);
  }
  PaintSwatch(g, p.nextCodes[0]);
}

int16_t MovePiece(Game& g, WindowId w) {
  PieceState& p = g.piece;
  // Wipes the old landing mark; the test keeps a landed cell from being painted over when no mark
  // was shown.
  if (IsEmpty(g, p.pieceColumn, p.landingRow)) DrawEmpty(g, w, p.pieceColumn, p.landingRow);
  int shift = 0;
  switch (g.keys.moveKind) {
    case MoveKind::kRotate:
      // The bottom code moves to the top and the others go down one: codes 1, 2, 3 become 2, 3, 1.
      std::rotate(p.pieceCodes.begin(), p.pieceCodes.begin() + 1, p.pieceCodes.end());
      break;
    case MoveKind::kLeft:
      // The column test comes first so that the board is not read outside columns 0 to 6. Checking
      // the piece's lowest row is enough, since in a stack without gaps nothing lies above an
      // empty cell.
      if (p.pieceColumn >= 1 && IsEmpty(g, p.pieceColumn - 1, p.pieceRow)) {
        shift = -1;
      } else {
        PlaySound(g, kToneBuzz, 100, 0);
      }
      break;
    case MoveKind::kRight:
      if (p.pieceColumn <= 5 && IsEmpty(g, p.pieceColumn + 1, p.pieceRow)) {
        shift = 1;
      } else {
        PlaySound(g, kToneBuzz, 100, 0);
      }
      break;
    case MoveKind::kDrop: {
      // The fall speeds up as the piece gets lower.
      while (p.pieceRow > 0 && IsEmpty(g, p.pieceColumn, p.pieceRow - 1)) {
        p.pieceRow -= 1;
        DrawPiece(g, w, p.pieceColumn, p.pieceRow, false, 5);
        // Row pieceRow + 3 is the cell the piece's top has just left: falling from row 5 to 4
        // redraws rows 4 to 6 and blanks row 7.
        DrawEmpty(g, w, p.pieceColumn, p.pieceRow + 3);
        Pause(g, p.pieceRow + 5);
      }
      DrawPiece(g, w, p.pieceColumn, p.pieceRow, true, 5);
      DrawEmpty(g, w, p.pieceColumn, p.pieceRow + 3);
      // Weighed after the landing has been stored, so a column this piece has started no longer
      // counts as empty.
      g.flow.landingWeight = EmptyColumnWeight(g);
      return 0;
    }
    default:
      break;
  }
  DrawPiece(g, w, p.pieceColumn + shift, p.pieceRow, false, 5);
  if (shift != 0) {
    // pieceColumn still names the old column here, so the erasing must come before the update, and
    // the new landing mark after it.
    for (int row = kHoverRow; row < kBoardRows; ++row) DrawEmpty(g, w, p.pieceColumn, row);
    p.pieceColumn = static_cast<int16_t>(p.pieceColumn + shift);
  }
  ShowLandingMark(g, w);
  return 1;
}

int16_t SwapWithReserve(Game& g, int pause) {
  PieceState& p = g.piece;
  const Layout& l = g.layout;
  Windows& w = g.windows;
  const int x = g.places.boardLeftX + 6;
  const int y = l.boardTopY;
  g.results.reserveUses += 1;

  // The piece moves into the carrier and flies to the reserve.
  PlaceWindow(g, w.carrierWindow, x, y, x + 1, y + 2, 0);
  ShowPlayWindow(g, w.carrierWindow);
  for (int k = 0; k < 3; ++k) {
    DrawReserveCell(g, w.carrierWindow, static_cast<int8_t>(p.pieceCodes[k]), 1, 3 - k);
    DrawEmpty(g, w.boardWindow, p.pieceColumn, kHoverRow + k);
  }
  SlideWindow(g, w.carrierWindow, x, l.reserveLeft, 1, y, l.reserveTop, 2, pause);
  PlaceWindow(g, w.reserveWindow, l.reserveLeft, l.reserveTop, l.reserveLeft + 1, l.reserveTop + 2,
              0);
  ShowPlayWindow(g, w.reserveWindow);
  // Copied before the overwrite, because the exchange below still needs the old codes.
  const std::array<uint8_t, 3> oldReserve = p.reserveCodes;
  p.reserveCodes = p.pieceCodes;
  DrawInSmallWindow(g, w.reserveWindow, p.reserveCodes);
  if (p.reserveState == ReserveState::kEmpty) {
    p.reserveState = ReserveState::kHolding;
    HidePlayWindow(g, w.carrierWindow);
    return 0;
  }

  // The reserved piece flies back and goes on as this turn's piece.
  p.pieceCodes = oldReserve;
  DrawInSmallWindow(g, w.carrierWindow, p.pieceCodes);
  SlideWindow(g, w.carrierWindow, l.reserveLeft, x, 1, l.reserveTop, y, 2, pause);
  DrawPiece(g, w.boardWindow, p.pieceColumn, p.pieceRow, false, 5);
  HidePlayWindow(g, w.carrierWindow);
  return 1;
}

void WhitenPiece(Game& g) {
  PieceState& p = g.piece;
  if (p.reserveState != ReserveState::kHolding) return;
  WindowId w = g.windows.boardWindow;
  for (int row = kHoverRow; row < kBoardRows; ++row) {
    DrawCell(g, w, p.pieceColumn, row, 15, kFullBlock, kFullBlock);
  }
  if (IsEmpty(g, p.pieceColumn, p.landingRow)) DrawEmpty(g, w, p.pieceColumn, p.landingRow);
}

void ErasePiece(Game& g) {
  PieceState& p = g.piece;
  if (p.reserveState != ReserveState::kHolding) return;
  for (int row = kHoverRow; row < kBoardRows; ++row) {
    DrawEmpty(g, g.windows.boardWindow, p.pieceColumn, row);
  }
}

void RecallReserve(Game& g, int pause) {
  PieceState& p = g.piece;
  if (p.reserveState == ReserveState::kEmpty) return;
  const Layout& l = g.layout;
  WindowId reserve = g.windows.reserveWindow;
  p.reserveState = ReserveState::kRecalled;
  // The reserve window climbs a row a step while moving left, then runs along the top row.
  const int tx = g.places.boardLeftX + 6;
  const int ty = l.boardTopY;
  // For example, 20 columns left and 6 rows up give a step of 3; after six steps 2 columns remain,
  // and the next step is clamped to tx. The reserve must lie below ty and at least as far to the
  // right in columns as it is down in rows, as a step of 0 would never arrive.
  const int step = (l.reserveLeft - tx) / (l.reserveTop - ty);
  int x = l.reserveLeft;
  int y = l.reserveTop;
  for (;;) {
    x = std::max(x, tx);
    y = std::max(y, ty);
    PlaceWindow(g, reserve, x, y, x + 1, y + 2, 0);
    if (x == tx && y == ty) break;
    Pause(g, pause);
    x -= step;
    y -= 1;
  }
  p.pieceCodes = p.reserveCodes;
  PlaySound(g, kToneBeep, 5, pause);
  p.pieceColumn = kEntryColumn;
  DrawPiece(g, g.windows.boardWindow, kEntryColumn, p.pieceRow, false, 5);
  HidePlayWindow(g, reserve);
}

}  // namespace temiros
