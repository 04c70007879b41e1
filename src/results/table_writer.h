// The tables of games and of minute records, as CSV (RFC 4180 quoting, UTF-8, LF line ends) or
// as TSV for spreadsheets. The column order is fixed: scripts read the columns by position too.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "record/result_record.h"

namespace temiros::results {

enum class TableFormat { kCsv, kTsv };

inline constexpr std::array<std::string_view, 13> kGameColumns = {
    "file",  "line",         "subject", "sequence",           "minutes_set",      "minutes_reached",
    "drops", "reserve_uses", "score",   "score_at_time_over", "last_blow_points", "minute_records",
    "ended"};
inline constexpr std::array<std::string_view, 7> kMinuteColumns = {
    "file", "line", "subject", "minute", "empty_weight", "drops", "points"};

// A TSV field cannot hold a tab or a line end (there is no quoting in TSV).
bool TsvCanHold(std::string_view text);

// Appends one field: in CSV quoted when it holds a comma, a quote, a CR or an LF, its quotes
// doubled; in TSV as it is (see TsvCanHold).
void AppendField(std::string& out, std::string_view text, TableFormat format);

void AppendHeader(std::string& out, std::span<const std::string_view> columns, TableFormat format);
// One row per game, in the order of kGameColumns.
void AppendGameRow(std::string& out, std::string_view file, int line, const record::ResultRecord& r,
                   TableFormat format);
// One row per minute record, in the order written, in the order of kMinuteColumns.
void AppendMinuteRows(std::string& out, std::string_view file, int line,
                      const record::ResultRecord& r, TableFormat format);

}  // namespace temiros::results
