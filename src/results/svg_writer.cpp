/*
 * Builds an SVG document by appending to one string. The constructor writes the opening tags and
 * background, the drawing methods append one element per call, and Finish closes the root, so the
 * calls must come in that order. Text and colours pass through XmlEscaped before they join the
 * markup, while coordinates go through Num.
 */
#include "results/svg_writer.h"

#include <cstdio>

#include "platform/utf8.h"

namespace temiros::results {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr const char* kFontFamily = "DejaVu Sans, Verdana, Arial, sans-serif";

// Keeps one decimal place, so 12 becomes "12.0" and 3.14 becomes "3.1".
std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// The characters XML 1.0 allows.
bool XmlAllows(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

std::string XmlEscaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    const size_t length = Utf8SequenceAt(utf8, i, c);
    if (length == 0) {
      // Only one byte is skipped, so reading resumes at the next one: the bytes 'a', 0xFF, 'b'
      // give a, U+FFFD, b.
      out += kReplacement;
      ++i;
      continue;
    }
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Tab, LF and CR pass XmlAllows but fail the second test, so they become U+FFFD as well.
        if (XmlAllows(c) && c >= 0x20) {
          out.append(utf8.substr(i, length));
        } else {
          out += kReplacement;
        }
    }
    i += length;
  }
  return out;
}

SvgWriter::SvgWriter(int width, int height, std::string_view title) {
  const std::string w = std::to_string(width), h = std::to_string(height);
  out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
          "\" viewBox=\"0 0 " + w + " " + h + "\" font-family=\"" + kFontFamily + "\">\n";
  out_ += "<title>" + XmlEscaped(title) + "</title>\n";
  // SVG paints in document order, so the background must come first to lie under everything drawn
  // later.
  Rect(0, 0, width, height, "#ffffff");
}

void SvgWriter::Rect(double x, double y, double width, double height, std::string_view fill) {
  out_ += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(width) + "\" height=\"" +
          Num(height) + "\" fill=\"" + XmlEscaped(fill) + "\"/>\n";
}

void SvgWriter::Line(double x1, double y1, double x2, double y2, std::string_view stroke,
                     double strokeWidth, bool dashed) {
  out_ += "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" +
          Num(y2) + "\" stroke=\"" + XmlEscaped(stroke) + "\" stroke-width=\"" + Num(strokeWidth) +
          "\"" + (dashed ? " stroke-dasharray=\"6 4\"" : "") + "/>\n";
}

void SvgWriter::Text(double x, double y, std::string_view utf8, const TextStyle& style) {
  // Indexed by the value of Anchor, so the order here must match that enum.
  static constexpr const char* kAnchors[] = {"start", "middle", "end"};
  out_ += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" font-size=\"" + Num(style.size) +
          "\" text-anchor=\"" + kAnchors[static_cast<int>(style.anchor)] + "\"" +
          (style.bold ? " font-weight=\"bold\"" : "") + " fill=\"" + XmlEscaped(style.fill) +
          "\">" + XmlEscaped(utf8) + "</text>\n";
}

std::string SvgWriter::Finish() {
  out_ += "</svg>\n";
  // Moving hands the text over without a copy and leaves out_ unspecified, so no other call may
  // follow.
  return std::move(out_);
}

}  // namespace temiros::results
