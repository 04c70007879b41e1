// The sixteen text-mode colours on a terminal's colours.
//
// The terminal's palette is never changed: with 256 colours the screen uses the fixed colours
// 16..255 nearest to the VGA palette, which no colour theme alters, so the six piece colours stay
// six distinct colours everywhere; with 16 the terminal's own sixteen; with 8 bright foregrounds
// come by bold and bright backgrounds by their dim twin.
#pragma once

#include <cstdint>

namespace temiros {

struct TerminalColours {
  int foreground = 0;  // terminal colour numbers; -1 is the terminal's default
  int background = 0;
  bool bold = false;
  bool reverse = false;  // only on a terminal without colours
  bool operator==(const TerminalColours&) const = default;
};

// The 256-colour index nearest to text-mode colour 0..15, among the fixed colours 16..255.
int Nearest256(int colour);

// The terminal colours of a cell attribute (background * 16 + foreground). With blinking on,
// bit 7 is the blink bit and the background is one of the dim eight; off, it selects the bright
// backgrounds. terminalColours is the number the terminal has (0 for none).
TerminalColours MapColours(uint8_t attr, bool blinking, int terminalColours);

}  // namespace temiros
