"""Fails when a console command or variable the plugin registers is not named in the runner's
documents, or a built-in map's key is not.

    python3 scripts/check_documented_commands.py INFO.txt DOCUMENT...

INFO.txt is what the stand-in host prints for "plugin info splitwright" (the commands and
variables the plugin registered as it loaded). A map's own commands and variables are named
once for every map, with "<key>" for its key and "<N>" for a checkpoint's number
("speedrun_maptools_<key>_cp<N>"); every key must then appear in the documents too. A command
added to the plugin is documented by one line that names it."""
import re
import sys


def registered(info):
    """The names under "console commands:" and "console variables:" of a plugin info."""
    names, listing = [], False
    for line in info.splitlines():
        line = line.rstrip("\r")
        if re.match(r"^  \d+ console (commands|variables):$", line):
            listing = True
        elif re.match(r"^  \S", line) or not line.startswith("    "):
            listing = False
        elif listing:
            names.append(line.strip().split(" = ", 1)[0])
    return names


def as_documented(name, keys):
    """The name as the documents write it: a map's key as <key>, a checkpoint as <N>."""
    for key in sorted(keys, key=len, reverse=True):
        prefix = "speedrun_maptools_" + key + "_"
        if name.startswith(prefix):
            rest = re.sub(r"^cp\d+$", "cp<N>", name[len(prefix):])
            return "speedrun_maptools_<key>_" + rest
    return name


def main(info_path, document_paths):
    with open(info_path, encoding="utf-8", errors="replace") as f:
        names = registered(f.read())
    if not names:
        print(f"check_documented_commands: {info_path} lists no console command", file=sys.stderr)
        return 1
    text = ""
    for path in document_paths:
        with open(path, encoding="utf-8") as f:
            text += f.read() + "\n"
    # Every map, built in or from a file, gives a splits file: its key is the one before it.
    keys = {m.group(1) for n in names for m in [re.match(r"^speedrun_maptools_(\w+)_splits$", n)]
            if m}
    missing = []
    for name in sorted({as_documented(n, keys) for n in names}):
        if not re.search(r"(?<![\w<>])" + re.escape(name) + r"(?![\w<>])", text):
            missing.append(name)
    for key in sorted(keys):
        if not re.search(r"(?<![\w<>])" + re.escape(key) + r"(?![\w<>])", text):
            missing.append(f"the map key {key}")
    for name in missing:
        print(f"check_documented_commands: {name} is registered but not in "
              f"{', '.join(document_paths)}", file=sys.stderr)
    if not missing:
        print(f"check_documented_commands: {len(names)} commands and variables, and "
              f"{len(keys)} map keys, are named in the documents")
    return 1 if missing else 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: check_documented_commands.py INFO.txt DOCUMENT...")
    sys.exit(main(sys.argv[1], sys.argv[2:]))
