#include "support/headless_machine.h"

#include <algorithm>

namespace temiros {
namespace {

constexpr int64_t kNsPerMs = 1'000'000;

}  // namespace

HeadlessMachine::HeadlessMachine() = default;

void HeadlessMachine::Key(KeyWord key, int64_t notBeforeMs) {
  script_.push_back({key, notBeforeMs});
}

void HeadlessMachine::Type(const std::string& bytes, int64_t notBeforeMs) {
  for (unsigned char ch : bytes) {
    KeyWord key = ch;
    if (ch == 13) key = kEnterKey;
    if (ch == 27) key = kEscKey;
    if (ch == 8) key = kBackspaceKey;
    Key(key, notBeforeMs);
  }
}

void HeadlessMachine::TypeAtPrompt(const std::string& bytes) {
  const size_t first = script_.size();
  Type(bytes);
  if (script_.size() > first) script_[first].atPrompt = true;
}

void HeadlessMachine::SetBot(std::function<std::optional<KeyWord>(HeadlessMachine&)> bot) {
  bot_ = std::move(bot);
}

void HeadlessMachine::AdvanceMs(int64_t ms) { nowMs_ += std::max<int64_t>(ms, 0); }

void HeadlessMachine::SetTimeOfDayBase(int seconds, int hundredths) {
  todBaseSeconds_ = seconds;
  todBaseHundredths_ = hundredths;
}

void HeadlessMachine::OnPresent(std::function<void(const ScreenCells&, int64_t)> watcher) {
  watcher_ = std::move(watcher);
}

int64_t HeadlessMachine::NowNs() { return (int64_t{clockBase_} * 1000 + nowMs_) * kNsPerMs; }

std::vector<StationNote> HeadlessMachine::TakeNotes() {
  std::vector<StationNote> due;
  std::erase_if(notes_, [&](StationNote& n) {
    if (n.steadyMs > nowMs_) return false;
    due.push_back(std::move(n));
    return true;
  });
  return due;
}

int64_t HeadlessMachine::VirtualMsOf(int64_t ns) const {
  return ns / kNsPerMs - int64_t{clockBase_} * 1000;
}

// The scripted keys whose time has come go to the keyboard buffer, in script order, as far as
// there is room; a key held for the prompt stops them until a look has found nothing.
void HeadlessMachine::TakeIn() {
  while (!script_.empty() && KeysBuffered() < kKeyBufferSize) {
    const Scripted& front = script_.front();
    if (front.atPrompt || front.notBeforeMs > nowMs_) break;
    PushKey(front.key);
    script_.pop_front();
  }
}

void HeadlessMachine::Look() {
  if (KeysBuffered() == 0 && !script_.empty() && script_.front().atPrompt) {
    // This look finds nothing; the key is there for the next one.
    script_.front().atPrompt = false;
    return;
  }
  TakeIn();
  if (KeysBuffered() == 0 && script_.empty() && bot_) {
    if (auto key = bot_(*this)) PushKey(*key);
  }
}

void HeadlessMachine::SleepForKey(int64_t untilMs) {
  if (!script_.empty() || KeysBuffered() > 0 || !bot_) {
    // Keys already due have come before the sleep; the next one still to come ends it. The bot
    // is asked only once every key it gave has been read, as it is when the game looks.
    int64_t wake = untilMs;
    for (const Scripted& s : script_) {
      if (s.notBeforeMs > nowMs_) wake = std::min(wake, s.notBeforeMs);
    }
    nowMs_ = std::max(nowMs_, wake);
    TakeIn();
    return;
  }
  // A bot decides as time goes by: it is asked every few milliseconds, as keys could come.
  while (nowMs_ < untilMs && !StopRequested()) {
    nowMs_ = std::min(untilMs, nowMs_ + kBotStepMs);
    if (auto key = bot_(*this)) {
      PushKey(*key);
      return;
    }
  }
}

void HeadlessMachine::WaitFor(int64_t deadlineNs, bool forInput) {
  if (deadlineNs != kNoDeadline && !forInput) {
    nowMs_ = std::max(nowMs_, VirtualMsOf(deadlineNs));
    return;
  }
  if (deadlineNs != kNoDeadline) {
    SleepForKey(VirtualMsOf(deadlineNs));
    return;
  }
  // A wait for a key: on to the next scripted key, or ten milliseconds at a time for the bot.
  if (script_.empty() && !bot_) {
    throw HeadlessStall("the game waits for a key that no script gives");
  }
  if (nowMs_ - takeSinceMs_ > maxIdleMs_) {
    throw HeadlessStall("the game waited for a key longer than the test allows");
  }
  nowMs_ =
      script_.empty() ? nowMs_ + kBotStepMs : std::max(nowMs_ + 1, script_.front().notBeforeMs);
}

void HeadlessMachine::Present() {
  const Screen* screen = AttachedScreen();
  if (screen == nullptr || screen->Version() == presentedVersion_) return;
  presentedVersion_ = screen->Version();
  presented_ = screen->Compose();
  ++presentations_;
  if (watcher_) watcher_(presented_, nowMs_);
}

KeyWord HeadlessMachine::PeekKey() {
  const KeyWord key = MachineCore::PeekKey();
  if (key != 0) {
    idleSinceMs_ = -1;
    emptyPolls_ = 0;
    return key;
  }
  if (idleSinceMs_ < 0) idleSinceMs_ = nowMs_;
  if (nowMs_ - idleSinceMs_ > maxIdleMs_) {
    throw HeadlessStall("the game polled for keys longer than the test allows");
  }
  // An empty poll takes no time; a loop that polls without ever reading the clock would never
  // end.
  if (++emptyPolls_ > kMaxEmptyPolls) {
    throw HeadlessStall("the game polls for keys without reading the clock or pausing");
  }
  return 0;
}

KeyWord HeadlessMachine::TakeKey() {
  // Every screen the game reads a key at is shown to the tests, even when the key is waiting.
  Present();
  emptyPolls_ = 0;
  takeSinceMs_ = nowMs_;
  const KeyWord key = MachineCore::TakeKey();
  idleSinceMs_ = -1;
  return key;
}

void HeadlessMachine::Delay(int units) {
  emptyPolls_ = 0;
  MachineCore::Delay(units);
}

void HeadlessMachine::SoundFor(int hz, int units) {
  emptyPolls_ = 0;
  MachineCore::SoundFor(hz, units);
}

int32_t HeadlessMachine::ClockSeconds() {
  emptyPolls_ = 0;
  return MachineCore::ClockSeconds();
}

TimeOfDay HeadlessMachine::TimeOfDayNow() {
  int64_t hundredths = int64_t{todBaseSeconds_} * 100 + todBaseHundredths_ + nowMs_ / 10;
  hundredths %= int64_t{24} * 3600 * 100;
  return {static_cast<int>(hundredths / 100), static_cast<int>(hundredths % 100)};
}

void HeadlessMachine::SoundAt(int hz, int64_t atNs) {
  NoSoundAt(atNs);
  tones_.push_back({hz, VirtualMsOf(atNs), -1});
}

void HeadlessMachine::NoSoundAt(int64_t atNs) {
  if (!tones_.empty() && tones_.back().lengthMs < 0) {
    tones_.back().lengthMs = VirtualMsOf(atNs) - tones_.back().startMs;
  }
}

}  // namespace temiros
