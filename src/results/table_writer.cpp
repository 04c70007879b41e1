/*
 * Turns game records into delimited text, appended to a string the caller owns. Text cells go
 * through AppendField, which quotes them where needed, while numbers, column names and ending
 * names are written as they are. The separator comes from the style, so the header and rows of one
 * table need the same style.
 */
#include "results/table_writer.h"

#include <charconv>

namespace temiros::results {
namespace {

char Separator(const TableStyle& style) { return style.format == TableFormat::kCsv ? ',' : '\t'; }

template <typename Number>
void AppendNumber(std::string& out, Number value) {
  // An int64_t takes at most 20 characters with its sign; to_chars adds no terminator, so the end
  // pointer bounds the append.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// What a spreadsheet takes for the start of a formula.
bool StartsAFormula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
}

}  // namespace

void AppendField(std::string& out, std::string_view text, const TableStyle& style) {
  const std::string_view prefix = style.safeForSpreadsheets && StartsAFormula(text) ? "'" : "";
  // find_first_of reads this as a C string, so the final NUL ends the set and is not itself
  // searched for.
  const char special[] = {Separator(style), '"', '\r', '\n', '\0'};
  if (text.find_first_of(special) == std::string_view::npos) {
    out += prefix;
    out += text;
    return;
  }
  // As CSV with safeForSpreadsheets, the text =a,"b" comes out as "'=a,""b""".
  out += '"';
  out += prefix;
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendHeader(std::string& out, std::span<const std::string_view> columns,
                  const TableStyle& style) {
  for (size_t k = 0; k < columns.size(); ++k) {
    if (k > 0) out += Separator(style);
    out += columns[k];
  }
  out += '\n';
}

void AppendGameRow(std::string& out, std::string_view file, int64_t line,
                   const record::ResultRecord& r, const TableStyle& style) {
  const char sep = Separator(style);
  AppendField(out, file, style);
  out += sep;
  AppendNumber(out, line);
  out += sep;
  AppendField(out, r.subject, style);
  // These nine values fill the columns from sequence to minute_records, so their order must follow
  // kGameColumns.
  for (int value : {r.sequence, r.minutesSet, r.minutesReached, r.drops, r.reserveUses, r.score,
                    r.scoreAtTimeOver, r.lastBlowPoints, static_cast<int>(r.minutes.size())}) {
    out += sep;
    AppendNumber(out, value);
  }
  out += sep;
  out += record::EndingName(record::EndingOf(r));
  out += '\n';
}

void AppendMinuteRows(std::string& out, std::string_view file, int64_t line,
                      const record::ResultRecord& r, const TableStyle& style) {
  const char sep = Separator(style);
  // A game without minute records adds no row.
  for (const record::MinuteRecord& m : r.minutes) {
    AppendField(out, file, style);
    out += sep;
    AppendNumber(out, line);
    out += sep;
    AppendField(out, r.subject, style);
    for (int value : {m.minute, m.emptyWeight, m.drops, m.points}) {
      out += sep;
      AppendNumber(out, value);
    }
    out += '\n';
  }
}

}  // namespace temiros::results
