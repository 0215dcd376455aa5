/*
 * Runs item data through whole documents: saving, loading, copying, checking, printing and XML
 * export, reached through the plug-in's hooks instead of a list alone. threeLines() supplies a
 * document whose third line holds seven values, and the tests compare what the database and a
 * reopened document say about them. The later tests make statements fail, by a trigger or by a
 * sweep over all of them, and demand that rows, keys and document return to their earlier state
 * and that a retry stores each value once. A second fixture adds the stock plug-in, whose
 * movements must be undone together with the values.
 */
#include "FaultSweep.h"
#include "InventoryTables.h"
#include "InvoiceCheck.h"
#include "ItemDataTestSupport.h"
#include "ListOfMessage.h"
#include "XMLBuilder.h"

using namespace KorvaneTest;
using Korvane::Invoice;

namespace {

class ItemDataHookTest : public ItemDataTest {
protected:
  // A document of three lines of which only the third, "Kábel", has item data.
  std::unique_ptr<Invoice> threeLines() {
    std::unique_ptr<Invoice> document = draft(101);
    chosen(*document, InvoiceItem::ITEM_PRODUCT, 3, "1");
    chosen(*document, InvoiceItem::ITEM_NONE, 0, "1");
    InvoiceItem* cable = chosen(*document, InvoiceItem::ITEM_PRODUCT, 4, "3");
    // Product 4 has one per-line variable and three columns, so two rows make 1 + 2 × 3 = 7
    // entries. The rows must exist before fill(), which assigns values in list order.
    listOf(cable)->addRows(2);
    // The row quantities 2 and 1 add up to the line's 3, so the document is free of quantity
    // messages until a test changes one. The empty string is the remark of row 1.
    fill(listOf(cable), {"2024.06.30", "2", "K1", "", "1", "K2", "vég"});
    return document;
  }

  // Runs the plug-in's invoice check and returns each message as its code and the first line of
  // its text.
  std::vector<std::string> check(Invoice& document) {
    Korvane::Plugin::ItemData::InvoiceCheck* module = nullptr;
    // Searches the first plug-in alone, so the item-data plug-in has to be loaded first for this
    // helper to work. The loop stops at the first module of the wanted type.
    for (FX::FXint i = 0; i < app.plugins[0]->modules.no() && !module; i++)
      module = dynamic_cast<Korvane::Plugin::ItemData::InvoiceCheck*>(app.plugins[0]->modules[i]);
    Korvane::ListOfMessage messages;
    // The "P" comes back as the prefix of the codes, as in P_ITEMDATAWANTED.
    EXPECT_EQ(1, module->checkInvoice(nullptr, &document, messages, "P"));
    std::vector<std::string> found;
    for (FX::FXint i = 0; i < messages.no(); i++) {
      const Korvane::Message* message = messages[i];
      // A message must offer a repair of type ACTION; the test for null afterwards keeps a failed
      // expectation from turning into a crash.
      EXPECT_NE(nullptr, message->repairEvent);
      if (message->repairEvent) {
        EXPECT_EQ(Korvane::MessageEvent::ACTION, message->repairEvent->type);
      }
      // The code and text are copied into the result before the message is deleted. Later lines of
      // the text, with field name and location, are covered by ItemDataListTest.
      found.push_back(str(message->code) + " " + str(message->text.section('\n', 0)));
      delete message;
    }
    return found;
  }
};

TEST_F(ItemDataHookTest, AThreeLineDocumentGivesBackEveryValueOfItsThirdLine) {
  std::unique_ptr<Invoice> document = threeLines();
  ASSERT_TRUE(save(*document, 101));
  const std::string third = std::to_string(document->items[2]->getId());
  // An entry reads line id:variable id:row=value. Per-line values are on row 0, the quantity
  // column has variable -1, and the empty remark of row 1 has a stored row too.
  EXPECT_EQ(third + ":2:0=2024.06.30 " + third + ":-1:1=2 " + third + ":3:1=K1 " + third + ":4:1= " + third + ":-1:2=1 " +
                third + ":3:2=K2 " + third + ":4:2=vég",
            stored());

  std::unique_ptr<Invoice> again = reopen(document->getId());
  ASSERT_EQ(3, again->items.no());
  EXPECT_EQ(nullptr, listOf(again->items[0]));
  EXPECT_EQ(nullptr, listOf(again->items[1]));
  EXPECT_EQ("Lejárat@0=2024.06.30 Mennyiség@1=2 Gyári szám@1=K1 Megjegyzés@1= Mennyiség@2=1 Gyári szám@2=K2 "
            "Megjegyzés@2=vég",
            shape(listOf(again->items[2])));
  // The per-line value comes first, then the rows parted by semicolons. A quantity of 1 and an
  // empty remark are not printed, hence "K2, vég" for row 2 and plain "2 db K1" for row 1.
  EXPECT_EQ("2024.06.30; 2 db K1; K2, vég", str(again->items[2]->toString(&app)));
  EXPECT_EQ("", str(again->items[0]->toString(&app)));

  XMLBuilder::Document xml;
  XMLBuilder::Element* root = xml.createDocumentElement("tetelek");
  again->items[2]->toXml(&app, root);
  const std::string text = str(xml.getXML());
  EXPECT_NE(std::string::npos, text.find("xmlns:itemdata=\"urn:korvaine:plugin:itemdata\"")) << text;
  EXPECT_NE(std::string::npos, text.find("<itemdata:itemdata row=\"2\" name=\"Megjegyzés\">vég</itemdata:itemdata>"))
      << text;

  // The same line loaded again keeps its list.
  ItemDataList* kept = listOf(again->items[2]);
  // The hook is called a second time by hand. A rebuilt list would lose whatever was edited since
  // the load, so the pointer has to stay the same.
  app.entityHooks->afterLoad(again->items[2]);
  EXPECT_EQ(kept, listOf(again->items[2]));
}

TEST_F(ItemDataHookTest, TheCheckNamesTheThirdLineAndOffersItsDialog) {
  // Index 2 is the serial of row 1 and index 4 the quantity of row 2. Emptying the first and
  // setting the second to 2 gives 2 + 2 = 4 against a line quantity of 3.
  std::unique_ptr<Invoice> document = threeLines();
  (*listOf(document->items[2]))[2]->value = FX::FXString();
  (*listOf(document->items[2]))[4]->value = "2";
  // A line without catalogue item is not asked, even with a list.
  document->items[1]->addMiscData("ItemData", listOf(document->items[2])->clone(document->items[1]));
  // Three messages result: the quantity, the mandatory serial, and the optional remark of row 1,
  // which was empty from the start. The "3." in the text is the line's position counted from one.
  EXPECT_EQ((std::vector<std::string>{
                "P_ITEMDATAQUANTITYMORETHAN Egyéb tételadatok: Az összmennyiség (4) több, mint a tétellistában megadott (3).",
                "P_ITEMDATAWANTED A(z) 3. tételhez rögzíteni kell néhány egyéb adatot!",
                "P_ITEMDATAWANTED A(z) 3. tételhez lehet rögzíteni néhány egyéb adatot!"}),
            check(*document));
}

TEST_F(ItemDataHookTest, ACopiedLineCarriesUnstoredCopiesThatAreSavedForIt) {
  std::unique_ptr<Invoice> document = threeLines();
  ASSERT_TRUE(save(*document, 101));
  std::unique_ptr<Invoice> again = reopen(document->getId());
  InvoiceItem* copy = new InvoiceItem(again.get(), *again->items[2]);
  // Id 0 makes the copy a new line; with the original's id it would pass for the stored one.
  copy->setId(0);
  again->addInvoiceItem(copy);
  ItemDataList* copied = listOf(copy);
  ASSERT_NE(nullptr, copied);
  ASSERT_NE(listOf(again->items[2]), copied);
  EXPECT_EQ(shape(listOf(again->items[2])), shape(copied));
  for (FX::FXint i = 0; i < copied->no(); i++) {
    // A key carried over would tie the copy's entries to the original's rows, so that saving the
    // copy would not give it seven of its own.
    EXPECT_EQ(0, (*copied)[i]->pk);
    EXPECT_EQ(copy, (*copied)[i]->owner);
  }
  ASSERT_NE(nullptr, copied->templateList);
  EXPECT_EQ(copied->templateList->no(), listOf(again->items[2])->templateList->no());
  ASSERT_TRUE(save(*again, 101));
  EXPECT_EQ(7, count("t_invoiceitemdata where t_invoiceitem_1=" + std::to_string(copy->getId())));
  // The total of 14 shows that the original still has its seven rows beside the copy's.
  EXPECT_EQ(14, count("t_invoiceitemdata"));
}

TEST_F(ItemDataHookTest, EachValueIsStoredOnceAlsoAfterAFailedSave) {
  std::unique_ptr<Invoice> document = threeLines();
  ASSERT_TRUE(save(*document, 101));
  // The second save finds keys on the entries and must update them instead of inserting another
  // seven.
  ASSERT_TRUE(save(*document, 101));
  EXPECT_EQ(7, count("t_invoiceitemdata"));

  // A save that fails at its fifth value keeps nothing and forgets the keys it gave.
  std::unique_ptr<Invoice> fresh = threeLines();
  // The first document left 7 rows, so the trigger lets four inserts through and refuses at 7 + 4
  // = 11.
  sql("create trigger refuse before insert on t_invoiceitemdata when (select count(*) from t_invoiceitemdata) >= 11 "
      "begin select raise(abort, 'refused'); end;");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(save(*fresh, 101));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(7, count("t_invoiceitemdata"));
  EXPECT_EQ(1, count("t_invoice"));
  // A key that outlived the rollback would name a row that does not exist, and the retry below
  // would take the entry for a stored one.
  for (FX::FXint i = 0; i < listOf(fresh->items[2])->no(); i++) EXPECT_EQ(0, (*listOf(fresh->items[2]))[i]->pk) << i;
  sql("drop trigger refuse;");
  ASSERT_TRUE(save(*fresh, 101));
  EXPECT_EQ(14, count("t_invoiceitemdata"));
  EXPECT_EQ(7, count("t_invoiceitemdata where t_invoiceitem_1=" + std::to_string(fresh->items[2]->getId())));
}

// The document and what its item data knows of its stored rows, as a failed
// save must leave them.
std::string sweptState(const Invoice& document) {
  std::string text = savedState(document);
  for (FX::FXint i = 0; i < document.items.no(); i++) {
    const ItemDataList* list = listOf(document.items[i]);
    // Writing each entry's key beside its value makes a key left behind by a failed save change
    // the text. Lines without a list add nothing.
    for (FX::FXint k = 0; list && k < list->no(); k++) text += " " + std::to_string((*list)[k]->pk) + "=" + str((*list)[k]->value);
  }
  return text;
}

// Raised to its issued form and calculated, as the editor saves it.
void issued(Invoice& document) {
  // The sweeps call store() directly, so status and totals have to be set beforehand.
  document.setStatus(Invoice::STATUS_TYPE(151));
  document.calculate();
}

// Each statement of issuing a new document failed in turn, the values of its
// per-line and per-unit variables with the rest.
TEST_F(ItemDataHookTest, AStatementFailingAnywhereKeepsNoValueAndARetryStoresEachOnce) {
  // Declared outside because the three callbacks share it: the first replaces it with a fresh
  // document, the second stores it and the third describes it.
  std::unique_ptr<Invoice> document;
  FaultSweep sweep(db);
  const FaultSweep::Result result = sweep.run({[&] {
                                                 document = threeLines();
                                                 issued(*document);
                                               },
                                               [&] { return document->store(db); }, [&] { return sweptState(*document); }});
  // Guards against an empty sweep, which would pass without having failed a single statement.
  EXPECT_GT(result.fired, 20u);
  EXPECT_EQ(7u, result.clean.at("t_invoiceitemdata").size());
}

// Both plug-ins loaded: the item data joins the stock's save unit.
class ItemDataWithStockTest : public ItemDataHookTest {
protected:
  // Starts both plug-ins itself instead of calling the base SetUp. The stock tables have to be set
  // up before rows go into t_inventory.
  void SetUp() override {
    start({"KorvanePluginInventory", "KorvanePluginItemData"});
    Korvane::Plugin::Inventory::Model::initDB(db);
    sql("update t_product set inventory=1; insert into t_inventory (t_product_1, count) values (3, 10), (4, 10);");
  }
  // Yields text such as "3=8.0 4=10.0"; the ordered inner query keeps the products in a fixed
  // sequence.
  std::string stock() {
    return query("select group_concat(t_product_1 || '=' || count, ' ') from (select * from t_inventory order by "
                 "t_product_1)");
  }
};

TEST_F(ItemDataWithStockTest, AFailedValueUndoesTheIssueAndTheStockMovement) {
  // Issuing 2 pieces of product 3 first gives a movement that must survive the later rollback: 10
  // - 2 = 8.
  std::unique_ptr<Invoice> plain = draft(101);
  chosen(*plain, InvoiceItem::ITEM_PRODUCT, 3, "2");
  ASSERT_TRUE(save(*plain, 151));
  EXPECT_EQ("3=8.0 4=10.0", stock());

  std::unique_ptr<Invoice> document = threeLines();
  ASSERT_TRUE(save(*document, 101));
  (*listOf(document->items[2]))[3]->value = "új";
  ItemDataEntry* added = nullptr;
  // The new row brings three entries, the last of which is its remark. The list thus holds a
  // changed stored value and unstored ones, so both kinds are in the failing save.
  listOf(document->items[2])->addRows(1);
  added = (*listOf(document->items[2]))[listOf(document->items[2])->no() - 1];
  added->value = "utolsó";
  sql("create trigger refuse before insert on t_invoiceitemdata begin select raise(abort, 'refused'); end;");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(save(*document, 151));
  ::testing::internal::GetCapturedStderr();
  // The stock, the status 101 and the old remark all stand as before, which requires them to share
  // one transaction with the refused insert.
  EXPECT_EQ("3=8.0 4=10.0", stock());
  EXPECT_EQ(101, db->queryInt(("select t_invoicestatus_1 from t_invoice where t_invoice_id=" +
                               std::to_string(document->getId())).c_str(), true, -1));
  EXPECT_EQ(7, count("t_invoiceitemdata"));
  EXPECT_EQ(0, count("t_invoiceitemdata where value='új'"));
  sql("drop trigger refuse;");
  ASSERT_TRUE(save(*document, 151));
  // The retry takes 1 of product 3 and 3 of product 4: 8 - 1 = 7 and 10 - 3 = 7. The failed
  // attempt must not count as well.
  EXPECT_EQ("3=7.0 4=7.0", stock());
  EXPECT_EQ(1, count("t_invoiceitemdata where value='új'"));
  EXPECT_EQ(1, count("t_invoiceitemdata where value='utolsó'"));
  EXPECT_EQ(10, count("t_invoiceitemdata"));
}

// A stored draft issued with one value changed and a row added, each
// statement failed in turn: values, stock and document as they were.
TEST_F(ItemDataWithStockTest, AStatementFailingAnywhereInAnIssueKeepsValuesAndStockAsTheyWere) {
  std::unique_ptr<Invoice> stored = threeLines();
  ASSERT_TRUE(save(*stored, 101));
  // The callbacks keep just the id and reopen the document from it, so edits and keys of a
  // previous attempt cannot leak into the next one.
  const int id = stored->getId();
  std::unique_ptr<Invoice> document;
  FaultSweep sweep(db);
  const FaultSweep::Result result = sweep.run({[&] {
                                                 document = reopen(id);
                                                 ItemDataList* list = listOf(document->items[2]);
                                                 (*list)[3]->value = "új";
                                                 list->addRows(1);
                                                 (*list)[list->no() - 1]->value = "utolsó";
                                                 issued(*document);
                                               },
                                               [&] { return document->store(db); },
                                               [&] { return sweptState(*document); }});
  EXPECT_GT(result.fired, 20u);
  // Ten values are the seven stored ones plus the three columns of the added row.
  EXPECT_EQ(10u, result.clean.at("t_invoiceitemdata").size());
}

}
