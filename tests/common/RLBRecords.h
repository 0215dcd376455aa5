/*
 * Holds the text expected from a dump of the exported table: its field list and one tab-separated
 * line per record. record() puts each line together from the values that vary between documents.
 */
#ifndef KORVANE_TEST_RLBRECORDS_H
#define KORVANE_TEST_RLBRECORDS_H

#include <string>
#include <vector>

namespace KorvaneTest {

// KSZLAKET.DBF as python3-dbfread reads it (see dbfdump.py): the 28 fields,
// and the records of the export tests' documents (ExportDatabase.h).
inline const char* const FIELD_LINES =
  "F\tKONYVEL\tL\t1\t0\nF\tKELT\tD\t8\t0\nF\tDATUM\tD\t8\t0\nF\tFIZHAT\tD\t8\t0\nF\tBIZSZAM\tC\t15\t0\n"
  "F\tPARTKOD\tN\t8\t0\nF\tCEGNEV\tC\t25\t0\nF\tIRSZAM\tC\t6\t0\nF\tVAROS\tC\t30\t0\nF\tCIM\tC\t50\t0\n"
  "F\tSZOVEG\tC\t25\t0\nF\tFIZMOD\tN\t1\t0\nF\tAFAKOD1\tN\t2\t0\nF\tNETTO1\tN\t10\t0\nF\tAFA1\tN\t10\t0\n"
  "F\tAFAKOD2\tN\t2\t0\nF\tNETTO2\tN\t10\t0\nF\tAFA2\tN\t10\t0\nF\tAFAKOD3\tN\t2\t0\nF\tNETTO3\tN\t10\t0\n"
  "F\tAFA3\tN\t10\t0\nF\tAFAKOD4\tN\t2\t0\nF\tNETTO4\tN\t10\t0\nF\tAFA4\tN\t10\t0\nF\tKIEGY\tL\t1\t0\n"
  "F\tPENZKOD\tC\t1\t0\nF\tKIEGYBIZ\tC\t15\t0\nF\tKIEGYDAT\tD\t8\t0\n";

// Each buyer fills five neighbouring fields, PARTKOD to CIM, and goes into record() as one piece.
inline const char* const VEVO = "2\tVevő Bt.\t9000\tGyőr\tKossuth utca 5.";
inline const char* const KISS = "3\tKiss Ödön\t1051\tBudapest\tÁrpád út 7.";

// A record as dbfread reads it: the dates are the issue date, the groups
// "code\tnet\tVAT" each, the settled flag and the last settlement date.
inline std::string record(const char* day, const char* number, const char* buyer, int payment,
                          std::vector<std::string> groups, const char* settled, const char* settledOn) {
  // The columns must follow FIELD_LINES: 12 up to the payment method, 4 groups of 3, then 4
  // closing ones, 28 in all. The day stands three times, for KELT, DATUM and FIZHAT.
  std::string line = std::string("R\tNone\t") + day + "\t" + day + "\t" + day + "\t" + number + "\t" + buyer +
                     "\tÉrtékesítés árbevétele\t" + std::to_string(payment);
  // Unused groups read as None: a document with one group gets three fillers. The vector is a
  // copy, so the caller's stays as it was.
  groups.resize(4, "None\tNone\tNone");
  for (const std::string& group : groups) line += "\t" + group;
  // Payment 1 gives "P", anything else "B". The two tabs in a row leave KIEGYBIZ empty.
  return line + "\t" + settled + "\t" + (payment == 1 ? "P" : "B") + "\t\t" + settledOn + "\n";
}

// The third record negates the groups of the first, 300 becoming -300, and the fourth those of the
// second.
inline const std::string RECORDS[] = {
  record("2024-03-01", "2024/000001", VEVO, 2, {"5\t300\t0", "3\t400\t20", "11\t2000\t540"}, "False", "2024-03-10"),
  record("2024-03-05", "2024/000002", VEVO, 2, {"11\t19525\t5271"}, "False", "None"),
  record("2024-03-20", "2024/000003", VEVO, 2, {"5\t-300\t0", "3\t-400\t-20", "11\t-2000\t-540"}, "False", "None"),
  record("2024-03-21", "2024/000004", VEVO, 2, {"11\t-4881\t-1317"}, "False", "None"),
  record("2024-03-08", "E-2024/000001", KISS, 1, {"11\t1000\t270"}, "True", "2024-03-08"),
  record("2024-03-12", "2024/000005", KISS, 1, {"11\t9500\t2565"}, "True", "2024-03-15"),
  record("2024-03-14", "2024/000006", KISS, 1, {"4\t5000\t0"}, "True", "2024-03-15"),
  record("2024-04-02", "2024/000007", KISS, 1, {"11\t2000\t540"}, "True", "2024-03-15"),
};

}

#endif
