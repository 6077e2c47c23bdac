/*
 * Rebuilds the joined text from all sources on each update: with the separator "-" the texts "a",
 * "" and "c" give "a--c". mJoined is a member, so its buffer is reused by the next update.
 */
#include "Wicker/DataModel/Objects/CMultipleCaptureStringLink.h"

namespace Wicker::DataModel::Objects {

void CMultipleCaptureStringLink::SetSeparator(const char* separator) {
  const char* text = separator == nullptr ? "" : separator;
  if (mSeparator == text)
    return;
  mSeparator = text;
  UpdateOnOptionChange();
}

void CMultipleCaptureStringLink::Update(IConstCaptureString*) {
  mJoined.clear();
  for (int i = 0; i < GetSourceCount(); ++i) {
    if (i > 0)
      mJoined += mSeparator;
    const char* text = GetSource(i)->GetValue();
    mJoined += text == nullptr ? "" : text;
  }
  for (ICaptureString* target : GetTargets())
    target->SetValue(mJoined.c_str());
  ClearUpdating();
}

} // namespace Wicker::DataModel::Objects
