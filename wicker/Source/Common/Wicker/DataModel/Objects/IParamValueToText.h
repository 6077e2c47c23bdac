#pragma once

namespace Wicker::DataModel::Objects {

/// Turns a parameter's value into its display text and typed text back into
/// a value.
class IParamValueToText {
public:
  /// Stores a new[] text in *text (the caller delete[]s it or Attach-es it)
  /// and returns it.
  virtual char* ValueToText(double value, char** text) const = 0;
  /// True when a number was read; then *value holds it.
  virtual bool TextToValue(const char* text, double* value) const = 0;
  /// A new converter with the same settings, owned by the caller.
  virtual IParamValueToText* Clone() const = 0;
  virtual ~IParamValueToText() = default;
};

} // namespace Wicker::DataModel::Objects
