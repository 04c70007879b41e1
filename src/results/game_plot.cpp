/*
 * Draws one game record as an SVG page of fixed size: a heading, two panels of bars over one
 * shared time axis, a row of weights and two caption lines. PlotGame makes the SvgWriter and lends
 * it, with the record, to a GamePicture, whose drawing methods add to it in the order they are
 * called. Later shapes cover earlier ones, so shading and grid have to come before the bars.
 * Positions along the time axis come from GamePicture::X, which keeps panels, axis and weights
 * aligned. PlotFileName takes no part in the drawing.
 */
#include "results/game_plot.h"

#include <algorithm>

#include "results/svg_writer.h"

namespace temiros::results {
namespace {

constexpr int kWidth = 760;
constexpr int kHeight = 560;
constexpr double kLeft = 80;    // the plot area's left edge (room for the value axis)
constexpr double kRight = 730;  // its right edge
constexpr double kBarGap = 4;   // between neighbouring bars

constexpr std::string_view kInk = "#222222";
constexpr std::string_view kGrey = "#777777";
constexpr std::string_view kGrid = "#dddddd";
constexpr std::string_view kPointsColour = "#2f62a8";  // dark blue
constexpr std::string_view kDropsColour = "#e0912b";   // orange, lighter when printed grey
constexpr std::string_view kUnplayed = "#eeeeee";

// One panel of bars: the values of the minute records over the minutes of the game.
struct Panel {
  std::string_view title;
  std::string_view colour;
  // In page coordinates, where y grows downwards: top is the smaller number and the bars stand on
  // bottom.
  double top, bottom;
};

// A step of 1, 2 or 5 times a power of ten that divides 0..largest into at most five parts.
int AxisStep(int largest) {
  // Tries 1, 2, 5, 10, 20, 50 and so on, and takes the first whose fivefold reaches largest: for
  // 23, 5 * 2 = 10 is too small and 5 * 5 = 25 is enough, so the step is 5.
  for (int scale = 1;; scale *= 10) {
    for (int factor : {1, 2, 5}) {
      if (largest <= 5 * factor * scale) return factor * scale;
    }
  }
}

class GamePicture {
 public:
  // The time axis ends at the greater of the minutes set and reached, so both a shaded rest and
  // minutes past the time have room. The 1 keeps X from dividing by zero when both are 0.
  GamePicture(const record::ResultRecord& r, SvgWriter& svg)
      : r_(r), svg_(svg), lastMinute_(std::max({r.minutesSet, r.minutesReached, 1})) {}

  // In a game of 10 minutes, minute 4 lies at 80 + 650 * 4 / 10 = 340.
  double X(double minute) const { return kLeft + (kRight - kLeft) * minute / lastMinute_; }

  // value picks the member of the minute records that is drawn, so one method serves both panels.
  // The scale is worked out for each panel by itself.
  void DrawPanel(const Panel& p, int record::MinuteRecord::*value, bool labelTime) {
    // Starting at 1 gives a panel without records, or with zeros only, a scale from 0 to 2.
    int largest = 1;
    for (const record::MinuteRecord& m : r_.minutes) largest = std::max(largest, m.*value);
    // Room above the highest bar for its value.
    const int room = largest + largest / 8 + 1;
    const int step = AxisStep(room);
    // Rounded up to a whole number of steps, so the highest grid line is the top edge of the
    // panel. A largest value of 40 gives room 46, step 10 and top 50.
    const int top = (room + step - 1) / step * step;
    auto y = [&](double v) { return p.bottom - (p.bottom - p.top) * v / top; };

    svg_.Text(kLeft, p.top - 10, p.title, {13, Anchor::kStart, true, kInk});
    // A game left early: the minutes it did not play are shaded.
    if (record::EndingOf(r_) == record::Ending::kEsc) {
      svg_.Rect(X(r_.minutesReached), p.top, kRight - X(r_.minutesReached), p.bottom - p.top,
                kUnplayed);
    }
    for (int v = 0; v <= top; v += step) {
      svg_.Line(kLeft, y(v), kRight, y(v), v == 0 ? kInk : kGrid);
      svg_.Text(kLeft - 6, y(v) + 4, std::to_string(v), {11, Anchor::kEnd, false, kGrey});
    }
    // The end of the time of game, behind the bars, where a game that ran to its end went on
    // past it; its key stands once, above the upper panel on the right.
    const bool pastTheTime = r_.minutesSet < lastMinute_;
    if (pastTheTime) {
      svg_.Line(X(r_.minutesSet), p.top, X(r_.minutesSet), p.bottom, kGrey, 1.5, true);
    }
    // A bar spans the time from the record before it to its own minute: after a record at minute
    // 3, one at minute 5 covers 3 to 5. This needs the records in rising order of minutes.
    int previous = 0;
    for (const record::MinuteRecord& m : r_.minutes) {
      const double x1 = X(previous) + kBarGap / 2, x2 = X(m.minute) - kBarGap / 2;
      const int v = m.*value;
      // A bar narrower than one unit once the gap is taken off is still drawn one unit wide.
      svg_.Rect(x1, y(v), std::max(x2 - x1, 1.0), p.bottom - y(v), p.colour);
      svg_.Text((x1 + x2) / 2, y(v) - 4, std::to_string(v), {12, Anchor::kMiddle, true, kInk});
      previous = m.minute;
    }
    if (pastTheTime && labelTime) {
      constexpr double kKeyLength = 24;
      const double keyY = p.top - 14;
      const std::string key = "end of the time of game (" + std::to_string(r_.minutesSet) + " min)";
      svg_.Text(kRight, keyY + 4, key, {11, Anchor::kEnd, false, kGrey});
      // The width of the key is estimated at 6.2 units a character, to put the sample line to its
      // left. For 15 minutes the key has 32 characters, so the line ends at 730 - 6 - 198.4 =
      // 525.6.
      const double keyRight = kRight - 6 - 6.2 * static_cast<double>(key.size());
      svg_.Line(keyRight - kKeyLength, keyY, keyRight, keyY, kGrey, 1.5, true);
    }
    if (record::EndingOf(r_) == record::Ending::kEsc) {
      svg_.Text(X(r_.minutesReached) + 6, p.top + 12, "left early",
                {11, Anchor::kStart, false, kGrey});
    }
  }

  void DrawMinuteAxis(double bottom) {
    // Past 15 minutes only multiples of 5 are marked: an axis of 32 minutes has its last mark at
    // 30.
    const int every = lastMinute_ <= 15 ? 1 : 5;
    for (int minute = 0; minute <= lastMinute_; minute += every) {
      svg_.Line(X(minute), bottom, X(minute), bottom + 5, kInk);
      svg_.Text(X(minute), bottom + 18, std::to_string(minute), {11, Anchor::kMiddle, false, kInk});
    }
    svg_.Text((kLeft + kRight) / 2, bottom + 34, "minute of the game",
              {12, Anchor::kMiddle, false, kInk});
  }

  // The empty-column weight of each record, under its bars.
  void DrawWeights(double y) {
    svg_.Text(kLeft - 6, y, "weight", {11, Anchor::kEnd, false, kGrey});
    // The same walk as in DrawPanel. The bars lose half a gap on either side, so the middles agree
    // without it.
    int previous = 0;
    for (const record::MinuteRecord& m : r_.minutes) {
      svg_.Text((X(previous) + X(m.minute)) / 2, y, std::to_string(m.emptyWeight),
                {11, Anchor::kMiddle, false, kGrey});
      previous = m.minute;
    }
  }

 private:
  // Borrowed, like the writer: both must outlive the picture.
  const record::ResultRecord& r_;
  SvgWriter& svg_;
  int lastMinute_;
};

// The numbers are printed as the record holds them; the sum is not worked out again here.
std::string Caption(const record::ResultRecord& r) {
  const std::string score = std::to_string(r.score);
  if (record::EndingOf(r) == record::Ending::kTime) {
    return "Final score " + score + " = score at time over " + std::to_string(r.scoreAtTimeOver) +
           " + last blow " + std::to_string(r.lastBlowPoints);
  }
  return "Final score " + score + " (left early: no score at time over, no last blow)";
}

std::string Counted(int n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string Counts(const record::ResultRecord& r) {
  return Counted(r.drops, "piece", "pieces") + " dropped, " +
         Counted(r.reserveUses, "reserve use", "reserve uses") + ", " +
         Counted(static_cast<int>(r.minutes.size()), "minute record", "minute records") +
         "; weight: empty-column weight (0..16)";
}

}  // namespace

std::string PlotGame(const record::ResultRecord& r, std::string_view file, int64_t line) {
  const std::string subject = r.subject.empty() ? "(no subject)" : r.subject;
  const std::string how = record::EndingOf(r) == record::Ending::kTime
                              ? "ran to the end of time"
                              : "left early at minute " + std::to_string(r.minutesReached);
  const std::string heading =
      subject + ": " + std::to_string(r.minutesSet) + "-minute game, " + how;
  const std::string where = std::string(file) + ", line " + std::to_string(line);

  SvgWriter svg(kWidth, kHeight, heading + " (" + where + ")");
  svg.Text(kLeft, 30, heading, {18, Anchor::kStart, true, kInk});
  svg.Text(kLeft, 50, where, {12, Anchor::kStart, false, kGrey});

  GamePicture picture(r, svg);
  // The panels end at 240 and 405; below the second come the axis title at 439, the weights at 457
  // and the captions at 500 and 522, within the height of 560. Moving a panel means checking these
  // distances.
  const Panel points = {"Points per minute record", kPointsColour, 90, 240};
  const Panel drops = {"Pieces dropped per minute record", kDropsColour, 285, 405};
  picture.DrawPanel(points, &record::MinuteRecord::points, true);
  picture.DrawPanel(drops, &record::MinuteRecord::drops, false);
  picture.DrawMinuteAxis(drops.bottom);
  picture.DrawWeights(drops.bottom + 52);
  svg.Text(kLeft, 500, Caption(r), {15, Anchor::kStart, true, kInk});
  svg.Text(kLeft, 522, Counts(r), {12, Anchor::kStart, false, kInk});
  return svg.Finish();
}

std::string PlotFileName(std::string_view subject, int64_t line) {
  std::string name;
  for (char c : subject) {
    const auto b = static_cast<unsigned char>(c);
    const bool keep = b >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      (c >= '0' && c <= '9') || c == '-';
    name += keep ? c : '_';
  }
  if (!name.empty()) name += '_';
  return name + "line" + std::to_string(line) + ".svg";
}

}  // namespace temiros::results
