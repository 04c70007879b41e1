/*
 * Plays one turn, from the entry of a piece to its last removal pass. PlayTurn prepares the board,
 * opens the turn and hands over to the key loop, which ends with a confirmed Esc, a turn without a
 * landing, or a landing. After a landing it alternates between removing lines and scanning again
 * until a scan finds none. The steps share the state in Game: turnOutcome tells the next turn's
 * first move whether points wait to be settled, and stepPoints holds the rate that a chain raises
 * from pass to pass.
 */
#include "frame/game_loop.h"

#include "experiment/results_file.h"
#include "field/board.h"
#include "field/lines.h"
#include "field/piece.h"
#include "field/removal.h"
#include "field/turn_start.h"
#include "panels/clock_panels.h"
#include "panels/confirm_exit.h"
#include "panels/final_score.h"
#include "panels/game_panels.h"
#include "services/keys.h"
#include "services/move_keys.h"
#include "services/pacing.h"
#include "widgets/box_checks.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"
#include "widgets/number_fields.h"
#include "widgets/panel_ops.h"

namespace temiros {
namespace {

void TitleLastWindow(Game& g, std::string_view title) {
  FramePanel(g, g.windows.lastWindow, kSingleFramePanel, 'W', 'N', title, kTitleTopCentre);
}

// The piece's colours, bottom cell first, as colour codes.
std::string PieceColours(const Game& g) {
  // Codes run from 1 to 6, so each gives one digit: 2, 5, 1 becomes "251".
  std::string colours;
  for (uint8_t code : g.piece.pieceCodes) colours += static_cast<char>('0' + code);
  return colours;
}

std::string KeyHex(uint16_t key) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  // Takes four bits at a time from the top, which keeps leading zeros: 0x011B becomes "011B".
  for (int shift = 12; shift >= 0; shift -= 4) text += kHex[(key >> shift) & 15];
  return text;
}

// A move of the hovering piece, for the record: a move to the side that found the way closed
// did not move it.
void NoteMove(Game& g, MoveKind kind, int16_t columnBefore) {
  const char* name = kind == MoveKind::kRotate ? "rotate"
                     : kind == MoveKind::kLeft ? "left"
                                               : "right";
  const bool moved = kind == MoveKind::kRotate || g.piece.pieceColumn != columnBefore;
  g.events.Add("move", {{"kind", name},
                        NumberField("column", g.piece.pieceColumn),
                        NumberField("ok", moved ? 1 : 0),
                        {"colours", PieceColours(g)}});
}

// What Enter does while the piece hovers: returns true when the turn ends (the piece went
// into the empty reserve).
bool HandleEnter(Game& g) {
  const Layout& l = g.layout;
  if (g.piece.reserveState == ReserveState::kRecalled) {  // the last blow: no exchange
    g.events.Add("reserve", {{"action", "refused"}});
    PlaySound(g, kToneBuzz, 500, 0);
    return false;
  }
  // AcceptMove sets kMoved before the piece is moved, so even a sideways key that finds the way
  // closed ends the chance to use the reserve in this turn.
  if (g.flow.turnPhase == TurnPhase::kNotMoved) {
    MovePanel(g, g.windows.lastWindow, l.lastLeft, l.lastTop + 2, l.lastRight, l.lastBottom, 0);
    // Nonzero leaves a piece in play and the key loop goes on; zero means the piece was parked,
    // and the turn ends without LandPiece.
    if (SwapWithReserve(g, 50) != 0) {
      g.events.Add("reserve", {{"action", "exchange"}, {"colours", PieceColours(g)}});
      return false;
    }
    g.events.Add("reserve", {{"action", "park"}});
    ClearPanelTo(g, g.windows.lastWindow, 'w');
    return true;
  }
  g.events.Add("reserve", {{"action", "refused"}});
  TitleLastWindow(g, "SORRY");
  PlaySound(g, kToneBuzz, 500, 0, true);
  return false;
}

// The key loop of a turn. Returns 0 for a confirmed Esc, 1 when the turn is over without a
// landing (the end of time, the piece into the reserve), 2 when the piece has landed.
int16_t WaitForMoves(Game& g) {
  for (;;) {
    FlushKeys(g);
    while (KeyHit(g) == 0 && g.flow.gameState == GameState::kTimedGame) TickClock(g);
    // The time can run out while the loop above waits for a key. Setting kNoPlay makes the key
    // loop of the last blow skip the ticking and go straight to ReadKey.
    if (g.flow.gameState == GameState::kTimeOver) {
      g.flow.gameState = GameState::kNoPlay;
      return 1;
    }
    ReadKey(g);
    if (g.keys.lastKey == kEscChar) {
      g.events.Add("esc_box");
      const bool confirmed = ConfirmExit(g) != 0;
      g.events.Add("esc_answer", {NumberField("confirmed", confirmed ? 1 : 0)});
      if (confirmed) return 0;
    } else if (g.keys.lastKey == kEnterChar) {
      if (HandleEnter(g)) return 1;
    } else if (ClassifyMoveKey(g) != 0) {
      // Must come before MovePiece: if the first key of the turn is a drop, LandPiece clears
      // turnPoints next, and the previous turn's points would be lost unsettled.
      AcceptMove(g);
      const MoveKind kind = g.keys.moveKind;
      const int16_t column = g.piece.pieceColumn;
      if (MovePiece(g, g.windows.boardWindow) == 0) return 2;
      NoteMove(g, kind, column);
    } else {
      g.events.Add("refused", {{"key", KeyHex(g.keys.biosKey)}});
    }
  }
}

}  // namespace

int16_t PlayTurn(Game& g) {
  // Zero means overflow. The turn is still played, with all columns marked empty again.
  if (BeginTurn(g) == 0) ResetColumnFlags(g);
  OpenTurn(g);
  int16_t moves = WaitForMoves(g);
  if (moves != 2) return moves;
  LandPiece(g);
  g.events.AddSyncPoint(
      "drop", {NumberField("column", g.piece.pieceColumn), NumberField("row", g.piece.pieceRow)});

  WindowId board = g.windows.boardWindow;
  int16_t lines = FindLines(g);
  if (lines == 0) {
    g.flow.turnOutcome = TurnOutcome::kLandedNoLine;
    return 1;
  }
  // Each round is one pass of the chain. Leaving after a pass keeps turnOutcome at kRemoved, which
  // makes AcceptMove settle the points in the next turn.
  for (;;) {
    g.flow.turnOutcome = TurnOutcome::kRemoved;
    CountLines(g, board);
    // Kept for the record's "cells", because removalPoints is read again after the removal for
    // "points".
    const int16_t counted = g.points.removalPoints;
    RemoveAndCollapse(g, board);
    AddLastBlowPoints(g, g.points.removalPoints);
    g.events.Add("chain",
                 {NumberField("pass", g.flow.chainStep + 1), NumberField("lines", lines),
                  NumberField("cells", counted), NumberField("points", g.points.removalPoints)});
    lines = FindLines(g);
    if (lines == 0) return 1;
    NextChainStep(g);
  }
}

int16_t BeginTurn(Game& g) {
  if (PrepareTurn(g) == 0) {
    g.events.Add("overflow");
    return 0;
  }
  RefreshColumnLabels(g, g.flow.turnState == TurnState::kNoEmptyColumn ? 100 : 0);
  // OpenTurn raises columnsStarted after this, so 0 here means the first turn and 1 the second.
  if (g.flow.columnsStarted == 0) SetBrightBackgrounds(g);
  if (g.flow.columnsStarted == 1) {
    // The second turn wipes what the start screen left: the tagline and "    FORWARD   ".
    WriteUnderline(g, g.windows.stripeBox, g.layout.kolPanelWidth - 4, 3, 1);
    RepeatCharColoured(g, g.windows.topBarBox, '_', g.layout.bannerWidth, 'W', 'N', 1, 1, 0);
  }
  return 1;
}

void OpenTurn(Game& g) {
  g.flow.turnPhase = TurnPhase::kNotMoved;
  EnterPiece(g);
  g.flow.columnsStarted += 1;
  WriteNumberCentred(g, g.windows.kolBox, g.flow.columnsStarted, 11, 1);
  TitleLastWindow(g, "Enter");
  g.keys.moveKind = MoveKind::kNone;
  g.events.Add("piece", {NumberField("piece", g.flow.columnsStarted),
                         {"colours", PieceColours(g)},
                         NumberField("column", g.piece.pieceColumn)});
  // Checked once a turn, so a minute that ends while a piece hovers is recorded when the next turn
  // opens.
  if (g.pacing.minutesElapsed > g.results.lastLoggedMinute) AppendMinuteRecord(g);
}

void AcceptMove(Game& g) {
  g.flow.turnPhase = TurnPhase::kMoved;
  ClearMessageLine(g);
  TitleLastWindow(g, "");
  // The points of the previous turn's removals go into the score at this turn's first move.
  if (g.flow.turnOutcome != TurnOutcome::kLandedNoLine) {
    SettleTurnPoints(g, g.points.turnPoints);
    g.flow.turnOutcome = TurnOutcome::kSettled;
  }
}

void LandPiece(Game& g) {
  FlowState& f = g.flow;
  g.results.minuteDrops += 1;
  f.turnOutcome = TurnOutcome::kLanded;
  g.points.turnPoints = 0;
  f.chainStep = 0;
  // The base rate for the first pass. It has to be set before ResetColumnFlags below, which
  // replaces it with 16 when the last empty column has been filled.
  f.stepPoints = f.entryWeight;
  f.turnState = TurnState::kLanded;
  // Bottom row 0 means the column was empty until this landing, so its label goes dark.
  if (g.piece.pieceRow == 0) {
    DimColumnLabel(g, g.piece.pieceColumn);
    PlaySound(g, kToneClick, 2, 100);
    if (f.landingWeight <= 0) {
      // The last empty column is filled: this landing's passes earn the full bonus.
      f.turnState = TurnState::kNoEmptyColumn;
      ResetColumnFlags(g);
    }
  }
}

// Raises the rate by the number of the step, so the gain grows along a chain: a base rate of 10
// gives passes at 10, 11, 13 and 16. The bar's top moves up one row a step; with barBaseY at 16,
// step 2 puts it on row 14.
void NextChainStep(Game& g) {
  FlowState& f = g.flow;
  f.turnOutcome = TurnOutcome::kChainStep;
  f.chainStep += 1;
  f.stepPoints += f.chainStep;
  g.points.barTopY = static_cast<int16_t>(g.places.barBaseY - f.chainStep);
  PlaceChainBar(g, 0);
}

void ResetColumnFlags(Game& g) {
  Pause(g, 150);
  // The full bonus equals the sum of kColumnWeights, 1+2+3+4+3+2+1. After an overflow LandPiece
  // overwrites it with entryWeight before any line is counted.
  g.flow.stepPoints = 16;
  g.board.columnEmpty.fill(1);
  RefreshColumnLabels(g, 30);
}

void RefreshColumnLabels(Game& g, int pause) {
  for (int column = 0; column < kBoardColumns; ++column) {
    if (g.board.columnEmpty[column] == 0) {
      DimColumnLabel(g, column);
    } else {
      LightColumnLabel(g, column);
      // Clicks only for lit columns, while the wait below applies to dark ones too, so the sweep
      // keeps its pace. With pause 0 the labels change without sound or delay.
      if (pause != 0) PlaySound(g, kToneClick, 1, pause);
    }
    if (pause != 0) Pause(g, pause);
  }
}

}  // namespace temiros
