# SPDX-License-Identifier: MIT
"""Prints as JSON the constants (names in capitals) of the Linux accessibility
checks named on the command line, so that the browser's checks read the same
tables of texts rather than copies of them. Each file is parsed, not run:
only its constant expressions are evaluated, in order, each seeing those
before it."""

import ast
import json
import sys

constants = {}
for name in sys.argv[1:]:
    with open(name, encoding="utf-8") as source:
        tree = ast.parse(source.read(), name)
    for node in tree.body:
        if not isinstance(node, ast.Assign) or len(node.targets) != 1:
            continue
        target = node.targets[0]
        if not isinstance(target, ast.Name) or not target.id.isupper():
            continue
        try:
            value = eval(compile(ast.Expression(node.value), name, "eval"), {"__builtins__": {}}, dict(constants))
        except Exception:  # an expression that needs more than constants
            continue
        try:
            json.dumps(value)
        except TypeError:
            continue
        constants[target.id] = value
json.dump(constants, sys.stdout, ensure_ascii=False)
