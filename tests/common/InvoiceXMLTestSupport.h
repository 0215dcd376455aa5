/*
 * Supplies a fixed invoice for tests of the invoice XML, and a way to run an outside command on
 * the result. fillDocument() is the entry point: it fills both partners, the head fields and three
 * lines, then calculates. Since the values are constants, a test can compare against literal text.
 * runCommand() stands apart and hands back a command's output with its exit status.
 */
#ifndef KORVANE_TEST_INVOICEXMLTESTSUPPORT_H
#define KORVANE_TEST_INVOICEXMLTESTSUPPORT_H

#include "InvoiceTestSupport.h"

#include "Invoice.h"
#include "Partner.h"

#include <cstdio>
#include <string>

namespace KorvaneTest {

// The owning company as a seller with every field of the invoice XML filled.
inline void fillSeller(Korvane::Partner& seller) {
  // The values agree with each other: the EU tax number repeats the first eight digits of the
  // domestic one, and the l-prefixed address fields differ from the main address in zip and place,
  // so a mix-up of the two shows.
  seller.name = "Saját Kft.";
  seller.taxnr = "11111111-2-41";
  seller.eutaxnr = "HU11111111";
  seller.countryname = "Magyarország";
  seller.countrycode = "HU";
  seller.city = "Budapest";
  seller.zip = "1111";
  seller.placename = "Fő";
  seller.placetype = "utca";
  seller.housenumber = "1";
  seller.building = "B";
  seller.companyregno = "01-09-123456";
  seller.lname = "Saját Kft. Posta";
  seller.lcountryname = "Magyarország";
  seller.lcountrycode = "HU";
  seller.lcity = "Budapest";
  seller.lzip = "1400";
  seller.lplacename = "Postafiók";
  seller.lplacetype = "[nincs]";
  seller.lhousenumber = "12";
  seller.email = "iroda@sajat.hu";
  seller.bankaccount = "11111111-22222222";
  seller.contact = "Kiss Anna";
  seller.phone = "+36 1 234 5678";
  seller.payment = "Átutalás";
  seller.active = 1;
  seller.novat = 0;
  seller.entrepreneur = 0;
  seller.vendor = 1;
  seller.buyer = 0;
  seller.contractor = 0;
}

// A buyer whose name needs escaping and who has no place type.
inline void fillBuyer(Korvane::Partner& buyer) {
  // The ampersand and angle brackets would break the markup if they were written without escaping.
  buyer.name = "Vevő & Fia <Bt.>";
  buyer.taxnr = "22222222-1-08";
  buyer.countryname = "Magyarország";
  buyer.countrycode = "HU";
  buyer.city = "Győr";
  buyer.zip = "9000";
  buyer.placename = "Kossuth";
  buyer.placetype = "[nincs]";
  buyer.housenumber = "5";
  buyer.floor = "2";
  buyer.active = 1;
  buyer.novat = 0;
  buyer.entrepreneur = 0;
  buyer.vendor = 0;
  buyer.buyer = 1;
  buyer.contractor = 0;
}

// Makes a line and adds it to the document. The returned pointer is there for setting further
// fields, as fillDocument() does with groupName and itemComment; `key` becomes the VAT name, such
// as "27%".
inline Korvane::InvoiceItem* addLine(Korvane::Invoice& document, int id, const char* name, const char* vtsz, const char* unit,
                                     const char* quantity, const char* price, const char* key) {
  Korvane::InvoiceItem* line = new Korvane::InvoiceItem(&document);
  line->setId(id);
  line->setName(name);
  line->setVtsz(vtsz);
  line->setMeasurement(unit);
  line->setQuantity(dec(quantity));
  line->setItemPrice(dec(price));
  line->setVATName(key);
  document.addInvoiceItem(line);
  return line;
}

// A calculated outgoing invoice in HUF of three lines at two VAT rates.
inline void fillDocument(Korvane::Invoice& document) {
  fillSeller(*document.seller);
  fillBuyer(*document.buyer);
  document.reference = "SZ-2024/000007";
  document.created = "2024.03.15";
  document.compilance = "2024.03.14";
  document.deadline = "2024.03.23";
  document.payment = "Átutalás";
  document.currency = "HUF";
  document.currencyRate = dec("1");
  document.comment = "Köszönjük & viszlát";
  // Net amounts by quantity times price: 2.5 * 1200.50 = 3001.25, 3 * 8000 = 24000 and 1 * 4990 =
  // 4990. The first two share the 27% rate, with 27001.25 together, and the third stands alone at
  // 5%.
  addLine(document, 11, "Csavar \"M6\"", "7318", "db", "2.5", "1200.50", "27%")->groupName = "Vasáru";
  addLine(document, 12, "Szerelés", "43.21", "óra", "3", "8000", "27%")->itemComment = "helyszínen";
  addLine(document, 13, "Könyv", "4901", "db", "1", "4990", "5%");
  // Comes last, because the totals depend on the lines and the rate set above.
  document.calculate();
}

// Runs a command and answers its exit status and its output (both streams).
inline int runCommand(const std::string& command, std::string& output) {
  // The command goes through the shell, so a program that does not exist gives the shell's status
  // 127; -1 is left for a failed popen() or a command ended by a signal.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  // Read to the end before pclose(): a command with more output than the pipe holds would
  // otherwise block. The text is appended, so what `output` held before stays in front.
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  // This is a wait status, not the exit code: an exit with 3 arrives as 768 and WEXITSTATUS makes
  // it 3 again.
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}

#endif
