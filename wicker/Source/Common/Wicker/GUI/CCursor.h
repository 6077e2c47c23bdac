#pragma once
// Mouse cursors: counted handles on native cursors. System cursors (kinds
// 0-12) and the built-in open hand (13) are shared for the process and never
// deleted; cursors read from files belong to their records.
#include "Wicker/GUI/ICursor.h"
#include "Wicker/Graphics/SharedHandleRecord.h"

namespace Wicker::GUI {

class CCursor : public ICursor {
public:
  /// A new record for handle (null allowed), count 1. System cursors are
  /// never deleted; other handles are deleted with the last release.
  explicit CCursor(HCURSOR handle = nullptr);
  CCursor(const CCursor&) = delete;
  CCursor& operator=(const CCursor&) = delete;
  ~CCursor() override;

  /// Releases the current record (earlier clones keep their handle).
  virtual void SetHandle(HCURSOR handle);

  HCURSOR GetHandle() override { return mRecord->GetHandle(); }
  HCURSOR GetHandle() const override { return mRecord->GetHandle(); }
  ICursor* Clone() override;
  ICursor* Clone() const override;

  /// Null for kinds outside 0-13.
  static ICursor* CreateSystemCursor(int kind);

private:
  using Record = Graphics::TSharedHandleRecord<HCURSOR>;
  explicit CCursor(Record* shared);
  Record* mRecord;
};

/// The shared cursor of a kind 0-13 (the open hand decoded in memory from
/// the platform's cursor bytes, no temporary file); null for other kinds.
HCURSOR GetSystemCursor(int kind);
/// A cursor file (.cur, .ico) read into a new handle, owned by the caller
/// (a CCursor takes it over); null for a missing or unreadable file.
HCURSOR LoadCursorFile(const char* path);

} // namespace Wicker::GUI
