/*
 * Tests the list of extra values that a document line carries, from its creation out of the
 * catalogue item's variables to its checks, printed text and XML. A list starts with per-line
 * entries on row 0; addRows() then appends one entry per column for each unit row, numbered from
 * 1, and must run before values are filled in. Saving writes entries and gives them keys, and
 * tests reopen the document to see what a new load makes of the rows. Three parameterised suites
 * cover the list's initial shape, its messages and its printed text; the rest follow single rules.
 */
#include "ItemDataTestSupport.h"
#include "ListOfMessage.h"
#include "XMLBuilder.h"

using namespace KorvaneTest;
using Korvane::Invoice;

namespace {

class ItemDataListTest : public ItemDataTest {};

// The list a new line of each catalogue item gets on a document of each status.
struct Template {
  const char* what;
  // The document's status decides the direction: 101, 151, 401 and 801 behave as outgoing, 201 and
  // 202 as incoming, and 301 and 501 as neither.
  int status;
  InvoiceItem::ITEM_TYPE type;
  int catalogueId;
  // Written as name@row=value, parted by spaces. It stays empty for a list that has just columns,
  // because no row exists yet.
  const char* entries;
  // -1 means per-line variables without columns, 0 means no per-line variables, and 1 beside three
  // columns means one per-line entry ahead of the rows.
  int lineEntryCount;
  int columnCount;
};

class Templates : public ItemDataListTest, public ::testing::WithParamInterface<Template> {};

// Choosing a catalogue item on a draft of the given status must build the list at once, with its
// counts set and no rows.
TEST_P(Templates, FollowTheItemsVariablesForTheDocumentsDirection) {
  const Template& t = GetParam();
  std::unique_ptr<Invoice> document = draft(t.status);
  InvoiceItem* item = chosen(*document, t.type, t.catalogueId, "2");
  ItemDataList* list = listOf(item);
  EXPECT_EQ(std::string(t.entries), shape(list));
  // A line without catalogue item may have no list at all; its shape is then the empty string and
  // there are no counts to compare.
  if (!list) return;
  EXPECT_EQ(t.lineEntryCount, list->lineEntryCount);
  EXPECT_EQ(t.columnCount, list->columnCount);
  EXPECT_EQ(0, list->getRowNum());
  EXPECT_EQ(0, list->lastRow);
}

// Product 1 has per-line variables for outgoing documents, so on status 201 its list is empty with
// both counts 0. Product 2 has two columns in either direction. Tests are named by index because
// the descriptions contain spaces and punctuation, which gtest does not accept in names.
INSTANTIATE_TEST_SUITE_P(
    Lines, Templates,
    ::testing::Values(
        Template{"per-line only, in position order", 101, InvoiceItem::ITEM_PRODUCT, 1, "Szín@0= Lejárat@0=", -1, 0},
        Template{"per unit: no entries before the first row", 101, InvoiceItem::ITEM_PRODUCT, 2, "", 0, 2},
        Template{"per line and per unit", 151, InvoiceItem::ITEM_PRODUCT, 4, "Lejárat@0=", 1, 3},
        Template{"a delivery note is outgoing", 401, InvoiceItem::ITEM_PRODUCT, 1, "Szín@0= Lejárat@0=", -1, 0},
        Template{"a product issue is outgoing", 801, InvoiceItem::ITEM_PRODUCT, 1, "Szín@0= Lejárat@0=", -1, 0},
        Template{"a service", 101, InvoiceItem::ITEM_SERVICE, 1, "Lejárat@0=", -1, 0},
        Template{"a suite", 101, InvoiceItem::ITEM_SUITE, 1, "", 0, 2},
        Template{"incoming invoice", 201, InvoiceItem::ITEM_PRODUCT, 2, "", 0, 2},
        Template{"incoming delivery note", 202, InvoiceItem::ITEM_PRODUCT, 2, "", 0, 2},
        Template{"incoming: nothing for the outgoing choice", 201, InvoiceItem::ITEM_PRODUCT, 1, "", 0, 0},
        Template{"an offer has no direction", 301, InvoiceItem::ITEM_PRODUCT, 1, "", 0, 0},
        Template{"an order has no direction", 501, InvoiceItem::ITEM_PRODUCT, 1, "", 0, 0},
        Template{"an item without variables", 101, InvoiceItem::ITEM_PRODUCT, 3, "", 0, 0},
        Template{"a line without catalogue item", 101, InvoiceItem::ITEM_NONE, 1, "", 0, 0}),
    [](const ::testing::TestParamInfo<Template>& info) { return "case" + std::to_string(info.index); });

TEST_F(ItemDataListTest, RowsAreAddedAfterTheLastAndDeletedWithoutRenumbering) {
  std::unique_ptr<Invoice> document = draft(101);
  ItemDataList* list = listOf(chosen(*document, InvoiceItem::ITEM_PRODUCT, 4, "3"));
  ASSERT_NE(nullptr, list);
  // The template keeps per-line entries at row 0 and one set of columns at row 1, even while the
  // list itself has no rows.
  EXPECT_EQ("Lejárat@0= Mennyiség@1= Gyári szám@1= Megjegyzés@1=", shape(list->templateList));
  list->addRows(3);
  EXPECT_EQ(3, list->lastRow);
  EXPECT_EQ(3, list->getRowNum());
  EXPECT_TRUE(list->hasQuantityColumn());
  // Taking out the middle row leaves a gap: rows 1 and 3 keep their numbers, and lastRow stays at
  // 3 because row 3 is still there.
  list->markRowForDelete(2);
  EXPECT_EQ("Lejárat@0= Mennyiség@1= Gyári szám@1= Megjegyzés@1= Mennyiség@3= Gyári szám@3= Megjegyzés@3=",
            shape(list));
  EXPECT_EQ(3, list->lastRow);
  // Removing the last row lowers lastRow by exactly one, to 2, although row 2 is gone as well. The
  // next added row therefore gets number 3 again.
  list->markRowForDelete(3);
  EXPECT_EQ(2, list->lastRow);
  list->addRows(1);
  EXPECT_EQ("Lejárat@0= Mennyiség@1= Gyári szám@1= Megjegyzés@1= Mennyiség@3= Gyári szám@3= Megjegyzés@3=",
            shape(list));
  // Adding no rows changes nothing; the count of 2 stands for rows 1 and 3 and not for the highest
  // number.
  list->addRows(0);
  EXPECT_EQ(2, list->getRowNum());
}

// Item data saved and read back through a new load of the document: the
// values, the keys of the rows and the marks for deletion.
TEST_F(ItemDataListTest, ValuesSurviveStoreAndLoadWithEveryKindOfText) {
  std::unique_ptr<Invoice> document = draft(101);
  InvoiceItem* item = chosen(*document, InvoiceItem::ITEM_PRODUCT, 4, "3");
  ItemDataList* list = listOf(item);
  list->addRows(2);
  const std::string longText(10000, 'x');
  // Values are kept as typed, without validation: an impossible date, a quote and a percent sign,
  // a line break, 10000 characters and a null, which comes back as empty text.
  fill(list, {"2024.13.45", "2", "it's 100%", "two\nlines", "1", longText.c_str(), nullptr});
  ASSERT_TRUE(save(*document, 101));
  const int lineId = item->getId();

  std::unique_ptr<Invoice> again = reopen(document->getId());
  ItemDataList* loaded = listOf(again->items[0]);
  ASSERT_NE(nullptr, loaded);
  EXPECT_EQ("Lejárat@0=2024.13.45 Mennyiség@1=2 Gyári szám@1=it's 100% Megjegyzés@1=two\nlines Mennyiség@2=1 Gyári "
            "szám@2=" + longText + " Megjegyzés@2=",
            shape(loaded));
  // The counts are not stored with the values, so a load has to work them out again: one per-line
  // entry and three columns over two rows.
  EXPECT_EQ(1, loaded->lineEntryCount);
  EXPECT_EQ(3, loaded->columnCount);
  EXPECT_EQ(2, loaded->getRowNum());
  EXPECT_EQ(2, loaded->lastRow);
  EXPECT_TRUE(again->lineData);
  // The keys must be read back with the values, since a later save depends on them to update or
  // delete the right rows.
  for (FX::FXint i = 0; i < loaded->no(); i++) EXPECT_GT((*loaded)[i]->pk, 0) << i;
  EXPECT_EQ(7, count("t_invoiceitemdata where t_invoiceitem_1=" + std::to_string(lineId)));

  // A deleted row goes with the next save; the others stay as they were.
  loaded->markRowForDelete(1);
  ASSERT_TRUE(save(*again, 101));
  std::unique_ptr<Invoice> third = reopen(document->getId());
  EXPECT_EQ("Lejárat@0=2024.13.45 Mennyiség@2=1 Gyári szám@2=" + longText + " Megjegyzés@2=", shape(listOf(third->items[0])));
}

TEST_F(ItemDataListTest, StoredRowsOfDeletedOrUnknownVariablesAreLeftOut) {
  std::unique_ptr<Invoice> document = draft(101);
  InvoiceItem* item = chosen(*document, InvoiceItem::ITEM_PRODUCT, 1, "1");
  fill(listOf(item), {"kék", "2024.05.01"});
  ASSERT_TRUE(save(*document, 101));
  sql("insert into t_itemvariable (t_itemvariable_id, name, type, process, mandatory) values (9, 'Ismeretlen', 77, 0, 0);");
  // Both rows are written directly on row 0 of the line, beside the real values, so a loader that
  // did not filter by variable would show them in the shape.
  sql("insert into t_invoiceitemdata (t_itemvariable_1, t_invoiceitem_1, row, value) values (9, " +
      std::to_string(item->getId()) + ", 0, 'u'), (8, " + std::to_string(item->getId()) + ", 0, 'gone');");
  std::unique_ptr<Invoice> again = reopen(document->getId());
  EXPECT_EQ("Szín@0=kék Lejárat@0=2024.05.01", shape(listOf(again->items[0])));
  // A reopened list keeps the options of its variable.
  EXPECT_EQ("piros, kék,zöld", str((*listOf(again->items[0]))[0]->vvalue));
}

// Which values a save writes: an unstored "0" is skipped with the outgoing
// batch value of its row, a stored one is written.
TEST_F(ItemDataListTest, AnUnstoredZeroIsSkippedAndAStoredOneIsWritten) {
  // A kind for the outgoing batch type, whose variable is not the one of key 2.
  struct Batch : Korvane::Plugin::ItemData::ItemDataStringEntry {
    explicit Batch(Korvane::Entity* owner = nullptr) : ItemDataStringEntry(owner) {}
    // The kind to use for a variable is found by asking for its type, so this answer connects
    // Batch with variable 5 added below.
    bool canHandleType(int type) const override { return type == OUTGOING_BATCH; }
    // Has to create a Batch again; a copy of the base kind would no longer answer for this type.
    ItemDataEntry* clone(Korvane::Entity* owner) const override { return copyInto(new Batch(owner)); }
  };
  // The kind must be registered before chosen() builds the list, or the variable of type 401 would
  // have no entry.
  Korvane::Plugin::ItemData::plugins.append(new Batch());
  // Position 2 places the new column behind the serial, which gives product 2 three columns per
  // row.
  sql("insert into t_itemvariable (t_itemvariable_id, name, type, process, mandatory) values (5, 'Köteg', 401, 1, 1);"
      "insert into t_productitemdata (t_product_1, t_itemvariable_1, position, direction) values (2, 5, 2, 100);");
  std::unique_ptr<Invoice> document = draft(101);
  InvoiceItem* item = chosen(*document, InvoiceItem::ITEM_PRODUCT, 2, "3");
  ItemDataList* list = listOf(item);
  list->addRows(3);
  EXPECT_EQ("Mennyiség@1= Gyári szám@1= Köteg@1= Mennyiség@2= Gyári szám@2= Köteg@2= Mennyiség@3= Gyári szám@3= "
            "Köteg@3=",
            shape(list));
  fill(list, {"0", "A", "K1", "0.0", "B", "K2", "3", "C", "K3"});
  ASSERT_TRUE(save(*document, 101));
  const std::string id = std::to_string(item->getId());
  // Row 1 has an unstored "0", so its quantity and batch K1 are left out while serial A is
  // written. The comparison is by text: "0.0" in row 2 is saved with all its values. That makes 1
  // + 3 + 3 = 7 rows.
  EXPECT_EQ(id + ":3:1=A " + id + ":-1:2=0.0 " + id + ":3:2=B " + id + ":5:2=K2 " + id + ":-1:3=3 " + id + ":3:3=C " + id +
                ":5:3=K3",
            stored());

  std::unique_ptr<Invoice> again = reopen(document->getId());
  // Row 1 comes back without all its columns, so the quantity of row 3 is addressed from the end
  // of the list: it is the third entry from the last.
  ItemDataList* loaded = listOf(again->items[0]);
  ASSERT_NE(nullptr, loaded);
  (*loaded)[FX::FXint(loaded->no()) - 3]->value = "0";
  // This quantity already has a stored row holding 3. Skipping its "0" would leave the old 3 in
  // the table, so it must be written.
  ASSERT_TRUE(save(*again, 101));
  EXPECT_EQ("0", query("select value from t_invoiceitemdata where t_itemvariable_1=-1 and row=3"));
  std::unique_ptr<Invoice> third = reopen(document->getId());
  EXPECT_DEC("0", listOf(third->items[0])->getQuantityForRow(3));
}

TEST_F(ItemDataListTest, AValueWithoutVariableIsStoredAsNullAndReadBack) {
  std::unique_ptr<Invoice> document = draft(101);
  InvoiceItem* item = chosen(*document, InvoiceItem::ITEM_PRODUCT, 1, "1");
  ItemDataList* list = listOf(item);
  (*list)[0]->itemvariable = 0;
  (*list)[0]->value = "szabad";
  // The variable id 0 has to become NULL in the table, not a reference to a variable 0.
  ASSERT_TRUE(save(*document, 101));
  EXPECT_EQ(1, count("t_invoiceitemdata where t_itemvariable_1 is NULL and value='szabad'"));
  (*list)[0]->value = FX::FXString();
  (*list)[0]->pk = 0;
  // Value and key were cleared, so load() has to find the row by the entry's other fields. For the
  // missing variable that needs an "is NULL" condition, because in SQL "= NULL" matches no row.
  ASSERT_TRUE((*list)[0]->load(db));
  EXPECT_EQ("szabad", str((*list)[0]->value));
  EXPECT_GT((*list)[0]->pk, 0);
}

// The messages of a line's check on documents of each status.
struct Checked {
  const char* what;
  int status;
  const char* quantities;  // the row quantities, "|"-separated
  const char* serial;      // the value of every serial
  // Each expected message is its code, level, text and location joined into one string, in the
  // order in which the check reports them.
  std::vector<std::string> messages;
};

class Checks : public ItemDataListTest, public ::testing::WithParamInterface<Checked> {};

TEST_P(Checks, CompareTheRowsWithTheLineAndAskForMandatoryValues) {
  const Checked& c = GetParam();
  std::unique_ptr<Invoice> document = draft(101);
  document->reference = "R-1";
  InvoiceItem* item = chosen(*document, InvoiceItem::ITEM_PRODUCT, 2, "3");
  // The status is changed after the line has its list. Had the document been an offer from the
  // start, it would have no direction and the list no columns to check.
  document->status = Invoice::STATUS_TYPE(c.status);
  ItemDataList* list = listOf(item);
  const FX::FXString quantities(c.quantities);
  // The number of separators plus one gives the rows: "2|1" makes two, and a trailing separator
  // adds a row with an empty quantity.
  const FX::FXint rows = quantities.contains('|') + 1;
  list->addRows(rows);
  // Product 2 has two columns per row and no per-line entries, so row r has its quantity at index
  // 2r and its serial at 2r + 1.
  for (FX::FXint r = 0; r < rows; r++) {
    (*list)[2 * r]->value = quantities.section('|', r);
    (*list)[2 * r + 1]->value = c.serial;
  }
  Korvane::ListOfMessage messages;
  // The 2 is the line number quoted in the messages and "K" the prefix of their codes.
  list->check(2, messages, "K");
  std::vector<std::string> found;
  for (FX::FXint i = 0; i < messages.no(); i++) {
    found.push_back(str(messages[i]->code) + " " + std::to_string(messages[i]->level) + " " + str(messages[i]->text) +
                    " | " + str(messages[i]->location));
    delete messages[i];
  }
  EXPECT_EQ(c.messages, found) << c.what;
}

// The [R-1] comes from the reference the test sets on the document, so the two must change
// together.
const std::string LOCATION = " | Számla: Tételek listája\n[R-1]\n";
const std::string WANTED = "K_ITEMDATAWANTED 1 A(z) 2. tételhez rögzíteni kell néhány egyéb adatot!\nMező neve:Gyári szám";

// The sum of the rows is compared with the line's 3: "2|1" passes, "2|2" is too much and "2" too
// little. Status 151 is no longer counted but still asks for the serial, and 102 asks for nothing.
// In the last case the empty fifth row brings the request for a quantity.
INSTANTIATE_TEST_SUITE_P(
    Statuses, Checks,
    ::testing::Values(
        Checked{"equal", 101, "2|1", "X", {}},
        Checked{"more", 101, "2|2", "X",
                {"K_ITEMDATAQUANTITYMORETHAN 1 Egyéb tételadatok: Az összmennyiség (4) több, mint a tétellistában "
                 "megadott (3)." + LOCATION}},
        Checked{"less, and a serial missing", 201, "2", "",
                {"K_ITEMDATAQUANTITYLESSTHAN 1 Egyéb tételadatok: Az összmennyiség (2) kevesebb, mint a "
                 "tétellistában megadott (3)." + LOCATION,
                 WANTED + LOCATION}},
        Checked{"a storno being edited asks for nothing", 102, "1", "", {}},
        Checked{"an issued invoice is not counted", 151, "1", "", {WANTED + LOCATION}},
        Checked{"nor a revoked delivery note", 452, "1", "X", {}},
        Checked{"an offer being edited is counted", 301, "1|1|1|1", "X",
                {"K_ITEMDATAQUANTITYMORETHAN 1 Egyéb tételadatok: Az összmennyiség (4) több, mint a tétellistában "
                 "megadott (3)." + LOCATION}},
        Checked{"quantities that are no numbers", 101, "abc|-1|2,5|1e308|", "X",
                {"K_ITEMDATAQUANTITYMORETHAN 1 Egyéb tételadatok: Az összmennyiség (1019) több, mint a "
                 "tétellistában megadott (3)." + LOCATION,
                 "K_ITEMDATAWANTED 1 A(z) 2. tételhez rögzíteni kell néhány egyéb adatot!\nMező neve:Mennyiség" +
                     LOCATION}}),
    [](const ::testing::TestParamInfo<Checked>& info) { return "case" + std::to_string(info.index); });

TEST_F(ItemDataListTest, AnOptionalEmptyValueIsAWarningAndTheBlankOptionIsEmpty) {
  std::unique_ptr<Invoice> document = draft(101);
  ItemDataList* list = listOf(chosen(*document, InvoiceItem::ITEM_PRODUCT, 1, "1"));
  // The single blank is an option of the variable that means no choice: getValue() makes it empty,
  // so the check asks for it, while the printable text keeps the blank.
  fill(list, {" ", "2024.01.01"});
  EXPECT_EQ("", str((*list)[0]->getValue()));
  EXPECT_EQ(" ", str((*list)[0]->getPrintableText()));
  Korvane::ListOfMessage messages;
  list->check(1, messages, "K");
  ASSERT_EQ(1, messages.no());
  // Level 0 with "lehet" marks a value that may be given; a mandatory one has level 1 and "kell".
  EXPECT_EQ(0u, messages[0]->level);
  EXPECT_EQ("A(z) 1. tételhez lehet rögzíteni néhány egyéb adatot!\nMező neve:Szín", str(messages[0]->text));
  delete messages[0];
}

// The text printed under a line.
struct Printed {
  const char* what;
  int product;
  std::vector<const char*> values;
  // Zero for a product without columns; otherwise the rows have to match the number of values,
  // which are assigned in list order.
  int rows;
  const char* text;
};

class Prints : public ItemDataListTest, public ::testing::WithParamInterface<Printed> {};

TEST_P(Prints, JoinTheValuesOfTheLine) {
  const Printed& p = GetParam();
  std::unique_ptr<Invoice> document = draft(101);
  ItemDataList* list = listOf(chosen(*document, InvoiceItem::ITEM_PRODUCT, p.product, "3"));
  // Rows first, as fill() can only set entries that already exist.
  list->addRows(p.rows);
  fill(list, p.values);
  EXPECT_EQ(std::string(p.text), str(list->getPrintableText())) << p.what;
}

// In the first case row 1 prints as "2 db X1" without its empty remark, and row 2 drops its
// quantity of 1. Per-line values are separated from the rows by a semicolon, but among themselves
// by commas.
INSTANTIATE_TEST_SUITE_P(
    Lines, Prints,
    ::testing::Values(Printed{"per line and rows", 4, {"A", "2", "X1", "", "1", "X2", "m"}, 2, "A; 2 db X1; X2, m"},
                      Printed{"a quantity of 3", 2, {"3", "S"}, 1, "3 db S"},
                      Printed{"nothing filled", 4, {}, 1, ""},
                      Printed{"per line only", 1, {"piros", "2024.01.01"}, 0, "piros, 2024.01.01"}),
    [](const ::testing::TestParamInfo<Printed>& info) { return "case" + std::to_string(info.index); });

TEST_F(ItemDataListTest, TextsWithoutQuantityColumnAreCountedInTheLinesUnit) {
  std::unique_ptr<Invoice> document = draft(101);
  InvoiceItem* item = chosen(*document, InvoiceItem::ITEM_PRODUCT, 1, "3");
  ItemDataList* list = listOf(item);
  // The clones take over the variable and row 0 of the colour entry, so the line ends up with
  // several values for one per-line variable. The two original entries are blanked afterwards and
  // add no text.
  for (const char* colour : {"piros", "piros", "kék"}) {
    ItemDataEntry* entry = (*list)[0]->clone(item);
    entry->value = colour;
    list->append(entry);
  }
  (*list)[0]->value = FX::FXString();
  (*list)[1]->value = FX::FXString();
  // Equal texts are grouped and counted as soon as one of them repeats, so even the single "kék"
  // shows its 1. Once all three differ, the counts disappear and the values are simply listed.
  EXPECT_EQ("piros (2 db), kék (1 db)", str(list->getPrintableText()));
  (*list)[3]->value = "zöld";
  EXPECT_EQ("piros, zöld, kék", str(list->getPrintableText()));
}

TEST_F(ItemDataListTest, TheXmlHoldsEveryEntryInTheNamespace) {
  std::unique_ptr<Invoice> document = draft(101);
  ItemDataList* list = listOf(chosen(*document, InvoiceItem::ITEM_PRODUCT, 4, "3"));
  list->addRows(2);
  fill(list, {"D", "2", "<X1>", "", "1", "X2", "m"});
  (*list)[4]->pk = 7;
  // Index 4, the quantity of row 2, was given a key and so counts as stored: it stays in the list
  // with its value emptied until a save can delete its row. The serial and remark of that row have
  // no key and are dropped at once.
  list->markRowForDelete(2);
  XMLBuilder::Document xml;
  list->toXml(xml.createDocumentElement("tetel"));
  // Line breaks are removed so that the layout of the output does not matter. The serial with
  // angle brackets has to appear escaped, and an empty value still gets its element.
  EXPECT_EQ("<tetel xmlns:itemdata=\"urn:korvaine:plugin:itemdata\"><itemdata:itemdata>"
            "<itemdata:itemdata row=\"0\" name=\"Lejárat\">D</itemdata:itemdata>"
            "<itemdata:itemdata row=\"1\" name=\"Mennyiség\">2</itemdata:itemdata>"
            "<itemdata:itemdata row=\"1\" name=\"Gyári szám\">&lt;X1&gt;</itemdata:itemdata>"
            "<itemdata:itemdata row=\"1\" name=\"Megjegyzés\"></itemdata:itemdata>"
            "<itemdata:itemdata row=\"2\" name=\"Mennyiség\"></itemdata:itemdata>"
            "</itemdata:itemdata></tetel>",
            str(xml.getXML().substitute("\n", "")));
}

// A line taken over from a delivery note's line starts from the note's values.
TEST_F(ItemDataListTest, ALineTakenOverFromADeliveryNoteStartsWithWhatIsStillOpen) {
  document(1, 451);
  line(11, 1, "t_product_1=2, quantity=10, productname='Motor'");
  line(12, 1, "t_product_1=1, quantity=1, productname='Festék'");
  // The note's first line has 10 pieces under S1 and 5 under S2; its second line has two per-line
  // values and no rows.
  sql("insert into t_invoiceitemdata (t_itemvariable_1, t_invoiceitem_1, row, value) values "
      "(-1, 11, 1, '10'), (3, 11, 1, 'S1'), (-1, 11, 2, '5'), (3, 11, 2, 'S2'), (1, 12, 0, 'kék'), (2, 12, 0, '2024.02.02');");
  // Issued invoices took 4 of row 1; a storno gave 1 of it back.
  document(2, 151);
  line(21, 2, "t_product_1=2, quantity=4, t_invoiceitem_1=11");
  document(3, 152);
  line(31, 3, "t_product_1=2, quantity=1, t_invoiceitem_1=11");
  sql("insert into t_invoiceitemdata (t_itemvariable_1, t_invoiceitem_1, row, value) values (-1, 21, 1, '4'), "
      "(-1, 31, 1, '1');");

  std::unique_ptr<Invoice> invoice = draft(101);
  InvoiceItem* motor = line(*invoice, InvoiceItem::ITEM_PRODUCT, 2, "7", "100", InvoiceItem::SOURCE_DELIVERY);
  // The link to the note's line has to be set before the hook runs, since it tells the hook where
  // to take the values from.
  motor->setInvoiceItem(11);
  InvoiceItem* paint = line(*invoice, InvoiceItem::ITEM_PRODUCT, 1, "1", "100", InvoiceItem::SOURCE_DELIVERY);
  paint->setInvoiceItem(12);
  // These lines were built in memory and not read from the database, so the hook is called by
  // hand.
  app.entityHooks->afterLoad(motor);
  app.entityHooks->afterLoad(paint);
  ItemDataList* rows = listOf(motor);
  // Row 1 has 10 - 4 + 1 = 7 pieces open, and row 2 has 5. The serials are taken over unchanged.
  EXPECT_EQ("Mennyiség@1=7 Gyári szám@1=S1 Mennyiség@2=5 Gyári szám@2=S2", shape(rows));
  EXPECT_EQ(0, rows->lineEntryCount);
  EXPECT_EQ(2, rows->columnCount);
  // The entries must come without keys; with the note's keys a save would write into the note's
  // own rows instead of adding new ones.
  for (FX::FXint i = 0; i < rows->no(); i++) EXPECT_EQ(0, (*rows)[i]->pk);
  EXPECT_EQ("Szín@0=kék Lejárat@0=2024.02.02", shape(listOf(paint)));

  ASSERT_TRUE(save(*invoice, 101));
  // Four values of the motor and two of the paint become rows of the invoice's own lines.
  EXPECT_EQ(6, count("t_invoiceitemdata where t_invoiceitem_1 in (" + std::to_string(motor->getId()) + ", " +
                     std::to_string(paint->getId()) + ")"));
}

}
