/*
 * Stores partners and product rows under a FaultSweep, giving it three steps each time: one that
 * sets up the starting state, one that stores and returns whether it worked, and one that puts the
 * ids left in memory into a string. The variables they share live outside the steps, so the later
 * ones see what the first prepared. The partner tests also demand a minimum of fired faults, so a
 * sweep that hits next to nothing does not pass.
 */
#include "BankAccount.h"
#include "CatalogueDatabase.h"
#include "CatalogueRecordStore.h"
#include "FaultSweep.h"
#include "Partner.h"

#include <gtest/gtest.h>

using Korvane::BankAccount;
using Korvane::Partner;
using namespace KorvaneTest;

namespace {

class EntityFaultSweepTest : public CatalogueDatabase {};

// Takes in only ids: the partner's own, those of its two countries and those of its accounts in
// list order. A store that changes one of them in memory thus gives a different string.
std::string stateOf(const Partner& partner) {
  std::string text = std::to_string(partner.getId()) + "|" + std::to_string(partner.t_country_1) + "|" +
                     std::to_string(partner.t_country_2) + "|accounts";
  for (FX::FXint i = 0; i < partner.bankAccounts->no(); i++)
    text += " " + std::to_string(partner.bankAccounts->at(i)->t_bankaccount_id);
  return text;
}

// A new partner whose place types, payment mode and country are new too,
// with two bank accounts.
TEST_F(EntityFaultSweepTest, ANewPartnerWithTwoBankAccounts) {
  std::unique_ptr<Partner> partner;
  FaultSweep sweep(db.get());
  const FaultSweep::Result result = sweep.run(
      {[&] {
         // A new object each time the step runs, so that no id from an earlier store turns the
         // insert into an update.
         partner.reset(new Partner());
         partner->name = "Gamma Zrt.";
         partner->zip = "4025";
         partner->city = "Debrecen";
         partner->placename = "Piac";
         partner->placetype = "sétány";
         partner->lplacetype = "liget";
         partner->payment = "Barter";
         partner->countryname = "Ausztria";
         partner->countrycode = "AT";
         partner->bankAccounts->append(new BankAccount(0, 0, "11773016-11111018", "HUF", 0, "fő"));
         partner->bankAccounts->append(new BankAccount(0, 0, "AT611904300234573201", "EUR", 0, "euró"));
       },
       [&] { return partner->store(db.get()); }, [&] { return stateOf(*partner); }});
  EXPECT_GT(result.fired, 10u);
}

// A stored partner changed: one account changed, one dropped, one added.
TEST_F(EntityFaultSweepTest, AStoredPartnerWhoseAccountsChange) {
  run("insert into t_partner (t_partner_id, active, name, zip, city, placename, t_country_1) values (7, 1, 'Delta Bt.', "
      "'1111', 'Budapest', 'Fő', 1);"
      "insert into t_bankaccount (t_bankaccount_id, t_partner_1, bankaccount) values (70, 7, '11111111-22222222'), "
      "(71, 7, '33333333-44444444');"
      "insert into sqlite_sequence (name, seq) values ('t_partner', 7);");
  std::unique_ptr<Partner> partner;
  FaultSweep sweep(db.get());
  const FaultSweep::Result result = sweep.run(
      {[&] {
         partner.reset(new Partner(7));
         partner->load(db.get());
         partner->city = "Buda";
         BankAccount* changed = partner->bankAccounts->at(0);
         changed->info = "új";
         // info is written as a plain field, so the flag that marks it as changed is set by hand.
         changed->infoChanged = true;
         // The negated id marks the account as dropped and still tells which record is meant, 71.
         partner->bankAccounts->at(1)->t_bankaccount_id = -71;
         partner->bankAccounts->append(new BankAccount(0, 7, "55555555-66666666", "", 0, ""));
       },
       [&] { return partner->store(db.get()); }, [&] { return stateOf(*partner); }});
  EXPECT_GT(result.fired, 5u);
}

// The product editor's row, new and changed, beside a product's stock row.
TEST_F(EntityFaultSweepTest, AProductRowNewAndChanged) {
  run("insert into t_product (t_product_id, active, name, t_measure_1, t_vatrate_1, price, inventory) values (3, 1, "
      "'Csavar', 9, 15, 100, 1); insert into t_inventory (t_product_1, count) values (3, 12);"
      "insert into sqlite_sequence (name, seq) values ('t_product', 3);");
  const Korvane::ValueMap values = {{"active", "1"}, {"name", "Anya"}, {"t_measure_1", "9"}, {"t_vatrate_1", "15"},
                                    {"price", "50"}, {"inventory", "1"}, {"t_currency_1", "1"}};
  // 0 takes the insert path, 3 updates the row made above.
  for (int id : {0, 3}) {
    SCOPED_TRACE(id);
    int stored = id;
    Korvane::ProductPersister persister(db.get());
    FaultSweep sweep(db.get());
    // Puts back the starting id, which an earlier insert may have overwritten.
    sweep.run({[&] { stored = id; },
               [&] {
                 if (id > 0) return persister.updateItem(id, values);
                 // An insert yields the new id, which is positive on success. Anything else reads
                 // as 0 in the state, the same as before the insert.
                 stored = persister.insertItem(values);
                 return stored > 0;
               },
               [&] { return std::to_string(stored > 0 ? stored : 0); }});
  }
}

}
