#include "results/table_writer.h"

#include <charconv>

namespace temiros::results {
namespace {

char Separator(TableFormat format) { return format == TableFormat::kCsv ? ',' : '\t'; }

void AppendNumber(std::string& out, int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

}  // namespace

bool TsvCanHold(std::string_view text) {
  return text.find_first_of("\t\r\n") == std::string_view::npos;
}

void AppendField(std::string& out, std::string_view text, TableFormat format) {
  if (format == TableFormat::kTsv || text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendHeader(std::string& out, std::span<const std::string_view> columns, TableFormat format) {
  for (size_t k = 0; k < columns.size(); ++k) {
    if (k > 0) out += Separator(format);
    out += columns[k];
  }
  out += '\n';
}

void AppendGameRow(std::string& out, std::string_view file, int line, const record::ResultRecord& r,
                   TableFormat format) {
  const char sep = Separator(format);
  AppendField(out, file, format);
  out += sep;
  AppendNumber(out, line);
  out += sep;
  AppendField(out, r.subject, format);
  for (int value : {r.sequence, r.minutesSet, r.minutesReached, r.drops, r.reserveUses, r.score,
                    r.scoreAtTimeOver, r.lastBlowPoints, static_cast<int>(r.minutes.size())}) {
    out += sep;
    AppendNumber(out, value);
  }
  out += sep;
  out += record::EndingName(record::EndingOf(r));
  out += '\n';
}

void AppendMinuteRows(std::string& out, std::string_view file, int line,
                      const record::ResultRecord& r, TableFormat format) {
  const char sep = Separator(format);
  for (const record::MinuteRecord& m : r.minutes) {
    AppendField(out, file, format);
    out += sep;
    AppendNumber(out, line);
    out += sep;
    AppendField(out, r.subject, format);
    for (int value : {m.minute, m.emptyWeight, m.drops, m.points}) {
      out += sep;
      AppendNumber(out, value);
    }
    out += '\n';
  }
}

}  // namespace temiros::results
