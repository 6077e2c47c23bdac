#pragma once
// wrenfold.so's state as a host stores it, for the tests that put a plug-in
// into its slot the way a saved song brings one back: the stored form of a
// slot holding a plug-in, the state with its slot replaced or naming a skin
// file as its own, and the values read back out of a saved state.
#include "Wicker/Hosting/VST2/CVSTPluginPropertyValue.h"
#include "Wicker/Math/FunctionStorage.h"
#include "Wicker/Serialization/CXmlDataObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace lmx::test {

/// A state's text (up to its terminating zero).
inline std::string chunkText(const std::vector<std::uint8_t>& chunk) {
  return std::string(chunk.begin(), chunk.end()).c_str();
}

/// The stored form of a slot holding file's plug-in, as the plug-in core
/// writes its first custom property ("obj0"), with each (index, value) of
/// set given to the plug-in's parameters first; empty when it does not
/// load.
inline std::string slotElement(const std::string& file, const std::vector<std::pair<int, double>>& set = {}) {
  Wicker::Audio::VSTHost::CVSTPluginPropertyValue value;
  EXPECT_TRUE(value.LoadPlugin(file, 0)) << file;
  if (value.GetPlugin() == nullptr)
    return {};
  for (const auto& [index, to] : set)
    value.GetPlugin()->Get().GetAudioProcessor().SetParameter(index, to);
  Wicker::Serialization::CXmlDataObject doc("Root");
  EXPECT_TRUE(Wicker::Math::WriteTypedFunction(doc, "obj0", &value));
  char* text = nullptr;
  doc.ToText(text);
  const std::string whole(text != nullptr ? text : "");
  delete[] text;
  const std::size_t start = whole.find("<obj0");
  const std::size_t end = whole.find("</obj0>");
  return start == std::string::npos || end == std::string::npos ? std::string() : whole.substr(start, end + 7 - start);
}

/// The slot's part of a state ("<obj0" up to its end); empty without one.
inline std::string slotOf(const std::string& state) {
  const std::size_t start = state.find("<obj0");
  const std::size_t end = state.find("</obj0>");
  return start == std::string::npos || end == std::string::npos ? std::string() : state.substr(start, end + 7 - start);
}

/// The slot's part of a saved state.
inline std::string slotOf(const std::vector<std::uint8_t>& chunk) {
  return slotOf(chunkText(chunk));
}

/// chunk with its slot replaced by element.
inline std::vector<std::uint8_t> withSlot(const std::vector<std::uint8_t>& chunk, const std::string& element) {
  std::string text = chunkText(chunk);
  const std::size_t start = text.find("<obj0");
  const std::size_t end = text.find("</obj0>");
  EXPECT_NE(start, std::string::npos) << text;
  EXPECT_NE(end, std::string::npos) << text;
  if (start != std::string::npos && end != std::string::npos)
    text.replace(start, end + 7 - start, element);
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

/// chunk naming skin (a file path) as the preset's own skin, in place of
/// the global one.
inline std::vector<std::uint8_t> namingSkin(const std::vector<std::uint8_t>& chunk, const std::string& skin) {
  std::string text = chunkText(chunk);
  const std::string flag = "useDefault=\"";
  const std::size_t at = text.find(flag);
  EXPECT_NE(at, std::string::npos) << text;
  if (at != std::string::npos)
    text.replace(at, text.find('"', at + flag.size()) + 1 - at, "useDefault=\"false\" skinFile=\"" + skin + "\"");
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

} // namespace lmx::test
