#!/usr/bin/env python3
"""The committed code tables are exactly what the generator makes from the character maps.

    generated_tables_test.py SOURCE_DIR

The character maps are looked for at ../shared/charmaps beside the checkout; without them the
test is skipped (exit code 77).
"""

import subprocess
import sys
import tempfile
from pathlib import Path

SKIPPED = 77


def main(source):
    charmaps = source.parent / "shared" / "charmaps"
    if not charmaps.is_dir():
        print(f"skipped: the character maps are not beside the checkout ({charmaps} is missing)")
        return SKIPPED
    generator = source / "tools" / "code-tables" / "generate.py"
    committed = source / "fonts" / "code_tables.bin"
    with tempfile.TemporaryDirectory() as folder:
        made = Path(folder) / "code_tables.bin"
        subprocess.run([sys.executable, str(generator), str(charmaps), str(made)], check=True)
        if made.read_bytes() != committed.read_bytes():
            print(f"{committed} is not what the generator makes; run: {generator} {charmaps} {committed}")
            return 1
    print(f"{committed} matches the generator's output")
    return 0


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1]).resolve()))
