/*
 * Limits posts per address under one mutex: Take drops idle buckets, refills the address's own
 * from the time since its last post, and takes one if a whole post is left.
 */
#include "server/rate_limit.h"

#include <algorithm>

namespace temiros::server {
namespace {

constexpr auto kMinute = std::chrono::minutes(1);

}  // namespace

double RateLimit::Refilled(const Bucket& b, Clock::time_point now) const {
  const std::chrono::duration<double, std::chrono::minutes::period> since = now - b.at;
  // With 240 a minute, 10 posts left and 15 seconds gone: 10 + 0.25 * 240 = 70.
  return std::min<double>(perMinute_, b.posts + since.count() * perMinute_);
}

void RateLimit::ForgetFull(Clock::time_point now) {
  // Once a minute at most: a bucket untouched for a minute is full again.
  if (now - lastSweep_ < kMinute) return;
  lastSweep_ = now;
  std::erase_if(buckets_, [&](const auto& entry) { return now - entry.second.at >= kMinute; });
}

bool RateLimit::Take(const std::string& address, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  ForgetFull(now);
  auto [it, added] = buckets_.try_emplace(address, Bucket{static_cast<double>(perMinute_), now});
  Bucket& b = it->second;
  if (!added) {
    b.posts = Refilled(b, now);
    // A refused post moves the time on too, as its refill is already counted.
    b.at = now;
  }
  if (b.posts < 1) return false;
  b.posts -= 1;
  return true;
}

size_t RateLimit::Addresses() const {
  std::lock_guard lock(mutex_);
  return buckets_.size();
}

}  // namespace temiros::server
