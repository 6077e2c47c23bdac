#pragma once

#include "Wicker/Core/TDynamicVector.h"

namespace Wicker::Core {

/// Splits a text at one separator character. An empty source gives no token;
/// a leading separator gives an empty first token; two separators in a row
/// give an empty token between them. Copies the source.
class CStringTokenizer {
public:
  CStringTokenizer(const char* source, char separator) : mSource(source), mSeparator(separator) { First(); }

  /// Restarts and loads the first token.
  void First() {
    mPosition = 0;
    mDone = mSource.GetLength() == 0;
    if (!mDone)
      Load();
  }
  /// Loads the next token; IsDone after the last.
  void Next() {
    if (mDone)
      return;
    if (mPosition > mSource.GetLength()) {
      mDone = true;
      return;
    }
    Load();
  }
  bool IsDone() const { return mDone; }
  const CString& GetToken() const { return mToken; }

private:
  void Load() {
    if (mPosition > mSource.GetLength()) {
      mDone = true;
      return;
    }
    int end = mSource.Find(mSeparator, mPosition);
    if (end < 0 || mSeparator == 0)
      end = mSource.GetLength();
    mToken.Assign("", false);
    if (end > mPosition)
      mToken.AssignMid(mSource, mPosition, end - 1, false);
    if (mToken.GetSize() == 0)
      mToken.Assign("", false);
    mPosition = end + 1;
  }

  CString mSource;
  CString mToken;
  char mSeparator;
  int mPosition = 0;
  bool mDone = true;
};

} // namespace Wicker::Core
