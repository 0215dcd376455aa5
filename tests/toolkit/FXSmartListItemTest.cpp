/*
 * Checks how a tab-separated list record splits into an id and a label, whether appended column by
 * column or passed whole.
 */
#include "FXSmartListItem.h"

#include <gtest/gtest.h>

namespace {

TEST(FXSmartListItem, TheFirstColumnIsTheIdAndTheSecondTheLabel) {
  FXExt::FXSmartListItem item;
  item.append("12");
  EXPECT_STREQ("", item.getText().text());
  item.append("Alfa Kft.");
  // A tab inside a column becomes three spaces, so it can't split the record.
  item.append("left\tside");
  item.append("");
  EXPECT_STREQ("12", item.getId().text());
  EXPECT_STREQ("Alfa Kft.", item.getText().text());
  EXPECT_STREQ("12\tAlfa Kft.\tleft   side\t", item.getRecord().text());

  FXExt::FXSmartListItem whole("7\tBéta\tx");
  EXPECT_STREQ("Béta", whole.getText().text());
  EXPECT_STREQ("7", whole.getId().text());
  EXPECT_STREQ("", FXExt::FXSmartListItem("9").getText().text());
}

}
