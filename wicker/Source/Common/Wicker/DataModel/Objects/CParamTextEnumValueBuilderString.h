#pragma once

#include <memory>

#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/DataModel/Objects/CEnumToText.h"

namespace Wicker::DataModel::Objects {

/// A string object whose value is a parameter's list of entry names
/// (";"-separated). Each new list rebuilds the enumeration converter and
/// installs it in the parameter description (entry k names min + k, min
/// rounded half away from zero); an empty list puts the ordinary converter
/// back. A change of the description's minimum renumbers the entries. The
/// description is not owned; converters are installed not owned. One thread.
class CParamTextEnumValueBuilderString : public CCaptureString, public virtual Core::IDisconnect {
public:
  /// ordinary (may be null) becomes owned and is installed at once.
  CParamTextEnumValueBuilderString(IParamInfo* description, IParamValueToText* ordinary);
  ~CParamTextEnumValueBuilderString() override;

  void SetCaseSensitive(bool on) { mEnum.SetCaseSensitive(on); }
  /// Forgets the description; the converter installed last stays (as a copy
  /// owned by the description, so it outlives the builder).
  void Disconnect() override;

  const CEnumToText& GetEnumConverter() const { return mEnum; }

  /// Installs the converter again (the enumeration's for a list, else the
  /// ordinary one), so the description tells its listeners that its texts
  /// changed: after the ordinary converter's format changed, say. Nothing
  /// once disconnected.
  void Rebuild();

protected:
  void DoSetValue(const char* text) override;

private:
  void OnInfoChanged();
  int RoundedMin() const;

  CEnumToText mEnum;
  std::unique_ptr<IParamValueToText> mOrdinary;
  IParamInfo* mDescription;
  Core::TCommand<CParamTextEnumValueBuilderString> mInfoListener;
};

} // namespace Wicker::DataModel::Objects
