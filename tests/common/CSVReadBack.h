#ifndef KORVANE_TEST_CSVREADBACK_H
#define KORVANE_TEST_CSVREADBACK_H

#include "InvoiceXMLTestSupport.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace KorvaneTest {

// The cells python3's csv module reads from a file, one row per line, cells
// joined by "|", a newline inside a cell shown as "~".
inline std::string readBackCSV(const std::string& file) {
  const std::string script = TempEnvironment::work() + "/readcsv.py";
  writeFile(script,
            "import csv, sys\n"
            "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
            "    for row in csv.reader(f):\n"
            "        print('|'.join(c.replace('\\n', '~') for c in row))\n");
  std::string output;
  EXPECT_EQ(0, runCommand("python3 '" + script + "' '" + file + "'", output)) << output;
  return output;
}

}

#endif
