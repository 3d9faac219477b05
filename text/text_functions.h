#pragma once
// The narrow text functions the tunnel decodes, each hooked inline (every
// caller): what start-up attaches, one transaction each.

#include <vector>

#include "core/hooked_functions.h"

namespace text {

// The functions to hook: the narrow ones that draw or measure text or show a
// message, then the narrow title functions, then the wide ones that draw or
// measure text (a user-area code converted elsewhere, as a private-use
// character). The titles only when the title hooks (CHANGEWINDOW=1) are not
// there: those hand the titles they leave alone to the tunnel themselves
// (see HandUntaggedTitlesToTunnel), and a title they tag must not be decoded.
std::vector<HookedFunction> TextFunctionsToHook(bool titleHooksOn);

}  // namespace text
