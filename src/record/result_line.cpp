#include "record/result_line.h"

#include <array>

#include "record/quoted_text.h"
#include "record/record_checks.h"
#include "record/subject_text.h"

namespace temiros::record {
namespace {

// The game's values are 16-bit; a wider number cannot come from it.
constexpr long kLargestValue = 32767;
constexpr size_t kLongestDigits = 6;

// How a printf format pads a number to its width: "%d" not at all, "%3d" with blanks in front,
// "%02d" with zeros after the sign.
enum class Padding { kNone, kBlanks, kZeros };

// A number field: its place in the line's or the minute record's table, the name of its
// column in the tables, and the printf format the game writes it in.
struct Field {
  int number;
  std::string_view name;
  std::string_view format;
  Padding padding;
  size_t width;
};

constexpr Field kSequence = {1, "sequence", "%d", Padding::kNone, 0};

// The totals, each field followed by the literal that ends it ("" for the last one).
struct TotalsField {
  Field field;
  std::string_view end;
};
constexpr TotalsField kTotals[] = {
    {{5, "minutes_set", "%d", Padding::kNone, 0}, "->"},
    {{7, "minutes_reached", "%d", Padding::kNone, 0}, ";"},
    {{9, "drops", "%3d", Padding::kBlanks, 3}, "+"},
    {{11, "reserve_uses", "%02d", Padding::kZeros, 2}, ";"},
    {{13, "score", "%4d", Padding::kBlanks, 4}, "="},
    {{15, "score_at_time_over", "%4d", Padding::kBlanks, 4}, "+"},
    {{17, "last_blow_points", "%3d", Padding::kBlanks, 3}, ""},
};
constexpr TotalsField kRecordFields[] = {
    {{2, "minute", "%d", Padding::kNone, 0}, ";"},
    {{4, "empty_weight", "%02d", Padding::kZeros, 2}, ","},
    {{6, "drops", "%02d", Padding::kZeros, 2}, ","},
    {{8, "points", "%03d", Padding::kZeros, 3}, ""},
};

// "field 9 (drops)", after "minute record 2: " for a field of a minute record (record > 0).
std::string FieldName(const Field& f, int record) {
  std::string name;
  if (record > 0) name = "minute record " + std::to_string(record) + ": ";
  name += "field " + std::to_string(f.number) + " (";
  name.append(f.name);
  name += ")";
  return name;
}

enum class NumberFault { kNone, kEmpty, kNotANumber, kTooLarge, kNotWritten };

// Reads text as the field's format writes a number: blanks (only where the format pads with
// them), an optional minus, digits, and exactly the text printf gives for that value.
NumberFault ReadNumber(std::string_view text, const Field& f, int& value) {
  if (text.empty()) return NumberFault::kEmpty;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const size_t blanks = i;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  const size_t firstDigit = i;
  long magnitude = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    if (i - firstDigit < kLongestDigits) magnitude = magnitude * 10 + (text[i] - '0');
    ++i;
  }
  if (i == firstDigit || i != text.size()) return NumberFault::kNotANumber;
  if (i - firstDigit > kLongestDigits || magnitude > kLargestValue) return NumberFault::kTooLarge;
  value = static_cast<int>(negative ? -magnitude : magnitude);
  // What printf writes: no "-0"; zeros in front only to fill the width of "%0<w>d", blanks only
  // to fill the width of "%<w>d"; a number wider than its field in full.
  const size_t digits = i - firstDigit;
  const bool leadingZero = digits > 1 && text[firstDigit] == '0';
  bool written = !(negative && magnitude == 0);
  switch (f.padding) {
    case Padding::kNone:
      written = written && blanks == 0 && !leadingZero;
      break;
    case Padding::kBlanks:
      written = written && !leadingZero &&
                (blanks == 0 ? text.size() >= f.width : text.size() == f.width);
      break;
    case Padding::kZeros:
      written = written && blanks == 0 &&
                (text.size() == f.width || (text.size() > f.width && !leadingZero));
      break;
  }
  return written ? NumberFault::kNone : NumberFault::kNotWritten;
}

// What is wrong with a number field.
std::string NumberFaultText(NumberFault fault, std::string_view text, const Field& f, int record) {
  const std::string name = FieldName(f, record);
  switch (fault) {
    case NumberFault::kEmpty:
      return name + " is empty";
    case NumberFault::kNotANumber:
      return name + " is not a number: " + QuotedExcerpt(text);
    case NumberFault::kTooLarge:
      return name + " is too large: " + QuotedExcerpt(text);
    default:
      return name + " " + QuotedExcerpt(text) + " is not written as " + std::string(f.format);
  }
}

// Reads a number field, or says what is wrong with it.
bool ReadNumber(std::string_view text, const Field& f, int record, int& value, std::string& error) {
  const NumberFault fault = ReadNumber(text, f, value);
  if (fault == NumberFault::kNone) return true;
  error = NumberFaultText(fault, text, f, record);
  return false;
}

// Whether text holds literal at position at (the literals are a character or two: compared
// here rather than through memcmp).
bool LiteralAt(std::string_view text, size_t at, std::string_view literal) {
  if (at + literal.size() > text.size()) return false;
  for (size_t k = 0; k < literal.size(); ++k) {
    if (text[at + k] != literal[k]) return false;
  }
  return true;
}

// Which bytes begin one of the fields' literals.
template <size_t N>
constexpr std::array<bool, 256> LiteralStarts(const TotalsField (&fields)[N]) {
  std::array<bool, 256> starts{};
  for (const TotalsField& t : fields) {
    if (!t.end.empty()) starts[static_cast<unsigned char>(t.end[0])] = true;
  }
  return starts;
}

constexpr std::array<bool, 256> kTotalsStarts = LiteralStarts(kTotals);
constexpr std::array<bool, 256> kRecordStarts = LiteralStarts(kRecordFields);

// Where the next of the fields' literals begins in text, from at on (text.size() if none).
template <size_t N>
size_t NextLiteral(std::string_view text, size_t at, const TotalsField (&fields)[N],
                   const std::array<bool, 256>& starts) {
  for (size_t i = at; i < text.size(); ++i) {
    if (!starts[static_cast<unsigned char>(text[i])]) continue;
    for (const TotalsField& t : fields) {
      if (!t.end.empty() && LiteralAt(text, i, t.end)) return i;
    }
  }
  return text.size();
}

// Reads fields separated by their literals; values[k] gets fields[k]. A field runs up to the
// next literal of any of the fields, which must be its own.
template <size_t N>
bool ReadFields(std::string_view text, const TotalsField (&fields)[N],
                const std::array<bool, 256>& starts, int record, int (&values)[N],
                std::string& error) {
  size_t at = 0;
  for (size_t k = 0; k < N; ++k) {
    const TotalsField& t = fields[k];
    size_t end = text.size();
    if (!t.end.empty()) {
      // A sound field is blanks, a minus and digits, followed at once by its literal; anything
      // else is looked at more closely, to say what is wrong.
      end = at;
      while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == ' ' ||
                                   (text[end] == '-' && !LiteralAt(text, end, "->")))) {
        ++end;
      }
      if (!LiteralAt(text, end, t.end)) end = NextLiteral(text, at, fields, starts);
      if (!LiteralAt(text, end, t.end)) {
        error = (record > 0 ? "minute record " + std::to_string(record) + ": " : std::string()) +
                "no " + QuotedExcerpt(t.end) + " after " + FieldName(t.field, 0);
        return false;
      }
    }
    if (!ReadNumber(text.substr(at, end - at), t.field, record, values[k], error)) return false;
    at = end + t.end.size();
  }
  return true;
}

// The common case of a minute record, read in one pass: every field plain digits as its format
// writes them, each followed by its literal, and the record's closing "_". Returns the position
// after the record, or 0 when it is anything else (a negative number, a fault), which
// ReadFields then reads or names.
size_t ReadPlainRecord(std::string_view log, size_t at, int (&values)[4]) {
  for (size_t k = 0; k < 4; ++k) {
    const Field& f = kRecordFields[k].field;
    const char end = k < 3 ? kRecordFields[k].end[0] : '_';
    const size_t first = at;
    int value = 0;
    while (at < log.size() && log[at] >= '0' && log[at] <= '9' && at - first < kLongestDigits) {
      value = value * 10 + (log[at] - '0');
      ++at;
    }
    const size_t digits = at - first;
    if (digits == 0 || at >= log.size() || log[at] != end || value > kLargestValue) return 0;
    const bool leadingZero = digits > 1 && log[first] == '0';
    const bool written = f.padding == Padding::kNone
                             ? !leadingZero
                             : digits == f.width || (digits > f.width && !leadingZero);
    if (!written) return 0;
    values[k] = value;
    ++at;
  }
  return at;
}

bool ReadMinuteLog(std::string_view log, std::vector<MinuteRecord>& records, std::string& error) {
  // Each record takes at least 13 characters.
  records.reserve(log.size() / 13);
  size_t i = 0;
  while (i < log.size()) {
    int v[4];
    if (log[i] == '_') {
      if (const size_t next = ReadPlainRecord(log, i + 1, v); next != 0) {
        records.push_back({v[0], v[1], v[2], v[3]});
        i = next;
        continue;
      }
    }
    const int record = static_cast<int>(records.size()) + 1;
    if (log[i] != '_') {
      error = records.empty() ? "the minute records do not begin with \"_\": " + QuotedExcerpt(log)
                              : "text after minute record " + std::to_string(records.size()) +
                                    ": " + QuotedExcerpt(log.substr(i));
      return false;
    }
    const size_t close = log.find('_', i + 1);
    if (close == std::string_view::npos) {
      error = "minute record " + std::to_string(record) +
              ": cut off, no closing \"_\": " + QuotedExcerpt(log.substr(i));
      return false;
    }
    if (!ReadFields(log.substr(i + 1, close - i - 1), kRecordFields, kRecordStarts, record, v,
                    error))
      return false;
    records.push_back({v[0], v[1], v[2], v[3]});
    i = close + 1;
  }
  return true;
}

LineResult Failure(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

LineResult ParseResultLine(std::string_view line) {
  if (line.empty()) return Failure("the line is empty");
  ResultRecord r;
  std::string error;

  const size_t comma = line.find(',');
  if (comma == std::string_view::npos) return Failure("no \",\" after field 1 (sequence)");
  if (!ReadNumber(line.substr(0, comma), kSequence, 0, r.sequence, error)) return Failure(error);

  // The totals close with the last "_|" of the line (the minute records hold no "|") and open
  // after the last "_" before it (the numbers hold no "_"), right after the subject's "_|_".
  const size_t bar = line.rfind('|');
  if (bar == std::string_view::npos || bar <= comma) {
    return Failure("no \"_|\" after the subject or the totals: the bars are missing");
  }
  const std::string_view log = line.substr(bar + 1);
  if (log.find('>') != std::string_view::npos) {
    return Failure("no \"_|\" after the totals: the bar that ends field 17 is missing");
  }
  if (line[bar - 1] != '_') return Failure("no \"_\" before the \"|\" that ends the totals");
  const size_t open = bar >= 2 ? line.rfind('_', bar - 2) : std::string_view::npos;
  if (open == std::string_view::npos || open < comma + 3 || !LiteralAt(line, open - 2, "_|_")) {
    return Failure("no \"_|_\" between the subject and the totals");
  }
  const std::string_view subject = line.substr(comma + 1, open - 2 - (comma + 1));
  const std::string_view totals = line.substr(open + 1, bar - 1 - (open + 1));

  int t[7];
  if (!ReadFields(totals, kTotals, kTotalsStarts, 0, t, error)) return Failure(error);
  r.minutesSet = t[0];
  r.minutesReached = t[1];
  r.drops = t[2];
  r.reserveUses = t[3];
  r.score = t[4];
  r.scoreAtTimeOver = t[5];
  r.lastBlowPoints = t[6];
  if (!ReadMinuteLog(log, r.minutes, error)) return Failure(error);

  DecodedSubject decoded = DecodeSubject(subject);
  r.subject = std::move(decoded.text);

  error = CheckRecord(r);
  if (!error.empty()) return Failure(error);
  return {std::move(r), "", decoded.encoding};
}

}  // namespace temiros::record
