/*
 * Takes one invoice line through the whole program: picked in the editor, issued, printed to PDF,
 * written as XML and opened again. The steps depend on each other, since the number comes from the
 * issued invoice, the PDF is found by that number and the XML path is taken from the recorded
 * arguments.
 */
#include "Invoice.h"
#include "InvoiceDataWindow.h"
#include "InvoiceItemListTable.h"
#include "ProductDataWindowTestSupport.h"
#include "ScriptedAnswers.h"

#include <gtest/gtest.h>

#include <string>

using namespace KorvaneTest;
using Korvane::InvoiceDataWindow;
using Korvane::InvoiceItemListTable;

namespace {

class ProductDataFlowTest : public ProductDataWindowTest {};

// A line of Trappista carries its values from the pick on: the printed ones
// show under it in the PDF, the XML ones are in its element of the
// document's XML, and the reopened document has them again.
TEST_F(ProductDataFlowTest, AnIssuedLineCarriesItsProductsValuesIntoThePrintAndTheXml) {
  InvoiceDataWindow* editor = openNew(101);
  ASSERT_NE(nullptr, editor);
  pickPartner(editor->getBuyerPanel(), "Vevő", "2");
  InvoiceItemListTable* lines = editor->getItemTable();
  send(lines, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
  lines->cancelInput();
  pickItem(lines, 0, "Trappista", "11");
  type(lines, 0, InvoiceItemListTable::QUANTITY, "2");
  ASSERT_EQ(1, editor->getInvoice()->items.no());
  // Each value is shown as name=value followed by its flags, p for printed and x for XML.
  // "Garancia=két évpx" therefore goes to both outputs.
  const std::string carried = lineValuesOf(editor->getInvoice()->items[0]);
  // The spaces on both sides make an entry match only as a whole: "Megjegyzés=érett" would not be
  // found in "Megjegyzés=érettp".
  for (const char* each : {"Garancia=két évpx", "Megjegyzés=érett", "Lejárat=2025.01.31x", "Szín=kékp"})
    EXPECT_NE(std::string::npos, (" " + carried + " ").find(std::string(" ") + each + " ")) << carried;
  {
    // Both message boxes raised by OK are answered with Yes, so the answers have to be set up
    // before the command is sent.
    ScriptedAnswers boxes({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_YES});
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
  }
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  const std::string number = query("select reference from t_invoice where t_invoicestatus_1=151");
  ASSERT_EQ("2024/000001", number);

  const std::string pdf = printed(number);
  ASSERT_TRUE(exists(pdf)) << pdf;
  const std::string text = pdfText(pdf, 1);
  // The searches for the printed values start here, so they must stand after the product's name.
  const size_t line = text.find("Trappista");
  ASSERT_NE(std::string::npos, line) << text;
  const size_t warranty = text.find("Garancia: két év", line);
  const size_t colour = text.find("Szín: kék", line);
  EXPECT_NE(std::string::npos, warranty) << text;
  EXPECT_NE(std::string::npos, colour) << text;
  EXPECT_EQ(std::string::npos, text.find("Lejárat")) << text;
  EXPECT_EQ(std::string::npos, text.find("Megjegyzés")) << text;

  const std::string arguments = recordedArguments();
  const size_t end = arguments.find(".xml");
  ASSERT_NE(std::string::npos, end) << arguments;
  // Cuts out the line up to and including ".xml". With a line break at 9 and ".xml" at 20 it takes
  // 14 characters from position 10. If there is no earlier line break, npos + 1 wraps to 0 and the
  // cut starts at the beginning.
  const std::string xml =
      kept(arguments.substr(arguments.rfind('\n', end) + 1, end + 4 - arguments.rfind('\n', end) - 1));
  EXPECT_EQ("", commandOutput("xmllint --noout " + shellWord(xml) + " 2>&1"));
  // xmllint ends its answer with a line break, which is removed before comparing.
  auto read = [&](const std::string& path) {
    std::string answer = commandOutput("xmllint --xpath \"" + path + "\" " + shellWord(xml));
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
  };
  const std::string values = "//*[local-name()='tetel']/*[namespace-uri()='urn:korvane:plugin:productdata']";
  // Two of the four values carry the x flag, Garancia and Lejárat.
  EXPECT_EQ("2", read("count(" + values + ")"));
  EXPECT_EQ("két év", read("string(" + values + "[@name='Garancia'])"));
  EXPECT_EQ("2025.01.31", read("string(" + values + "[@name='Lejárat'])"));

  // Reopened after the catalogue changed: the line shows the catalogue's value now.
  sql("update t_productproductdata set value='három év' where t_productgroupproductdata_1=1 and t_product_1=1;");
  InvoiceDataWindow* again = openStored(atoi(query("select t_invoice_id from t_invoice").c_str()));
  ASSERT_NE(nullptr, again);
  ASSERT_EQ(1, again->getInvoice()->items.no());
  EXPECT_NE(std::string::npos, lineValuesOf(again->getInvoice()->items[0]).find("Garancia=három évpx"));
  EXPECT_NE(std::string::npos, str(again->getInvoice()->items[0]->toString(&app())).find("Garancia: három év"));
}

}
