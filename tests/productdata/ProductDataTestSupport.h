#ifndef KORVANE_TEST_PRODUCTDATATESTSUPPORT_H
#define KORVANE_TEST_PRODUCTDATATESTSUPPORT_H

#include "InvoiceItemHook.h"
#include "ProductHook.h"

#include <string>

namespace KorvaneTest {

// Élelmiszer > Tejtermék > Sajt and Vegyiáru; variables Garancia (text,
// printed, in XML), Lejárat (date, in XML), Szín (list "piros, kék,zöld",
// printed) and Megjegyzés (text, both flags NULL). Élelmiszer has
// Garancia (100) and Megjegyzés (101), Tejtermék Lejárat (200) and Szín (no
// position). Trappista (product 1) has a value of each; Szerviz (service 1)
// Garancia and Lejárat; Csomag (suite 1) Lejárat. Gouda (product 2) has none.
const char* const PRODUCTDATA_CATALOGUE =
    "insert into t_productgroup (t_productgroup_id, t_productgroup_1, name) values (1, NULL, 'Élelmiszer'), "
    "(2, 1, 'Tejtermék'), (3, 2, 'Sajt'), (4, 0, 'Vegyiáru');"
    "insert into sqlite_sequence (name, seq) select 't_productgroup', 4 where not exists (select 1 from "
    "sqlite_sequence where name='t_productgroup');"
    "update sqlite_sequence set seq=4 where name='t_productgroup';"
    "insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) values "
    "(1, 1, 'Trappista', 9, 15, 100, 1), (2, 1, 'Gouda', 9, 15, 100, 1);"
    "insert into t_service (t_service_id, active, name, t_measure_1, t_vatrate_1, price) values "
    "(1, 1, 'Szerviz', 3, 15, 100);"
    "insert into t_suite (t_suite_id, active, name, t_measure_1, t_vatrate_1, price, t_currency_1) values "
    "(1, 1, 'Csomag', 9, 15, 500, 1);"
    "insert into t_productdata (t_productdata_id, name, type, print, xml, args) values "
    "(1, 'Garancia', 1, 1, 1, NULL), (2, 'Lejárat', 2, 0, 1, NULL), (3, 'Szín', 3, 1, 0, 'piros, kék,zöld'), "
    "(4, 'Megjegyzés', 1, NULL, NULL, NULL);"
    "insert into sqlite_sequence (name, seq) values ('t_productdata', 4);"
    "insert into t_productgroupproductdata (t_productgroupproductdata_id, t_productgroup_1, t_productdata_1, "
    "position) values (1, 1, 1, 100), (2, 1, 4, 101), (3, 2, 2, 200), (4, 2, 3, NULL);"
    "insert into t_productproductdata (t_productgroupproductdata_1, t_product_1, value) values "
    "(1, 1, 'két év'), (2, 1, 'érett'), (3, 1, '2025.01.31'), (4, 1, 'kék');"
    "insert into t_serviceproductdata (t_productgroupproductdata_1, t_service_1, value) values "
    "(1, 1, 'egy év'), (3, 1, '2024.12.31');"
    "insert into t_suiteproductdata (t_productgroupproductdata_1, t_suite_1, value) values (3, 1, '2026.06.30');";

// The values a product carries as "name=value@position", "*" after an XML one.
inline std::string valuesOf(const Korvane::Entity* product) {
  using Korvane::Plugin::ProductData::Product::ProductDataList;
  const ProductDataList* list = dynamic_cast<const ProductDataList*>(product->getMiscData("ProductData"));
  if (!list) return "none";
  std::string shown;
  for (FX::FXint i = 0; i < list->no(); i++) {
    const auto* each = (*list)[i];
    shown += (shown.empty() ? "" : " ") + std::string(each->name.text()) + "=" + each->value.text() + "@" +
             std::to_string(each->position) + (each->xml ? "*" : "");
  }
  return shown;
}

// The values a document line carries as "name=value", then "p" for a
// printed and "x" for an XML one.
inline std::string lineValuesOf(const Korvane::Entity* line) {
  using Korvane::Plugin::ProductData::Invoice::ProductDataList;
  const ProductDataList* list = dynamic_cast<const ProductDataList*>(line->getMiscData("ProductData"));
  if (!list) return "none";
  std::string shown;
  for (FX::FXint i = 0; i < list->no(); i++) {
    const auto* each = (*list)[i];
    shown += (shown.empty() ? "" : " ") + std::string(each->name.text()) + "=" + each->value.text() +
             (each->print ? "p" : "") + (each->xml ? "x" : "");
  }
  return shown;
}

}

#endif
