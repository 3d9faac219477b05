#!/usr/bin/env python3
"""The catalogs' checks, each on a catalog with one fault: the build refuses a
lost or renamed placeholder, the completeness check an untranslated, fuzzy,
missing or stale entry, and a clean catalog builds into a sorted table."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import po_catalogs  # noqa: E402

HEADER = '''msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\\n"
"Plural-Forms: nplurals=1; plural=0;\\n"

'''

SOURCE = '''
void F(Language language, size_t n) {
  Say(language, "cannot read {path}.", {{"path", "a"}});
  SayPlural(language, "{count} file", "{count} files", n, {{"count", n}});
  SayIn(language, "list", ", ");
}
'''

GOOD = HEADER + '''msgid "cannot read {path}."
msgstr "无法读取 {path}。"

msgid "{count} file"
msgid_plural "{count} files"
msgstr[0] "{count} 个文件"

msgctxt "list"
msgid ", "
msgstr "、"
'''


class Catalogs(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        os.makedirs(os.path.join(self.root, "tools", "x"))
        os.makedirs(os.path.join(self.root, "text"))
        os.makedirs(os.path.join(self.root, "po"))
        with open(os.path.join(self.root, "tools", "x", "x.cpp"), "w") as f:
            f.write(SOURCE)
        with open(os.path.join(self.root, "text", "tunnel_table.cpp"), "w") as f:
            f.write("")

    def tearDown(self):
        self.folder.cleanup()

    def po(self, text):
        path = os.path.join(self.root, "po", "xx.po")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def check_fails_with(self, text, words):
        path = self.po(text)
        with self.assertRaises(po_catalogs.PoError) as caught:
            po_catalogs.check(self.root, [path])
        self.assertIn(words, str(caught.exception))

    def build_fails_with(self, text, words):
        path = self.po(text)
        with self.assertRaises(po_catalogs.PoError) as caught:
            po_catalogs.build(os.path.join(self.root, "out.cpp"), [path])
        self.assertIn(words, str(caught.exception))

    def test_a_complete_catalog_passes_and_builds_sorted(self):
        path = self.po(GOOD)
        po_catalogs.check(self.root, [path])
        out = os.path.join(self.root, "out.cpp")
        po_catalogs.build(out, [path])
        with open(out, encoding="utf-8") as f:
            source = f.read()
        keys = ['"cannot read {path}."', '"list\\004, "', '"{count} file"']
        self.assertEqual(sorted(keys, key=lambda k: source.index(k)), keys)
        self.assertIn('"xx"', source)
        self.assertIn("return static_cast<unsigned long>(0);", source)

    def test_the_check_refuses_each_incomplete_entry(self):
        cases = [
            (GOOD.replace('msgstr "无法读取 {path}。"', 'msgstr ""'), "untranslated"),
            (GOOD.replace('msgid "cannot read', '#, fuzzy\nmsgid "cannot read'), "fuzzy"),
            # After an English edit in the sources, the old id no longer matches.
            (GOOD.replace("cannot read {path}.", "cannot open {path}."), "lacks 'cannot read"),
            (GOOD.replace("cannot read {path}.", "cannot open {path}."), "is in no source"),
            (GOOD.replace('msgctxt "list"\n', ""), "lacks ', ' (context 'list')"),
            (GOOD.replace('msgid_plural "{count} files"\nmsgstr[0]', "msgstr"), "plural message"),
        ]
        for text, words in cases:
            with self.subTest(words):
                self.check_fails_with(text, words)

    def test_the_build_refuses_a_placeholder_mismatch(self):
        cases = [
            (GOOD.replace("无法读取 {path}。", "无法读取 {file}。"), "placeholders"),
            (GOOD.replace("无法读取 {path}。", "无法读取。"), "placeholders"),
            (GOOD.replace("无法读取 {path}。", "无法读取 {path。"), "brace"),
            (GOOD.replace('"{count} 个文件"', '"{count} 个 {kind}"'), "added"),
            (GOOD.replace("nplurals=1; plural=0;", "nplurals=1; plural=system(0);"), "Plural-Forms"),
            (HEADER + 'msgid "# a\\n# b"\nmsgstr "# 甲\\n乙"\n', "no comment"),
        ]
        for text, words in cases:
            with self.subTest(words):
                self.build_fails_with(text, words)

    def test_a_plural_form_may_drop_the_count_but_not_another_value(self):
        po_catalogs.build(os.path.join(self.root, "out.cpp"),
                          [self.po(GOOD.replace('"{count} 个文件"', '"一些文件"'))])
        self.build_fails_with(
            HEADER + 'msgid "{n} of {count} file"\nmsgid_plural "{n} of {count} files"\n'
            'msgstr[0] "{count} 个文件"\n', "lost")


if __name__ == "__main__":
    unittest.main()
