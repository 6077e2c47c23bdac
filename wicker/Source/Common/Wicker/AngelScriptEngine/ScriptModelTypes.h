#pragma once

// The script types of the model's objects in namespace "Wk": one
// registration per kind, used for the base types (Wk::Param, ...) and for
// the classes the application engine generates per shape of the model.

#include <string>

#include <angelscript.h>

namespace Wicker::AppEngineAngelScript {

/// The user-data slot of a registered model type: its kind + 1.
constexpr AngelScript::asPWORD kKindUserData = 0x5C12;

/// Registers the script type of kind under typeName (the kind's own name
/// when null: its base type) in namespace ns, with the declarations of the
/// kind's chain and, for a given name, one handle cast to each base type of
/// the chain. A collection (only with a name) also gets its two opIndex
/// methods for elementDecl when that is not empty. The engine's default
/// namespace is restored afterwards. False only without an engine; a
/// declaration the engine refuses is ignored.
bool RegisterModelType(AngelScript::asIScriptEngine* engine, int kind, const char* typeName, const char* ns,
                       const std::string& elementDecl = std::string());

/// The kind a registered model type carries, or -1 for any other type.
int KindOfType(const AngelScript::asITypeInfo* type);

} // namespace Wicker::AppEngineAngelScript
