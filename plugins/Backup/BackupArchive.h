#ifndef KORVANE_PLUGIN_BACKUP_BACKUPARCHIVE_H
#define KORVANE_PLUGIN_BACKUP_BACKUPARCHIVE_H

#include <fx.h>
#include <zlib.h>

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace Backup {

// One entry header of an old binary cpio archive as read: the magic word,
// the name and the data size.
struct CpioHeader {
  FX::FXuint magic = 0;
  FX::FXString name;
  FX::FXulong size = 0;
};

// The names of the archive's members.
extern const char* const DATABASE_MEMBER;
extern const char* const DIGEST_MEMBER;
extern const char* const TRAILER_MEMBER;
// Sizes the two size words can hold.
constexpr FX::FXulong LARGEST_MEMBER = 0xFFFFFFFFull;

// Reads one entry header and its name; false when the stream ends or fails
// first, or the name is longer than 1 KiB (not read then).
bool readCpioHeader(gzFile stream, CpioHeader& header);
// Writes one entry header and name; the caller writes the data.
bool startCPIOEntry(gzFile stream, const FX::FXString& name, FX::FXulong size);

// How an unpack or a restore ended: NoRoom when the database would not fit
// beside the live one, Newer when it is of a newer program.
enum class Unpacked { Whole, Damaged, DigestDiffers, NoRoom, Newer, NotReplaced };

// What an unpack or a restore found of the archive's database.
struct Findings {
  // The database member's size, and the free bytes beside the live database.
  FX::FXulong size = 0;
  FX::FXulong room = 0;
  // Its DBVersion.
  FX::FXString version;
  // Why the file was refused or not put in place, in the engine's words.
  FX::FXString why;
};

// The backup archive: gzip of a cpio archive of the database file, its MD5
// digest and the trailer.
class BackupArchive {
public:
  // Writes the archive of `database` into `archive`, a new file readable by
  // its owner alone; false, with `error`, when any write failed (the file is
  // removed then).
  static bool write(const FX::FXString& database, const FX::FXString& archive, FX::FXString& error);
  // Unpacks the database of `archive` into `database`, a new file (an old
  // one of that name is removed first, no link followed); a result other
  // than Whole leaves no file. The member is checked as it streams, before
  // anything is written: an SQLite file whose page size times page count is
  // the member's size, and room for it and keepFree more beside `database`.
  static Unpacked unpack(const FX::FXString& archive, const FX::FXString& database, Findings& found);
  // Unpacks `archive` into `temporary`, checks that it is a whole company
  // database of no newer version than `knownVersion` ("" checks none) and
  // puts it in place of the open one; `temporary` is gone afterwards
  // whatever happened.
  static Unpacked restoreInto(TobrelDatabase* db, const FX::FXString& archive, const FX::FXString& temporary,
                              const FX::FXString& knownVersion, Findings& found);
  // Bytes a restore leaves free beside the database; tests raise it.
  static FX::FXulong keepFree;
  // The name of the newest archive in `folder` ("Korvane*.db.Z", the
  // greatest as bytes), "" when none.
  static FX::FXString newestIn(const FX::FXString& folder);
  // The archive name of a backup taken at `time`.
  static FX::FXString nameFor(FX::FXTime time);
};

}
}
}

#endif
