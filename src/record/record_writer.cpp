/*
 * Hands text from the game's thread to a writing thread through a queue guarded by one mutex. The
 * disk work is done with the mutex released, so Append does not wait for it. The first error is
 * kept, and later texts are taken from the queue but not written, so Drain still comes to an end.
 */
#include "record/record_writer.h"

#include "platform/signal_free_thread.h"

namespace temiros {

RecordWriter::RecordWriter() {
  try {
    thread_ = StartSignalFreeThread([this] { Run(); });
  } catch (const std::system_error&) {
    // No thread: Append writes at once.
  }
}

RecordWriter::~RecordWriter() {
  Drain();
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void RecordWriter::Append(const std::string& fileName, std::string text) {
  if (!thread_.joinable()) {
    Write(fileName, text);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.emplace_back(fileName, std::move(text));
  }
  changed_.notify_all();
}

std::error_code RecordWriter::Drain() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: the text last taken from it may still be on its way to disk,
  // which writing_ tells.
  changed_.wait(lock, [this] { return queue_.empty() && !writing_; });
  return error_;
}

void RecordWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Tested instead of stopping_, so that texts still queued are written before the thread ends.
    if (queue_.empty()) return;
    const auto [fileName, text] = std::move(queue_.front());
    queue_.pop_front();
    writing_ = true;
    lock.unlock();
    Write(fileName, text);
    lock.lock();
    writing_ = false;
    // Drain and Run wait on the same condition, so all waiters are woken.
    changed_.notify_all();
  }
}

// On the writer's thread, or the caller's where there is none; the error is only set here.
void RecordWriter::Write(const std::string& fileName, const std::string& text) {
  {
    std::lock_guard lock(mutex_);
    if (error_) return;
  }
  std::error_code error = store_.Open(fileName);
  if (!error) error = store_.Append(text);
  std::lock_guard lock(mutex_);
  if (!error_) error_ = error;
}

}  // namespace temiros
