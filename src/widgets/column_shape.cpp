/*
 * Paints a table of rows into a box in table order, so later entries cover earlier ones where they
 * overlap; a reversed row range draws nothing.
 */
#include "widgets/column_shape.h"

#include "widgets/box_checks.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"

namespace temiros {

void DrawShape(Game& g, TextBox& box, std::span<const ShapeRow> rows) {
  for (const ShapeRow& r : rows) {
    for (int row = r.firstRow; row <= r.lastRow; ++row) {
      if (r.bar) {
        WriteBar(g, box, 'w', r.count, r.column, row);
      } else {
        WriteUnderline(g, box, r.count, r.column, row);
      }
    }
  }
}

}  // namespace temiros
