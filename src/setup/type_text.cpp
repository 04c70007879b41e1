// Typewriter text: each character is preceded by a turning spinner and followed by a click.
#include <array>

#include "services/pacing.h"
#include "setup/box_colours.h"
#include "setup/text_boxes.h"

namespace temiros {
namespace {

constexpr std::array<uint8_t, 4> kSpinner = {'|', '/', '-', '\\'};

void SetColours(Game& g, char fg, char bg) {
  g.screen.SetTextColor(LetterColour(g, fg));
  g.screen.SetBackColor(LetterColour(g, bg));
}

}  // namespace

void TypeText(Game& g, TextBox& box, int delay, std::string_view text, char fg, char bg, int x,
              int y) {
  g.screen.UseWindow(box.window);
  SetColours(g, fg, bg);
  if (!CheckBoxPoint(g, box, x, y)) return;

  size_t phase = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t ch = static_cast<uint8_t>(text[i]);
    const int column = x + static_cast<int>(i);
    phase = (phase + 1) % kSpinner.size();

    SetColours(g, 'N', 'W');
    g.screen.GotoXY(column, y);
    g.screen.PutChar(kSpinner[phase]);
    Pause(g, 2 * delay);

    SetColours(g, fg, bg);
    g.screen.GotoXY(column, y);
    g.screen.PutChar(' ');
    Pause(g, delay);

    g.screen.GotoXY(column, y);
    g.screen.PutChar(ch);
    // Underscores and blanks are typed silently.
    if (ch != '_' && ch != ' ') PlaySound(g, kToneClick, 1, 0);
    Pause(g, delay);
  }
}

}  // namespace temiros
