/*
 * Packs a database file into a gzip-compressed cpio archive and restores it from one. write()
 * streams the database, its MD5 digest and the closing entry; unpack() reads the first two in the
 * same order and compares the digest with what it wrote out. restoreInto() then checks the
 * unpacked file as a database, compares its schema version, and only after that lets it replace
 * the current one. A step that fails removes the output file it was working on.
 */
#include "BackupArchive.h"

#include "DatabasePreparation.h"
#include "FXMD5.h"
#include "TobrelDatabaseSQLLite.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace Korvane {
namespace Plugin {
namespace Backup {

// unpack() compares the first two names exactly, so changing them would make existing archives
// unreadable. The third is cpio's standard end mark.
const char* const DATABASE_MEMBER = "Korvane.db";
const char* const DIGEST_MEMBER = "Korvane.db.md5";
const char* const TRAILER_MEMBER = "TRAILER!!!";

// Space that must remain after unpacking: 16 MiB.
FX::FXulong BackupArchive::keepFree = 16ull << 20;

namespace {

// Octal 070707, the mark of a binary cpio header.
constexpr FX::FXuint MAGIC = 0x71C7;
constexpr int HEADER_WORDS = 13;
constexpr int LONGEST_NAME = 1024;
constexpr int BLOCK = 1 << 16;

// A short read counts as failure, as does zlib's -1. A length of 0 succeeds without touching the
// stream.
bool readFully(gzFile stream, void* into, unsigned length) {
  return length == 0 || gzread(stream, into, length) == int(length);
}

bool writeFully(gzFile stream, const void* from, unsigned length) {
  return length == 0 || gzwrite(stream, from, length) == int(length);
}

// A new file readable by its owner alone; an old one of the name is removed
// first, a link in its place too, never followed.
int createNew(const FX::FXString& path, bool replace) {
  if (replace) unlink(path.text());
  // O_EXCL makes the call fail when the name is still taken, so without `replace` an existing file
  // is never overwritten.
  return open(path.text(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// write() may accept fewer bytes than asked, so the rest is offered again; an interrupted call is
// simply repeated.
bool writeAll(int target, const unsigned char* from, size_t length) {
  for (size_t done = 0; done < length;) {
    const ssize_t put = ::write(target, from + done, length - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += size_t(put);
  }
  return true;
}

// SQLite stores header numbers with the highest byte first: 0x10 0x00 gives 4096.
FX::FXulong bigEndian(const unsigned char* at, int bytes) {
  FX::FXulong value = 0;
  for (int i = 0; i < bytes; i++) value = value << 8 | at[i];
  return value;
}

// Whether the first `length` bytes of a member of `size` bytes head an
// SQLite database of that size: its header's page size times its page count.
bool headsDatabaseOf(const unsigned char* head, unsigned length, FX::FXulong size) {
  static const char MAGIC_TEXT[16] = "SQLite format 3";
  // The mark is 16 bytes long with its closing zero, and the whole header takes 100.
  if (length < 100 || memcmp(head, MAGIC_TEXT, sizeof MAGIC_TEXT) != 0) return false;
  FX::FXulong pageSize = bigEndian(head + 16, 2);
  // 65536 does not fit into two bytes, so SQLite stores it as 1.
  if (pageSize == 1) pageSize = 65536;
  // A power of two shares no bit with the number below it: 4096 & 4095 is 0.
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return false;
  // The page count holds only while the change counter is the one it was written with.
  const FX::FXulong pages = bigEndian(head + 28, 4);
  // With pages of 4096 bytes and a count of 25, only a member of 102400 bytes passes.
  return pages > 0 && bigEndian(head + 92, 4) == bigEndian(head + 24, 4) && pageSize * pages == size;
}

// The free bytes of the file system that holds `file`'s folder; as good as
// unlimited when the system does not tell.
FX::FXulong roomBeside(const FX::FXString& file) {
  struct statvfs space;
  if (statvfs(FX::FXPath::directory(file).text(), &space) != 0) return ~FX::FXulong(0) >> 1;
  // f_bavail leaves out the blocks reserved for the superuser.
  return FX::FXulong(space.f_bavail) * FX::FXulong(space.f_frsize);
}

struct GzCloser {
  void operator()(gzFile_s* stream) const {
    if (stream) gzclose(stream);
  }
};
using GzStream = std::unique_ptr<gzFile_s, GzCloser>;

}

// Leaves the stream at the first byte of the member's contents. The magic is only reported; the
// caller has to check it.
bool readCpioHeader(gzFile stream, CpioHeader& header) {
  unsigned char words[HEADER_WORDS * 2];
  if (!readFully(stream, words, sizeof words)) return false;
  auto word = [&](int n) { return FX::FXuint(words[2 * n - 2]) | FX::FXuint(words[2 * n - 1]) << 8; };
  header.magic = word(1);
  const FX::FXuint nameSize = word(11);
  // The high word comes first: 1 and 36864 make 65536 + 36864 = 102400.
  header.size = FX::FXulong(word(12)) << 16 | word(13);
  // The stored length includes the closing zero, so an empty name has length 1.
  if (nameSize < 1 || nameSize > LONGEST_NAME + 1) return false;
  std::vector<char> name(nameSize + 1);
  if (!readFully(stream, name.data(), nameSize - 1)) return false;
  header.name.assign(name.data(), FX::FXint(nameSize - 1));
  // The closing zero and one filler byte. The three member names have even lengths, so this ends
  // on the even offset cpio expects.
  char pad[2];
  return readFully(stream, pad, sizeof pad);
}

// Writes only the header and name; the caller must follow with exactly `size` bytes.
bool startCPIOEntry(gzFile stream, const FX::FXString& name, FX::FXulong size) {
  // 0x81A4 is octal 100644: a regular file its owner may write and everyone may read.
  const FX::FXuint mode = name == TRAILER_MEMBER ? 0 : 0x81A4;
  const FX::FXuint values[HEADER_WORDS] = {MAGIC, 0, 0, mode, 0, 0, 0, 0, 0, 0, FX::FXuint(name.length() + 1),
                                           FX::FXuint(size >> 16), FX::FXuint(size & 0xFFFF)};
  unsigned char words[HEADER_WORDS * 2];
  for (int i = 0; i < HEADER_WORDS; i++) {
    words[2 * i] = values[i] & 0xFF;
    words[2 * i + 1] = (values[i] >> 8) & 0xFF;
  }
  const char zeros[2] = {0, 0};
  return writeFully(stream, words, sizeof words) && writeFully(stream, name.text(), name.length()) &&
         writeFully(stream, zeros, sizeof zeros);
}

bool BackupArchive::write(const FX::FXString& database, const FX::FXString& archive, FX::FXString& error) {
  const int source = open(database.text(), O_RDONLY | O_CLOEXEC);
  struct stat info;
  if (source < 0 || fstat(source, &info) != 0) {
    error = strerror(errno);
    if (source >= 0) close(source);
    return false;
  }
  if (FX::FXulong(info.st_size) > LARGEST_MEMBER) {
    close(source);
    error = "the database is too large for the archive";
    return false;
  }
  // An existing archive ends the call here, so the unlink() below can only remove a file made by
  // this call.
  const int target = createNew(archive, false);
  if (target < 0) {
    error = strerror(errno);
    close(source);
    return false;
  }
  GzStream stream(gzdopen(target, "wb"));
  // gzdopen() takes over the descriptor only when it succeeds.
  if (!stream) close(target);
  bool written = stream && gzbuffer(stream.get(), BLOCK) == 0 &&
                 startCPIOEntry(stream.get(), DATABASE_MEMBER, FX::FXulong(info.st_size));
  FXExt::FXMD5 digest;
  std::vector<unsigned char> block(BLOCK);
  FX::FXulong left = FX::FXulong(info.st_size);
  while (written && left > 0) {
    const ssize_t got = read(source, block.data(), size_t(left < FX::FXulong(BLOCK) ? left : BLOCK));
    if (got < 0 && errno == EINTR) continue;
    // End of file before `left` reaches 0 means the file shrank, and the size already in the
    // header no longer fits.
    if (got <= 0) {
      error = got < 0 ? strerror(errno) : "the database file ended early";
      written = false;
      break;
    }
    // The digest covers the uncompressed bytes, so unpack() can compute it from what it restores.
    digest.append(block.data(), int(got));
    written = writeFully(stream.get(), block.data(), unsigned(got));
    left -= FX::FXulong(got);
  }
  close(source);
  written = written && startCPIOEntry(stream.get(), DIGEST_MEMBER, 16) && writeFully(stream.get(), digest.getDigest(), 16) &&
            startCPIOEntry(stream.get(), TRAILER_MEMBER, 0);
  if (stream) {
    // Closed by hand because the last compressed data is flushed here, and a full disk may show
    // only in this result.
    const int closed = gzclose(stream.release());
    written = written && closed == Z_OK;
  }
  if (!written && error.empty()) error = "the archive could not be written";
  if (!written) unlink(archive.text());
  return written;
}

Unpacked BackupArchive::unpack(const FX::FXString& archive, const FX::FXString& database, Findings& found) {
  GzStream stream(gzopen(archive.text(), "rb"));
  if (!stream) return Unpacked::Damaged;
  gzbuffer(stream.get(), BLOCK);
  CpioHeader header;
  if (!readCpioHeader(stream.get(), header) || header.magic != MAGIC || header.name != DATABASE_MEMBER)
    return Unpacked::Damaged;
  found.size = header.size;
  // The head of the member decides before a byte is written: a zip bomb of
  // zeros ends here, however large it unpacks.
  std::vector<unsigned char> block(BLOCK);
  const unsigned head = unsigned(header.size < FX::FXulong(BLOCK) ? header.size : BLOCK);
  if (!readFully(stream.get(), block.data(), head) || !headsDatabaseOf(block.data(), head, header.size))
    return Unpacked::Damaged;
  found.room = roomBeside(database);
  // A database of 100 MiB thus needs 116 MiB free. Size and room are both in `found` by now for
  // the caller's message.
  if (header.size + keepFree > found.room) return Unpacked::NoRoom;
  const int target = createNew(database, true);
  if (target < 0) return Unpacked::Damaged;
  FXExt::FXMD5 digest;
  bool whole = true;
  FX::FXulong left = header.size;
  // The block read for the check is written first, then the next is fetched: 150000 bytes go out
  // as 65536, 65536 and 18928.
  for (unsigned wanted = head; whole && wanted > 0;) {
    digest.append(block.data(), int(wanted));
    whole = writeAll(target, block.data(), wanted);
    left -= wanted;
    wanted = unsigned(left < FX::FXulong(BLOCK) ? left : BLOCK);
    if (whole && wanted > 0) whole = readFully(stream.get(), block.data(), wanted);
  }
  // Both calls stand before the &&, so they run even after a failure and the descriptor is always
  // closed.
  whole = fsync(target) == 0 && whole;
  whole = close(target) == 0 && whole;
  Unpacked result = Unpacked::Damaged;
  CpioHeader digestHeader;
  unsigned char stored[16];
  if (whole && readCpioHeader(stream.get(), digestHeader) && digestHeader.magic == MAGIC &&
      digestHeader.name == DIGEST_MEMBER && digestHeader.size == 16 && readFully(stream.get(), stored, 16)) {
    result = memcmp(stored, digest.getDigest(), 16) == 0 ? Unpacked::Whole : Unpacked::DigestDiffers;
  }
  if (result != Unpacked::Whole) unlink(database.text());
  return result;
}

// Each step runs only while the result is still Whole, so the first failure decides the answer.
// The current database is touched last.
Unpacked BackupArchive::restoreInto(TobrelDatabase* db, const FX::FXString& archive, const FX::FXString& temporary,
                                    const FX::FXString& knownVersion, Findings& found) {
  Unpacked unpacked = unpack(archive, temporary, found);
  if (unpacked == Unpacked::Whole && !TobrelDatabaseSQLLite::isWholeDatabase(temporary, found.why))
    unpacked = Unpacked::Damaged;
  if (unpacked == Unpacked::Whole) {
    // Versions are compared as text, which needs parts of fixed width. An empty `knownVersion`
    // skips the comparison.
    found.version = DatabasePreparation::versionOf(temporary);
    // The upgrade scripts know no later schema: the program would run on one it does not know.
    if (!knownVersion.empty() && strcmp(found.version.text(), knownVersion.text()) > 0) unpacked = Unpacked::Newer;
  }
  if (unpacked == Unpacked::Whole && !db->replaceWith(temporary, found.why)) unpacked = Unpacked::NotReplaced;
  if (unpacked != Unpacked::Whole) unlink(temporary.text());
  return unpacked;
}

// Text order is time order here because nameFor() writes a fixed-width stamp, year first. Answers
// the bare name without the folder, or an empty text when nothing matches or the folder cannot be
// opened.
FX::FXString BackupArchive::newestIn(const FX::FXString& folder) {
  FX::FXString newest;
  DIR* dir = opendir(folder.text());
  if (!dir) return newest;
  while (dirent* entry = readdir(dir)) {
    const FX::FXString name(entry->d_name);
    if (FX::FXPath::match("Korvane*.db.Z", name, FILEMATCH_FILE_NAME | FILEMATCH_NOESCAPE) &&
        strcmp(name.text(), newest.text()) > 0)
      newest = name;
  }
  closedir(dir);
  return newest;
}

// The stamp is 14 digits of local time, down to the second.
FX::FXString BackupArchive::nameFor(FX::FXTime time) {
  const time_t seconds = time_t(time);
  struct tm local;
  localtime_r(&seconds, &local);
  char stamp[32];
  strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
  FX::FXString name;
  name.format("Korvane.%s.db.Z", stamp);
  return name;
}

}
}
}
