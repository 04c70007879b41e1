// One result line read into a record, or the reason it cannot be: the reader of the lines that
// record/result_record.h writes, for the results files and for lines posted to the server.
//
// The subject may hold "_", "|", "," and ";", but no number ever does: the last "|" of the line
// closes the totals and the last "_" before it opens them, so the line is read from both ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "record/result_record.h"

namespace temiros::record {

// How the subject's bytes were read: as UTF-8 (as the game writes them), or as code page 866
// bytes (as older files hold them), either because they are not UTF-8 at all or because their
// UTF-8 holds characters the game never writes.
enum class SubjectEncoding { kUtf8, kCp866NotUtf8, kCp866OutsideRepertoire };

struct LineResult {
  std::optional<ResultRecord> record;
  // What is wrong with the line, when there is no record: one line of text, without its line
  // end, which quotes the line's own text only escaped and cut short (record/quoted_text.h).
  std::string error;
  SubjectEncoding subjectEncoding = SubjectEncoding::kUtf8;
};

// Reads one result line (without its line end): its shape, field by field in the formats the
// game writes, and then the rules every line the game writes keeps (CheckRecord). Needs no file:
// a line from anywhere is read the same.
LineResult ParseResultLine(std::string_view line);

}  // namespace temiros::record
