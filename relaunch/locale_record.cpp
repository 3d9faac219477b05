#include "relaunch/locale_record.h"

#include <algorithm>

namespace {

void PutLittleEndian32(LoaderLocaleRecord& record, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) record[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A REG_SZ value into a name field: the units up to the first zero, then a
// terminating zero, all within 64 bytes; otherwise the field stays zero.
void PutName(LoaderLocaleRecord& record, size_t offset, const std::optional<RegistryValue>& value) {
  if (!value || value->type != kRegSz) return;
  const std::vector<uint8_t>& data = value->data;
  size_t units = 0;
  while (2 * units + 1 < data.size() && (data[2 * units] != 0 || data[2 * units + 1] != 0)) {
    ++units;
  }
  if (2 * (units + 1) > loader_record::kNameBytes) return;
  std::copy(data.begin(), data.begin() + 2 * units, record.begin() + offset);
}

}  // namespace

LocaleProfile JapaneseLocaleProfile() {
  return LocaleProfile{932, 128, 1041, "Tokyo Standard Time"};
}

LocaleProfile& ProcessLocaleProfile() {
  static LocaleProfile profile;
  return profile;
}

LoaderLocaleRecord BuildLoaderLocaleRecord(const LocaleProfile& profile,
                                           const TimeZoneValues& zone) {
  using namespace loader_record;
  LoaderLocaleRecord record{};
  PutLittleEndian32(record, kCodePage, static_cast<uint32_t>(profile.codePage));
  PutLittleEndian32(record, kSecondCodePage, static_cast<uint32_t>(profile.codePage));
  PutLittleEndian32(record, kLocaleId, static_cast<uint32_t>(profile.localeId));
  PutLittleEndian32(record, kCharset, static_cast<uint32_t>(profile.charset));

  PutName(record, kStandardName, zone.standardName);
  PutName(record, kDaylightName, zone.daylightName);
  // Only the bias and the standard bias are taken: the loader gets a zone
  // without daylight saving.
  if (zone.information && zone.information->type == kRegBinary &&
      zone.information->data.size() == kZoneInformationBytes) {
    const std::vector<uint8_t>& tzi = zone.information->data;
    std::copy(tzi.begin(), tzi.begin() + 4, record.begin() + kBias);
    std::copy(tzi.begin() + 4, tzi.begin() + 8, record.begin() + kStandardBias);
  }
  return record;
}
