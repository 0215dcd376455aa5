/*
 * Lets the user edit the variables in a table and stores the edits when the dialog is accepted.
 * The constructor builds the table and loads it, and execute repeats the dialog until save
 * succeeds or the user cancels. Each database access goes through a short-lived ProductDataStore,
 * while the table alone holds the edits between attempts.
 */
#include "VariableEditDialog.h"

#include "DialogParts.h"
#include "FXPrompt.h"
#include "ProductDataStore.h"
#include "ProductDataTexts.h"
#include "Tobrel.h"

#include <memory>

namespace Korvane {
namespace Plugin {
namespace ProductData {
namespace Settings {

FXIMPLEMENT(VariableEditDialog, FX::FXDialogBox, nullptr, 0)

VariableEditDialog::VariableEditDialog(Tobrel* app)
    : FX::FXDialogBox(app, translate("Változók karbantartása"), FX::DECOR_ALL, 0, 0, 650, 600, 10, 10, 10, 10, 4, 4),
      app(app),
      table(nullptr) {
  addHintRow(this, translate("Itt definiálhat változókat, melyeket később Árucsoportokhoz rendelhet."));
  addButtonRow(this);
  FX::FXHorizontalFrame* frame = new FX::FXHorizontalFrame(this, FX::FRAME_LINE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y,
                                                           0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  table = new DBTable(frame, nullptr, 0, FX::TABLE_COL_SIZABLE | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 2,
                      2, 2, 2);
  table->setTableSize(0, COLUMNS);
  table->setColumnText(NAME, translate("Név"));
  table->setColumnText(TYPE, translate("Típus"));
  table->setColumnText(PRINT, translate("Számlán jelenjen meg"));
  table->setColumnText(XML, translate("XML-ben jelenjen meg"));
  table->setColumnText(ARGS, translate("Paraméter"));
  // Each line pairs a stored number with its label, split by a tab: type 2 stands for "Dátum".
  table->setColumnValues(TYPE, FX::FXString("1\t") + translate("Szöveg") + "\n2\t" + translate("Dátum") + "\n3\t" +
                                   translate("Lista"),
                         true);
  table->setColumnType(PRINT, DBTable::CHECKBOX);
  table->setColumnType(XML, DBTable::CHECKBOX);
  // Each column is wide enough for its whole title.
  for (FX::FXint column = 0; column < COLUMNS; column++) {
    // A title 90 pixels wide asks for a column of at least 106; a wider column keeps its width.
    const FX::FXint width = table->getColumnHeader()->getFont()->getTextWidth(table->getColumnText(column)) + 16;
    if (table->getColumnWidth(column) < width) table->setColumnWidth(column, width);
  }
  load();
}

void VariableEditDialog::load() {
  // The loader belongs to the caller and is freed when loading ends.
  std::unique_ptr<DataBaseValueLoader> loader(table->getLoader());
  ProductDataStore(app->getDB()).loadVariables(loader.get());
}

FX::FXuint VariableEditDialog::execute(FX::FXuint placement) {
  // The qualified call runs the FOX dialog itself; an unqualified one would call this method again
  // without end.
  while (FX::FXDialogBox::execute(placement)) {
    if (save()) return 1;
    FXExt::FXPrompt::error(this, FX::MBOX_OK, translate("Mentési hiba"), "%s",
                           translate("A változók mentése nem sikerült; semmi sem változott. A beírt adatok "
                                     "megmaradnak."));
  }
  return 0;
}

bool VariableEditDialog::save() {
  // A cell still being edited is closed first, so that its text is in the table when the changes
  // are stored.
  table->acceptInput(TRUE);
  return ProductDataStore(app->getDB()).storeVariables(table);
}

}
}
}
}
