#include "platform/terminal/terminal_writer.h"

#include "platform/code_page.h"
#include "platform/utf8.h"

namespace temiros {
namespace {

char32_t Printable(char32_t glyph) {
  if (glyph < 0x20 || glyph == 0x7F) return U' ';
  return glyph;
}

void SetLook(const TerminalColours& look, const TerminalCodes& codes, TerminalState& state,
             std::string& out) {
  if (state.lookKnown && state.look == look) return;
  // Bold and reverse have no sequence of their own that ends them: only the plain one does,
  // which also drops the colours.
  if (!state.lookKnown || (state.look.bold && !look.bold) ||
      (state.look.reverse && !look.reverse)) {
    out += codes.plain;
    state.look = kPlainLook;
    state.lookKnown = true;
  }
  if (look.bold && !state.look.bold) out += codes.bold;
  if (look.reverse && !state.look.reverse) out += codes.reverse;
  if (look.foreground != state.look.foreground && look.foreground >= 0) {
    out += codes.foregrounds[static_cast<size_t>(look.foreground)];
  }
  if (look.background != state.look.background && look.background >= 0) {
    out += codes.backgrounds[static_cast<size_t>(look.background)];
  }
  state.look = look;
}

}  // namespace

void WriteCursorPlace(int place, const TerminalCodes& codes, TerminalState& state,
                      std::string& out) {
  if (state.placeKnown && state.place == place) return;
  out += codes.moves[static_cast<size_t>(place)];
  state.placeKnown = true;
  state.place = place;
}

void WriteChanges(const ScreenCells& before, const ScreenCells& after,
                  const std::array<TerminalColours, 256>& looks, const TerminalCodes& codes,
                  TerminalState& state, std::string& out) {
  for (size_t i = 0; i < after.size(); ++i) {
    const Cell& cell = after[i];
    if (cell == before[i]) continue;
    const int place = static_cast<int>(i);
    WriteCursorPlace(place, codes, state, out);
    SetLook(looks[cell.attr], codes, state, out);
    AppendUtf8(out, Printable(GlyphOf(cell.ch)));
    // After the last column a terminal either wraps or waits at the margin: the next cell is
    // reached by a move either way.
    if ((place + 1) % kScreenColumns == 0) {
      state.placeKnown = false;
    } else {
      state.place = place + 1;
    }
  }
}

}  // namespace temiros
