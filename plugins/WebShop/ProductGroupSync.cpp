/*
 * Sends the product groups as a nested tree, built depth first while the queries run. The
 * constructor starts with the direct children of the groups named "Webáruház"; processValue then
 * adds a node per row and queries that group's children with itself as the receiver. The members
 * current and parents hold the position in the tree across these nested calls.
 */
#include "ProductGroupSync.h"

#include "FXCURL.h"
#include "FXPrompt.h"
#include "Statement.h"
#include "SteppingTokenSession.h"
#include "Tobrel.h"
#include "WebShopTexts.h"

#include <memory>

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace API {

ProductGroupSync::ProductGroupSync(SteppingTokenSession* session, FX::FXProgressDialog* progress)
    : SteppingTokenRequest(session, progress, "Tree"), current(nullptr), failed(false) {
  if (!supported()) return;
  document.addNamespace("productgrouptree", NAMESPACE);
  current = document.createDocumentElement("ProductGroupTree", NAMESPACE);
  Statement top(session->getApp()->getDB(),
                "select a.name, a.t_productgroup_id from t_productgroup as a  join t_productgroup as b on "
                "b.t_productgroup_id=a.t_productgroup_1 where b.name=%name");
  top.setString("name", "Webáruház");
  // Evaluated after execute on purpose: an error in a nested query shows up in failed and not in
  // this result.
  if (top.execute(this, 1) != 0 || failed) {
    session->log("Tree", "The product groups could not be read; nothing was sent");
    FXExt::FXPrompt::error(session->getApp(), FX::MBOX_OK, translate("Webáruház kapcsolat"), "%s",
                           translate("A termékcsoportok nem olvashatók, nem kerültek elküldésre."));
    return;
  }
  std::unique_ptr<FX::FXCURL> answer(http_post("tree/", document.getXML(), "text/xml", nullptr));
  saveLastRun(answer->getResponseHeader("Date"));
}

int ProductGroupSync::processValue(int column, const char* name, const char* value) {
  DataBaseValueLoader::processValue(column, name, value);
  if (column == 0) {
    // The name column opens a node and the id column closes it, so both selects must return the
    // name first. The parent is stacked here and restored after the descent.
    parents.push_back(current);
    current = current->createElement("Node", NAMESPACE);
    current->setAttribute("Name", value ? value : "");
    return 1;
  }
  const FX::FXString id = value ? value : "";
  current->setAttribute("Id", id);
  // With group 1 holding 2 and 2 holding 1 again, the inner 1 still gets its node and Id but no
  // children, which ends the recursion.
  if (!open.find(id.text())) {
    open.insert(id.text(), "1");
    Statement children(session->getApp()->getDB(),
                       "select name, t_productgroup_id from t_productgroup where t_productgroup_1=%id");
    children.setInt("id", id);
    if (children.execute(this, 1) != 0) failed = true;
    open.remove(id.text());
  }
  current = parents.back();
  parents.pop_back();
  return 1;
}

}
}
}
}
