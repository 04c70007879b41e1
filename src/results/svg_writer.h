// A small writer of SVG pictures: rectangles, lines and text, enough for bar charts. The text is
// escaped for XML, so the picture is always well-formed whatever a subject holds.
#pragma once

#include <string>
#include <string_view>

namespace temiros::results {

// UTF-8 text as XML character data or attribute text: the five special characters escaped,
// and characters XML does not allow (controls, U+FFFE, U+FFFF, broken UTF-8) as U+FFFD.
std::string XmlEscaped(std::string_view utf8);

enum class Anchor { kStart, kMiddle, kEnd };

struct TextStyle {
  double size = 12;
  Anchor anchor = Anchor::kStart;
  bool bold = false;
  std::string_view fill = "#000000";
};

class SvgWriter {
 public:
  // A picture of width x height user units (pixels on screen), with a title for viewers and
  // screen readers and a white background.
  SvgWriter(int width, int height, std::string_view title);

  void Rect(double x, double y, double width, double height, std::string_view fill);
  void Line(double x1, double y1, double x2, double y2, std::string_view stroke,
            double strokeWidth = 1, bool dashed = false);
  void Text(double x, double y, std::string_view utf8, const TextStyle& style);

  // The whole document; the writer is done after it.
  std::string Finish();

 private:
  std::string out_;
};

}  // namespace temiros::results
