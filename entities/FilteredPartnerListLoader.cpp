/*
 * Runs one partner query for each search text and returns the rows, which a row loader collects in
 * the member list `items`.
 */
#include "FilteredPartnerListLoader.h"

#include "SmartListRowLoader.h"
#include "Statement.h"

namespace Korvane {

FilteredPartnerListLoader::FilteredPartnerListLoader(TobrelDatabase* db) : db(db) {}

FX::FXObjectListOf<FXExt::FXSmartListItem> FilteredPartnerListLoader::loadData(const FX::FXString& text) {
  // The list outlives the call, so the rows of the previous search must go first.
  items.clear();
  // The left joins keep partners that have no place type or no payment entry.
  Statement statement(db,
                      "select t_partner_id, p.name, zip||' '||city||', '||placename||' '||pt.name||' '||housenumber||'.', "
                      "comment, zip, city, placename||' '||pt.name||' '||housenumber||'.' address, placename, pt.name, "
                      "housenumber, building, stairway, floor, door, taxnr, bankaccount, py.name, active, vendor, buyer, "
                      "contractor, novat, entrepreneur "
                      "from t_partner p left join t_placetype pt on t_placetype_1=t_placetype_id "
                      "left join t_payment py on t_payment_1=t_payment_id "
                      "where (p.name like %name) order by p.name");
  statement.setLike("name", text);
  SmartListRowLoader loader(items);
  statement.execute(&loader, true);
  return items;
}

}
