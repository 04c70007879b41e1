// Threads that work beside the game: the tone generator's, the record's writer.
#pragma once

#include <functional>
#include <thread>

namespace temiros {

// Starts a thread that takes no signal, and neither do the threads it starts (SDL's audio
// thread, a sound server's client threads): a stop from outside always reaches the game
// thread, and a write into a pipe whose reader has gone fails instead of ending the program.
std::thread StartSignalFreeThread(std::function<void()> run);

}  // namespace temiros
