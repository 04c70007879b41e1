// Keeps the sound libraries off the terminal, which is the game's screen while it runs.
#pragma once

#include <atomic>

namespace temiros {

// ALSA reports through an error handler of its own, also from the audio thread on an underrun;
// where there is ALSA, it is loaded here (and kept loaded) and its handler set to write nothing,
// before SDL opens anything. Only the first call does anything.
void QuietAudioLibraryErrors();

// Sends stderr to the null device from its construction until Restore or its destruction, for
// the sound servers' client libraries that write there while they connect. Restore may be
// called from another thread than the one that quietened it; only the first call restores.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr() { Restore(); }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

  void Restore();

 private:
  std::atomic<int> saved_{-1};  // the real stderr while it is quiet
};

}  // namespace temiros
