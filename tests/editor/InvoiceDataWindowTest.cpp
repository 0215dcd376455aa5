#include "CollapsableInvoiceInfo.h"
#include "DBInput.h"
#include "DBInputBox.h"
#include "EditorTestSupport.h"
#include "FXDateInput.h"
#include "FXWindowHeader.h"

#include <gtest/gtest.h>

using Korvane::Invoice;
using Korvane::InvoiceDataWindow;
using namespace KorvaneTest;

namespace {

class InvoiceDataWindowTest : public EditorWindowTest {};

TEST_F(InvoiceDataWindowTest, ANewOutgoingInvoiceOpensWithItsProvisionalReference) {
  start();
  InvoiceDataWindow* editor = openNew(101);
  ASSERT_NE(nullptr, editor);
  Invoice* invoice = editor->getInvoice();
  EXPECT_EQ(101, invoice->status);
  EXPECT_TRUE(invoice->isNew);
  EXPECT_EQ(FX::FXStringFormat("Előzetes-2024/%08d", invoice->getId()).text(), str(invoice->reference));
  EXPECT_EQ(FX::FXStringFormat("INV-%d-", invoice->getId()).text(), str(editor->getMessageKey()));
  EXPECT_TRUE(editor->getPrintPreviewButton()->shown());
  EXPECT_FALSE(editor->getFollowUpButton()->shown());
  EXPECT_FALSE(editor->getDeleteCommand()->isEnabled());
  EXPECT_FALSE(editor->getReferenceInput()->isEnabled());
  EXPECT_FALSE(editor->hasTabbook());
  EXPECT_EQ("2024.03.15", str(editor->getCreatedInput()->getValue()));
  screenshot(window, "editor-new-invoice");
}

}
