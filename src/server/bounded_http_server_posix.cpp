// The connections of the HTTP server on POSIX sockets: one buffered stream per connection,
// which stops reading a request past its allowance of bytes.
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "server/bounded_http_server.h"

namespace temiros::server {
namespace {

thread_local bool closeAfterAnswer = false;
thread_local bool answered = false;  // the request was read whole: the library answers it

// How often an idle connection looks whether the server has stopped.
constexpr int kIdleLookMs = 100;
constexpr size_t kBufferSize = 4096;
// How long a refused connection's unread body is read and dropped before it is closed.
constexpr auto kLinger = std::chrono::milliseconds(500);

std::string NumericHost(const sockaddr_storage& address, socklen_t length, int& port) {
  char host[NI_MAXHOST];
  char service[NI_MAXSERV];
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service,
                  sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    return {};
  }
  port = std::atoi(service);
  return host;
}

// Waits until fd is ready for events, at most timeoutMs; false on a timeout or an error.
bool WaitFor(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int n = poll(&p, 1, timeoutMs);
    if (n < 0 && errno == EINTR) continue;
    return n > 0;
  }
}

int Milliseconds(time_t seconds, time_t microseconds) {
  return static_cast<int>(seconds * 1000 + microseconds / 1000);
}

class ConnectionStream : public httplib::Stream {
 public:
  ConnectionStream(int sock, int readTimeoutMs, int writeTimeoutMs)
      : sock_(sock), readTimeoutMs_(readTimeoutMs), writeTimeoutMs_(writeTimeoutMs) {}

  // A new request begins: its allowance of bytes starts afresh.
  void NextRequest() { taken_ = 0; }
  size_t Taken() const { return taken_; }
  bool HasBuffered() const { return start_ < end_; }

  bool is_readable() const override {
    return HasBuffered() || WaitFor(sock_, POLLIN, readTimeoutMs_);
  }
  bool is_writable() const override { return WaitFor(sock_, POLLOUT, writeTimeoutMs_); }

  ssize_t read(char* ptr, size_t size) override {
    if (!HasBuffered()) {
      if (!WaitFor(sock_, POLLIN, readTimeoutMs_)) return -1;
      ssize_t n;
      do {
        n = recv(sock_, buffer_, sizeof buffer_, 0);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) return n;
      start_ = 0;
      end_ = static_cast<size_t>(n);
    }
    const size_t n = std::min(size, end_ - start_);
    // Past the allowance the request is refused as broken and the connection closed.
    if (taken_ + n > kLargestHead + kLargestRequestBody) return -1;
    std::copy(buffer_ + start_, buffer_ + start_ + n, ptr);
    start_ += n;
    taken_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!WaitFor(sock_, POLLOUT, writeTimeoutMs_)) return -1;
    ssize_t n;
    do {
      n = send(sock_, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      ip = NumericHost(address, length, port);
    }
  }

  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      ip = NumericHost(address, length, port);
    }
  }

  socket_t socket() const override { return sock_; }

 private:
  const int sock_;
  const int readTimeoutMs_;
  const int writeTimeoutMs_;
  char buffer_[kBufferSize];
  size_t start_ = 0;
  size_t end_ = 0;
  size_t taken_ = 0;
};

// A connection closed with unread bytes is reset, and a reset can take the answer with it
// before the client has read it. So the answer is ended with a FIN and what the client still
// sends is read and dropped, for a short while, before the close.
void LingerUnread(int sock) {
  shutdown(sock, SHUT_WR);
  const auto until = std::chrono::steady_clock::now() + kLinger;
  char drop[kBufferSize];
  for (auto now = std::chrono::steady_clock::now(); now < until;
       now = std::chrono::steady_clock::now()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
    if (!WaitFor(sock, POLLIN, static_cast<int>(left.count()) + 1)) return;
    const ssize_t n = recv(sock, drop, sizeof drop, 0);
    if (n == 0 || (n < 0 && errno != EINTR)) return;
  }
}

}  // namespace

void BoundedHttpServer::CloseAfterAnswer() { closeAfterAnswer = true; }

bool BoundedHttpServer::process_and_close_socket(socket_t sock) {
  ConnectionStream stream(sock, Milliseconds(read_timeout_sec_, read_timeout_usec_),
                          Milliseconds(write_timeout_sec_, write_timeout_usec_));
  bool ok = true;
  for (size_t count = keep_alive_max_count_; count > 0; --count) {
    // A connection taken is answered, even when the server stops before its turn comes; the
    // requests after the first are waited for only while the server runs, a little at a time,
    // so that a stop ends an idle connection at once.
    const bool first = count == keep_alive_max_count_;
    const auto idleSince = std::chrono::steady_clock::now();
    bool next = stream.HasBuffered();
    while (!next && (first || svr_sock_ != INVALID_SOCKET) &&
           std::chrono::steady_clock::now() - idleSince <
               std::chrono::seconds(keep_alive_timeout_sec_)) {
      next = WaitFor(sock, POLLIN, kIdleLookMs);
    }
    if (!next) break;
    stream.NextRequest();
    closeAfterAnswer = false;
    bool closed = false;
    // The library answers every request it could read, and logs it; what it could not read
    // it closes without a word, so that is said here.
    answered = false;
    ok = process_request(stream, count == 1, closed, [](httplib::Request&) { answered = true; });
    if (!ok && !answered && stream.Taken() > 0 && onUnreadRequest) {
      std::string address;
      int port = 0;
      stream.get_remote_ip_and_port(address, port);
      onUnreadRequest(address, stream.Taken());
    }
    if (!ok || closed || closeAfterAnswer) break;
  }
  if (closeAfterAnswer) LingerUnread(sock);
  closeAfterAnswer = false;
  shutdown(sock, SHUT_RDWR);
  close(sock);
  return ok;
}

}  // namespace temiros::server
