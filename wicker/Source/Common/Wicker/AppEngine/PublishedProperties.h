#pragma once

#include "Wicker/AppEngine/IPublishTarget.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"

namespace Wicker::AppEngine {

/// One published property: its word, the description it gets and where in
/// the catalogue it belongs. Texts and format may be null; a null display
/// name means the published name.
struct SPublishedProperty {
  const char* group;   ///< the owner family, e.g. "layout_cell", "model_link"
  const char* word;    ///< the property word after "id." (and the prefix)
  const char* displayName;
  int type;            ///< 0 boolean, 1 integer or enumeration, 2 real
  double min;
  double max;
  const char* texts;   ///< ";"-separated value texts (CEnumToText from 0)
  const char* format;  ///< number format of a CParamValueToText
  const char* unit;
};

/// The catalogue rows; count written to count. Never null.
const SPublishedProperty* GetPublishedProperties(int& count);
/// The row of word in group, or null.
const SPublishedProperty* FindPublishedProperty(const char* group, const char* word);

/// Fills a parameter description from a row: type, range, converter, unit,
/// the display name (the row's, else name) and currentValue as default.
void ApplyPublishedProperty(const SPublishedProperty& row, const char* name, double currentValue,
                            DataModel::Objects::CParamInfo& info);

/// The published name: id "." prefix word (prefix may be null).
void MakePublishedName(const char* id, const char* prefix, const char* word, char* out, int outSize);

/// The one publication step for a wrapped parameter. Not wanted: the object
/// is deleted, nothing is added and the answer is true. Wanted: its
/// description is filled from row and it is added; false when the target
/// refuses it (the target then owns and drops it). The object's description
/// is the one passed as info (a member of object).
bool PublishParam(IPublishTarget& target, const char* name, const SPublishedProperty& row,
                  DataModel::ICaptureParam* object, DataModel::Objects::CParamInfo& info, bool writable);

/// As PublishParam, but a name that already has an object is left alone
/// (the object is deleted, the answer is true): "window.opacity" is made
/// only when the skin did not make one itself.
bool PublishParamIfAbsent(IPublishTarget& target, const char* name, const SPublishedProperty& row,
                          DataModel::ICaptureParam* object, DataModel::Objects::CParamInfo& info, bool writable);

/// The companions of a parameter object added under name: ".default",
/// ".min", ".max" (parameters over its description), ".unit" and ".name"
/// (texts) and ".capturing"; writable ones when editable is given (the
/// parameter's own writable description). Each made only when wanted; a
/// refusal stops the chain (false).
bool PublishParamCompanions(IPublishTarget& target, const char* name, DataModel::ICaptureParam* param,
                            DataModel::Objects::CParamInfo* editable);
/// ".name", ".capturing" and ".length" of a string object.
bool PublishStringCompanions(IPublishTarget& target, const char* name, DataModel::ICaptureString* text);
/// ".name" and ".running" of an action.
bool PublishActionCompanions(IPublishTarget& target, const char* name, DataModel::Objects::IConstAction* action);

} // namespace Wicker::AppEngine
