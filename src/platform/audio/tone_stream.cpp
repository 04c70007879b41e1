#include "platform/audio/tone_stream.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace temiros {
namespace {

// A square wave at full scale is harsh; this is a comfortable level for clicks and beeps.
constexpr float kVolume = 0.25f;
// A tone that reaches the device this long after it was switched on is not sounded late: it
// is dropped (switched off at its start) and the game's timing stays what it was.
constexpr int64_t kStaleNs = 200'000'000;
// Room for the switches placed ahead of the block being rendered.
constexpr size_t kPendingRoom = 4096;

void ToSamples(std::span<const float> in, std::span<int16_t> out) {
  for (size_t i = 0; i < out.size(); ++i) {
    const float v = std::clamp(in[i], -1.0f, 1.0f) * kVolume;
    out[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
  }
}

}  // namespace

ToneStream::ToneStream() {
  pending_.reserve(kPendingRoom);
  pendingNs_.reserve(kPendingRoom);
}

void ToneStream::Restart(int sampleRate, int64_t latencyNs) {
  sampleRate_ = sampleRate;
  schedule_.emplace(sampleRate, latencyNs);
  renderer_.emplace(sampleRate);
  pending_.clear();
  pendingNs_.clear();
  sounding_ = false;
  active_ = false;
}

void ToneStream::Begin(int64_t nowNs, std::span<const ToneEvent> events) {
  schedule_->BeginBlock(nowNs, position_);
  Place(nowNs, events);
}

void ToneStream::Continue(int64_t nowNs, std::span<const ToneEvent> events) {
  schedule_->ContinueBlock(position_);
  Place(nowNs, events);
}

void ToneStream::Place(int64_t nowNs, std::span<const ToneEvent> events) {
  for (ToneEvent event : events) {
    // Dropped before it is placed, so that it does not set the time the next tones follow.
    if (event.hz > 0 && event.atNs < nowNs - kStaleNs) event.hz = 0;
    pending_.push_back(schedule_->Place(event));
    pendingNs_.push_back(event.atNs);
  }
  placed_ = !events.empty();
  // The same for a tone placed in time whose block the device then asked for too late (one
  // that stalls after its first block).
  for (size_t i = 0; i < pending_.size(); ++i) {
    if (pending_[i].hz > 0 && pendingNs_[i] < nowNs - kStaleNs) pending_[i].hz = 0;
  }
}

int64_t ToneStream::Settled(int64_t nowNs) const {
  return schedule_->SettledUntil(nowNs) - position_;
}

void ToneStream::Render(std::span<int16_t> out) {
  const int64_t first = position_;
  if (block_.size() < out.size()) block_.resize(out.size());
  const std::span<float> block(block_.data(), out.size());
  const size_t applied = renderer_->Render(pending_, first, block);
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(applied));
  pendingNs_.erase(pendingNs_.begin(), pendingNs_.begin() + static_cast<std::ptrdiff_t>(applied));
  ToSamples(block, out);
  sounding_ = renderer_->Hz() != 0 || !pending_.empty();
  active_ = sounding_ || applied != 0 || placed_;
  position_ += static_cast<int64_t>(out.size());
}

int64_t ToneStream::QuietFrom() const {
  if (pending_.empty()) return renderer_->Hz() == 0 ? position_ : -1;
  return pending_.back().hz == 0 ? std::max(pending_.back().sample, position_) : -1;
}

void ToneStream::RenderAhead(std::span<int16_t> out) {
  if (block_.size() < out.size()) block_.resize(out.size());
  const std::span<float> block(block_.data(), out.size());
  ToneRenderer renderer = *renderer_;
  renderer.Render(pending_, position_, block);
  ToSamples(block, out);
}

}  // namespace temiros
