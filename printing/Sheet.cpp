/*
 * Builds a page box at the origin, without a parent, and stores its margins.
 */
#include "Sheet.h"

namespace Printing {

Sheet::Sheet(float width, float height, float top, float right, float bottom, float left)
    : Printable(nullptr, 0, 0, width, height),
      marginTop(top),
      marginRight(right),
      marginBottom(bottom),
      marginLeft(left) {}

}
