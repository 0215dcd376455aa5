/*
 * Holds one DBF handle and closes it on request, on destruction or when another is attached.
 */
#include "CDBase.h"

CDBase::CDBase(DBF_HANDLE handle) : handle(handle) {}

void CDBase::Close() {
  if (!handle) return;
  dbf_close(handle);
  handle = nullptr;
}

bool CDBase::IsOpen() const { return handle != nullptr; }

bool CDBase::SetPosition(unsigned int index) { return handle && dbf_setposition(handle, index) == 1; }

CDBase::~CDBase() { Close(); }

void CDBase::Attach(DBF_HANDLE table) {
  // Attaching the held table again must not close it.
  if (table == handle) return;
  Close();
  handle = table;
}
