/*
 * Fills a folder of upgrade scripts with symlinks to the delivered ones and one generated SQL
 * file, whose insert adds the owner only while no active vendor exists.
 */
#include "OwnerRecord.h"

#include "DatabaseTestSupport.h"
#include "TempEnvironment.h"

#include <unistd.h>

namespace KorvaneTest {

const char* const OWNER_NAME = "Teszt Tulajdonos Kft.";

bool linkUpgradeScripts(const std::string& folder) {
  if (!makeFolders(folder)) return false;
  for (const std::string& script : upgradeScripts()) {
    // The link keeps the script's base name, so "/a/b/x.sql" is linked as folder + "/x.sql".
    // symlink never overwrites: a name already in the folder ends the loop with false, leaving the
    // earlier links.
    if (symlink(script.c_str(), (folder + "/" + script.substr(script.rfind('/') + 1)).c_str()) != 0) return false;
  }
  return true;
}

bool recordOwner(const std::string& folder) {
  // Its name sorts after every dated script, and it leaves the version alone.
  return makeFolders(folder) &&
         writeFile(folder + "/zz-test-owner.sql",
                   std::string("INSERT INTO t_partner (active, vendor, contractor, buyer, name, zip, city, t_country_1, "
                               "placename, t_placetype_1, housenumber, taxnr) SELECT 1, 1, 0, 0, '") +
                       OWNER_NAME +
                       "', '1011', 'Budapest', 1, 'Fő', 1, '1', '12345676-2-41' WHERE NOT EXISTS "
                       "(SELECT 1 FROM t_partner WHERE vendor = 1 AND active = 1);\n");
}

}
