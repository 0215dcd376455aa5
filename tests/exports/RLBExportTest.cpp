/*
 * Runs the invoice export on a test database and checks its two results: the DBF file, read back
 * as text, and the rows of t_rlbexport. Those rows keep the latest settlement date with which an
 * invoice was last exported, and a later run leaves out invoices whose date is still the same. So
 * most tests go through the same steps: make documents, run the export, change settlements or the
 * surroundings, run again and compare both results. The filters and the code tables are checked
 * directly, without writing a file.
 */
#include "ExportDatabase.h"
#include "ExportTestSupport.h"
#include "Loader.h"
#include "RLBExport.h"
#include "RLBRecords.h"
#include "VATLoader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace KorvaneTest;
namespace RLB = Korvane::Plugin::Export2RLBDBF;

namespace {

class RLBExportTest : public ExportDatabaseTest {
protected:
  // Members are initialised in the order of declaration, so folder has to stand before file, which
  // is built from it.
  const std::string folder = TempEnvironment::work();
  const std::string file = folder + "/KSZLAKET.DBF";

  // With the default filter, invoices already recorded with their present settlement date are left
  // out; a filter with reexport set takes them as well.
  RLB::ExportResult run(const RLB::ExportFilter& filter = RLB::ExportFilter()) {
    return RLB::exportInvoices(db, filter, folder.c_str());
  }

  // The status starts at -1, so a reader that never sets it fails the check. The reader's output
  // is shown with the failure.
  std::string readBack() {
    int status = -1;
    const std::string read = dbfread(file, "parsed", status);
    EXPECT_EQ(0, status) << read;
    return read;
  }

  // The inner select fixes the order by invoice. An unsettled invoice shows as "2=" because its
  // date is stored as an empty text; a NULL would make the whole concatenation NULL, and
  // group_concat would drop the row.
  std::string exported() {
    return query("select group_concat(t_invoice_1 || '=' || settlementdate, ';') from (select * from t_rlbexport order "
                 "by t_invoice_1)");
  }

  // Asks the selection alone for invoice ids, in the order it gives them. No export has run here
  // to make t_rlbexport, so the table is created first.
  std::vector<int> selected(const RLB::ExportFilter& filter) {
    RLB::createExportTable(db);
    RowCollector rows;
    EXPECT_EQ(0, RLB::selectionStatement(db, filter).execute(&rows, true));
    std::vector<int> ids;
    for (const auto& row : rows.rows) ids.push_back(std::stoi(row[0]));
    return ids;
  }
};

TEST_F(RLBExportTest, EveryIssuedOutgoingDocumentIsOneRecordOfItsWorkedValues) {
  issueFixture();
  const RLB::ExportResult result = run();
  ASSERT_TRUE(result.done) << str(result.error);
  EXPECT_EQ(8, result.count);
  EXPECT_TRUE(result.unrecorded.empty());
  std::string expected = FIELD_LINES;
  for (const std::string& line : RECORDS) expected += line;
  EXPECT_EQ(expected, readBack());
  const std::string bytes = readFile(file);
  // The size is 929 bytes plus 299 for each record: 929 + 8 * 299 = 3321.
  EXPECT_EQ(929u + 8 * 299, bytes.size());
  // A DBF header holds its record count from byte 4 on, lowest byte first, so a count of 8 is all
  // in this byte.
  EXPECT_EQ(8, bytes[4]);
  EXPECT_EQ("1=2024-03-10;2=;3=;4=;5=2024-03-08;6=2024-03-15;7=2024-03-15;8=2024-03-15", exported());
}

TEST_F(RLBExportTest, ALaterExportTakesOnlyInvoicesWhoseLatestSettlementChanged) {
  issueFixture();
  ASSERT_TRUE(run().done);

  // Nothing changed since the first run, so no invoice is taken, yet the file is written again and
  // now holds the fields without records.
  RLB::ExportResult again = run();
  ASSERT_TRUE(again.done);
  EXPECT_EQ(0, again.count);
  EXPECT_EQ(std::string(FIELD_LINES), readBack());
  EXPECT_EQ(929u + 2, readFile(file).size());

  // Invoice 2 was recorded with an empty date and now has one, so it alone is exported, with the
  // new date in its last column.
  settle(2, "2024.03.18", "63.5");
  again = run();
  EXPECT_EQ(1, again.count);
  EXPECT_EQ(FIELD_LINES + record("2024-03-05", "2024/000002", VEVO, 2, {"11\t19525\t5271"}, "True", "2024-03-18"),
            readBack());
  EXPECT_EQ("1=2024-03-10;2=2024-03-18;3=;4=;5=2024-03-08;6=2024-03-15;7=2024-03-15;8=2024-03-15", exported());

  // Deleting the latest settlement brings the invoice back with the one before.
  sql("delete from t_settlement where t_invoice_1=2;");
  sql("delete from t_settlement where t_invoice_1=1;");
  // Invoice 1 goes from 2024-03-10 back to 2024-03-09 and invoice 2 from a date to none. Both are
  // exported again, so the test is whether the date differs from the recorded one, not whether it
  // is later.
  sql("insert into t_settlement (t_settlement_id, date, amount, t_invoice_1) values (90, '2024-03-09', 500, 1);");
  again = run();
  EXPECT_EQ(2, again.count);
  EXPECT_EQ("1=2024-03-09;2=;3=;4=;5=2024-03-08;6=2024-03-15;7=2024-03-15;8=2024-03-15", exported());

  // Exporting everything again replaces the recorded rows: there are still eight, not sixteen.
  RLB::ExportFilter all;
  all.reexport = true;
  EXPECT_EQ(8, run(all).count);
  EXPECT_EQ(8, count("t_rlbexport"));
}

TEST_F(RLBExportTest, EachFilterNarrowsTheSelection) {
  issueFixture();
  // By their labels, the five texts of a filter are the buyer's name, the issue date from and
  // until, and the due date from and until; an empty one does not narrow. The name matches
  // anywhere in the buyer's name, and "%" is taken as a plain character, so it finds nobody here.
  const struct {
    const char* what;
    RLB::ExportFilter filter;
    std::vector<int> ids;
  } cases[] = {
    {"buyer name anywhere", {"ss Ö", "", "", "", "", RLB::ExportFilter::ANY, true}, {5, 6, 7, 8}},
    {"a name with a wildcard", {"%", "", "", "", "", RLB::ExportFilter::ANY, true}, {}},
    {"issued from", {"", "2024.03.12", "", "", "", RLB::ExportFilter::ANY, true}, {3, 4, 6, 7, 8}},
    {"issued until", {"", "", "2024.03.05", "", "", RLB::ExportFilter::ANY, true}, {1, 2}},
    {"due within", {"", "", "", "2024.03.08", "2024.03.14", RLB::ExportFilter::ANY, true}, {5, 6, 7}},
    {"paid", {"", "", "", "", "", RLB::ExportFilter::PAID, true}, {5, 6, 7, 8}},
    {"unpaid", {"", "", "", "", "", RLB::ExportFilter::UNPAID, true}, {1, 2, 3, 4}},
    {"paid from Vevő", {"Vevő", "", "", "", "", RLB::ExportFilter::PAID, true}, {}},
  };
  // Comparing vectors also compares order, so the ids have to come in ascending order.
  for (const auto& c : cases) EXPECT_EQ(c.ids, selected(c.filter)) << c.what;
}

TEST_F(RLBExportTest, AnEmptySelectionStillWritesTheFile) {
  const RLB::ExportResult result = run();
  ASSERT_TRUE(result.done);
  EXPECT_EQ(0, result.count);
  EXPECT_EQ(std::string(FIELD_LINES), readBack());
  // group_concat over no rows gives NULL, which reads as an empty text here.
  EXPECT_EQ("", exported());
}

TEST_F(RLBExportTest, AFolderThatCannotBeWrittenLeavesTheRecordsAlone) {
  issueFixture();
  ASSERT_TRUE(run().done);
  // The new settlement leaves one invoice waiting, so the failing run has something it could
  // wrongly record.
  settle(2, "2024.03.18", "63.5");
  const std::string before = exported();
  const std::string locked = folder + "/locked";
  ASSERT_TRUE(makeFolders(locked));
  // A superuser could write into the folder whatever its mode, so the export runs without
  // privileges. The outcome comes back as a number: 1 if the export succeeded, 0 if it failed with
  // an error naming the file, 2 if it failed with another error.
  const int code = runUnprivileged([&] {
    const RLB::ExportResult result = RLB::exportInvoices(db, RLB::ExportFilter(), locked.c_str());
    return result.done ? 1 : str(result.error).find("KSZLAKET.DBF") != std::string::npos ? 0 : 2;
  });
  EXPECT_EQ(0, code);
  EXPECT_EQ(before, exported());
  EXPECT_FALSE(fileExists(locked + "/KSZLAKET.DBF"));
}

TEST_F(RLBExportTest, ARefusedRecordingRollsBackAndLeavesNoFile) {
  issueFixture();
  ASSERT_TRUE(run().done);
  settle(2, "2024.03.18", "63.5");
  settle(3, "2024.03.19", "-3260");
  const std::string before = exported();
  // Invoices 2 and 3 both wait for export, but only the recording of 3 is refused. The unchanged
  // records show that nothing was kept for invoice 2 either, and the file left by the first run is
  // gone as well.
  sql("create trigger TR_TEST_REFUSE before insert on t_rlbexport when new.t_invoice_1=3 begin select raise(abort, "
      "'refused'); end;");
  const RLB::ExportResult result = run();
  EXPECT_FALSE(result.done);
  EXPECT_FALSE(str(result.error).empty());
  EXPECT_EQ(before, exported());
  EXPECT_FALSE(fileExists(file));
}

TEST_F(RLBExportTest, AnInvoiceThatDoesNotFitIsWrittenButNotRecorded) {
  // Five VAT rates on one invoice, while a record has room for four.
  const int five = issue({Korvane::Invoice::OPEN_INVOICE, 2, "Átutalás", "2024.03.01",
                          {{"A", "1", "db", "100", "27%"}, {"B", "1", "db", "100", "5%"}, {"C", "1", "db", "100", "18%"},
                           {"D", "1", "db", "100", "0%"}, {"E", "1", "db", "100", "20%"}}});
  const int large = issue({Korvane::Invoice::OPEN_INVOICE, 2, "Átutalás", "2024.03.02",
                           {{"Gyár", "1", "db", "12345678901", "Mentes"}}});
  const int fits = issue({Korvane::Invoice::OPEN_INVOICE, 2, "Átutalás", "2024.03.03", {{"F", "1", "db", "100", "27%"}}});
  const RLB::ExportResult result = run();
  ASSERT_TRUE(result.done);
  EXPECT_EQ(3, result.count);
  ASSERT_EQ(2u, result.unrecorded.size());
  EXPECT_EQ(five, result.unrecorded[0].id);
  EXPECT_EQ("2024/000001", str(result.unrecorded[0].reference));
  EXPECT_NE(std::string::npos, str(result.unrecorded[0].reason).find("négynél több"));
  EXPECT_EQ(large, result.unrecorded[1].id);
  EXPECT_NE(std::string::npos, str(result.unrecorded[1].reason).find("nem fér el"));
  // Only the invoice that fits is recorded; the other two are in the file but not in t_rlbexport.
  EXPECT_EQ(std::to_string(fits) + "=", exported());
  const std::string read = readBack();
  // The groups are rate code, base and tax, by ascending rate: 0%, 5%, 18% and 20% are written and
  // 27% finds no place.
  EXPECT_NE(std::string::npos, read.find("\t2\t5\t100\t0\t3\t100\t5\t10\t100\t18\t9\t100\t20\tFalse"));
  // Of 12345678901 the first ten digits are written, which is why this invoice is reported.
  EXPECT_NE(std::string::npos, read.find("\t2\t5\t1234567890\t0\tNone"));
  // Unrecorded invoices are selected again by the next run and reported again.
  EXPECT_EQ(2u, run().unrecorded.size());
}

TEST_F(RLBExportTest, AVatFreeDocumentWithoutLinesHasZeroAmounts) {
  document(1, 151, "reference='2024/000001', novat=1, t_partner_2=2, toname='Vevő Bt.', sum=0, created='2024-03-01', "
                   "t_payment_1=3");
  ASSERT_TRUE(run().done);
  const std::string read = readBack();
  // Payment code 1 is followed by rate code 4 and two zero amounts. Code 4 marks the VAT-free
  // document; a line with a 0% rate has code 5.
  EXPECT_NE(std::string::npos, read.find("\t1\t4\t0\t0\tNone\tNone\tNone"));
}

TEST_F(RLBExportTest, LessThanOneLeftToPayCountsAsSettled) {
  // What counts is the size of the difference, rounded to two decimals, in either direction. 100 -
  // 99.006 = 0.994 becomes 0.99 and is settled; 100 - 99.004 = 0.996 becomes 1.00 and is not.
  // Paying 101 for 100 is one too much and not settled either. A NULL settlement counts as zero,
  // so 0.4 is below one.
  const struct {
    const char* sum;
    const char* settlement;
    const char* settled;
  } cases[] = {{"100", "99.6", "True"},  {"100", "99", "False"},     {"100", "100.6", "True"}, {"100", "101", "False"},
               {"100", "99.006", "True"}, {"100", "99.004", "False"}, {"0.4", "NULL", "True"},  {"-5", "-5", "True"}};
  int id = 0;
  for (const auto& c : cases) {
    ++id;
    // Adding 100000 and cutting the first digit pads the number: id 1 gives 100001 and then
    // "00001".
    document(id, 151, "reference='2024/" + std::to_string(100000 + id).substr(1) + "', novat=1, sum=" + c.sum +
                        ", settlement=" + c.settlement);
  }
  ASSERT_TRUE(run().done);
  std::vector<std::string> flags;
  std::istringstream lines(readBack());
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, 2, "R\t") != 0) continue;
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    // Cell 0 is the "R" mark of a record line, so cell 25 is the 25th field, the settled flag.
    // With too few cells, at() throws instead of reading past the end.
    flags.push_back(fields.at(25));
  }
  std::vector<std::string> expected;
  for (const auto& c : cases) expected.push_back(c.settled);
  EXPECT_EQ(expected, flags);
}

TEST_F(RLBExportTest, MissingValuesLeaveBlanksAndOddLettersKeepTheLayout) {
  document(1, 151, "reference='2024/000001\t&<x>', t_partner_2=NULL, sum=10, t_currency_1=NULL, "
                   "toname='Zoë ☃ Ügyfél\t\"Társa\" ' || char(7) || ' és fiai Kft.'");
  line(1, 1, "productname='A', quantity=1, value=10, vatvalue=2.7, vatrate='27%', t_vatrate_1=15");
  const RLB::ExportResult result = run();
  ASSERT_TRUE(result.done);
  // The snowman becomes one question mark and long texts are cut, so the record keeps its 299
  // bytes. The reference is cut after 15 characters, which loses the closing ">". The tax of 2.7
  // is written as 2, cut and not rounded.
  EXPECT_EQ(929u + 299, readFile(file).size());
  EXPECT_EQ(FIELD_LINES + std::string("R\tNone\tNone\tNone\tNone\t2024/000001\t&<x\t0\tZoë ? Ügyfél\t\"Társa\" \a és\t"
                                      "\t\t\tÉrtékesítés árbevétele\t2\t11\t10\t2\tNone\tNone\tNone\tNone\tNone\tNone\t"
                                      "None\tNone\tNone\tFalse\tB\t\tNone\n"),
            readBack());
}

TEST_F(RLBExportTest, PaymentModesAndRatesGiveTheirCodes) {
  // Letter case does not matter and "készpénzes" still counts as cash. An empty or unknown name
  // gets the same codes as a bank transfer, 2 and "B"; only cash gives "P".
  const struct {
    const char* name;
    int code;
    const char* money;
  } payments[] = {{"Készpénz", 1, "P"}, {"készpénzes", 1, "P"}, {"Átutalás", 2, "B"}, {"Utánvét", 3, "B"},
                  {"Csekk", 4, "B"},    {"", 2, "B"},           {"Utalvány", 2, "B"}};
  for (const auto& c : payments) {
    EXPECT_EQ(c.code, RLB::Util::Loader::paymentCode(c.name)) << c.name;
    EXPECT_STREQ(c.money, RLB::Util::Loader::moneyCode(c.name)) << c.name;
  }
  // The rate is compared as a number, so "27%" and "27.0" give the same code. A missing rate
  // counts as zero per cent, code 5, and a rate without a code of its own gives 0.
  const struct {
    const char* rate;
    int code;
  } rates[] = {{"27%", 11}, {"27.0", 11}, {"5%", 3},   {"0.0", 5}, {"Mentes", 5}, {"12", 6}, {"15", 2},
               {"18", 10},  {"20", 9},    {"25", 1},   {"7", 0},   {"28", 0},     {"-5", 0}, {nullptr, 5}};
  for (const auto& c : rates) EXPECT_EQ(c.code, RLB::Util::VATLoader::vatCode(c.rate)) << (c.rate ? c.rate : "NULL");
}

}
