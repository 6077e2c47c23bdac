#pragma once

// Streams and round trips shared by the function-object tests.

#include <memory>
#include <string>

#include "Wicker/Math/FunctionStorage.h"
#include "Wicker/Math/IFunction.h"
#include "Wicker/Runtime/CObjectsFactory.h"
#include "Wicker/Runtime/TObjectFactory.h"
#include "Wicker/Serialization/CXmlDataObject.h"

namespace Wicker::Math::Testing {

/// A new object of the registered class, through the process registry.
template <class I> std::unique_ptr<I> Create(const char* classId) {
  return std::unique_ptr<I>(static_cast<I*>(Runtime::CreateObject(classId, Runtime::GetInterfaceIdOf<I>())));
}

/// object written as the typed pointer "f" of a fresh XML document.
inline std::unique_ptr<Serialization::CXmlDataObject> Store(const Serialization::ITypeSerializable* object) {
  auto doc = std::make_unique<Serialization::CXmlDataObject>("Root");
  WriteTypedFunction(*doc, "f", object);
  return doc;
}

/// The document's text, re-parsed (so a round trip goes through XML text).
inline std::unique_ptr<Serialization::CXmlDataObject> Reparse(const Serialization::CXmlDataObject& doc,
                                                              bool partial = false) {
  char* text = nullptr;
  doc.ToText(text);
  auto copy = std::make_unique<Serialization::CXmlDataObject>("Root");
  copy->Parse(text);
  delete[] text;
  copy->SetPartial(partial);
  return copy;
}

inline double ValueOf(const IFunction& f) { return f.Evaluate(0.3); }
inline double ValueOf(const IBinaryFunction& f) { return f.Evaluate(0.3, 0.7); }
inline double ValueOf(const IConstant& f) { return f.GetValue(); }

} // namespace Wicker::Math::Testing
