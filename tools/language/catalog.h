#pragma once
// The message catalogs built from po/*.po (po_catalogs.py writes them into a
// source file at build time): for each language, its translations sorted by
// key, the key being the English text, after the context and a 0x04 when
// the message has one, as gettext keys them.

#include <cstddef>

struct CatalogEntry {
  const char* key;
  const char* const* texts;  // one, or one for each plural form
  size_t count;
};

struct Catalog {
  const char* name;  // the file's name: zh_CN, zh_TW
  const CatalogEntry* entries;
  size_t count;
  unsigned long (*pluralForm)(unsigned long long n);  // the header's Plural-Forms
};

extern const Catalog kCatalogs[];
extern const size_t kCatalogCount;
