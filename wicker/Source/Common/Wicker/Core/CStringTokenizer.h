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
    // Past the end the walk ends as SetDone does: no token is left over.
    if (mPosition > mSource.GetLength()) {
      SetDone();
      return;
    }
    Load();
  }
  /// Restarts from the end and loads the last token; Previous walks back.
  /// Mixing directions within one walk is not supported: start again.
  void Last() {
    mBackEnd = mSource.GetLength();
    mDone = mBackEnd == 0;
    if (!mDone)
      LoadBackward();
  }
  /// Loads the token before the current one; IsDone after the first.
  void Previous() {
    if (mDone)
      return;
    if (mBackEnd < 0) {
      SetDone();
      return;
    }
    LoadBackward();
  }
  /// Ends the walk: IsDone, empty token.
  void SetDone() {
    mDone = true;
    mToken.Assign("", false);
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

  void LoadBackward() {
    // The separator before the token's end (-1 when the token starts the
    // source) bounds it and is where the previous token ends.
    const int start = mBackEnd > 0 && mSeparator != 0 ? mSource.ReverseFind(mSeparator, mBackEnd - 1) : -1;
    mToken.Assign("", false);
    if (mBackEnd - 1 >= start + 1)
      mToken.AssignMid(mSource, start + 1, mBackEnd - 1, false);
    if (mToken.GetSize() == 0)
      mToken.Assign("", false);
    mBackEnd = start;
  }

  CString mSource;
  CString mToken;
  char mSeparator;
  int mPosition = 0;
  int mBackEnd = -1; // end (exclusive) of the next token walking backward
  bool mDone = true;
};

} // namespace Wicker::Core
