/*
 * Checks what Invoice answers for a status code: its name, its printed title, the rules for
 * closing, saving and pricing, and the disclaimer. A table drives the main test, in which a fresh
 * document takes the code of the row, is asked its questions and is then moved to its collection
 * status. The later tests cover answers that the code alone does not settle: pricing also looks at
 * the base document, closing at the isNew flag, and printed texts at the translator set on the
 * document.
 */
#include "DefaultTranslator.h"
#include "Invoice.h"
#include "InvoiceTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using Korvane::Invoice;
using KorvaneTest::str;

namespace {

// The values index the disclaimers array in the first test, so the order of both must agree: NONE
// is 0 and picks the empty text, DOCUMENT is 1, NOT_FINANCIAL is 2.
enum Disclaimer { NONE, DOCUMENT, NOT_FINANCIAL };

// Rows fill these fields by position. Neighbouring bools that are swapped still compile, so a new
// field has to be placed with care in the struct and in every row.
struct StatusCase {
  int code;
  const char* name;
  const char* printName;
  bool closed;
  bool advance;
  // What getStatus4Save makes of the code: 101 becomes 151, while 151 stays 151. A collection such
  // as 701 also gives 151.
  int saveStatus;
  bool pricing;  // with no base document
  // Compared in negated form with ownerIsSeller, after setFromOwner has been given the code.
  // Collections differ here too: 720 is true and 721 is false.
  bool ownerIsBuyer;
  Disclaimer disclaimer;
  // A collection code turns into the status of a single document, as 701 into 101 and 721 into
  // 202. Others stay as they are, as 732 and 750 do.
  int collection;  // the status after setStatus4Collection
};

// The rows 701 to 770 have names of their own but share the default title, are not closed and
// carry no disclaimer. Row 452 is a closed delivery note by name, yet it has the invoice title and
// no disclaimer.
const StatusCase statusCases[] = {
  {101, "Szerkesztés alatt lévő kimenő számla", "SZÁMLA", false, false, 151, true, false, NONE, 101},
  {102, "Szerkesztés alatt lévő sztornó", "SZTORNÓ SZÁMLA", false, false, 152, false, false, DOCUMENT, 102},
  {103, "Szerkesztés alatt lévő helyesbítés", "HELYESBÍTŐ SZÁMLA", false, false, 153, true, false, DOCUMENT, 103},
  {104, "Szerkesztés alatt lévő előlegszámla", "SZÁMLA ELŐLEGRŐL", false, true, 154, false, false, NONE, 104},
  {151, "Rögzített számla", "SZÁMLA", true, false, 151, false, false, NONE, 151},
  {152, "Rögzített sztornó", "SZTORNÓ SZÁMLA", true, false, 152, false, false, DOCUMENT, 152},
  {153, "Rögzített helyesbítés", "HELYESBÍTŐ SZÁMLA", true, false, 153, false, false, DOCUMENT, 153},
  {154, "Előlegszámla", "SZÁMLA ELŐLEGRŐL", true, true, 154, false, false, NONE, 154},
  {201, "Szerkesztés alatt lévő bejövő számla", "BEJÖVŐ SZÁMLA", false, false, 251, false, true, NOT_FINANCIAL, 201},
  {202, "Szerkesztés alatt lévő bejövő szállítólevél", "BEJÖVŐ SZÁLLÍTÓLEVÉL", false, false, 252, false, true, NOT_FINANCIAL, 202},
  {251, "Rögzített bejövő számla", "BEJÖVŐ SZÁMLA", true, false, 251, false, true, NOT_FINANCIAL, 251},
  {252, "Rögzített bejövő szállítólevél", "BEJÖVŐ SZÁLLÍTÓLEVÉL", true, false, 252, false, true, NOT_FINANCIAL, 252},
  {301, "Szerkesztés alatt lévő ajánlat", "AJÁNLAT", false, false, 351, true, false, NOT_FINANCIAL, 301},
  {302, "Szerkesztés alatt lévő pro forma", "PRO FORMA", false, false, 352, true, false, NOT_FINANCIAL, 302},
  {303, "Szerkesztés alatt lévő előlegbekérő", "ELŐLEGBEKÉRŐ", false, true, 353, false, false, NOT_FINANCIAL, 303},
  {351, "Rögzített ajánlat", "AJÁNLAT", true, false, 351, false, false, NOT_FINANCIAL, 351},
  {352, "Rögzített pro forma", "PRO FORMA", true, false, 352, false, false, NOT_FINANCIAL, 352},
  {353, "Rögzített előlegbekérő", "ELŐLEGBEKÉRŐ", true, true, 353, false, false, NOT_FINANCIAL, 353},
  {401, "Szerkesztés alatt lévő szállítólevél", "SZÁLLÍTÓLEVÉL", false, false, 451, true, false, NOT_FINANCIAL, 401},
  {451, "Rögzített szállítólevél", "SZÁLLÍTÓLEVÉL", true, false, 451, false, false, NOT_FINANCIAL, 451},
  {452, "Visszavont szállítólevél", "SZÁMLA", true, false, 452, false, false, NONE, 452},
  {501, "Szerkesztés alatt lévő megrendelés", "MEGRENDELÉS", false, false, 551, false, true, NOT_FINANCIAL, 501},
  {502, "Szerkesztés alatt lévő visszaigazolás", "MEGRENDELÉS VISSZAIGAZOLÁS", false, false, 552, false, true, NOT_FINANCIAL, 502},
  {551, "Rögzített megrendelés", "MEGRENDELÉS", true, false, 551, false, true, NOT_FINANCIAL, 551},
  {552, "Visszaigazolt megrendelés", "MEGRENDELÉS VISSZAIGAZOLÁS", true, false, 552, false, true, NOT_FINANCIAL, 552},
  {601, "Szerkesztés alatt lévő beszerzés saját célra", "SZÁMLA", false, false, 651, false, false, NOT_FINANCIAL, 601},
  {651, "Rögzített beszerzés saját célra", "SZÁMLA", true, false, 651, false, false, NOT_FINANCIAL, 651},
  // A product issue counts as closed once stored; this object was never stored.
  {801, "Termék kiadása", "TERMÉK KIADÁS", true, false, 801, true, false, NOT_FINANCIAL, 801},
  {701, "Nyitott számlák", "SZÁMLA", false, false, 151, true, false, NONE, 101},
  {720, "Bejövő számlák", "SZÁMLA", false, false, 251, false, true, NONE, 201},
  {721, "Bejövő szállítólevelek", "SZÁMLA", false, false, 721, false, false, NONE, 202},
  {730, "Ajánlattétel", "SZÁMLA", false, false, 351, true, false, NONE, 301},
  {731, "Nyitott ajánlatok", "SZÁMLA", false, false, 731, false, false, NONE, 301},
  {732, "Rögzített ajánlatok", "SZÁMLA", false, false, 732, false, false, NONE, 732},
  {733, "Előlegbekérő", "SZÁMLA", false, false, 733, false, false, NONE, 303},
  {740, "Szállítólevél", "SZÁMLA", false, false, 451, true, false, NONE, 401},
  {750, "Rögzített számlák", "SZÁMLA", false, false, 750, false, false, NONE, 750},
  {760, "Megrendelések", "SZÁMLA", false, false, 760, false, false, NONE, 501},
  {761, "Visszaigazolások", "SZÁMLA", false, false, 761, false, false, NONE, 761},
  {770, "Beszerzés saját célra", "SZÁMLA", false, false, 651, false, false, NONE, 601},
  // Codes outside the tables keep the default answers.
  {0, "Számla", "SZÁMLA", false, false, 0, false, false, NONE, 0},
  {300, "Számla", "SZÁMLA", false, false, 300, false, false, NONE, 300},
  {1101, "Számla", "SZÁMLA", false, false, 1101, false, false, NONE, 1101},
  {-7, "Számla", "SZÁMLA", false, false, -7, false, false, NONE, -7},
};

// Static rules are asked with the code itself, the others through a document that holds it.
// SCOPED_TRACE puts the code into each failure message, since all rows share the same lines.
TEST(InvoiceStatusTest, EveryCodeHasItsNameTitleRulesAndDisclaimer) {
  for (const StatusCase& c : statusCases) {
    SCOPED_TRACE(c.code);
    const Invoice::STATUS_TYPE code = Invoice::STATUS_TYPE(c.code);
    // A new document for each row keeps the owner side and the collection status of the previous
    // row out of this one.
    Invoice document(0);
    document.setStatus(code);
    EXPECT_STREQ(c.name, Invoice::getStatusName(code));
    EXPECT_EQ(c.printName, str(document.getPrintName()));
    EXPECT_EQ(c.closed, document.isStatusClosed());
    EXPECT_EQ(c.advance, Invoice::isAdvanceStatus(code));
    EXPECT_EQ(c.saveStatus, Invoice::getStatus4Save(code));
    // Status 0 stands for having no base document. With a base the answer can differ, as the next
    // test shows.
    EXPECT_EQ(c.pricing, Invoice::isStatus4Pricing(code, Invoice::STATUS_TYPE(0)));
    // There is no column for this answer because it holds for just two codes, 451 and 452.
    EXPECT_EQ(c.code == 451 || c.code == 452, document.isInventoryDelivery());
    document.setFromOwner(c.code);
    EXPECT_EQ(!c.ownerIsBuyer, bool(document.ownerIsSeller));
    const char* disclaimers[] = {"", "Számlával egy tekintet alá eső okirat",
                                 "Nem pénzügyi bizonylat. ÁFA visszaigénylésre nem használható."};
    EXPECT_EQ(disclaimers[c.disclaimer], str(document.getDisclaimer()));
    // This overwrites the status of the document, so it has to come after all the checks that
    // depend on the code of the row.
    document.setStatus4Collection();
    EXPECT_EQ(c.collection, document.status);
  }
}

// The base blocks pricing just for this pairing: an unfinished pro forma as base leaves an open
// invoice priceable, and so does an issued one under an open correction.
TEST(InvoiceStatusTest, AnInvoiceFromAnIssuedProFormaKeepsItsPrices) {
  EXPECT_FALSE(Invoice::isStatus4Pricing(Invoice::OPEN_INVOICE, Invoice::PROFORMA));
  EXPECT_TRUE(Invoice::isStatus4Pricing(Invoice::OPEN_INVOICE, Invoice::OPEN_PROFORMA));
  EXPECT_TRUE(Invoice::isStatus4Pricing(Invoice::OPEN_CORRECTION, Invoice::PROFORMA));
}

// The same status gives both answers, so code that looks at the status alone cannot tell whether a
// product issue is closed.
TEST(InvoiceStatusTest, AProductIssueIsClosedOnlyOnceStored) {
  Invoice issue(0);
  issue.setStatus(Invoice::PRODUCT_ISSUE);
  issue.isNew = true;
  EXPECT_FALSE(issue.isStatusClosed());
  issue.isNew = false;
  EXPECT_TRUE(issue.isStatusClosed());
}

// The printed texts go through the document's translator, the status names do not.
class UpperTranslator : public FX::FXTranslator {
public:
  // Keeps the text alive after tr returns, because tr hands out a pointer into it. The next call
  // overwrites it, so a result must be used or copied before another text is asked for. It is
  // mutable because tr is const.
  mutable std::string last;
  const FX::FXchar* tr(const FX::FXchar*, const FX::FXchar* message, const FX::FXchar*) const override {
    last = std::string("EN:") + message;
    return last.c_str();
  }
};

TEST(InvoiceStatusTest, PrintedTextsPassThroughTheDocumentsTranslator) {
  // Declared before the document, so it is destroyed after it and the pointer the document holds
  // never outlives its target.
  UpperTranslator english;
  Invoice document(0);
  document.setStatus(Invoice::STORNO);
  document.setTranslator(&english);
  EXPECT_EQ("EN:SZTORNÓ SZÁMLA", str(document.getPrintName()));
  EXPECT_EQ("EN:Számlával egy tekintet alá eső okirat", str(document.getDisclaimer()));
  EXPECT_EQ("EN:MÁSOLAT", str(document.getOrigin()));
  document.origin = 1;
  EXPECT_EQ("EN:Eredeti", str(document.getOrigin()));
  // getStatusName is static and gets no document, so it has no translator to use and the name
  // stays Hungarian.
  EXPECT_STREQ("Rögzített sztornó", Invoice::getStatusName(document.status));
  // Null does not leave the document without a translator: it goes back to its own default one,
  // and the titles are plain again.
  document.setTranslator(nullptr);
  EXPECT_EQ("SZTORNÓ SZÁMLA", str(document.getPrintName()));
  EXPECT_EQ(document.defaultTranslator, document.translator);
}

}
