// The tables of games and of minute records, as CSV (RFC 4180 quoting, UTF-8, LF line ends) or
// as TSV quoted the same way (as Python's csv module, pandas and R read and write it). The
// column order is fixed: scripts read the columns by position too.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "record/result_record.h"

namespace temiros::results {

enum class TableFormat { kCsv, kTsv };

struct TableStyle {
  TableFormat format = TableFormat::kCsv;
  // A text cell that a spreadsheet would take for a formula (one that begins with "=", "+",
  // "-", "@", a tab or a CR) gets a "'" in front, which spreadsheets show as text.
  bool safeForSpreadsheets = false;
};

inline constexpr std::array<std::string_view, 13> kGameColumns = {
    "file",  "line",         "subject", "sequence",           "minutes_set",      "minutes_reached",
    "drops", "reserve_uses", "score",   "score_at_time_over", "last_blow_points", "minute_records",
    "ended"};
inline constexpr std::array<std::string_view, 7> kMinuteColumns = {
    "file", "line", "subject", "minute", "empty_weight", "drops", "points"};

// Appends one text field: quoted when it holds the separator, a quote, a CR or an LF, its
// quotes doubled; with safeForSpreadsheets, a formula's "'" first.
void AppendField(std::string& out, std::string_view text, const TableStyle& style);

void AppendHeader(std::string& out, std::span<const std::string_view> columns,
                  const TableStyle& style);
// One row per game, in the order of kGameColumns.
void AppendGameRow(std::string& out, std::string_view file, int64_t line,
                   const record::ResultRecord& r, const TableStyle& style);
// One row per minute record, in the order written, in the order of kMinuteColumns.
void AppendMinuteRows(std::string& out, std::string_view file, int64_t line,
                      const record::ResultRecord& r, const TableStyle& style);

}  // namespace temiros::results
