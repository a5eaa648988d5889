"""Entry point of `make assets`: checks the tools, loads every recipe module and builds."""

import argparse
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import core  # noqa: E402

TOOLS_NEEDED = ["text2wave", "sox", "lame", "fluidsynth"]
RECIPE_MODULES = ["recipes_credits", "recipes_shell", "recipes_games", "recipes_signin",
                  "recipes_sounds", "recipes_data", "recipes_trace", "recipes_write",
                  "recipes_spell", "recipes_paint", "recipes_videos"]


def main():
    p = argparse.ArgumentParser(description="Regenerates assets/ from the recipes.")
    p.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 4)
    p.add_argument("--force", action="store_true", help="run every recipe again")
    p.add_argument("--list", action="store_true", help="list the recipes and their files")
    p.add_argument("only", nargs="*", help="run only recipes whose name contains one of these")
    a = p.parse_args()

    missing = [t for t in TOOLS_NEEDED if not shutil.which(t)]
    if not os.path.isdir(os.path.join(core.TOOLS, "node_modules", "@twemoji", "svg")):
        missing.append("@twemoji/svg")
    if missing:
        print("assets: missing %s; run tools/assets/install-tools first" % ", ".join(missing), file=sys.stderr)
        return 2
    for m in RECIPE_MODULES:
        __import__(m)
    if a.list:
        for r in core.REGISTRY:
            print(r.name, " ".join(r.outputs))
        return 0
    return core.build(a.jobs, force=a.force, only=a.only)


if __name__ == "__main__":
    sys.exit(main())
