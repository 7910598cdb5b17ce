#!/usr/bin/env python3
"""The JSON Schemas of `vyn schema` against the show: every shipped document
and timeline passes, and a misspelt class, key or slot does not.

Usage: schema_test.py VYN DATA_DIR SOURCE_DIR
"""
import copy
import glob
import json
import os
import subprocess
import sys

import jsonschema

vyn, data, source = sys.argv[1:4]
failures = []


def schema(kind):
    text = subprocess.run([vyn, "schema", kind], check=True, capture_output=True, text=True).stdout
    loaded = json.loads(text)
    jsonschema.Draft7Validator.check_schema(loaded)
    return jsonschema.Draft7Validator(loaded)


def expect(validator, instance, valid, what):
    errors = list(validator.iter_errors(instance))
    if valid and errors:
        failures.append(f"{what}: refused: {errors[0].message[:200]}")
    if not valid and not errors:
        failures.append(f"{what}: accepted")


documents = schema("document")
timelines = schema("timeline")

shipped = sorted(glob.glob(os.path.join(data, "*.vyn"))) + [os.path.join(source, "docs", "first-scene.vyn")]
if len(shipped) < 8:
    failures.append(f"only {len(shipped)} documents found")
for path in shipped:
    with open(path, encoding="utf-8") as f:
        expect(documents, json.load(f), True, path)
with open(os.path.join(data, "timeline.json"), encoding="utf-8") as f:
    timeline = json.load(f)
expect(timelines, timeline, True, "timeline.json")

# Every class the generators add, with and without its optional keys.
generated = {"nodes": [
    {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
    {"node": "Graph", "id": 2, "slots": {"nodes": [3, 4, 5, 6, 7, 8, 9, 10, 11]}},
    {"node": "Sphere Mesh", "id": 3, "radius": 2, "segments": 8, "rings": 4},
    {"node": "Box Mesh", "id": 4, "size": {"x": 1, "y": 2, "z": 3}},
    {"node": "Plane Mesh", "id": 5},
    {"node": "Torus Mesh", "id": 6, "tube": 0.5},
    {"node": "Screen Quad", "id": 7},
    {"node": "Noise Texture", "id": 8, "seed": 3},
    {"node": "Text", "id": 9, "text": "Hi", "align": "centre"},
    {"node": "Text Atlas", "id": 10, "slots": {"Text": 9}},
    {"node": "Time", "id": 11, "clock": "part"},
]}
expect(documents, generated, True, "generator nodes")

# Data read from files: either the inline keys or the file, never both.
referencing = {"nodes": [
    {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
    {"node": "Graph", "id": 2, "slots": {"nodes": [3, 4, 5, 6]}},
    {"node": "Stub", "id": 3, "file": "stubs/tunnel.glsl", "slots": {"Ratio": {"default": 1}}},
    {"node": "Texture", "id": 4, "image": "images/logo.png"},
    {"node": "Static Mesh", "id": 5, "file": "meshes/ship.glb"},
    {"node": "Text", "id": 6, "text": "Hi", "font": "fonts/title.otf"},
]}
expect(documents, referencing, True, "file references")
for index, edit, what in [
    (2, {"source": ":name \"x\""}, "a stub with both source and file"),
    (3, {"width": 1, "height": 1, "type": "RGBA8", "base64": "AAAA"}, "a texture with both pixels and image"),
    (4, {"format": 1, "vertexcount": 0, "vertices": []}, "a mesh with both vertices and file"),
    (3, {"imag": "images/logo.png"}, "a misspelt image key"),
]:
    wrong = copy.deepcopy(referencing)
    wrong["nodes"][index].update(edit)
    if "imag" in edit:
        del wrong["nodes"][index]["image"]
    expect(documents, wrong, False, what)
wrong = copy.deepcopy(referencing)
del wrong["nodes"][4]["file"]
expect(documents, wrong, False, "a mesh with neither vertices nor file")

with open(shipped[0], encoding="utf-8") as f:
    document = json.load(f)


def misspelt(edit):
    changed = copy.deepcopy(document)
    edit(changed["nodes"])
    return changed


def first(nodes, cls):
    return next(n for n in nodes if n["node"] == cls)


expect(documents, misspelt(lambda n: first(n, "Scene").update(node="Scen")), False, "misspelt class")
expect(documents, misspelt(lambda n: first(n, "Scene").update(nmae="scene")), False, "misspelt key of every node")
expect(documents, misspelt(lambda n: first(n, "Stub").update(sourc="x")), False, "misspelt field")
expect(documents, misspelt(lambda n: first(n, "Scene")["slots"].update(Drawabels=[])), False, "misspelt slot")
expect(documents, misspelt(lambda n: first(n, "Scene").pop("id")), False, "no id")
wrong = copy.deepcopy(generated)
wrong["nodes"][2]["segmnts"] = 8
expect(documents, wrong, False, "misspelt generator key")

part = copy.deepcopy(timeline)
part["parts"][0]["windw"] = part["parts"][0].pop("window")
expect(timelines, part, False, "misspelt part key")
key = copy.deepcopy(timeline)
key["lenght"] = key.pop("length")
expect(timelines, key, False, "misspelt top key")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
