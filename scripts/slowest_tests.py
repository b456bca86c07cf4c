#!/usr/bin/env python3
"""Prints the slowest tests of one ctest run beside their time limits.

    scripts/slowest_tests.py PRESET JUNIT_XML TESTS_JSON [COUNT]

JUNIT_XML is what `ctest --output-junit` wrote for the test preset PRESET, TESTS_JSON what
`ctest --show-only=json-v1` printed for it. A test that sets no limit has the preset's (from
CMakePresets.json). A test that took more than a third of its limit is marked: on a busier
machine it is the first to fail by time alone.
"""
import json
import pathlib
import sys
import xml.etree.ElementTree as ElementTree


def preset_timeout(name):
    presets = json.loads((pathlib.Path(__file__).parent.parent / "CMakePresets.json").read_text())
    by_name = {preset["name"]: preset for preset in presets["testPresets"]}
    while name in by_name:
        preset = by_name[name]
        timeout = preset.get("execution", {}).get("timeout")
        if timeout is not None:
            return float(timeout)
        name = preset.get("inherits")
        if isinstance(name, list):
            name = name[0] if name else None
    return 0.0  # ctest's own default: no limit


def limits(tests_json, default_timeout):
    result = {}
    for test in json.loads(tests_json)["tests"]:
        timeout = default_timeout
        for prop in test.get("properties", []):
            if prop["name"] == "TIMEOUT":
                timeout = float(prop["value"])
        result[test["name"]] = timeout
    return result


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__.strip())
    junit_path, json_path = sys.argv[2], sys.argv[3]
    default_timeout = preset_timeout(sys.argv[1])
    count = int(sys.argv[4]) if len(sys.argv) == 5 else 10
    with open(json_path, encoding="utf-8") as file:
        timeouts = limits(file.read(), default_timeout)
    cases = [(float(case.get("time", "0")), case.get("name"), case.get("status", ""))
             for case in ElementTree.parse(junit_path).getroot().iter("testcase")]
    cases.sort(reverse=True)
    print(f"    {'seconds':>8}  {'limit':>5}  test")
    for seconds, name, status in cases[:count]:
        limit = timeouts.get(name, default_timeout)
        mark = "  (over a third of its limit)" if limit > 0 and seconds * 3 > limit else ""
        shown = f"{limit:5.0f}" if limit > 0 else " none"
        skipped = "  (skipped)" if status == "notrun" else ""
        # A parameterised test's name ends in its parameter's bytes, which say nothing here.
        shortName = name.split("  # GetParam() = ")[0]
        print(f"    {seconds:8.2f}  {shown}  {shortName}{skipped}{mark}")


if __name__ == "__main__":
    main()
