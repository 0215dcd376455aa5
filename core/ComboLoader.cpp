/*
 * Joins cells into list text: rows (3, Red) and (4, NULL) give "3\tRed\n4\t", with no closing
 * newline.
 */
#include "ComboLoader.h"

namespace Korvane {

ComboLoader::ComboLoader() {}

int ComboLoader::processValue(int column, const char*, const char* value) {
  if (column == 0) {
    if (!choices.empty()) choices.append('\n');
    choices.append(value ? value : "");
    choices.append('\t');
  } else {
    choices.append(value ? value : "");
  }
  return 0;
}

}
