#include "support/headless_machine.h"

#include <algorithm>

namespace temiros {

HeadlessMachine::HeadlessMachine() = default;

void HeadlessMachine::Key(KeyWord key, int64_t notBeforeMs) {
  script_.push_back({key, notBeforeMs});
}

void HeadlessMachine::Type(const std::string& bytes, int64_t notBeforeMs) {
  for (unsigned char ch : bytes) {
    KeyWord key = ch;
    if (ch == 13) key = 0x1C0D;
    if (ch == 27) key = 0x011B;
    if (ch == 8) key = 0x0E08;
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

void HeadlessMachine::Present() {
  if (screen_ == nullptr || screen_->Version() == presentedVersion_) return;
  presentedVersion_ = screen_->Version();
  presented_ = screen_->Compose();
  ++presentations_;
  if (watcher_) watcher_(presented_, nowMs_);
}

// The key at the front of the script once its time has come; otherwise whatever the bot gives.
std::optional<KeyWord> HeadlessMachine::Ready() {
  if (stop_) return kEscKey;
  if (!script_.empty()) {
    Scripted& front = script_.front();
    if (front.atPrompt) {
      // This look finds nothing; the key is there for the next one.
      front.atPrompt = false;
      return std::nullopt;
    }
    if (front.notBeforeMs <= nowMs_) return front.key;
    return std::nullopt;
  }
  if (bot_) {
    if (auto key = bot_(*this)) {
      script_.push_back({*key, nowMs_});
      return key;
    }
  }
  return std::nullopt;
}

bool HeadlessMachine::SleepUntilSecondOrKey() {
  Present();
  const int64_t nextSecond = (nowMs_ / 1000 + 1) * 1000;
  if (!script_.empty() || !bot_) {
    // Keys already due have come before the sleep; the next one still to come ends it.
    int64_t wake = nextSecond;
    for (const Scripted& s : script_) {
      if (s.notBeforeMs > nowMs_) wake = std::min(wake, s.notBeforeMs);
    }
    nowMs_ = wake;
    return wake < nextSecond;
  }
  // A bot decides as time goes by: it is asked every few milliseconds, as keys could come.
  while (nowMs_ < nextSecond && !stop_) {
    nowMs_ = std::min(nextSecond, nowMs_ + kBotStepMs);
    if (Ready()) return true;
  }
  return stop_;
}

KeyWord HeadlessMachine::PeekKey() {
  if (auto key = Ready()) {
    idleSinceMs_ = -1;
    idleReads_ = 0;
    emptyPolls_ = 0;
    return *key;
  }
  if (idleSinceMs_ < 0) idleSinceMs_ = nowMs_;
  if (nowMs_ - idleSinceMs_ > maxIdleMs_) {
    throw HeadlessStall("the game polled for keys longer than the test allows");
  }
  // An empty poll takes no time, as on the terminal; a loop that polls without ever reading
  // the clock would never end.
  if (++emptyPolls_ > kMaxEmptyPolls) {
    throw HeadlessStall("the game polls for keys without reading the clock or pausing");
  }
  Present();
  return 0;
}

KeyWord HeadlessMachine::TakeKey() {
  Present();
  idleReads_ = 0;
  emptyPolls_ = 0;
  int64_t waitStart = nowMs_;
  for (;;) {
    if (auto key = Ready()) {
      if (!stop_) script_.pop_front();
      idleSinceMs_ = -1;
      return *key;
    }
    if (script_.empty() && !bot_) {
      throw HeadlessStall("the game waits for a key that no script gives");
    }
    if (nowMs_ - waitStart > maxIdleMs_) {
      throw HeadlessStall("the game waited for a key longer than the test allows");
    }
    // On to the next scripted key, or ten milliseconds at a time for the bot.
    nowMs_ = script_.empty() ? nowMs_ + 10 : std::max(nowMs_ + 1, script_.front().notBeforeMs);
  }
}

void HeadlessMachine::Delay(int units) {
  Present();
  idleReads_ = 0;
  emptyPolls_ = 0;
  if (stop_) return;
  AdvanceMs(units);
}

int32_t HeadlessMachine::ClockSeconds() {
  emptyPolls_ = 0;
  auto seconds = static_cast<int32_t>(clockBase_ + nowMs_ / 1000);
  idleReads_ = seconds == lastClockRead_ ? idleReads_ + 1 : 0;
  // As on the terminal: the third read of one second in a row sleeps until the next second or
  // the next key.
  if (idleReads_ >= 2 && !stop_) {
    const bool keyCame = SleepUntilSecondOrKey();
    seconds = static_cast<int32_t>(clockBase_ + nowMs_ / 1000);
    if (seconds != lastClockRead_ || keyCame) idleReads_ = 0;
  }
  lastClockRead_ = seconds;
  return seconds;
}

TimeOfDay HeadlessMachine::TimeOfDayNow() {
  int64_t hundredths = int64_t{todBaseSeconds_} * 100 + todBaseHundredths_ + nowMs_ / 10;
  hundredths %= int64_t{24} * 3600 * 100;
  return {static_cast<int>(hundredths / 100), static_cast<int>(hundredths % 100)};
}

void HeadlessMachine::Sound(int hz) {
  NoSound();
  idleReads_ = 0;
  tones_.push_back({hz, nowMs_, -1});
}

void HeadlessMachine::NoSound() {
  idleReads_ = 0;
  if (!tones_.empty() && tones_.back().lengthMs < 0) {
    tones_.back().lengthMs = nowMs_ - tones_.back().startMs;
  }
}

}  // namespace temiros
