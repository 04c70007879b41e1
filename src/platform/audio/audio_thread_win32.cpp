#include <utility>

#include "platform/audio/audio_thread.h"

namespace temiros {

// Windows delivers no signals to threads.
std::thread StartAudioThread(std::function<void()> run) { return std::thread(std::move(run)); }

}  // namespace temiros
