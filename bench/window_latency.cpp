// bench_window_latency: the time from a key to the presented frame that shows it, in the window
// machine on one of SDL's windowless video drivers (offscreen or dummy).
//
// A second thread pushes key events at random moments, as a keyboard would while the program
// waits; the program's thread types each key into a line on the screen, as the requisites
// dialog does, and the machine notes when the frame that shows it has been presented.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <thread>
#include <vector>

#include "platform/screen.h"
#include "platform/window/window_machine.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  const char* driver = argc > 1 ? argv[1] : "offscreen";
  const int count = argc > 2 ? std::atoi(argv[2]) : 200;

  std::atomic<int64_t> sentNs{0};  // when the key being measured was pushed; 0 when none is
  std::vector<double> latencies;
  temiros::WindowOptions options;
  options.videoDriver = driver;
  options.onPresented = [&] {
    const int64_t sent = sentNs.exchange(0);
    if (sent == 0) return;
    latencies.push_back(Ms(Clock::now().time_since_epoch() - std::chrono::nanoseconds(sent)));
  };
  try {
    temiros::WindowMachine machine(options);
    temiros::Screen screen;
    machine.Attach(screen);
    const temiros::WindowId w = screen.OpenWindow(0, 0, 79, 24, 7, 1);
    screen.SetFrame(w, temiros::kDoubleFrame, 15, 1);
    screen.SetTitle(w, " key to pixels ", 2);
    screen.CursorOn();
    machine.Delay(1);

    std::thread keyboard([&] {
      std::mt19937 random(1);
      std::uniform_int_distribution<int> pause(20, 50);
      for (int i = 0; i < count; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.scancode = i % 2 == 0 ? SDL_SCANCODE_A : SDL_SCANCODE_B;
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        text.text.text[0] = i % 2 == 0 ? 'a' : 'b';
        sentNs = Clock::now().time_since_epoch().count();
        SDL_PushEvent(&down);
        SDL_PushEvent(&text);
      }
    });
    for (int i = 0; i < count; ++i) {
      const temiros::KeyWord key = machine.TakeKey();
      screen.PutChar(static_cast<uint8_t>(key & 0xFF));
    }
    machine.Delay(1);
    keyboard.join();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_window_latency: %s\n", e.what());
    return 1;
  }
  if (latencies.empty()) {
    std::fprintf(stderr, "bench_window_latency: no frame was presented after a key\n");
    return 1;
  }
  std::sort(latencies.begin(), latencies.end());
  const size_t n = latencies.size();
  std::printf(
      "key to presented frame (%s driver, %zu keys): median %.3f ms, 99th percentile %.3f ms, max "
      "%.3f ms\n",
      driver, n, latencies[n / 2], latencies[std::min(n - 1, n * 99 / 100)], latencies[n - 1]);
  return 0;
}
