#!/usr/bin/python3
"""Drives the real R3817 windows through the accessibility tree, as a user
would: presses buttons by their captions, types into the prompts, answers the
questions, and checks the files on disk.

Run by run-e2e inside a virtual display and a session bus with the
accessibility bus up; arguments: the R3817 program, the sample folder and,
optionally, the names of the cases to run. The cases are the CASES lists of
the modules cases_*.py beside this file.
"""

import glob
import importlib
import os
import shutil
import sys
import tempfile
import traceback

import pyatspi

import driver
from driver import Failure, Session, Skipped, read


def all_cases():
    here = os.path.dirname(os.path.abspath(__file__))
    for path in sorted(glob.glob(os.path.join(here, "cases_*.py"))):
        yield from importlib.import_module(os.path.basename(path)[:-3]).CASES


def run(case, program, samples):
    """Runs one case in a fresh work folder; answers PASS, SKIP or FAIL."""
    work = tempfile.mkdtemp(prefix="r3817-e2e-")
    session = Session(program, samples, work)
    driver.OFF_SCREEN.clear()
    try:
        case(session)
        if driver.OFF_SCREEN:
            raise Failure("windows off the screen: " + ", ".join(sorted(driver.OFF_SCREEN)))
        print("PASS", case.__name__, flush=True)
        return True
    except Skipped as reason:
        print("SKIP", case.__name__ + ":", reason, flush=True)
        return True
    except Exception as error:
        print("FAIL", case.__name__ + ":", error, flush=True)
        if not isinstance(error, Failure):
            traceback.print_exc()
        output = os.path.join(work, "R3817.out")
        if os.path.exists(output):
            sys.stdout.write(read(output).decode("utf-8", "replace"))
        return False
    finally:
        session.stop()
        shutil.rmtree(work, ignore_errors=True)


def main():
    program, samples = sys.argv[1], sys.argv[2]
    wanted = sys.argv[3:]
    # Brings the accessibility registry up before the first program joins it.
    pyatspi.Registry.getDesktop(0).childCount
    failed = [
        case.__name__
        for case in all_cases()
        if (not wanted or case.__name__ in wanted) and not run(case, program, samples)
    ]
    if failed:
        print("failed:", " ".join(failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
