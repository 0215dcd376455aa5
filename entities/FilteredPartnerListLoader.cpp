#include "FilteredPartnerListLoader.h"

#include "DataBaseValueLoader.h"
#include "Statement.h"

namespace Korvane {

namespace {

// One search row per result row, every cell a column; line feeds become
// carriage returns so that a row stays one record.
class SearchRowLoader : public DataBaseValueLoader {
public:
  explicit SearchRowLoader(FX::FXObjectListOf<FXExt::FXSmartListItem>& items) : items(items), item(nullptr) {}

  int processValue(int column, const char* name, const char* value) override {
    DataBaseValueLoader::processValue(column, name, value);
    if (column == 0) {
      item = new FXExt::FXSmartListItem();
      items.append(item);
    }
    FX::FXString cell(value ? value : "");
    cell.substitute('\n', '\r');
    item->append(cell.text());
    return 0;
  }

private:
  FX::FXObjectListOf<FXExt::FXSmartListItem>& items;
  FXExt::FXSmartListItem* item;
};

}

FilteredPartnerListLoader::FilteredPartnerListLoader(TobrelDatabase* db) : db(db) {}

FX::FXObjectListOf<FXExt::FXSmartListItem> FilteredPartnerListLoader::loadData(const FX::FXString& text) {
  items.clear();
  Statement statement(db,
                      "select t_partner_id, p.name, zip||' '||city||', '||placename||' '||pt.name||' '||housenumber||'.', "
                      "comment, zip, city, placename||' '||pt.name||' '||housenumber||'.' address, placename, pt.name, "
                      "housenumber, building, stairway, floor, door, taxnr, bankaccount, py.name, active, vendor, buyer, "
                      "contractor, novat, entrepreneur "
                      "from t_partner p left join t_placetype pt on t_placetype_1=t_placetype_id "
                      "left join t_payment py on t_payment_1=t_payment_id "
                      "where (p.name like %name) order by p.name");
  statement.setLike("name", text);
  SearchRowLoader loader(items);
  statement.execute(&loader, true);
  return items;
}

}
