/*
 * Decides from two export tables, with no platform calls, how a proxy export reaches the system
 * DLL, and words the text shown when a call cannot be passed on. BindExport rests on two linear
 * searches of the system table. ExportLabel gives the function text that CallFailureMessage puts
 * at the head of its message.
 */
#include "proxy/proxy_binding.h"

#include <algorithm>

namespace proxy {

namespace {

// Linear search: when names repeat, the first in table order wins. The pointer stays valid only
// while `table` lives.
const Export* FindByName(const ExportTable& table, const std::string& name) {
  const auto found = std::find_if(table.exports.begin(), table.exports.end(),
                                  [&](const Export& e) { return e.name == name; });
  return found == table.exports.end() ? nullptr : &*found;
}

// Same search by ordinal; nullptr when no export in the table carries it.
const Export* FindByOrdinal(const ExportTable& table, uint32_t ordinal) {
  const auto found = std::find_if(table.exports.begin(), table.exports.end(),
                                  [&](const Export& e) { return e.ordinal == ordinal; });
  return found == table.exports.end() ? nullptr : &*found;
}

}  // namespace

const char kCallFailureCaption[] = "TypeFerry";

Binding BindExport(const Export& ours, const ExportTable& system) {
  Binding binding;
  // Looked up once before the branch, because both the named and the unnamed path fall back to it.
  const Export* sameOrdinal = FindByOrdinal(system, ours.ordinal);
  if (!ours.name.empty()) {
    if (FindByName(system, ours.name)) {
      binding.kind = BindingKind::ByName;
      binding.name = ours.name;
      return binding;
    }
    // Example: the system has GetFileVersionInfoSizeW at 7 and ours is 7 VerFindFileA. The name
    // misses, and the ordinal is named there, so the binding stays Missing with ordinal 0.
    if (sameOrdinal && sameOrdinal->name.empty()) {
      binding.kind = BindingKind::ByOrdinal;
      binding.ordinal = ours.ordinal;
    }
    return binding;
  }
  // An unnamed export takes the ordinal whenever the system DLL has it, named there or not.
  if (sameOrdinal) {
    binding.kind = BindingKind::ByOrdinal;
    binding.ordinal = ours.ordinal;
  }
  return binding;
}

std::string ExportLabel(const Export& e) {
  // An unnamed export at ordinal 2 gives "ordinal 2".
  return e.name.empty() ? "ordinal " + std::to_string(e.ordinal) : e.name;
}

std::string CallFailureMessage(CallFailure failure, const std::string& function,
                               const std::string& proxyName, const std::string& systemPath,
                               uint32_t error) {
  std::string why;
  // Only LibraryNotLoaded uses `error`. Each case ends `why` with a full stop, and the text below
  // follows it.
  switch (failure) {
    case CallFailure::NotConnected:
      why = "it was called before TypeFerry's " + proxyName + " had loaded " + systemPath + ".";
      break;
    case CallFailure::LibraryNotLoaded:
      why = systemPath + " could not be loaded (error " + std::to_string(error) + ").";
      break;
    case CallFailure::FunctionMissing:
      why = systemPath + " has no such function.";
      break;
  }
  // The proxy's name appears four times: in the opening, in the advice to remove it, and twice
  // where the proxy is set against the system's own DLL.
  return "The game called " + function + " of " + proxyName + ", but " + why +
         "\n\nTypeFerry's " + proxyName +
         " in the game's folder passes every call on to the system's own " + proxyName +
         " and cannot answer this one itself, so the game ends now.\n\nTo play, remove " +
         proxyName + " from the game's folder, or load TypeFerry another way (typeferry-patch "
         "without --proxy, or typeferry-launch).";
}

}  // namespace proxy
