#include <utility>

#include "platform/signal_free_thread.h"

namespace temiros {

// Windows delivers no signals to threads.
std::thread StartSignalFreeThread(std::function<void()> run) { return std::thread(std::move(run)); }

}  // namespace temiros
