// Writing repeated characters, bars and texts into text boxes, plain, paced or typed: a typed
// text shows a turning spinner before each character and a click after it.
#include <array>

#include "services/colours.h"
#include "services/pacing.h"
#include "widgets/box_checks.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"

namespace temiros {

// Writes in whatever colours the caller has set. Only the starting cell is checked, not where the
// run ends, and a count of 0 just moves the cursor.
void RepeatChar(Game& g, TextBox& box, uint8_t ch, int count, int x, int y) {
  // The position is checked (and marked) even when there is nothing to write.
  if (!CheckBoxPoint(g, box, x, y) || count < 0) return;
  g.screen.GotoXY(x, y);
  for (int i = 0; i < count; ++i) g.screen.PutChar(ch);
}

void WriteUnderline(Game& g, TextBox& box, int count, int x, int y) {
  g.screen.UseWindow(box.window);
  g.screen.SetTextColor(LetterColour(g, 'W'));
  g.screen.SetBackColor(LetterColour(g, 'w'));
  RepeatChar(g, box, '_', count, x, y);
}

void WriteBar(Game& g, TextBox& box, char bg, int count, int x, int y) {
  g.screen.UseWindow(box.window);
  g.screen.SetBackColor(LetterColour(g, bg));
  RepeatChar(g, box, ' ', count, x, y);
}

// Fills columns n to total - 1: n = 3 and total = 10 give 7 blanks in columns 3..9. An n outside
// 1..total is ignored without a mark or buzz, and n equal to total writes no blanks.
void WriteBarTail(Game& g, TextBox& box, char bg, int n, int total, int y) {
  g.screen.UseWindow(box.window);
  if (n < 1 || n > total) return;
  g.screen.SetBackColor(LetterColour(g, bg));
  RepeatChar(g, box, ' ', total - n, n, y);
}

void RepeatCharColoured(Game& g, TextBox& box, uint8_t ch, int count, char fg, char bg, int x,
                        int y, int click) {
  g.screen.UseWindow(box.window);
  g.screen.SetTextColor(LetterColour(g, fg));
  g.screen.SetBackColor(LetterColour(g, bg));
  if (!CheckBoxPoint(g, box, x, y)) return;
  g.screen.GotoXY(x, y);
  for (int i = 0; i < count; ++i) {
    g.screen.PutChar(ch);
    // A nonzero click is the length of the sound after each character; 0 writes the run silently.
    if (click != 0) PlaySound(g, kToneClick, click, 0);
  }
}

// Does not call CheckBoxPoint, so a position out of range is neither marked nor refused here.
// kKeepColour leaves that colour of the window unchanged.
void WriteText(Game& g, TextBox& box, std::string_view text, int x, int y, char fg, char bg) {
  g.screen.UseWindow(box.window);
  if (fg != kKeepColour) g.screen.SetTextColor(LetterColour(g, fg));
  if (bg != kKeepColour) g.screen.SetBackColor(LetterColour(g, bg));
  g.screen.GotoXY(x, y);
  g.screen.PutText(text);
}

void WriteTextPaced(Game& g, TextBox& box, std::string_view text, char fg, char bg, int x, int y,
                    int pause) {
  g.screen.UseWindow(box.window);
  g.screen.SetTextColor(LetterColour(g, fg));
  g.screen.SetBackColor(LetterColour(g, bg));
  // A refused position returns before the pause as well, and leaves the mark's colours set in
  // place of fg and bg.
  if (!CheckBoxPoint(g, box, x, y)) return;
  g.screen.GotoXY(x, y);
  g.screen.PutText(text);
  Pause(g, pause);
}

namespace {

constexpr std::array<uint8_t, 4> kSpinner = {'|', '/', '-', '\\'};

void SetColours(Game& g, char fg, char bg) {
  g.screen.SetTextColor(LetterColour(g, fg));
  g.screen.SetBackColor(LetterColour(g, bg));
}

}  // namespace

// Each character asks for pauses of 4 * delay in total: two for the spinner, one for the blank and
// one after the character. With delay 10, five characters ask for 200, clicks not counted. Only
// the start is checked, so the caller must make sure the text fits.
void TypeText(Game& g, TextBox& box, int delay, std::string_view text, char fg, char bg, int x,
              int y) {
  g.screen.UseWindow(box.window);
  SetColours(g, fg, bg);
  if (!CheckBoxPoint(g, box, x, y)) return;

  size_t phase = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t ch = static_cast<uint8_t>(text[i]);
    const int column = x + static_cast<int>(i);
    // The phase advances before it is used, so a text starts with '/', then shows '-', '\' and '|'
    // before repeating.
    phase = (phase + 1) % kSpinner.size();

    SetColours(g, 'N', 'W');
    g.screen.GotoXY(column, y);
    g.screen.PutChar(kSpinner[phase]);
    Pause(g, 2 * delay);

    // The spinner has its own colours, so the text colours must be back before the blank erases
    // it; otherwise the cell would keep the spinner's background during the pause.
    SetColours(g, fg, bg);
    g.screen.GotoXY(column, y);
    g.screen.PutChar(' ');
    Pause(g, delay);

    // PutChar moves the cursor on, so it is set back to the same column before each of the three
    // writes.
    g.screen.GotoXY(column, y);
    g.screen.PutChar(ch);
    // Underscores and blanks are typed silently.
    if (ch != '_' && ch != ' ') PlaySound(g, kToneClick, 1, 0);
    Pause(g, delay);
  }
}

}  // namespace temiros
