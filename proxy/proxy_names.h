#pragma once
// The system DLLs a proxy stands in for, in the patcher's order of choice.
// The build makes one proxy of each (proxy/CMakeLists.txt) and
// export_lists.sh reads their export lists: both take the names from here.
//
// None of these is a KnownDLL of Windows (those are always taken from the
// system folder), so the system loads each from the game's folder first.
// winmm.dll comes before version.dll: under Wine, user32.dll imports
// version.dll, so with its override a version.dll proxy comes into every
// program of the folder, and has to wait for user32 and gdi32 before it can
// attach (see docs/toolkit.md, "Proxies").

#include <string>
#include <vector>

namespace proxy {

inline const std::vector<std::string> kProxyNames = {"winmm", "version", "dinput8",  "d3d9",
                                                     "ddraw", "dsound",  "xinput1_3"};

}  // namespace proxy
