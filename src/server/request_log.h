// One line on standard error per request: when, from where, what, the answer, the results
// file, and the bytes taken and sent. Never a header, never the query (a study link carries the
// study key there).
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace temiros::server {

struct LoggedRequest {
  std::chrono::system_clock::time_point time;
  std::string_view address;
  std::string_view method;
  std::string_view path;
  int status = 0;             // 0: the connection was closed without an answer
  std::string_view fileName;  // "" when the request named no results file
  size_t bytesIn = 0;
  size_t bytesOut = 0;
  std::string_view failure;  // why a line could not be stored, or ""
  // What the web station's page noted during the game (hidden, full screen left, with their
  // times), sent beside its line; kept here so the lab has it with the post.
  std::string_view gameEvents;
};

// The line, with its line end. Texts from the request are quoted, their control characters,
// quotes and backslashes written as \xHH, so a request cannot forge or break a log line.
std::string LogLine(const LoggedRequest& r);

// The time in UTC, to the millisecond: 2026-12-25T09:30:00.123Z.
std::string UtcTime(std::chrono::system_clock::time_point time);

}  // namespace temiros::server
