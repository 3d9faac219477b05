// proxy-export-list DLL: prints the DLL's export list, as the proxies' lists
// in proxy/exports/<arch>/ hold it. A build helper, not a translator's tool.

#include <cstdio>
#include <string>

#include "tools/patch/file_exports.h"
#include "tools/tool_io.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: proxy-export-list DLL  (prints its export list)\n", stderr);
    return 2;
  }
  std::string bytes;
  if (toolio::ReadWholeFile(argv[1], &bytes) != toolio::FileRead::Ok) {
    std::fprintf(stderr, "proxy-export-list: cannot read %s\n", argv[1]);
    return 3;
  }
  std::string error;
  const std::string list = FormatExportList(bytes, &error);
  if (list.empty()) {
    std::fprintf(stderr, "proxy-export-list: %s %s\n", argv[1], error.c_str());
    return 3;
  }
  std::fputs(list.c_str(), stdout);
  return 0;
}
