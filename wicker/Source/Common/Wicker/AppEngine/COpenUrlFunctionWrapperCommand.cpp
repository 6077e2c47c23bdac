#include "Wicker/AppEngine/COpenUrlFunctionWrapperCommand.h"

#include <cstring>

#include "Wicker/System/PathFunctions.h"

namespace {
bool OpenWithShell(const char* url) {
  return Wicker::System::ShellOpen(url, nullptr);
}
} // namespace

COpenUrlFunctionWrapperCommand::COpenUrlFunctionWrapperCommand(TOpener opener)
    : mOpener(opener != nullptr ? opener : &OpenWithShell) {}

bool COpenUrlFunctionWrapperCommand::IsOpenable(const char* url) {
  if (url == nullptr)
    return false;
  for (const char* scheme : {"http://", "https://", "mailto:"})
    if (std::strncmp(url, scheme, std::strlen(scheme)) == 0)
      return true;
  return false;
}

void COpenUrlFunctionWrapperCommand::Execute() {
  if (mUrl == nullptr)
    return;
  const char* url = mUrl->GetValue();
  if (IsOpenable(url))
    mOpener(url);
}
