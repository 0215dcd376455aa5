#ifndef DBLOCKINFO_H
#define DBLOCKINFO_H

#include <fx.h>

// Who uses the database: the process recorded in its lock file.
class DBLockInfo {
public:
  FX::FXString host;
  FX::FXString user;
  FX::FXuint pid;

  DBLockInfo();
  // True when the recorded process is not this one (whether it still runs or not).
  virtual bool isLockedByOther() const = 0;
  virtual ~DBLockInfo();
};

// The lock file beside the database: the process id, the user name and the
// host name, as big-endian lengths and bytes.
class SqliteLockInfo : public DBLockInfo {
  FX::FXString lockPath;

public:
  SqliteLockInfo();

  bool isLockedByOther() const override;
  // Reads the lock file, or writes this process's own when there is none or
  // when taking it over.
  void lock(const FX::FXString& path, unsigned char takeOver);
  void detect();
  bool writeLockFile() const;
  void readFromFile();
  // Removes the lock file when this process is the one it records.
  ~SqliteLockInfo() override;
};

#endif
