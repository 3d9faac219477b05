#!/usr/bin/env python3
"""The tools' message catalogs: po/*.po into one C++ source, and their checks.

  po_catalogs.py build OUT.cpp PO...   the catalogs as C++ arrays; fails on a
                                       placeholder mismatch or a bad header
  po_catalogs.py check ROOT [PO...]    fails on an untranslated or fuzzy entry,
                                       on a message id of the sources that a
                                       catalog lacks, and on an entry that is in
                                       no source (ROOT/po/*.po by default)
  po_catalogs.py update ROOT           after an English edit: the sources' ids
                                       into ROOT/po/*.po (msgmerge marks the
                                       changed ones fuzzy)

No libintl at run time: each tool links the arrays, so it stays one file.
"""

import glob
import os
import re
import subprocess
import sys
import tempfile

# The calls that take an English message id, as xgettext's keywords: the
# functions of tools/language/tool_language.h, the `say` shorthands and the
# checker's Trap and Note. A message kept in a variable is marked MessageId.
KEYWORDS = ["Say:2", "SayIn:2c,3", "SayPlural:2,3", "Saying:1", "MessageId:1", "say:1", "Trap:2",
            "Note:2"]


def sources(root):
    found = [os.path.join(root, "text", "tunnel_table.cpp")]
    for path in sorted(glob.glob(os.path.join(root, "tools", "**", "*.*"), recursive=True)):
        if path.endswith((".cpp", ".h")) and os.sep + "tests" + os.sep not in path:
            found.append(path)
    return found


def extract(root, pot_path):
    """The message ids of the sources, into a POT file, by xgettext."""
    command = ["xgettext", "--from-code=UTF-8", "--language=C++", "--no-wrap", "--sort-by-file",
               "--add-location=file", "--keyword", "--package-name=TypeFerry", "-o", pot_path]
    command += ["--keyword=" + k for k in KEYWORDS]
    files = [os.path.relpath(p, root) for p in sources(root)]
    subprocess.run(command + files, cwd=root, check=True)


class PoError(Exception):
    pass


def unquote(text, where):
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise PoError(f"{where}: not a quoted string: {text}")
    out, i, body = [], 0, text[1:-1]
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}
    while i < len(body):
        if body[i] == "\\":
            if i + 1 >= len(body) or body[i + 1] not in escapes:
                raise PoError(f"{where}: unknown escape in {text}")
            out.append(escapes[body[i + 1]])
            i += 2
        else:
            out.append(body[i])
            i += 1
    return "".join(out)


class Entry:
    def __init__(self, line):
        self.line = line
        self.context = None
        self.msgid = None
        self.plural = None
        self.strings = {}  # index -> text; msgstr alone is index 0
        self.fuzzy = False

    def key(self):
        return (self.context or "") + "\x04" + self.msgid if self.context is not None else self.msgid


def read_po(path):
    """The entries of a PO file, obsolete ones (#~) left out; the header first."""
    entries, entry, field = [], None, None
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")

    def finish():
        if entry is not None and entry.msgid is not None:
            entries.append(entry)

    for number, raw in enumerate(lines, 1):
        line = raw.strip()
        where = f"{path}:{number}"
        if not line or line.startswith("#~"):
            continue
        if line.startswith("#"):
            if entry is not None and entry.msgid is not None:
                finish()
                entry, field = None, None
            if entry is None:
                entry = Entry(number)
            if line.startswith("#,") and "fuzzy" in [f.strip() for f in line[2:].split(",")]:
                entry.fuzzy = True
            continue
        m = re.match(r'(msgctxt|msgid_plural|msgid|msgstr(?:\[(\d+)\])?)\s+(".*")$', line)
        if m:
            keyword, index, text = m.group(1), m.group(2), unquote(m.group(3), where)
            if keyword in ("msgctxt", "msgid") and entry is not None and entry.msgid is not None:
                finish()
                entry = None
            if entry is None:
                entry = Entry(number)
            if keyword == "msgctxt":
                entry.context, field = text, ("context", None)
            elif keyword == "msgid":
                entry.msgid, field = text, ("msgid", None)
            elif keyword == "msgid_plural":
                entry.plural, field = text, ("plural", None)
            else:
                i = int(index) if index is not None else 0
                entry.strings[i] = text
                field = ("msgstr", i)
            continue
        if line.startswith('"') and field is not None:
            text = unquote(line, where)
            kind, i = field
            if kind == "context":
                entry.context += text
            elif kind == "msgid":
                entry.msgid += text
            elif kind == "plural":
                entry.plural += text
            else:
                entry.strings[i] += text
            continue
        raise PoError(f"{where}: cannot read: {raw}")
    finish()
    return entries


def header_field(entries, path, name):
    header = next((e for e in entries if e.msgid == "" and e.context is None), None)
    if header is None:
        raise PoError(f"{path}: no header entry")
    for line in header.strings.get(0, "").split("\n"):
        if line.startswith(name + ":"):
            return line[len(name) + 1:].strip()
    return None


def plural_forms(entries, path):
    forms = header_field(entries, path, "Plural-Forms")
    m = re.match(r"nplurals\s*=\s*(\d+)\s*;\s*plural\s*=\s*(.+?);?\s*$", forms or "")
    if not m:
        raise PoError(f"{path}: the header needs Plural-Forms: nplurals=N; plural=EXPRESSION;")
    expression = m.group(2)
    # The expression becomes C++: only n, numbers and C's operators.
    if not re.fullmatch(r"[n0-9\s()<>=!&|?:%+*/-]+", expression):
        raise PoError(f"{path}: Plural-Forms: an expression of n only, not {expression}")
    return int(m.group(1)), expression


def placeholders(text):
    return sorted(re.findall(r"\{([^{}]*)\}", text))


def braces_balanced(text):
    return text.count("{") == text.count("}") == len(re.findall(r"\{[^{}]*\}", text))


def entry_problems(entry, path):
    """What breaks the tool's output: a placeholder lost, added or renamed, a
    brace half written, a comment line of a suggested hook.ini that is no
    comment any more."""
    where = f"{path}:{entry.line}"
    problems = []
    wanted = placeholders(entry.msgid)
    for i, text in sorted(entry.strings.items()):
        if not text:
            continue
        if not braces_balanced(text):
            problems.append(f"{where}: a brace without its pair in msgstr[{i}]: {text!r}")
        source = entry.plural if (entry.plural is not None and i > 0) else entry.msgid
        if entry.plural is not None:
            # Every form may drop the count, as Chinese does; no form may add one.
            allowed = set(placeholders(entry.msgid)) | set(placeholders(entry.plural))
            extra = set(placeholders(text)) - allowed
            missing = set(placeholders(source)) - set(placeholders(text)) - {"count"}
            if extra or missing:
                problems.append(f"{where}: placeholders of {entry.msgid!r} differ in msgstr[{i}]: "
                                f"{sorted(extra)} added, {sorted(missing)} lost")
        elif placeholders(text) != wanted:
            problems.append(f"{where}: msgstr has the placeholders {placeholders(text)}, "
                            f"msgid {wanted}: {entry.msgid!r}")
        if entry.msgid.startswith("# ") and any(not l.startswith("#") for l in text.split("\n")):
            problems.append(f"{where}: a line of a hook.ini comment that is no comment: "
                            f"{text!r}")
    return problems


def c_string(text):
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        elif ord(ch) < 0x20:
            out.append("\\%03o" % ord(ch))
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def catalog_name(path):
    name = re.sub(r".*[/\\]", "", path)
    return name[:-3] if name.endswith(".po") else name


def build(out_path, po_paths):
    problems, parts, table = [], [], []
    for number, path in enumerate(sorted(po_paths)):
        entries = read_po(path)
        count, expression = plural_forms(entries, path)
        usable = []
        for e in entries:
            if e.msgid == "" and e.context is None:
                continue
            problems += entry_problems(e, path)
            if e.plural is not None and len([s for s in e.strings.values() if s]) not in (0, count):
                problems.append(f"{path}:{e.line}: {count} plural forms by the header, "
                                f"{len(e.strings)} in this entry")
            texts = [e.strings.get(i, "") for i in range(count if e.plural is not None else 1)]
            # Fuzzy and untranslated entries fall back to English, as gettext's do.
            if e.fuzzy or not all(texts):
                continue
            usable.append((e.key().encode("utf-8"), e.key(), texts))
        usable.sort()
        rows = []
        for i, (_, key, texts) in enumerate(usable):
            parts.append(f"const char* const k{number}_{i}[] = {{"
                         + ", ".join(c_string(t) for t in texts) + "};")
            rows.append(f"    {{{c_string(key)}, k{number}_{i}, {len(texts)}}},")
        parts.append(f"const CatalogEntry k{number}[] = {{\n" + "\n".join(rows) + "\n};")
        parts.append(f"unsigned long Plural{number}(unsigned long long n) "
                     f"{{ (void)n; return static_cast<unsigned long>({expression}); }}")
        table.append(f"    {{{c_string(catalog_name(path))}, k{number}, {len(usable)}, "
                     f"Plural{number}}},")
    if problems:
        raise PoError("\n".join(problems))
    source = ("// Made by tools/language/po_catalogs.py from po/*.po: edit those.\n"
              "#include \"tools/language/catalog.h\"\n\n"
              "namespace {\n\n" + "\n".join(parts) + "\n\n}  // namespace\n\n"
              "const Catalog kCatalogs[] = {\n" + "\n".join(table) + "\n};\n"
              f"const size_t kCatalogCount = {len(table)};\n")
    try:
        with open(out_path, encoding="utf-8") as f:
            if f.read() == source:
                return
    except OSError:
        pass
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(source)


def check(root, po_paths):
    with tempfile.TemporaryDirectory() as folder:
        pot_path = os.path.join(folder, "tools.pot")
        extract(root, pot_path)
        check_against(pot_path, po_paths or glob.glob(os.path.join(root, "po", "*.po")))


def update(root):
    with tempfile.TemporaryDirectory() as folder:
        pot_path = os.path.join(folder, "tools.pot")
        extract(root, pot_path)
        for po in sorted(glob.glob(os.path.join(root, "po", "*.po"))):
            subprocess.run(["msgmerge", "--quiet", "--update", "--backup=none", "--no-wrap", po,
                            pot_path], check=True)


def check_against(pot_path, po_paths):
    wanted = [e for e in read_po(pot_path) if e.msgid != ""]
    wanted_keys = {w.key() for w in wanted}
    problems = []
    for path in sorted(po_paths):
        entries = read_po(path)
        plural_forms(entries, path)
        have = {e.key(): e for e in entries if e.msgid != ""}
        for e in have.values():
            if e.key() not in wanted_keys:
                problems.append(f"{path}:{e.line}: {e.msgid!r} is in no source (an English edit, "
                                f"or a call that is not one of {', '.join(KEYWORDS)})")
            if e.fuzzy:
                problems.append(f"{path}:{e.line}: fuzzy (check the translation, then drop the "
                                f"fuzzy flag): {e.msgid!r}")
            elif not e.strings or not all(e.strings.values()):
                problems.append(f"{path}:{e.line}: untranslated: {e.msgid!r}")
            problems += entry_problems(e, path)
        for w in wanted:
            e = have.get(w.key())
            if e is None:
                problems.append(f"{path}: lacks {w.msgid!r}"
                                + (f" (context {w.context!r})" if w.context is not None else "")
                                + " (run msgmerge after an English edit)")
            elif (e.plural is None) != (w.plural is None):
                problems.append(f"{path}:{e.line}: {w.msgid!r} is "
                                + ("a plural" if w.plural is not None else "no plural")
                                + " message in the sources")
    if problems:
        raise PoError("\n".join(problems))


def main(argv):
    try:
        if len(argv) >= 3 and argv[1] == "build":
            build(argv[2], argv[3:])
        elif len(argv) >= 3 and argv[1] == "check":
            check(argv[2], argv[3:])
        elif len(argv) == 3 and argv[1] == "update":
            update(argv[2])
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except PoError as e:
        print(e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
