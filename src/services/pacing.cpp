// Paced pauses and tones: during the timed game unforced pauses shrink to a fifth and unforced
// tones stay silent, so the animations do not eat into the subject's time.
#include "services/pacing.h"

namespace temiros {
namespace {

struct ToneEntry {
  int code;
  int hz;  // 0: no tone, only the pauses
};

constexpr ToneEntry kTones[] = {
    {kToneNone, 0}, {kToneClick, 1000}, {kToneBeep, 500}, {kToneBuzz, 25}, {50, 50}, {100, 100},
};

int PauseUnits(const Game& g, int n, bool forced) {
  return !forced && g.flow.gameState == GameState::kTimedGame ? n / 5 : n;
}

}  // namespace

void Pause(Game& g, int n, bool forced) {
  n = PauseUnits(g, n, forced);
  if (n > 0) g.machine.Delay(n);
}

void PlaySound(Game& g, int toneCode, int length, int pauseAfter, bool forced) {
  if (!forced) {
    if (g.flow.gameState == GameState::kTimedGame) {
      Pause(g, pauseAfter);
      return;
    }
    if (g.pacing.soundOn == 0) return;
  }
  const ToneEntry* tone = nullptr;
  for (const ToneEntry& entry : kTones) {
    if (entry.code == toneCode) tone = &entry;
  }
  if (tone == nullptr) return;
  // A negative length leaves the tone sounding until the next sound operation.
  if (length < 0) {
    if (tone->hz != 0) g.machine.Sound(tone->hz);
    return;
  }
  if (tone->hz != 0) {
    g.machine.SoundFor(tone->hz, PauseUnits(g, length, false));
  } else {
    Pause(g, length);
    g.machine.NoSound();
  }
  Pause(g, pauseAfter);
}

void PlayChime(Game& g, int pauseAfter) {
  if (g.pacing.soundOn == 0) return;
  g.machine.Sound(499);
  Pause(g, 99);
  g.machine.Sound(2001);
  Pause(g, 201);
  g.machine.Sound(999);
  Pause(g, 299);
  g.machine.NoSound();
  Pause(g, pauseAfter);
}

void SetBrightBackgrounds(Game& g) {
  g.machine.SetBlinking(false);
  Pause(g, 100);
}

}  // namespace temiros
