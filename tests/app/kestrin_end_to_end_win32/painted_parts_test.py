"""painted_parts_test.py <painted_parts.py> <fixture folder>: the check of
the end-to-end screenshot on the play bar of two real shots: one painted,
one taken while the program had painted only three of its buttons."""
import subprocess
import sys

UNPAINTED_BUTTONS = {1019, 1020, 1021, 1022, 1023, 1024, 1025, 1026, 1130, 1132, 1133, 1134}


def check(script, fixtures, picture):
    run = subprocess.run([sys.executable, script, f"{fixtures}/{picture}", f"{fixtures}/play_bar.parts"],
                         capture_output=True, text=True)
    named = {int(line.split(" at ")[0].split()[-1]) for line in run.stdout.splitlines()
             if line.startswith("unpainted: ")}
    return run.returncode, named, run.stdout


def main():
    script, fixtures = sys.argv[1:3]
    failures = 0
    for picture, want_code, want_named in (("play_bar_painted.png", 0, set()),
                                           ("play_bar_unpainted.png", 1, UNPAINTED_BUTTONS)):
        code, named, out = check(script, fixtures, picture)
        if (code, named) != (want_code, want_named):
            print(f"{picture}: answered {code}, named {sorted(named)}; expected {want_code}, "
                  f"{sorted(want_named)}\n{out}")
            failures += 1
    print("painted parts check: ok" if not failures else f"painted parts check: {failures} fixtures wrong")
    return 1 if failures else 0


sys.exit(main())
