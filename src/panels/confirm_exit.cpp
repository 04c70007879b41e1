// The Esc box: a second Esc leaves the game, any other key goes back to it.
#include "panels/confirm_exit.h"

#include "services/keys.h"
#include "services/pacing.h"
#include "widgets/panel_ops.h"

namespace temiros {

int16_t ConfirmExit(Game& g) {
  const Layout& l = g.layout;
  const WindowId box = g.windows.escWindow;
  MovePanel(g, box, l.escLeft, l.escTop, l.escRight, l.escBottom, 0);
  ShowMessagePanel(g, box, " Esc ", 0);
  for (;;) {
    if (KeyHitFlush(g) == 0) {
      BlinkPanelFrame(g, box, 500);
      continue;
    }
    if (g.keys.lastKey == kEscChar) {
      AlarmPanelFrame(g, box, 0);
      SetPanelColours(g, box, 'W', 'N');
      g.screen.GotoXY(2, 2);
      g.screen.PutText(" KUU ");
      Pause(g, 500);
      return 1;
    }
    // Any other key lets the game go on; the key itself is used up here.
    HidePanel(g, box, 0);
    return 0;
  }
}

}  // namespace temiros
