#pragma once
// The Japanese locale profile and the record handed to the locale loader,
// built from registry values without touching the registry.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LocaleProfile {
  int32_t codePage = 0;
  int32_t charset = 0;
  int32_t localeId = 0;
  std::string timeZoneKey;  // a key below ...\Time Zones
};

// Code page 932, SHIFTJIS_CHARSET, ja-JP, "Tokyo Standard Time".
LocaleProfile JapaneseLocaleProfile();

// The process-wide profile: empty until start-up fills it.
LocaleProfile& ProcessLocaleProfile();

// Registry value types as the registry numbers them.
constexpr uint32_t kRegSz = 1;
constexpr uint32_t kRegBinary = 3;

struct RegistryValue {
  uint32_t type = 0;
  std::vector<uint8_t> data;
};

// What the time-zone key holds; a value that is missing (or the key itself)
// is nullopt.
struct TimeZoneValues {
  std::optional<RegistryValue> standardName;  // "Std"
  std::optional<RegistryValue> daylightName;  // "Dlt"
  std::optional<RegistryValue> information;   // "TZI"
};

// Field layout of the 392-byte record; the zone information at 84 is laid
// out as TIME_ZONE_INFORMATION. Every byte not listed is zero.
namespace loader_record {
constexpr size_t kSize = 392;
constexpr size_t kCodePage = 0;
constexpr size_t kSecondCodePage = 4;
constexpr size_t kLocaleId = 8;
constexpr size_t kCharset = 12;
constexpr size_t kBias = 84;
constexpr size_t kStandardName = 88;
constexpr size_t kStandardBias = 168;
constexpr size_t kDaylightName = 172;
constexpr size_t kDaylightBias = 252;
constexpr size_t kNameBytes = 64;          // 32 UTF-16 units with the terminating zero
constexpr size_t kZoneInformationBytes = 44;  // REG_TZI_FORMAT
}  // namespace loader_record

using LoaderLocaleRecord = std::array<uint8_t, loader_record::kSize>;

// Names go in only as REG_SZ that fit their 64 bytes with the terminator;
// both biases come from a REG_BINARY "TZI" of exactly 44 bytes. Anything else
// leaves its field zero. Start dates and the daylight bias are always zero.
LoaderLocaleRecord BuildLoaderLocaleRecord(const LocaleProfile& profile,
                                           const TimeZoneValues& zone);
