#pragma once

#include "Wicker/AppEngine/IParserElementHandler.h"
#include "Wicker/Containers/IConstNamedAttributes.h"

namespace Wicker::AppEngine {

/// One playback of a recorded template. Play feeds the recorded elements to
/// the handler and answers true when it reached the end, false when it
/// stopped at the inner-content marker (a later Play resumes behind it).
class IParsedTemplateInstance {
public:
  virtual bool Play() = 0;
  /// The text with the instance's parameters expanded; new[], the caller
  /// delete[]s it.
  virtual char* ResolveText(const char* text) = 0;
  virtual ~IParsedTemplateInstance() = default;
};

/// A recorded template.
class IParsedTemplate {
public:
  /// A new instance (the caller owns it) whose parameters are the defaults
  /// overwritten by the attributes (null: defaults only). The handler is not
  /// owned and must outlive the instance.
  virtual IParsedTemplateInstance* Instantiate(const Containers::IConstNamedAttributes* attributes,
                                               IParserElementHandler* handler) = 0;
  /// Instances that exist now.
  virtual int GetInstanceCount() const = 0;
  virtual ~IParsedTemplate() = default;
};

/// Templates by name.
class IParsedTemplatesMap {
public:
  virtual IParsedTemplate* Find(const char* name) = 0;
  /// Removes the template from the map and hands it to the caller; null when absent.
  virtual IParsedTemplate* Detach(const char* name) = 0;
  virtual ~IParsedTemplatesMap() = default;
};

} // namespace Wicker::AppEngine
