#pragma once
// Where a proxy's export leads, for the proxy commands of both forms.

#include <string>

namespace proxycheck {

// The address a call of `address` reaches: the address itself, or the slot's
// function when it is one of the proxies' stubs (`stub` set). Nothing is called.
const void* Landing(const void* address, bool* stub);

// The file name of the module that holds `address`.
std::string Describe(const void* address);

}  // namespace proxycheck
