/*
 * Builds the filter rows the reports share, fills their combos from the database and reads the
 * choices back into a ReportFilter. begin has to run first, since each row goes into the grid it
 * makes. documentDates, partiesAndType and states then create the widgets that fill and read use
 * without a null check. In the combos, position 0 means no filter, and the later positions are the
 * numbers the SQL conditions test.
 */
#include "ReportPanel.h"

#include "DBComboBox.h"
#include "DBIconList.h"
#include "FXComboBox.h"
#include "FXDateInput.h"
#include "PairLoader.h"
#include "ReportTexts.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"

#include <cstdlib>

namespace Korvane {
namespace Plugin {
namespace BaseReports {
namespace UI {

namespace {

// The order is fixed by addStateConditions: position 1 selects paid and 2 unpaid documents.
const char* const PAID_STATES[] = {N_("Mindegy"), N_("Fizetve"), N_("Nincs fizetve")};
// Position 1 becomes a "not in" condition, while 2 to 4 select the join made by relatedJoin, so
// reordering the texts would change the query.
const char* const RELATED_CHOICES[] = {
  N_("Mindegy"),
  N_("Nem készült hozzá sem helyesbítés, sem sztornó"),
  N_("Készült hozzá vagy helyesbítés, vagy sztornó"),
  N_("Sztornó készült hozzá"),
  N_("Helyesbítés készült hozzá"),
};

const FX::FXuint COMBO = FX::COMBOBOX_STATIC | FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X;

}

void ReportPanel::begin(FX::FXComposite* filterArea) {
  FX::FXVerticalFrame* frame =
      new FX::FXVerticalFrame(filterArea, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  // With two fixed columns the children fill the grid row by row, so each row must add exactly two
  // of them.
  grid = new FX::FXMatrix(frame, 2, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 6, 3);
}

void ReportPanel::dateRange(const char* label, FXExt::FXDateInput*& from, FXExt::FXDateInput*& to) {
  new FX::FXLabel(grid, translate(label), nullptr, FX::JUSTIFY_RIGHT | FX::LAYOUT_FILL_X | FX::LAYOUT_CENTER_Y);
  // Both dates and their captions share one frame, which counts as the row's second child.
  FX::FXHorizontalFrame* pair = new FX::FXHorizontalFrame(grid, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
  new FX::FXLabel(pair, translate("kezdete:"), nullptr, FX::LAYOUT_CENTER_Y);
  from = new FXExt::FXDateInput(pair, nullptr, nullptr, 0, FX::FRAME_SUNKEN | FX::FRAME_THICK);
  new FX::FXLabel(pair, translate("vége:"), nullptr, FX::LAYOUT_CENTER_Y);
  to = new FXExt::FXDateInput(pair, nullptr, nullptr, 0, FX::FRAME_SUNKEN | FX::FRAME_THICK);
}

void ReportPanel::documentDates() {
  dateRange(N_("Kiállítás"), createdFrom, createdTo);
  dateRange(N_("Fizetési határidő"), deadlineFrom, deadlineTo);
  dateRange(N_("Teljesítés"), fulfilledFrom, fulfilledTo);
}

DBComboBox* ReportPanel::dataCombo(const char* label, const char* field, int rows) {
  new FX::FXLabel(grid, translate(label), nullptr, FX::JUSTIFY_RIGHT | FX::LAYOUT_FILL_X | FX::LAYOUT_CENTER_Y);
  DBComboBox* combo = new DBComboBox(grid, field, 30, nullptr, 0, COMBO);
  combo->setNumVisible(rows);
  return combo;
}

FXExt::FXComboBox* ReportPanel::plainCombo(const char* label, int rows) {
  new FX::FXLabel(grid, translate(label), nullptr, FX::JUSTIFY_RIGHT | FX::LAYOUT_FILL_X | FX::LAYOUT_CENTER_Y);
  FXExt::FXComboBox* combo = new FXExt::FXComboBox(grid, 30, nullptr, 0, COMBO);
  combo->setNumVisible(rows);
  return combo;
}

void ReportPanel::partiesAndType() {
  seller = dataCombo(N_("Eladó:"), "t_partner_1");
  buyer = dataCombo(N_("Vevő:"), "t_partner_2");
  currency = dataCombo(N_("Deviza:"), "t_currency_1");
  // One more visible row than there are types, for the leading "Minden Típus".
  documentType = dataCombo(N_("Típus:"), "t_invoicestatus_1", DOCUMENT_TYPE_CHOICES + 1);
}

void ReportPanel::states() {
  paidState = plainCombo(N_("Fizetve:"), 3);
  related = plainCombo(N_("Kapcsolódó számla:"), 5);
}

void ReportPanel::fill(TobrelDatabase* db) {
  fillFromQuery(seller, db, "select t_partner_id, name from t_partner order by name;", N_("Minden Partner"));
  fillFromQuery(buyer, db, "select t_partner_id, name from t_partner order by name;", N_("Minden Partner"));
  fillFromQuery(currency, db, "select t_currency_id, name from t_currency order by name;", N_("Minden Pénznem"));
  IdTextPairs types;
  // The type items carry no id, because read takes this filter by position: item n stands for
  // DOCUMENT_TYPE_TEXTS[n - 1].
  types.push_back(std::make_pair(nullptr, std::string(translate("Minden Típus"))));
  for (const char* text : DOCUMENT_TYPE_TEXTS) types.push_back(std::make_pair(nullptr, std::string(translate(text))));
  documentType->setItems(&types);
  fillChoices(paidState, PAID_STATES, 3);
  fillChoices(related, RELATED_CHOICES, 5);
}

void ReportPanel::fillFromQuery(DBComboBox* combo, TobrelDatabase* db, const char* sql, const char* all) {
  PairLoader loader;
  db->execute(&loader, sql, true);
  IdTextPairs items;
  // The "all" entry goes in before the rows, so an empty result still leaves item 0 and real ids
  // start at position 1.
  items.push_back(std::make_pair(nullptr, std::string(translate(all))));
  items.insert(items.end(), loader.pairs->begin(), loader.pairs->end());
  combo->setItems(&items);
}

void ReportPanel::fillChoices(FXExt::FXComboBox* combo, const char* const* texts, int count) {
  // Items are appended, not replaced, so fill each combo once.
  for (int i = 0; i < count; i++) combo->appendItem(translate(texts[i]));
  combo->setCurrentItem(-1);
}

// Sets only the shared filters; product, settlement dates and payment kind keep the values they
// had in `filter`.
void ReportPanel::read(ReportFilter& filter) const {
  filter.currency = chosenId(currency);
  filter.seller = chosenId(seller);
  filter.buyer = chosenId(buyer);
  filter.documentType = position(documentType);
  filter.paidState = position(paidState);
  filter.related = position(related);
  filter.createdFrom = createdFrom->getValue();
  filter.createdTo = createdTo->getValue();
  filter.deadlineFrom = deadlineFrom->getValue();
  filter.deadlineTo = deadlineTo->getValue();
  filter.fulfilledFrom = fulfilledFrom->getValue();
  filter.fulfilledTo = fulfilledTo->getValue();
}

// Positions -1 (nothing chosen) and 0 ("all") give 0 before the data value is looked at. Otherwise
// the value is parsed as decimal: "17" gives 17, while text without a number or a negative value
// gives 0.
int ReportPanel::chosenId(DBComboBox* combo) {
  if (position(combo) < 1) return 0;
  const int id = int(strtol(combo->getDataValue().text(), nullptr, 10));
  return id > 0 ? id : 0;
}

int ReportPanel::position(FX::FXComboBox* combo) { return combo->getCurrentItem(); }

void ReportPanel::totals(FX::FXComposite* listArea, FX::FXLabel** lines, int count) {
  FX::FXVerticalFrame* frame =
      new FX::FXVerticalFrame(listArea, FX::FRAME_SUNKEN | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 2, 2, 0, 2);
  // The lines start with a loading message; the caller's array must have room for `count`
  // pointers, through which the texts can be set later.
  for (int i = 0; i < count; i++)
    lines[i] = new FX::FXLabel(frame, translate("Adatok betöltése folyamatban"), nullptr,
                               FX::JUSTIFY_LEFT | FX::LAYOUT_FILL_X);
}

void ReportPanel::columns(Tobrel* app, FX::FXIconList* list, const char* const* titles, int count, const int* numeric) {
  // The cast is unchecked, so the list passed in must really be a DBIconList.
  DBIconList* rows = static_cast<DBIconList*>(list);
  for (int i = 0; i < count; i++) {
    bool isNumber = false;
    // `numeric` lists column indexes and must end with a negative value: {2, 4, -1} makes columns
    // 2 and 4 numeric.
    for (const int* n = numeric; *n >= 0; n++) isNumber = isNumber || *n == i;
    rows->addHeader(translate(titles[i]), nullptr, 1, isNumber ? DBIconList::NUMERIC : DBIconList::TEXT);
  }
  rows->setIconForStatus(app->getInvoiceStatusIcons());
}

}
}
}
}
