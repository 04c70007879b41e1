// The text of a game's record: one event a line, "<ms>\t<kind>\t<name>=<value>\t...\n", in
// UTF-8. Values are escaped so that a line never holds a tab, a line end or another control
// code of its own: "%" followed by two hex digits stands for that byte. A line is complete only
// with its LF; a record cut off by a crash is read up to its last complete line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace temiros {

// The first word of a record's header line, and the version of the format it is written in.
inline constexpr std::string_view kRecordFormat = "TR5REC";
inline constexpr int kRecordVersion = 1;

struct RecordField {
  std::string name;
  std::string value;
};

struct RecordLine {
  int64_t ms = 0;  // since the run began, by the steady clock
  std::string kind;
  std::vector<RecordField> fields;

  // The value of the named field, or nullopt.
  std::optional<std::string_view> Field(std::string_view name) const;
  // The named field as a number; fallback when it is missing or not a number.
  int64_t Number(std::string_view name, int64_t fallback = 0) const;
};

// A value as it stands in a line, and back.
std::string EscapeRecordValue(std::string_view value);
std::string UnescapeRecordValue(std::string_view text);

// One line with its LF.
std::string FormatRecordLine(const RecordLine& line);

// A line without its LF; nullopt when it is not one of a record.
std::optional<RecordLine> ParseRecordLine(std::string_view text);

}  // namespace temiros
