#pragma once
// The game's own modules: the executable and every DLL loaded from its
// folder. The features that hook MultiByteToWideChar in import tables take
// these and leave the system's DLLs, and those of any other folder, alone:
// the system converts text all the time, and those calls are no game text.

#include <string>

#include "hookkit/hookkit.h"

// `path` is a module's full path, as the loader names it.
bool IsGameModule(const std::wstring& path);

// MultiByteToWideChar as modules import it: from kernel32, from kernelbase,
// or through an API set.
extern const hookkit::ImportedFunction kImportedMultiByteToWideChar;
