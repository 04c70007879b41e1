// Writing repeated characters, bars and texts into text boxes.
#include "services/pacing.h"
#include "setup/box_colours.h"
#include "setup/text_boxes.h"

namespace temiros {

// Selects neither window nor colours, so the callers below set both first. A count of 0 still
// moves the cursor.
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

// Blanks run from column n up to total - 1: n 3 and total 10 give seven, in columns 3 to 9. With n
// equal to total none is written, but the position is still checked.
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
  // Looked up last, so g.colours now holds the background's colour and contrast, not the text's.
  g.screen.SetBackColor(LetterColour(g, bg));
  if (!CheckBoxPoint(g, box, x, y)) return;
  g.screen.GotoXY(x, y);
  for (int i = 0; i < count; ++i) {
    g.screen.PutChar(ch);
    // click is the tone's length. The call is unforced, so with sound off or in the timed game it
    // adds neither tone nor wait.
    if (click != 0) PlaySound(g, kToneClick, click, 0);
  }
}

// Unlike the other writers, this one neither checks nor marks the position.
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
  if (!CheckBoxPoint(g, box, x, y)) return;
  g.screen.GotoXY(x, y);
  g.screen.PutText(text);
  // Skipped when the position is refused; in the timed game a pause of 500 lasts 100.
  Pause(g, pause);
}

}  // namespace temiros
