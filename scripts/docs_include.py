"""Keeps README.md's copies of the documents in docs/ the same as the documents.

    python3 scripts/docs_include.py          rewrites README.md between its markers
    python3 scripts/docs_include.py --check  fails (and says where) when they differ

A section of README.md between the lines "<!-- BEGIN docs/NAME.md: ... -->" and
"<!-- END docs/NAME.md -->" is that document, written once in docs/ (the release zip
carries it as text). The example map file a document shows must also be the file of maps/
it names in the line before the example: "(maps/NAME.cfg ...):"."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BEGIN = re.compile(r"^<!-- BEGIN (docs/[\w.-]+\.md)(:.*)? -->$")


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def included(readme):
    """README.md with every marked section replaced by its document."""
    out, lines, i = [], readme.split("\n"), 0
    while i < len(lines):
        out.append(lines[i])
        match = BEGIN.match(lines[i])
        i += 1
        if not match:
            continue
        end = f"<!-- END {match.group(1)} -->"
        try:
            stop = lines.index(end, i)
        except ValueError:
            sys.exit(f"docs_include: README.md has no line '{end}'")
        out.extend(read(match.group(1)).rstrip("\n").split("\n"))
        i = stop
    return "\n".join(out)


def check_examples(doc_path):
    """Each fenced block under a line ending "(maps/NAME.cfg ...):" is that file."""
    problems = []
    text = read(doc_path)
    for match in re.finditer(r"\((maps/[\w.-]+\.cfg)[^)]*\):\n\n```\n(.*?)```\n", text, re.S):
        if match.group(2) != read(match.group(1)):
            problems.append(f"{doc_path}: the example differs from {match.group(1)}")
    return problems


def main(args):
    readme = read("README.md")
    wanted = included(readme)
    docs = sorted({m.group(1) for m in map(BEGIN.match, readme.split("\n")) if m})
    problems = [p for doc in docs for p in check_examples(doc)]
    if args == ["--check"]:
        if wanted != readme:
            problems.append("README.md differs from " + ", ".join(docs) +
                            ": run python3 scripts/docs_include.py")
        for problem in problems:
            print("docs_include: " + problem, file=sys.stderr)
        return 1 if problems else 0
    if args:
        sys.exit("usage: docs_include.py [--check]")
    with open(os.path.join(ROOT, "README.md"), "w", encoding="utf-8") as f:
        f.write(wanted)
    for problem in problems:
        print("docs_include: " + problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
