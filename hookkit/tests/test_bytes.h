/*
 * Turns whitespace-separated hex tokens into bytes: std::stoul parses each token in base 16, then
 * it is cast to uint8_t.
 */
#pragma once
// "48 8D 05 10 00 00 00" -> bytes, for tables of machine code.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<uint8_t> Hex(const std::string& text) {
  std::vector<uint8_t> bytes;
  std::istringstream in(text);
  std::string byte;
  while (in >> byte) bytes.push_back(static_cast<uint8_t>(std::stoul(byte, nullptr, 16)));
  return bytes;
}
