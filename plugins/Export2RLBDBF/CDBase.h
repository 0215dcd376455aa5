#ifndef KORVANE_CDBASE_H
#define KORVANE_CDBASE_H

#include "DBF.h"

// Something that can be open and closed.
class OpenCloseClass {
public:
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual ~OpenCloseClass() {}
};

// Owns at most one open table and closes it when it goes.
class CDBase : public OpenCloseClass {
public:
  explicit CDBase(DBF_HANDLE handle = nullptr);
  CDBase(const CDBase&) = delete;
  CDBase& operator=(const CDBase&) = delete;

  void Close() override;
  bool IsOpen() const override;
  virtual bool SetPosition(unsigned int index);
  ~CDBase() override;

  // Closes a held table and takes this one.
  void Attach(DBF_HANDLE handle);
  DBF_HANDLE GetHandle() const { return handle; }

private:
  DBF_HANDLE handle;
};

#endif
