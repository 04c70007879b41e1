// The writer of a game's record: appends the record's text to its file, one locked append that
// is synced to disk at a time, on a thread of its own, so that the game never waits for the
// disk. A write of the record while the game paused would lengthen the pause by the time the
// disk takes to sync (about a millisecond here, far more on a network folder), and the record
// must never change the game's timing. Appends are written in the order they were queued.
// Where no thread can be started (a page in a browser has none), each append is written at once.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/results_store.h"

namespace temiros {

class RecordWriter {
 public:
  RecordWriter();
  // Writes out what is queued first.
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // Queues text for the end of the named file. After a write has failed nothing more is written.
  void Append(const std::string& fileName, std::string text);
  // Waits until everything queued is on disk; returns the first failure of any write.
  std::error_code Drain();

 private:
  void Run();
  void Write(const std::string& fileName, const std::string& text);

  ResultsStore store_;  // used by one thread at a time: the writer's, or the caller's without it
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::pair<std::string, std::string>> queue_;
  bool writing_ = false;
  bool stopping_ = false;
  std::error_code error_;
  std::thread thread_;
};

}  // namespace temiros
