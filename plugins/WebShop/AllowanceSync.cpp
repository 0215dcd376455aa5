/*
 * Sends the discount rules to the shop as one XML document, with the whole run made in the
 * constructor. The query calls processValue() for the columns of each row, which builds the
 * Allowance elements; then the document is posted and the time of the run is saved.
 */
#include "AllowanceSync.h"

#include "FXCURL.h"
#include "FXPrompt.h"
#include "ProductGroup.h"
#include "SteppingTokenSession.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "WebShopTexts.h"

#include <cstdlib>
#include <memory>

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace API {

namespace {

// The attributes of columns 2 to 8 of the rule query.
const char* const ATTRIBUTES[] = {"PartnerGroupId", "PartnerGroup", "Value", "TypeId", "Type", "FromDate", "ToDate"};

}

AllowanceSync::AllowanceSync(SteppingTokenSession* session, FX::FXProgressDialog* progress)
    : SteppingTokenRequest(session, progress, "Allowance"), current(nullptr) {
  if (!supported()) return;
  document.addNamespace("", NAMESPACE);
  document.createDocumentElement("Allowances", NAMESPACE);
  const int read = session->getApp()->getDB()->execute(
      this,
      "select t_productgroup_1, t_partnergroup_1, partnerg.name partnergname, value, t_allowancetype_1, tat.name, "
      "aw_from, aw_to  from t_allowance left join t_partnergroup partnerg on  t_partnergroup_1= t_partnergroup_id "
      "left join t_allowancetype tat on t_allowancetype_1=t_allowancetype_id order by aw_from, aw_to",
      false);
  // Leaving here also keeps the saved time of the last run as it was.
  if (read != 0) {
    session->log("Allowance", "The discount rules could not be read; nothing was sent");
    FXExt::FXPrompt::error(session->getApp(), FX::MBOX_OK, translate("Webáruház kapcsolat"), "%s",
                           translate("A kedvezmények nem olvashatók, nem kerültek elküldésre."));
    return;
  }
  std::unique_ptr<FX::FXCURL> answer(http_post("allowances/", document.getXML(), "text/xml", nullptr));
  // The time comes from the answer's Date header, so it follows the shop's clock and not this
  // machine's.
  saveLastRun(answer->getResponseHeader("Date"));
}

int AllowanceSync::processValue(int column, const char* name, const char* value) {
  DataBaseValueLoader::processValue(column, name, value);
  // Column 0 opens a new element, and the later columns of the row fill it. A rule without product
  // group keeps its element but gets no group attributes.
  if (column == 0) {
    current = document.getDocumentElement()->createElement("Allowance", NAMESPACE);
    if (!value) return 1;
    if (!paths.find(value)) {
      ProductGroup::Entity::ProductGroup group(std::atoi(value));
      group.load(session->getApp()->getDB());
      paths.insert(value, group.getPath().text());
    }
    current->setAttribute("ProductGroup", paths.find(value));
    current->setAttribute("ProductGroupId", value);
  } else if (column <= 7 && current && value) {
    // Columns count from 0 here, so column 3 sets ATTRIBUTES[2], "Value"; a null column leaves its
    // attribute out.
    current->setAttribute(ATTRIBUTES[column - 1], value);
  }
  return 1;
}

}
}
}
}
