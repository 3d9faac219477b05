#pragma once
// How each export of a proxy reaches the system DLL it stands in for, and what
// the player is told when it cannot. No platform code here.
//
// A proxy is the library built under a system DLL's name (version.dll,
// winmm.dll, ...) with that DLL's exports. Every export is a stub that jumps
// through a slot of its own; at attach the slots are filled with the system
// DLL's functions, found by name, or by ordinal for an export that has none.

#include <cstdint>
#include <string>

#include "proxy/export_table.h"

namespace proxy {

// Stubs in the library, and so exports a proxy can have at most (the stubs'
// assembly repeats itself this many times).
#define TF_PROXY_STUB_COUNT 256
constexpr uint32_t kStubCount = TF_PROXY_STUB_COUNT;

enum class BindingKind {
  ByName,     // GetProcAddress of the name
  ByOrdinal,  // GetProcAddress of the ordinal
  Missing,    // the system DLL has no such export: a call ends the game
};

struct Binding {
  BindingKind kind = BindingKind::Missing;
  std::string name;
  uint32_t ordinal = 0;
};

// Where a proxy's export `ours` leads in the system DLL's table. A name is
// looked up as a name. When the system DLL lacks the name but exports that
// ordinal without a name, the ordinal is taken: Wine names exports that
// Windows exports by ordinal alone (xinput1_3's 100, XInputGetStateEx), and a
// game built on Windows asks for the ordinal. An ordinal that has a name there
// is another function, and is never taken for a missing name.
Binding BindExport(const Export& ours, const ExportTable& system);

// "GetFileVersionInfoSizeW", or "ordinal 2" for an export without a name.
std::string ExportLabel(const Export& e);

// Why a call cannot go on, for the box the player sees before the game ends.
enum class CallFailure {
  NotConnected,      // a call came before the proxy attached
  LibraryNotLoaded,  // the system DLL could not be loaded (`error` says why)
  FunctionMissing,   // the system DLL lacks the export
};

// The box's text, UTF-8: the function, the proxy's name, the system DLL's
// full path, and what the player can do.
std::string CallFailureMessage(CallFailure failure, const std::string& function,
                               const std::string& proxyName, const std::string& systemPath,
                               uint32_t error);
extern const char kCallFailureCaption[];

}  // namespace proxy
