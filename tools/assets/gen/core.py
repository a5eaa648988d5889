"""Recipe registry, stamps and the build loop.

A recipe is a function that writes one or more files under assets/. Its stamp is a hash of
the source of the module that defines it, the shared helper modules, its parameters and the
pinned inputs (the emoji lock file). A recipe whose stamp and outputs are unchanged is skipped.
"""

import hashlib
import json
import os
import shutil
import sys
import tempfile
import traceback
from concurrent.futures import ProcessPoolExecutor, as_completed

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT = os.path.dirname(os.path.dirname(TOOLS))
ASSETS = os.path.join(ROOT, "assets")
STAMPS = os.path.join(TOOLS, "stamps.json")
SHARED_MODULES = ["core.py", "draw.py", "audio.py", "style.py"]
PINNED_INPUTS = [os.path.join(TOOLS, "package-lock.json")]

# Files the generator writes that are not resources the app loads.
NOT_IN_MANIFEST = {"manifest.txt", "CREDITS"}


class Recipe:
    def __init__(self, name, outputs, fn, params, module_file, inputs=()):
        self.name = name
        self.outputs = list(outputs)
        self.fn = fn
        self.params = params
        self.module_file = module_file
        self.inputs = list(inputs)

    def stamp(self):
        h = hashlib.sha256()
        for path in [os.path.join(TOOLS, "gen", m) for m in SHARED_MODULES] + [self.module_file]:
            h.update(_file_digest(path).encode())
        for path in PINNED_INPUTS + self.inputs:
            h.update(_file_digest(path).encode())
        h.update(self.name.encode())
        h.update(json.dumps(self.outputs).encode())
        h.update(json.dumps(self.params, sort_keys=True, default=str).encode())
        return h.hexdigest()


REGISTRY = []
_names = set()


def add(name, outputs, fn, inputs=(), **params):
    """Registers a recipe; `fn(paths, **params)` gets absolute output paths in order."""
    if isinstance(outputs, str):
        outputs = [outputs]
    if name in _names:
        raise ValueError("duplicate recipe " + name)
    for o in outputs:
        if o.startswith("/") or ".." in o.split("/"):
            raise ValueError("output outside assets/: " + o)
    _names.add(name)
    module_file = sys.modules[fn.__module__].__file__
    REGISTRY.append(Recipe(name, outputs, fn, params, module_file, inputs))


def recipe(outputs, **params):
    """Decorator form of add() for a one-off recipe named after its function."""

    def wrap(fn):
        add(fn.__name__, outputs, fn, **params)
        return fn

    return wrap


_digests = {}


def _file_digest(path):
    if path not in _digests:
        h = hashlib.sha256()
        with open(path, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                h.update(block)
        _digests[path] = h.hexdigest()
    return _digests[path]


def file_sha(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def _run_one(index):
    """Runs one recipe into a scratch folder, then moves its outputs into assets/."""
    r = REGISTRY[index]
    scratch = tempfile.mkdtemp(prefix="assets-")
    try:
        tmp_paths = [os.path.join(scratch, str(i) + "_" + os.path.basename(o)) for i, o in enumerate(r.outputs)]
        r.fn(tmp_paths, **r.params)
        files = {}
        for tmp, out in zip(tmp_paths, r.outputs):
            if not os.path.isfile(tmp):
                raise RuntimeError("recipe did not write " + out)
            dest = os.path.join(ASSETS, out)
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            shutil.move(tmp, dest + ".part")
            os.replace(dest + ".part", dest)
            files[out] = file_sha(dest)
        return index, files, None
    except Exception:
        return index, None, traceback.format_exc()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def load_stamps():
    if os.path.exists(STAMPS):
        with open(STAMPS) as f:
            return json.load(f)
    return {}


def save_stamps(stamps):
    tmp = STAMPS + ".part"
    with open(tmp, "w") as f:
        json.dump(stamps, f, indent=1, sort_keys=True)
        f.write("\n")
    os.replace(tmp, STAMPS)


def up_to_date(r, stamps):
    s = stamps.get(r.name)
    if not s or s.get("stamp") != r.stamp():
        return False
    for out in r.outputs:
        dest = os.path.join(ASSETS, out)
        if not os.path.isfile(dest) or s["files"].get(out) != file_sha(dest):
            return False
    return True


def build(jobs, force=False, only=()):
    stamps = load_stamps()
    outputs = {}
    for r in REGISTRY:
        for o in r.outputs:
            if o in outputs:
                raise ValueError("two recipes write " + o)
            outputs[o] = r.name

    # Files of recipes that no longer exist go, but only files this generator made.
    for name in list(stamps):
        if name not in _names:
            for out in stamps[name]["files"]:
                if out not in outputs:
                    path = os.path.join(ASSETS, out)
                    if os.path.exists(path):
                        os.remove(path)
                        print("removed", out)
            del stamps[name]

    todo = [i for i, r in enumerate(REGISTRY)
            if (not only or any(k in r.name for k in only)) and (force or not up_to_date(r, stamps))]
    failed = []
    if todo:
        print("assets: %d of %d recipes to run" % (len(todo), len(REGISTRY)))
        with ProcessPoolExecutor(max_workers=jobs) as pool:
            futures = [pool.submit(_run_one, i) for i in todo]
            for fut in as_completed(futures):
                i, files, err = fut.result()
                r = REGISTRY[i]
                if err:
                    failed.append(r.name)
                    print("FAILED", r.name, "\n" + err, file=sys.stderr)
                else:
                    stamps[r.name] = {"stamp": r.stamp(), "files": files}
                    print("made", ", ".join(r.outputs))
    save_stamps(stamps)
    write_manifest(outputs)
    if failed:
        print("assets: %d recipes failed: %s" % (len(failed), " ".join(sorted(failed))), file=sys.stderr)
        return 1
    print("assets: up to date (%d recipes, %d files)" % (len(REGISTRY), len(outputs)))
    return 0


def write_manifest(outputs):
    lines = sorted(o for o in outputs if o not in NOT_IN_MANIFEST)
    text = "".join(line + "\n" for line in lines)
    path = os.path.join(ASSETS, "manifest.txt")
    old = open(path).read() if os.path.exists(path) else None
    if old != text:
        with open(path + ".part", "w") as f:
            f.write(text)
        os.replace(path + ".part", path)
