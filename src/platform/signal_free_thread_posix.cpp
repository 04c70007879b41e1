#include <pthread.h>
#include <signal.h>

#include <utility>

#include "platform/signal_free_thread.h"

namespace temiros {

std::thread StartSignalFreeThread(std::function<void()> run) {
  // A new thread starts with the mask of the thread that makes it.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  std::thread thread(std::move(run));
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return thread;
}

}  // namespace temiros
