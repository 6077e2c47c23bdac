/*
 * Looks up the name of a dispatcher or host opcode by linear search through a compile-time table,
 * answering null for unknown numbers.
 */
#include "platform/vst2/Vst2Opcodes.h"

namespace platform::vst2 {
namespace {

struct OpcodeName {
  int32_t number;
  const char* name;
};

// #name turns the identifier into its text, so both tables follow the opcode lists without a
// second copy of the names.
#define LMX_VST2_NAME_ENTRY(name, number) {number, #name},
constexpr OpcodeName kDispatcherNames[] = {LMX_VST2_DISPATCHER_OPCODES(LMX_VST2_NAME_ENTRY)};
constexpr OpcodeName kHostNames[] = {LMX_VST2_HOST_OPCODES(LMX_VST2_NAME_ENTRY)};
#undef LMX_VST2_NAME_ENTRY

template <std::size_t N>
const char* find(const OpcodeName (&table)[N], int32_t opcode) {
  for (const OpcodeName& entry : table)
    if (entry.number == opcode) return entry.name;
  return nullptr;
}

}  // namespace

const char* dispatcherOpcodeName(int32_t opcode) { return find(kDispatcherNames, opcode); }
const char* hostOpcodeName(int32_t opcode) { return find(kHostNames, opcode); }

}  // namespace platform::vst2
