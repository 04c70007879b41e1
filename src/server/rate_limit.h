// How many result posts each address may make a minute.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace temiros::server {

// A bucket of posts per address: it holds a minute's allowance, each post takes one, and it
// fills again at the allowance per minute. A full bucket is forgotten, so the table holds only
// the addresses that posted within the last minute.
class RateLimit {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RateLimit(int postsPerMinute) : perMinute_(postsPerMinute) {}

  // Takes one post of address at now; false when its allowance is used up.
  bool Take(const std::string& address, Clock::time_point now);

  // How many addresses the table holds (for tests of its forgetting).
  size_t Addresses() const;

 private:
  struct Bucket {
    double posts = 0;  // posts left
    Clock::time_point at;
  };

  double Refilled(const Bucket& b, Clock::time_point now) const;
  void ForgetFull(Clock::time_point now);

  const int perMinute_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  Clock::time_point lastSweep_{};
};

}  // namespace temiros::server
