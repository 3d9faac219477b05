/*
 * Picks a message's text from the built-in gettext catalogs and fills its {name} placeholders. A
 * Language is only a pointer to a catalog name, null for English; Lookup finds that catalog by
 * name, then the entry by binary search on the English key (context-prefixed for SayIn), and then
 * the plural form from the catalog's formula. Each Say variant falls back to the English text when
 * no translation is found and then runs FillPlaceholders. The locale and --lang functions map
 * names such as zh-TW or zh_HK.UTF-8 onto catalog names.
 */
#include "tools/language/tool_language.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "tools/language/catalog.h"

const Language Language::English{nullptr};
const Language Language::Chinese{"zh_CN"};
const Language Language::TraditionalChinese{"zh_TW"};

bool operator==(Language a, Language b) {
  // Equal by pointer or, for two non-null pointers, by text, so a Language built from another copy
  // of "zh_CN" still equals Language::Chinese; English equals only another null.
  return a.catalog == b.catalog || (a.catalog && b.catalog && !std::strcmp(a.catalog, b.catalog));
}

namespace {

const Catalog* CatalogOf(Language language) {
  if (!language.catalog) return nullptr;
  // A linear scan: English and a name with no catalog both give nullptr, which makes Lookup miss
  // and the caller keep the English text.
  for (size_t i = 0; i < kCatalogCount; ++i) {
    if (!std::strcmp(kCatalogs[i].name, language.catalog)) return &kCatalogs[i];
  }
  return nullptr;
}

// The translation of `key`, the form for `n`; nullptr when the catalog lacks it.
const char* Lookup(Language language, const std::string& key, unsigned long long n) {
  const Catalog* catalog = CatalogOf(language);
  if (!catalog) return nullptr;
  const CatalogEntry* end = catalog->entries + catalog->count;
  // Binary search with strcmp, so the entries must be sorted in strcmp's byte order for every key
  // to be found.
  const CatalogEntry* found =
      std::lower_bound(catalog->entries, end, key, [](const CatalogEntry& e, const std::string& k) {
        return std::strcmp(e.key, k.c_str()) < 0;
      });
  // lower_bound gives the first key not less than the one sought; only an equal key is a hit.
  if (found == end || key != found->key) return nullptr;
  // The form index is clamped to the entry's last text, so a one-text message answers every n with
  // it. Example: a two-text entry asked for form 3 gives texts[1].
  return found->texts[std::min<size_t>(catalog->pluralForm(n), found->count - 1)];
}

// "zh-TW" and "zh_tw" are zh_TW; the encoding and modifier (.UTF-8, @euro) go.
std::string NormalName(const char* name) {
  std::string out;
  for (const char* c = name; *c && *c != '.' && *c != '@'; ++c) {
    const char ch = *c == '-' ? '_' : *c;
    // Whether an underscore is already out decides the case: the language part is lowered and
    // everything after it raised. Example: "ZH-hk.Big5" becomes "zh_HK".
    const bool territory = out.find('_') != std::string::npos;
    out += territory ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch)))
                     : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return out;
}

bool CatalogNamed(const std::string& name, Language* language) {
  for (size_t i = 0; i < kCatalogCount; ++i) {
    // Stores the catalog's own name pointer, which lives as long as the namespace-scope kCatalogs
    // table.
    if (name == kCatalogs[i].name) {
      *language = Language{kCatalogs[i].name};
      return true;
    }
  }
  return false;
}

// Chinese written the way of a place that has no catalog of its own.
std::string Alias(const std::string& name) {
  // Bare zh reads as Simplified; Hong Kong and Macau read Traditional through Taiwan's catalog.
  if (name == "zh") return "zh_CN";
  if (name == "zh_HK" || name == "zh_MO") return "zh_TW";
  return name;
}

// en, zh, then the catalogs as --lang takes them: zh-CN, zh-TW.
std::string LanguageNames(Language language) {
  // Every separator is said in the caller's language, so a Chinese error lists the names with the
  // Chinese separator.
  std::string names = "en" + ListSeparator(language) + "zh";
  for (size_t i = 0; i < kCatalogCount; ++i) {
    std::string name = kCatalogs[i].name;
    std::replace(name.begin(), name.end(), '_', '-');
    names += ListSeparator(language) + name;
  }
  return names;
}

}  // namespace

std::string FillPlaceholders(const std::string& text, const MessageArgs& args) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('{', at);
    // No '{' left, or a '{' with no '}' after it, ends the loop; the rest, an unclosed brace
    // included, is then appended as written.
    const size_t close = open == std::string::npos ? open : text.find('}', open);
    if (close == std::string::npos) break;
    out.append(text, at, open - at);
    const std::string name = text.substr(open + 1, close - open - 1);
    const MessageArg* value = nullptr;
    for (const MessageArg& arg : args) {
      // No break: when a name is given twice, the last value wins.
      if (name == arg.name) value = &arg;
    }
    out += value ? value->value : text.substr(open, close - open + 1);
    // Scanning resumes after the '}' in the text, never inside the value, so braces in a value are
    // not filled.
    at = close + 1;
  }
  return out + text.substr(at);
}

std::string Say(Language language, const char* english, const MessageArgs& args) {
  // n of 1 picks the catalog's singular should the key be a plural entry.
  const char* text = Lookup(language, english, 1);
  return FillPlaceholders(text ? text : english, args);
}

std::string SayIn(Language language, const char* context, const char* english,
                  const MessageArgs& args) {
  // The key is the context, byte 0x04 and the English text; the fallback is the English text
  // without its context.
  const char* text = Lookup(language, std::string(context) + '\x04' + english, 1);
  return FillPlaceholders(text ? text : english, args);
}

std::string SayPlural(Language language, const char* one, const char* many, unsigned long long n,
                      const MessageArgs& args) {
  const char* text = Lookup(language, one, n);
  // The singular text is the key for every form; untranslated, English picks the singular only for
  // exactly 1, so 0 reads as plural.
  return FillPlaceholders(text ? text : n == 1 ? one : many, args);
}

Said Saying(const char* english, MessageArgs args) { return {english, std::move(args)}; }

// A translatable ", " under the context "list", so each catalog can give its own separator.
std::string ListSeparator(Language language) { return SayIn(language, "list", ", "); }

std::string JoinList(const std::vector<std::string>& items, Language language) {
  if (items.empty()) return "";
  std::string list = items[0];
  // All but the last item are joined here; the last is added by the translated "{list} and {last}"
  // message. Example: A, B, C gives list "A, B", then "A, B and C"; two items skip this loop and
  // give "A and B"; one item returns before the message.
  for (size_t i = 1; i + 1 < items.size(); ++i) list += ListSeparator(language) + items[i];
  if (items.size() == 1) return list;
  return Say(language, "{list} and {last}", {{"list", list}, {"last", items.back()}});
}

Language LanguageFromLocaleName(const char* name) {
  Language language = Language::English;
  if (!name) return language;
  const std::string full = NormalName(name);
  const std::string alone = full.substr(0, full.find('_'));
  // Tried in order: full name, its alias, the language part alone, then that part's alias.
  // CatalogNamed writes only on a hit, so no hit leaves English.
  for (const std::string& candidate : {full, Alias(full), alone, Alias(alone)}) {
    if (!candidate.empty() && CatalogNamed(candidate, &language)) break;
  }
  return language;
}

Language LanguageFromLocaleVariables(const char* lcAll, const char* lcMessages, const char* lang) {
  // The first variable set and non-empty decides even if it names no catalog: LC_ALL=C gives
  // English whatever LANG says.
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (value && *value) return LanguageFromLocaleName(value);
  }
  return Language::English;
}

bool LanguageNamed(const std::string& value, Language* language) {
  if (value == "en") {
    *language = Language::English;
    return true;
  }
  // Only zh is aliased here; zh-HK or zh_MO normalise to names with no catalog and are refused,
  // unlike in LanguageFromLocaleName.
  return CatalogNamed(value == "zh" ? "zh_CN" : NormalName(value.c_str()), language);
}

std::string LanguageUnknown(Language language, const std::string& value) {
  return Say(language, "--lang {value}: the languages are {languages}",
             {{"value", value}, {"languages", LanguageNames(language)}});
}

bool TakeLanguageOption(std::vector<std::string>* args, Language* language, std::string* error) {
  for (size_t i = 0; i < args->size(); ++i) {
    const std::string& arg = (*args)[i];
    // Matches only when the first seven characters are "--lang=", so "--language" matches neither
    // this nor the bare check below.
    const bool joined = arg.compare(0, 7, "--lang=") == 0;
    if (arg != "--lang" && !joined) continue;
    // A bare --lang as the last argument has no value; the error is said in the language set so
    // far.
    if (!joined && i + 1 == args->size()) {
      *error = Say(*language, "--lang needs a value: {languages}",
                   {{"languages", LanguageNames(*language)}});
      return false;
    }
    const std::string value = joined ? arg.substr(7) : (*args)[i + 1];
    if (!LanguageNamed(value, language)) {
      *error = LanguageUnknown(*language, value);
      return false;
    }
    // Removes the option and, when given separately, its value; later --lang options are still
    // read, so the last valid one decides.
    args->erase(args->begin() + static_cast<std::ptrdiff_t>(i),
                args->begin() + static_cast<std::ptrdiff_t>(i + (joined ? 1 : 2)));
    // Steps back so the argument now at i is examined; at i of 0 the unsigned wrap is undone by
    // the loop's ++i.
    --i;
  }
  return true;
}
