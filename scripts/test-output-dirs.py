#!/usr/bin/env python3
"""Prints "TEST<tab>FOLDER" for every folder inside the build tree that a test's command
names: a whole-program test's output folder is the argument of its command that names a
folder inside the build tree, wherever its script puts that argument.

Usage: ctest --test-dir BUILD [-L LABEL] --show-only=json-v1 | test-output-dirs.py BUILD
"""
import json
import os
import sys

build = os.path.realpath(sys.argv[1])
for test in json.load(sys.stdin).get("tests", []):
    for arg in test.get("command", [])[1:]:
        path = os.path.realpath(arg)
        if path != build and path.startswith(build + os.sep) and os.path.isdir(path):
            print("%s\t%s" % (test["name"], path))
