// The state of one run of the program: one experiment with one subject.
//
// Every variable the game holds lives here for the lifetime of the run, grouped by the part of
// the program that owns it. Operations are free functions that take the run first.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/machine.h"
#include "platform/results_store.h"
#include "platform/screen.h"
#include "record/event_log.h"

namespace temiros {

// A text box: a window with the frame colours drawn for it when it was last framed.
struct TextBox {
  WindowId window = 0;
  int16_t frameFg = 0;
  int16_t frameBg = 0;
};

inline constexpr int kBoardColumns = 7;
inline constexpr int kBoardRows = 15;
inline constexpr int kBoardSlots = 16;  // rows 0..14 and the always-empty sentinel row 15
inline constexpr int16_t kEmptyCell = 7;
inline constexpr int kSequenceLength = 1000;
inline constexpr std::array<int16_t, kBoardColumns> kColumnWeights = {1, 2, 3, 4, 3, 2, 1};

// A piece enters over the middle column and hovers with its bottom cell on this row.
inline constexpr int kEntryColumn = 3;
inline constexpr int kHoverRow = kBoardRows - 3;

// Where a board cell is drawn inside the board window (1-based, two characters a cell): row 0 is
// the bottom window row.
constexpr int CellWindowX(int column) { return 2 * column + 1; }
constexpr int CellWindowY(int row) { return kBoardRows - row; }

// A playing cell of the board: columns 0..6, rows 0..14 (the sentinel row is not one).
constexpr bool IsBoardCell(int column, int row) {
  return column >= 0 && column < kBoardColumns && row >= 0 && row < kBoardRows;
}

// States with a few values keep the numbers the game has always given them.

// The course of the game.
enum class GameState : int16_t { kNoPlay = 0, kTimedGame = 1, kTimeOver = 2 };
// Whether the piece of this turn has been moved yet.
enum class TurnPhase : int16_t { kNotMoved = 1, kMoved = 2 };
// What the last step of the turn did.
enum class TurnOutcome : int16_t {
  kSettled = 0,       // the turn's points are in the score
  kLanded = 1,        // the piece has landed
  kRemoved = 2,       // lines were removed
  kChainStep = 3,     // a further pass of a chain
  kLandedNoLine = 4,  // the piece landed and made no line
};
// The board over the game.
enum class TurnState : int16_t {
  kNoLanding = 0,      // before the first landing
  kLanded = 1,         // after one
  kNoEmptyColumn = 2,  // no empty column left
};
// What a move key asks of the piece.
enum class MoveKind : int16_t { kNone = 0, kRotate = 1, kLeft = 2, kRight = 3, kDrop = 4 };
// The reserve.
enum class ReserveState : int16_t { kEmpty = 0, kHolding = 1, kRecalled = 2 };

// Keyboard readers and the move key (services/keys).
struct KeyState {
  uint16_t biosKey = 0;    // the key word last seen: scan code * 256 + character; 0 none
  int16_t lastKey = 0;     // normalised character of the last key; 0 for an extended key
  int16_t lastScan = 0;    // scan code of the last extended key, else 0
  int16_t lastDigit = -1;  // 0..9 for a digit key, else -1
  MoveKind moveKind = MoveKind::kNone;
  uint8_t savedKeyboardFlags = 0;
};

// Pauses, tones, the blink phase and the clock readings (services/pacing, services/clock).
struct PacingState {
  uint8_t soundOn = 1;  // 0 silences every unforced tone and the chime
  int16_t blinkPhase = 0;
  int32_t clockNow = 0;  // last clock reading in seconds
  int16_t secondsElapsed = 0;
  int16_t minutesElapsed = 0;
  int16_t secondOfMinute = 0;
};

// Results of the colour lookups (services/colours).
struct ColourState {
  int16_t letterColour = 0;
  int16_t letterContrast = 0;
  int16_t cellColour = 0;
  int16_t cellContrast = 0;
  int16_t greyColour = 0;
};

// The random generator and the colour sequence (services/random, services/colour_sequence).
struct RandomState {
  uint32_t next = 1;  // state of the linear congruential generator
  int16_t seedBase = 100;
  int16_t seedOffset = 0;
  std::array<int16_t, 6> colourPermutation{};
  std::array<int16_t, kSequenceLength> colourSequence{};
  int16_t sequenceLength = kSequenceLength;
  int16_t sequenceIndex = 0;
  int16_t lastRandom = 0;
};

// The layout table: the screen coordinates (columns 0..79, rows 0..24) every window is placed
// by. It is constant; the positions the screens move are in Places.
struct Layout {
  // Every window is created on the parking rectangle; hidden boxes go back there.
  int16_t parkLeft = 74, parkTop = 20, parkRight = 75, parkBottom = 21;
  int16_t layoutTopY = 3, layoutBottomY = 24, panelTopY = layoutTopY + 1;
  int16_t boardTopY = 7, boardBottomY = 21, labelTopY = boardBottomY + 1;
  int16_t boardWidth = 14, kolPanelWidth = 26;
  int16_t leftPillarX2 = 8;  // where the left pillar ends at start
  int16_t rightPillarX1 = 71;
  // The chain bar at start: its column, bottom row and rest row.
  int16_t barX = 6, barBottomY = 18, barBaseY = barBottomY - 2;
  int16_t kolTopY = 9;
  int16_t clockLeft = 39, clockTop = 7, clockMid = clockLeft + 12, clockRight = clockMid + 21;
  int16_t scoreLeft = 31;
  int16_t escLeft = 5, escTop = 4, escRight = escLeft + 8, escBottom = escTop + 4;
  int16_t lastLeft = 63, lastTop = 15, lastRight = lastLeft + 9, lastBottom = lastTop + 8;
  int16_t reserveLeft = lastLeft + 4, reserveTop = lastTop + 4;
  int16_t dialogLeft = 26, dialogTop = 20, dialogRight = dialogLeft + 28,
          dialogBottom = dialogTop + 4;
  int16_t bannerLeft = 1, bannerRight = 78, bannerWidth = 78, bannerTop = 1, bannerBottom = 24;
  int16_t titleRowCount = 7;
};
inline constexpr Layout kLayout{};

// The positions the screens move during a run (services/layout starts them, the screens and the
// end of time move them).
struct Places {
  int16_t clockLeft = 0;     // the clock's left edge; one column further left at the end of time
  int16_t leftPillarX2 = 0;  // the left pillar's right edge, worn away at the end of time
  int16_t barX = 0, barBottomY = 0, barBaseY = 0;  // the chain bar, moved at the end of time
  int16_t boardLeftX = 0, boardRightX = 0;         // the board, computed by PlaceBoardLayout
  int16_t kolPanelX1 = 0, kolPanelX2 = 0;          // the KOL panel around the board
  int16_t messageTop = 0;                          // current top row of messageBox
  int16_t bannerRow = 0;                           // current screen row of the curtain's hem
};

// The course of the game and of the current turn (frame/).
struct FlowState {
  uint8_t showBanners = 1;  // the banner curtain boxes exist and are shown
  GameState gameState = GameState::kNoPlay;
  int16_t gameMinutes = 0;
  int16_t gameSeconds = 0;  // elapsed seconds at which the time of game is over
  TurnPhase turnPhase = TurnPhase::kNotMoved;
  TurnOutcome turnOutcome = TurnOutcome::kSettled;
  TurnState turnState = TurnState::kNoLanding;
  int16_t columnsStarted = 0;  // turns started, shown in the KOL box
  int16_t chainStep = 0;
  int16_t stepPoints = 0;     // points per cell and line in the current removal pass
  int16_t entryWeight = 0;    // weight of the empty columns at the turn start
  int16_t landingWeight = 0;  // ... and right after the landing
  int16_t firstOverflow = 0;  // the wipe animation is still to be shown
};

// The board and the result of the last line scan (field/board, field/lines).
struct BoardState {
  // board[column][row]: colour numbers, kEmptyCell empty; row 15 is the sentinel.
  std::array<std::array<int16_t, kBoardSlots>, kBoardColumns> board{};
  // lineMarks[plane][column][row]: plane 0 any line, 1..4 by direction, 5 the point counter.
  std::array<std::array<std::array<int16_t, kBoardRows>, kBoardColumns>, 6> lineMarks{};
  std::array<int16_t, kBoardColumns> columnEmpty{};
};

// The piece in play, the next one and the reserve (field/piece, field/turn_start).
struct PieceState {
  std::array<uint8_t, 3> pieceCodes{};  // colour codes 1..6, bottom cell first
  int16_t pieceColumn = kEntryColumn;
  int16_t pieceRow = kHoverRow;
  int16_t landingRow = kHoverRow - 1;
  std::array<uint8_t, 3> nextCodes{};
  std::array<uint8_t, 3> reserveCodes{};
  ReserveState reserveState = ReserveState::kEmpty;
};

// Points and score (panels/game_panels, panels/final_score).
struct PointsState {
  int16_t turnPoints = 0;
  int16_t removalPoints = 0;
  int16_t minutePoints = 0;
  int16_t score = 0;
  int16_t scoreAtTimeOver = 0;
  int16_t lastBlowPoints = 0;
  int16_t barTopY = 0;  // top row of the chain bar
};

// The experiment's requisites and its results (experiment/requisites_dialog,
// experiment/results_file).
struct ResultsState {
  std::string subjectName;  // as typed, code page bytes, at most 9 characters
  ResultsStore store;       // the directory the run started in, and the file open for appending
  std::string minuteLog;
  int16_t lastLoggedMinute = 0;
  int16_t minuteDrops = 0;
  int16_t totalDrops = 0;
  int16_t reserveUses = 0;
  // A result line that could not be saved, and why; shown after the terminal is given back.
  std::string unsavedLine;
  std::string saveError;
};

// The number writers and the line input (widgets/number_fields).
struct InputState {
  std::array<uint8_t, 82> lineBuffer{};
  std::string inputText;
  int16_t inputValue = 0;
};

// The big clock (panels/clock_panels).
struct ClockState {
  int32_t clockStart = 0;
  int16_t shownSecond = 0;
  int16_t shownMinutes = 0;  // the minutes the clock's left panel shows
};

// Drawing state of the big digits (widgets/panel_ops, widgets/big_digits).
struct PanelState {
  uint8_t inkChar = 0;
  uint8_t paperChar = 0;
  char digitTextLetter = 0;
  char digitBackLetter = 0;
};

// Every window of the program, created once by CreateWindows.
struct Windows {
  WindowId screenWindow = 0;
  TextBox leftPillarBox, stripeBox, rightPillarBox, topBarBox, subBarBox, bottomBarBox;
  TextBox requisitesBox, spareTextBox1;
  TextBox kolBox, blankBox, barBox, pointsBox, scoreBox;
  TextBox messageBox, indicatorBox;
  TextBox bannerEdgeBox, bannerRuleBox, noticeBox, backdropBox;
  std::array<TextBox, 11> titleRowBoxes;  // boxes 0..6 exist when showBanners is 1
  WindowId escWindow = 0, lastWindow = 0, bigLeftWindow = 0, bigRightWindow = 0;
  WindowId clockFrameWindow = 0;
  WindowId boardWindow = 0, cornerWindow = 0, reserveWindow = 0, carrierWindow = 0;
};

struct Game {
  explicit Game(Machine& m) : machine(m) { machine.Attach(screen); }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  Machine& machine;
  Screen screen;

  KeyState keys;
  PacingState pacing;
  ColourState colours;
  RandomState random;
  const Layout& layout = kLayout;
  Places places;
  FlowState flow;
  BoardState board;
  PieceState piece;
  PointsState points;
  ResultsState results;
  InputState input;
  ClockState clock;
  PanelState panel;
  Windows windows;
  // What happened, for the game's record; the game only adds to it.
  EventLog events;
};

}  // namespace temiros
