#include "field/turn_start.h"

#include "field/board.h"
#include "field/play_windows.h"
#include "panels/decorations.h"
#include "panels/game_panels.h"
#include "platform/glyphs.h"
#include "services/pacing.h"
#include "widgets/box_checks.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"
#include "widgets/number_fields.h"

namespace temiros {
namespace {

int16_t NextSequencePosition(const RandomState& r, int position) {
  position += 1;
  if (position >= r.sequenceLength || position < 0) position = 0;
  return static_cast<int16_t>(position);
}

void DrawBoardRow(Game& g, int row, int colour, uint8_t glyph) {
  for (int column = 0; column < kBoardColumns; ++column) {
    DrawCell(g, g.windows.boardWindow, column, row, colour, glyph, glyph);
  }
}

// The message box rises one row above its home and the message is typed.
void Comfort(Game& g, std::string_view message) {
  g.places.messageTop -= 1;
  PlaceMessageBox(g, 300);
  AnnounceMessage(g, message);
}

}  // namespace

void PrepareBoard(Game& g) {
  const Layout& l = g.layout;
  Windows& w = g.windows;
  PlaceWindow(g, w.boardWindow, g.places.boardLeftX, l.boardTopY, g.places.boardRightX,
              l.boardBottomY, 0);
  PaintWindow(g, w.boardWindow, 'w');
  PaintWindow(g, w.cornerWindow, 'w');
  ClearBoard(g, w.boardWindow);
}

void TakeNextPiece(Game& g) {
  RandomState& r = g.random;
  PieceState& p = g.piece;
  for (uint8_t& code : p.pieceCodes) {
    code = static_cast<uint8_t>(r.colourSequence[r.sequenceIndex]);
    r.sequenceIndex = NextSequencePosition(r, r.sequenceIndex);
  }
  // The preview reads the next piece's codes without moving the sequence.
  int position = r.sequenceIndex;
  for (uint8_t& code : p.nextCodes) {
    code = static_cast<uint8_t>(r.colourSequence[position]);
    position = NextSequencePosition(r, position);
  }
}

int16_t PrepareTurn(Game& g) {
  FlowState& f = g.flow;
  auto& board = g.board.board;
  if (f.gameState == GameState::kNoPlay && g.piece.reserveState == ReserveState::kEmpty) return 1;
  for (auto& column : board) column[kBoardRows] = kEmptyCell;
  if (f.gameState == GameState::kNoPlay) return 1;

  for (int row = 0; row < kBoardRows; ++row) {
    for (int column = 0; column < kBoardColumns; ++column) {
      DrawCell(g, g.windows.boardWindow, column, row, board[column][row], kFullBlock, kFullBlock);
    }
  }
  TakeNextPiece(g);
  if (board[kEntryColumn][kHoverRow] == kEmptyCell) return 1;

  // The board has overflowed: comfort the subject, wipe the board and start the score again.
  f.gameState = GameState::kTimeOver;
  Comfort(g, "  DON'T WORRY ");
  WipeBoard(g, 7);
  Comfort(g, "   BE HAPPY   ");
  Pause(g, 1000);
  WriteUnderline(g, g.windows.stripeBox, g.layout.kolPanelWidth - 4, 3, 1);
  g.points.score = 0;
  WriteNumberCentred(g, g.windows.scoreBox, 0, 11, 1);
  ClearBoard(g, g.windows.boardWindow);
  PlayChime(g, 0);
  f.gameState = GameState::kTimedGame;
  return 0;
}

void WipeBoard(Game& g, int speed) {
  Places& pos = g.places;
  if (g.flow.firstOverflow != 1) return;
  if (speed == 0) speed = 1;
  const Layout& l = g.layout;
  Windows& w = g.windows;
  g.flow.firstOverflow = 0;
  ShowBox(g, w.messageBox, 300 / speed);

  // The message box falls through the board, faster and faster, leaving a white line on each
  // board row its bottom line passes.
  int d = 20;
  while (pos.messageTop != l.boardBottomY) {
    d -= 1;
    Pause(g, d * (d + 1) / speed);
    pos.messageTop += 1;
    PlaceMessageBox(g, 0);
    const int bottom = pos.messageTop + 2;
    if (bottom >= l.boardTopY && bottom <= l.boardBottomY) {
      DrawBoardRow(g, l.boardBottomY - bottom, 15, '_');
    }
  }
  WriteUnderline(g, w.stripeBox, 14, 1, 22);
  ClearMessageLine(g);
  PlaySound(g, kToneBeep, 5, 100, true);

  // ... and climbs back, slower and slower, wiping the lines away again (all but row 0's).
  while (pos.messageTop != l.layoutTopY) {
    d += 1;
    Pause(g, d * d / speed);
    pos.messageTop -= 1;
    PlaceMessageBox(g, 0);
    const int bottom = pos.messageTop + 2;
    if (bottom >= l.boardTopY && bottom <= l.boardBottomY - 1) {
      DrawBoardRow(g, l.boardBottomY - bottom, kEmptyCell, kFullBlock);
    }
  }
}

}  // namespace temiros
