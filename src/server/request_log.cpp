/*
 * Formats a served request as one line of text for a log. LogLine puts the fixed fields first, in
 * one order, and adds the failure and the events only when there are any. Texts pass through
 * Quoted, so a line end or a quote within one cannot break the line or its fields.
 */
#include "server/request_log.h"

#include <cstdio>

namespace temiros::server {
namespace {

std::string Quoted(std::string_view text) {
  std::string q = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || c == '"' || c == '\\') {
      // Four characters and the closing zero: a line end becomes \x0a.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      q += escaped;
    } else {
      q += c;
    }
  }
  q += '"';
  return q;
}

}  // namespace

std::string UtcTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // floor rounds down before 1970 too, so the time of day is not negative.
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{floor<milliseconds>(time - day)};
  char text[40];
  std::snprintf(
      text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
      static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
  return text;
}

std::string LogLine(const LoggedRequest& r) {
  std::string line = UtcTime(r.time);
  line += ' ';
  line += Quoted(r.address);
  line += ' ';
  line += Quoted(r.method);
  line += ' ';
  line += Quoted(r.path);
  line += ' ' + std::to_string(r.status) + ' ';
  // A bare - means no file; a file of that name would stand in quotes.
  line += r.fileName.empty() ? std::string("-") : Quoted(r.fileName);
  line += " in=" + std::to_string(r.bytesIn) + " out=" + std::to_string(r.bytesOut);
  if (!r.failure.empty()) line += " failure=" + Quoted(r.failure);
  if (!r.gameEvents.empty()) line += " events=" + Quoted(r.gameEvents);
  line += '\n';
  return line;
}

}  // namespace temiros::server
