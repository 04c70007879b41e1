// The library's HTTP server with limits of our own on each connection: a request may send only
// so many bytes before its body is taken, a connection refused before its body is read is
// closed (its body never read), and an idle connection ends soon after the server stops.
#pragma once

#include <httplib.h>

#include <cstddef>
#include <functional>
#include <string>

namespace temiros::server {

// The most a request's line and headers may hold, and the most any request may send in all.
inline constexpr size_t kLargestHead = 16 * 1024;
// The longest body any route takes (each route holds its bodies to its own limit below this).
inline constexpr size_t kLargestRequestBody = 128 * 1024;

class BoundedHttpServer : public httplib::Server {
 public:
  // Called from a handler: the connection closes after this request's answer, so nothing more
  // is read from it.
  static void CloseAfterAnswer();

  // Called with the client's address and the bytes it sent when a connection sent something
  // that was not a request the library could read (too long a line or head, a broken one, or
  // one cut off), which the library closes without an answer.
  std::function<void(const std::string& address, size_t bytes)> onUnreadRequest;

 private:
  bool process_and_close_socket(socket_t sock) override;
};

}  // namespace temiros::server
