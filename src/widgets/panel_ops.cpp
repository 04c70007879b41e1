/*
 * Drives status windows by wrapping the shared window operations and adding grey colours, frames
 * and titles. OpenPanel must come first, since it stores the WindowId that the other operations
 * take by value. Caller's letters become colours through GreyOf, and ClearPanelTo and
 * SetPanelColours first replace a 0 with a default from g.panel. The message, blinking and alarm
 * looks use fixed colour numbers instead.
 */
#include "widgets/panel_ops.h"

#include "services/clock.h"
#include "services/colours.h"
#include "services/pacing.h"
#include "widgets/window_ops.h"

namespace temiros {

namespace {

// The fixed colours of the message panel and its blinking and alarm frames.
constexpr int kBlack = 0;
constexpr int kLightGrey = 7;
constexpr int kWhite = 15;

int GreyOrDefault(Game& g, char letter, char fallback) {
  return GreyOf(g, static_cast<int8_t>(letter != 0 ? letter : fallback));
}

}  // namespace

void OpenPanel(Game& g, WindowId& panel, int x1, int y1, int x2, int y2) {
  panel = OpenPlainWindow(g, x1, y1, x2, y2, kBlack);
}

void ShowPanel(Game& g, WindowId panel, int pause) { ShowWindowPaused(g, panel, pause); }

void HidePanel(Game& g, WindowId panel, int pause) { ParkWindow(g, panel, kBlack, pause); }

void FramePanel(Game& g, WindowId panel, int kind, char fg, char bg, std::string_view title,
                int place) {
  g.screen.UseWindow(panel);
  // Another kind skips only the frame; the title below is still handled, so a title can be changed
  // on its own.
  if (kind == kDoubleFramePanel || kind == kSingleFramePanel) {
    const int foreground = GreyOf(g, static_cast<int8_t>(fg));
    const int background = GreyOf(g, static_cast<int8_t>(bg));
    g.screen.SetFrame(panel, kind == kDoubleFramePanel ? kDoubleFrame : kSingleFrame, foreground,
                      background);
  }
  // An empty title passes this test and is handed to SetTitle, unlike one starting with
  // kKeepTitle, which returns early.
  if (!title.empty() && title.front() == kKeepTitle) return;
  switch (place) {
    case kTitleTopCentre:
      g.screen.SetTitle(panel, title, 2);
      break;
    case kTitleTopRight:
      g.screen.SetTitle(panel, title, 3);
      break;
    case kTitleBottomRight:
      g.screen.SetTitle(panel, title, 6);
      break;
    default:
      break;
  }
}

void ClearPanelTo(Game& g, WindowId panel, char back) {
  g.screen.UseWindow(panel);
  // Set before the clear, which fills with it, and still in force for later writing.
  g.screen.SetBackColor(GreyOrDefault(g, back, g.panel.digitBackLetter));
  g.screen.ClearWindow();
}

void SetPanelColours(Game& g, WindowId panel, char text, char back) {
  g.screen.UseWindow(panel);
  g.screen.SetTextColor(GreyOrDefault(g, text, g.panel.digitTextLetter));
  g.screen.SetBackColor(GreyOrDefault(g, back, g.panel.digitBackLetter));
}

void ShowMessagePanel(Game& g, WindowId panel, std::string_view title, int pause) {
  // The colour and clear calls below name no window, so they depend on this call making the panel
  // current.
  g.screen.ShowWindow(panel);
  g.screen.SetTextColor(kBlack);
  g.screen.SetBackColor(kLightGrey);
  g.screen.ClearWindow();
  g.screen.SetFrame(panel, kSingleFrame, kLightGrey, kBlack);
  // Here kKeepTitle becomes an empty title, which replaces the old one, whereas FramePanel leaves
  // the old one alone.
  const bool none = !title.empty() && title.front() == kKeepTitle;
  g.screen.SetTitle(panel, none ? std::string_view() : title, 2);
  Pause(g, pause);
}

void BlinkPanelFrame(Game& g, WindowId panel, int pause) {
  g.screen.UseWindow(panel);
  // The blink phase belongs to g, not to the panel, so blinking two panels one after the other
  // gives them opposite frames.
  if (ToggleBlink(g) == 1) {
    g.screen.SetFrame(panel, kSingleFrame, kBlack, kLightGrey);
  } else {
    g.screen.SetFrame(panel, kSingleFrame, kWhite, kBlack);
  }
  Pause(g, pause);
}

void AlarmPanelFrame(Game& g, WindowId panel, int gap) {
  g.screen.UseWindow(panel);
  g.screen.SetFrame(panel, kDoubleFrame, kBlack, kWhite);
  PlaySound(g, kToneBeep, 5, gap);
}

void MovePanel(Game& g, WindowId panel, int x1, int y1, int x2, int y2, int pause) {
  MoveWindowPaused(g, panel, x1, y1, x2, y2, pause);
}

}  // namespace temiros
